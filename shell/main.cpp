// The game. With no arguments it plays the data in its working directory; the
// platform reads the command line, checks the folders and the display, and
// keeps the window settings (PrepareLaunch, FinishLaunch).
#include "platform/platform.h"
#include "shell/game_main.h"

int main(int argc, char** argv) {
    LaunchRequest request;
    const int stop_code = PrepareLaunch(argc, argv, &request);
    if (stop_code >= 0) return stop_code;
    LaunchOptions launch;
    launch.scene = request.scene;
    launch.stage = request.stage;
    launch.watch = request.watch;
    launch.at = request.at;
    return FinishLaunch(run_game(launch));
}
