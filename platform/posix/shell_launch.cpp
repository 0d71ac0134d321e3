/*
 * Turns a path, or a program with its argument line, into an argument vector and starts it as a
 * detached process. open and start convert their UTF-16 text to UTF-8, build the vector with
 * open_command or program_command and pass it to spawn_detached. An empty vector means there is
 * nothing to start, so a builder's refusal ends there without a spawn. Both drop the result, so a
 * failed spawn shows only in the log.
 */
#include "platform/posix/shell_launch.h"

#include "common/library_log.h"
#include "common/utf_text.h"
#include "platform/posix/argument_words.h"
#include "platform/posix/child_reaper.h"
#include "platform/posix/spawn_settings.h"

#include <cstring>
#include <optional>
#include <spawn.h>

extern char** environ;

namespace quillet::platform::posix {

std::vector<std::string> open_command(Opening what, const std::string& path) {
    if (path.empty()) {
        return {};
    }
    if (what == Opening::file && is_executable_file(path)) {
        return {path};
    }
    return {"xdg-open", path};
}

std::vector<std::string> program_command(const std::string& program, const std::string& argument_line) {
    if (program.empty()) {
        return {};
    }
    std::string reason;
    const std::optional<std::vector<std::string>> words = argument_words(argument_line, &reason);
    if (!words) {
        log_line(LogLevel::warning, "cannot start %s: in its argument line %s", program.c_str(), reason.c_str());
        return {};
    }
    // The program path goes in whole, so spaces in it survive; only the argument line is split
    // into words.
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), words->begin(), words->end());
    return argv;
}

std::string folder_of(const std::string& program) {
    const std::size_t slash = program.rfind('/');
    if (slash == std::string::npos) {
        return {};
    }
    // "/usr/bin/tool" gives "/usr/bin". For "/tool" the cut at 0 would give an empty string, which
    // spawn_detached takes as staying in the current folder.
    return slash == 0 ? std::string("/") : program.substr(0, slash);
}

bool spawn_detached(const std::vector<std::string>& argv, const std::string& working_folder) {
    if (argv.empty()) {
        return false;
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    // glibc's posix_spawn starts the child in this process's memory, copying none of it, and reports a failed exec
    // as its result. A name without a folder is looked up in PATH; nothing is ever handed to a shell. A session of
    // its own: the program outlives this process and its terminal.
    const SpawnAttributes attributes(ProcessGroup::new_session);
    SpawnFiles files;
    if (!working_folder.empty()) {
        files.change_directory(working_folder);
    }
    pid_t child = 0;
    const bool search_path = argv.front().find('/') == std::string::npos;
    const int error = search_path ? posix_spawnp(&child, args[0], files.get(), attributes.get(), args.data(), environ)
                                  : posix_spawn(&child, args[0], files.get(), attributes.get(), args.data(), environ);
    if (error != 0) {
        // posix_spawn returns the error number instead of setting errno, so the text comes from
        // the result.
        log_line(LogLevel::warning, "cannot start %s: %s", argv.front().c_str(), std::strerror(error));
        return false;
    }
    // Even in its own session the program is still our child and would stay a zombie after its
    // exit until waited for.
    reap_when_ended(child);
    return true;
}

void ShellProgramStart::open(Opening what, const std::u16string& path) {
    spawn_detached(open_command(what, utf8_from_utf16(path)));
}

void ShellProgramStart::start(const std::u16string& program, const std::u16string& argument_line) {
    const std::string path = utf8_from_utf16(program);
    spawn_detached(program_command(path, utf8_from_utf16(argument_line)), folder_of(path));
}

} // namespace quillet::platform::posix
