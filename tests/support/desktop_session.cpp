/*
 * Runs helper programs for windowed tests: children are forked with a chosen environment and
 * output files, waited on with a deadline, and stopped with SIGTERM and then SIGKILL.
 * VirtualDisplay starts Xvfb, reads the display number Xvfb reports through a pipe, launches
 * openbox on that display and waits until the window manager's root property appears. Only then is
 * name_ set, which is what ok() checks. The other methods shell out to xdotool, xwininfo and xwd
 * with DISPLAY set to that name, and capture() decodes xwd's output into 0xRRGGBB pixels. The
 * destructor stops both children and removes the temporary home directory.
 */
#include "tests/support/desktop_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Wraps s in single quotes for the shell; each embedded quote becomes close-quote, escaped quote,
// reopen, so a'b becomes 'a'\''b'.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

uint32_t big_endian(const std::string& bytes, size_t at) {
    // Four bytes read as a big-endian number; 0 when fewer than four remain.
    if (at + 4 > bytes.size()) return 0;
    return (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3]));
}

// The value of a mask's bits, scaled to 0..255.
uint32_t channel(uint32_t pixel, uint32_t mask) {
    // A zero mask has no set bit and the shift loop would never end. Otherwise the lowest set bit
    // gives the shift: for 0xF800 the shift is 11 and max is 31, so a field of 31 gives 255.
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const uint32_t max = mask >> shift;
    return ((pixel & mask) >> shift) * 255 / max;
}

void stop(pid_t pid) {
    // Non-positive ids send no signal, so -1, the unset value, is skipped.
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    if (!wait_for_exit(pid, 5000)) ::kill(pid, SIGKILL);
}

}  // namespace

pid_t spawn_program(const std::vector<std::string>& argv, const std::vector<EnvChange>& env,
                    const std::string& stdout_file, const std::string& stderr_file) {
    // An empty argv starts nothing. The parent returns the fork result (the child's id, or -1),
    // and only the child runs the rest.
    if (argv.empty()) return -1;
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    for (const auto& [name, value] : env) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    // The child reads /dev/null and writes to the named files, truncated, or to /dev/null when a
    // name is empty; a file that fails to open leaves that stream inherited.
    const int null_in = ::open("/dev/null", O_RDONLY);
    if (null_in >= 0) ::dup2(null_in, 0);
    const int out = ::open(stdout_file.empty() ? "/dev/null" : stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(stderr_file.empty() ? "/dev/null" : stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) ::dup2(out, 1);
    if (err >= 0) ::dup2(err, 2);
    // execvp needs a null-terminated array of char*; the strings stay in argv until exec replaces
    // the process, and exit code 127 reports a failed exec.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

std::optional<int> wait_for_exit(pid_t pid, int timeout_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        // A death by signal is reported as 128 plus the signal number, e.g. SIGTERM (15) gives
        // 143. A waitpid error gives nullopt, and on timeout the child is killed and reaped.
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (done < 0) return std::nullopt;
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return std::nullopt;
        }
        sleep_ms(50);
    }
}

std::string command_output(const std::string& command) {
    std::string out;
    // Collects the shell's stdout until EOF; an empty string when popen fails.
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    ::pclose(p);
    return out;
}

bool programs_available(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        // command -v succeeds only when the shell finds the name, so the first missing program
        // returns false.
        if (std::system(("command -v " + quoted(name) + " > /dev/null 2>&1").c_str()) != 0) return false;
    }
    return true;
}

std::string virtual_display_missing() {
    // The first missing tool's message; an empty string means every tool is present.
    for (const char* program : {"Xvfb", "openbox", "xdotool", "xwininfo", "xwd", "xprop"}) {
        if (!programs_available({program})) return std::string(program) + " is not installed";
    }
    return {};
}

VirtualDisplay::VirtualDisplay() {
    // Each failure below returns early with name_ empty, so ok() is false, while the destructor
    // still stops and removes whatever was started.
    if (!virtual_display_missing().empty()) return;
    std::string pattern = (fs::temp_directory_path() / "quillondra-x-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so pattern becomes the created directory, later
    // openbox's HOME.
    if (!::mkdtemp(pattern.data())) return;
    home_ = pattern;
    // Xvfb picks a free display and writes its number to the pipe.
    int fds[2];
    if (::pipe(fds) != 0) return;
    xvfb_ = ::fork();
    if (xvfb_ == 0) {
        ::close(fds[0]);
        // The Xvfb child silences its standard streams and passes the write end's descriptor
        // number to -displayfd.
        const int null_fd = ::open("/dev/null", O_RDWR);
        ::dup2(null_fd, 0);
        ::dup2(null_fd, 1);
        ::dup2(null_fd, 2);
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-ac",
                 "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Reads until a newline arrives, the pipe closes or 60 seconds pass, polling in 500 ms steps;
    // trailing newlines and spaces are trimmed afterwards.
    while (std::chrono::steady_clock::now() < end && number.find('\n') == std::string::npos) {
        if (::poll(&p, 1, 500) > 0) {
            char c[16];
            const ssize_t n = ::read(fds[0], c, sizeof c);
            if (n <= 0) break;
            number.append(c, static_cast<size_t>(n));
        }
    }
    ::close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty()) return;
    const std::string display = ":" + number;
    wm_ = spawn_program({"openbox", "--sm-disable"}, {{"DISPLAY", display}, {"HOME", home_.string()}}, "", "");
    // Ready once the window manager has announced itself on the root window.
    for (int i = 0; i < 600; ++i) {
        if (command_output("DISPLAY=" + display + " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null")
                .find("window id") != std::string::npos) {
            name_ = display;
            return;
        }
        sleep_ms(100);
    }
}

VirtualDisplay::~VirtualDisplay() {
    // Stops openbox before Xvfb; an error while removing the home directory goes into ec and is
    // not thrown.
    stop(wm_);
    stop(xvfb_);
    std::error_code ec;
    if (!home_.empty()) fs::remove_all(home_, ec);
}

std::string VirtualDisplay::run(const std::string& command) const {
    // stderr is discarded, so only stdout comes back.
    return command_output("DISPLAY=" + name_ + " " + command + " 2>/dev/null");
}

std::string VirtualDisplay::wait_for_window(int timeout_ms) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
        // An anchored name match among visible windows; the first id printed is taken, retried
        // every 200 ms.
        std::istringstream ids(run("xdotool search --onlyvisible --name '^Quillondra$'"));
        std::string id;
        if (ids >> id) return id;
        sleep_ms(200);
    }
    return {};
}

VirtualDisplay::Geometry VirtualDisplay::geometry(const std::string& window) const {
    // Each field is found by its label in xwininfo's text and read as the number after it; a
    // missing label gives -1.
    const std::string info = run("xwininfo " + (window == "root" ? std::string("-root") : "-id " + window));
    Geometry g;
    auto value = [&](const std::string& label) {
        const size_t at = info.find(label);
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + label.size());
    };
    g.x = value("Absolute upper-left X:");
    g.y = value("Absolute upper-left Y:");
    g.width = value("Width:");
    g.height = value("Height:");
    return g;
}

void VirtualDisplay::press(const std::string& window, const std::string& keys) const {
    run("xdotool key --window " + window + " " + keys);
}

std::vector<uint32_t> VirtualDisplay::capture(const std::string& window, int& width, int& height) const {
    const std::string xwd = run("xwd -silent -id " + window);
    width = height = 0;
    // The XWD header: 25 big-endian 32-bit fields, then the window's name.
    if (xwd.size() < 100) return {};
    // Header fields at byte offsets 0 (header size), 8 (format), 16/20 (width, height), 28 (byte
    // order), 44 (bits per pixel), 48 (bytes per line), 56 to 64 (masks) and 76 (colour count);
    // 12-byte colour entries come before the pixels.
    const uint32_t header_size = big_endian(xwd, 0);
    const uint32_t format = big_endian(xwd, 8);
    const int w = static_cast<int>(big_endian(xwd, 16)), h = static_cast<int>(big_endian(xwd, 20));
    const uint32_t byte_order = big_endian(xwd, 28);
    const uint32_t bits_per_pixel = big_endian(xwd, 44);
    const uint32_t bytes_per_line = big_endian(xwd, 48);
    const uint32_t red = big_endian(xwd, 56), green = big_endian(xwd, 60), blue = big_endian(xwd, 64);
    const uint32_t colours = big_endian(xwd, 76);
    const size_t pixels_at = header_size + static_cast<size_t>(colours) * 12;
    // Only format 2 with 32 bits per pixel is decoded, and only when every row fits in the data;
    // anything else returns empty with width and height 0.
    if (format != 2 || bits_per_pixel != 32 || w <= 0 || h <= 0 ||
        pixels_at + static_cast<size_t>(bytes_per_line) * h > xwd.size()) {
        return {};
    }
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t at = pixels_at + static_cast<size_t>(y) * bytes_per_line + static_cast<size_t>(x) * 4;
            uint32_t p = 0;
            for (int i = 0; i < 4; ++i) {
                const uint32_t b = static_cast<uint8_t>(xwd[at + i]);
                // Byte order 0 puts the least significant byte first, so bytes b0..b3 form
                // b3b2b1b0; otherwise the first byte is the most significant.
                p |= byte_order == 0 ? b << (8 * i) : b << (8 * (3 - i));
            }
            out[static_cast<size_t>(y) * w + x] = (channel(p, red) << 16) | (channel(p, green) << 8) | channel(p, blue);
        }
    }
    width = w;
    height = h;
    return out;
}
