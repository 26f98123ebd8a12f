/*
 * Turns the arguments after the program's name into one CommandLine. Each argument that starts
 * with "--" is first split at its first "=" into a name and a value, then matched against the
 * known options, and its value is checked. The first problem ends the parse with a bad_use result
 * and a one-line message. The --help and --version requests are only collected in the loop and
 * decided after it, so an error anywhere still wins over them.
 */
#include "platform/command_line.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

const char* const kUsage =
    "usage: quillondra [--data DIR] [--fullscreen | --window] [--scale N]\n"
    "                  [--filter sharp|smooth] [--mute] [--log FILE|-]\n"
    "                  [--scene N [--at LINE|LABEL]] [--stage N] [--watch]\n"
    "                  [--saves DIR] [--help] [--version]\n"
    "\n"
    "  --data DIR       play the data in DIR (default: the working directory)\n"
    "  --saves DIR      keep the saves in DIR/save and screenshots in DIR/screenshots\n"
    "                   (saves found in the data folder move there once)\n"
    "  --fullscreen     start in fullscreen (Alt+Enter or F11 switches)\n"
    "  --window         start in a window\n"
    "  --scale N        open the window at N times 800 x 600 (1 to 8)\n"
    "  --filter F       sharp: whole multiples, crisp pixels (default);\n"
    "                   smooth: fill the window, softened\n"
    "  --mute           no sound\n"
    "  --log FILE       write diagnostics to FILE (- for stderr)\n"
    "  --scene N        start story scene N at once\n"
    "  --stage N        start stage N at once\n"
    "  --at LINE|LABEL  with --scene: start at that line or label of its script\n"
    "  --watch          load the scene or stage again when a file it uses changes\n"
    "                   (F5 does it at once); problems shown over the picture\n"
    "  --help           show this help\n"
    "  --version        show the version and the libraries' versions\n";

// A whole number from min to max, written in decimal digits only.
bool parse_number(const std::string& text, long min, long max, int& out) {
    // Only plain digits get through, so strtol never sees a sign, leading spaces or trailing text.
    // The cap of 10 characters keeps the value near the range of long: "08" is read as 8, and
    // "12345678901" is refused outright.
    if (text.empty() || text.size() > 10) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // errno catches an overflow where long has 32 bits, for example "9999999999".
    if (errno != 0 || value < min || value > max) return false;
    out = static_cast<int>(value);
    return true;
}

// The result starts fresh, so options parsed before the error are dropped.
CommandLine bad_use(std::string message) {
    CommandLine result;
    result.action = CommandLineAction::bad_use;
    result.error = std::move(message);
    return result;
}

}  // namespace

const char* command_line_usage() { return kUsage; }

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
    CommandLine result;
    bool help = false, version = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::string value;
        bool has_value = false;
        // Only "--" options are split: "--scale=2" gives name "--scale" and value "2", and
        // "--data=a=b" gives value "a=b". "-h=1" stays whole and ends as an unknown option.
        if (name.rfind("--", 0) == 0) {
            const size_t equals = name.find('=');
            if (equals != std::string::npos) {
                value = name.substr(equals + 1);
                name.resize(equals);
                has_value = true;
            }
        }
        // The option's value: after "=" or the next argument.
        auto take_value = [&](const char* what) -> bool {
            if (has_value) return true;
            if (i + 1 >= arguments.size()) {
                result.error = name + " needs " + what;
                return false;
            }
            // Moving i past the value keeps the loop from reading it again as an option.
            value = arguments[++i];
            return true;
        };
        auto no_value = [&]() -> bool {
            if (!has_value) return true;
            result.error = name + " takes no value";
            return false;
        };

        if (name == "--help" || name == "-h") {
            // no_value has already written result.error, and bad_use copies it into the fresh
            // result.
            if (!no_value()) return bad_use(result.error);
            help = true;
        } else if (name == "--version") {
            if (!no_value()) return bad_use(result.error);
            version = true;
        } else if (name == "--fullscreen" || name == "--window") {
            if (!no_value()) return bad_use(result.error);
            // Whichever of --fullscreen and --window comes later wins.
            result.options.fullscreen = name == "--fullscreen" ? 1 : 0;
        } else if (name == "--mute") {
            if (!no_value()) return bad_use(result.error);
            result.options.mute = true;
        } else if (name == "--watch") {
            if (!no_value()) return bad_use(result.error);
            result.options.watch = true;
        } else if (name == "--at") {
            if (!take_value("a line number or a label")) return bad_use(result.error);
            // An empty value, as in "--at=", is refused, and so is any value containing ';'.
            if (value.empty() || value.find(';') != std::string::npos) {
                return bad_use("--at needs a line number or a label, found \"" + value + "\"");
            }
            result.options.at = value;
        } else if (name == "--data") {
            if (!take_value("a folder")) return bad_use(result.error);
            if (value.empty()) return bad_use("--data needs a folder, found an empty name");
            result.options.data_dir = value;
        } else if (name == "--saves") {
            if (!take_value("a folder")) return bad_use(result.error);
            if (value.empty()) return bad_use("--saves needs a folder, found an empty name");
            result.options.saves_dir = value;
        } else if (name == "--scale") {
            if (!take_value("a number")) return bad_use(result.error);
            // parse_number writes scale only on success; a failure returns at once anyway.
            if (!parse_number(value, 1, kMaxWindowScale, result.options.scale)) {
                return bad_use("--scale needs a whole number from 1 to " + std::to_string(kMaxWindowScale) +
                               ", found \"" + value + "\"");
            }
        } else if (name == "--filter") {
            if (!take_value("sharp or smooth")) return bad_use(result.error);
            if (value == "sharp")
                result.options.smooth = 0;
            else if (value == "smooth")
                result.options.smooth = 1;
            else
                return bad_use("--filter needs sharp or smooth, found \"" + value + "\"");
        } else if (name == "--log") {
            if (!take_value("a file, or - for stderr")) return bad_use(result.error);
            if (value.empty()) return bad_use("--log needs a file, or - for stderr");
            result.options.log_file = value;
        } else if (name == "--scene" || name == "--stage") {
            if (!take_value("a number")) return bad_use(result.error);
            // The reference lets one check fill whichever field the name picked.
            int& target = name == "--scene" ? result.options.scene : result.options.stage;
            if (!parse_number(value, 0, INT_MAX, target)) {
                return bad_use(name + " needs a whole number (0 or more), found \"" + value + "\"");
            }
        } else if (name.rfind("-", 0) == 0) {
            return bad_use("unknown option \"" + name + "\"");
        } else {
            return bad_use("unexpected argument \"" + name + "\" (a folder is given with --data DIR)");
        }
    }
    // This is checked after the loop, so --at may come before or after --scene; it is skipped when
    // --help or --version was asked.
    if (!result.options.at.empty() && result.options.scene < 0 && !help && !version) {
        return bad_use("--at needs --scene N");
    }
    // With both --help and --version, help is chosen.
    if (help)
        result.action = CommandLineAction::help;
    else if (version)
        result.action = CommandLineAction::version;
    return result;
}
