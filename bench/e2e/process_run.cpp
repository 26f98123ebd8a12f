/*
 * Forks and execs a command with its output sent to /dev/null, waits for it and turns the child's
 * resource usage into RunFigures. It can optionally send SIGTERM once a time limit passes. median
 * reduces repeated runs to one figure. Before exec, the child changes folder and adds its
 * environment entries, and it exits with 127 if chdir or exec fails.
 */
#include "bench/e2e/process_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

RunFigures run_command(const Command& command) {
    RunFigures figures;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    // When fork fails, the figures keep their defaults, so exit_code is -1 and every time is zero.
    if (pid < 0) return figures;
    if (pid == 0) {
        if (!command.cwd.empty() && chdir(command.cwd.c_str()) != 0) _exit(127);
        for (const std::string& e : command.env) putenv(const_cast<char*>(e.c_str()));
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, 0);
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        std::vector<char*> argv;
        for (const std::string& a : command.argv) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (command.kill_after_s > 0) {
        // Poll for the end; past the limit the child is asked to quit.
        bool signalled = false;
        for (;;) {
            const pid_t done = wait4(pid, &status, WNOHANG, &usage);
            if (done == pid) break;
            const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // SIGTERM is sent at most once, and the loop keeps polling every 5 ms until the child
            // is reaped, so a child that ignores the signal keeps this call waiting.
            if (!signalled && elapsed >= command.kill_after_s) {
                kill(pid, SIGTERM);
                signalled = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    } else {
        wait4(pid, &status, 0, &usage);
    }
    figures.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.cpu_s = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // Where ru_maxrss counts kilobytes, as on Linux, a value of 524288 gives 512 MiB.
    figures.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // A child ended by a signal reports 128 plus the signal number, so one stopped by the SIGTERM
    // above reads as 143.
    figures.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return figures;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // {4,1,3,2} sorts to 1,2,3,4 and gives (2+3)/2 = 2.5. Because the vector is taken by value,
    // sorting leaves the caller's order alone.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
