#include "app/command_line/command_line.h"

namespace quillet::command_line {

namespace {

// The version the settings dialog shows: both come from the build's project version.
constexpr const char* kVersion = QUILLET_VERSION;

std::string help(bool windows_conventions) {
    std::string text = "Usage: quillet [/min]\n"
                       "Gives the buttons of a gaming mouse new meanings: shows the window where a mouse model is\n"
                       "chosen, profiles are kept and each button is given an action.\n"
                       "\n"
                       "  /min       start hidden in the tray, as the autostart entry does\n";
    text += windows_conventions ? "  --help, /? show this help and end\n" : "  --help     show this help and end\n";
    text += "  --version  show the version and end\n"
            "\n"
            "The standard options of Qt programs, such as -platform NAME, are taken too.\n";
    return text;
}

} // namespace

std::optional<std::string> answer(const std::vector<std::string>& arguments, bool windows_conventions) {
    for (const std::string& argument : arguments) {
        if (argument == "--help" || (windows_conventions && argument == "/?")) {
            return help(windows_conventions);
        }
        if (argument == "--version") {
            return std::string("quillet ") + kVersion + "\n";
        }
    }
    return std::nullopt;
}

} // namespace quillet::command_line
