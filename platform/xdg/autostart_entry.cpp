/*
 * Locates, checks, writes and removes one file in the user's autostart folder. The path is worked
 * out from the environment at each call and nothing is cached. An empty path means that no folder
 * could be determined, and the callers turn it into false. Writing goes through a second file
 * beside the entry, which is then renamed over it.
 */
#include "platform/xdg/autostart_entry.h"

#include "platform/xdg/desktop_entry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace quillet::platform::xdg {

namespace {

namespace fs = std::filesystem;

constexpr const char* kEntryName = "velkor_mouse.desktop";

// The base directory rules ignore a relative path in these variables.
std::string absolute_variable(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to an empty string fails this test too, since its first character is the
    // terminator.
    if (value == nullptr || value[0] != '/') {
        return {};
    }
    return value;
}

} // namespace

std::string autostart_folder() {
    std::string config = absolute_variable("XDG_CONFIG_HOME");
    if (config.empty()) {
        const std::string home = absolute_variable("HOME");
        if (home.empty()) {
            return {};
        }
        config = home + "/.config";
    }
    return config + "/autostart";
}

std::string autostart_file() {
    const std::string folder = autostart_folder();
    return folder.empty() ? std::string() : folder + "/" + kEntryName;
}

bool autostart_entry_exists() {
    const std::string file = autostart_file();
    std::error_code error;
    // With an error code passed in, a missing or unreachable file answers false instead of
    // throwing.
    return !file.empty() && fs::is_regular_file(file, error);
}

bool write_autostart_entry(const std::u16string& command) {
    const std::string file = autostart_file();
    if (file.empty()) {
        return false;
    }
    std::error_code error;
    fs::create_directories(autostart_folder(), error);
    if (error) {
        return false;
    }
    // In the same folder as the entry, so the rename stays within one file system and replaces the
    // old file in one step.
    const std::string partial = file + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << desktop_entry_text(command);
        // Closed before the check because buffered text may reach the disk only now; a full disk
        // would otherwise go unnoticed.
        out.close();
        if (!out) {
            fs::remove(partial, error);
            return false;
        }
    }
    fs::rename(partial, file, error);
    if (error) {
        fs::remove(partial, error);
        return false;
    }
    return true;
}

bool remove_autostart_entry() {
    const std::string file = autostart_file();
    if (file.empty() || !autostart_entry_exists()) {
        return false;
    }
    std::error_code error;
    return fs::remove(file, error);
}

} // namespace quillet::platform::xdg
