#include "packaging/linux/input_rights/rights_rule.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quillet::input_rights {
namespace {

std::string reason() { return std::strerror(errno); }

// Makes each missing folder of `relative` below `root`, as udev's own are made (root's, readable by all).
bool make_folders(const std::string& root, const std::string& relative, std::string* why) {
    std::string path = root;
    std::size_t from = 0;
    while (from <= relative.size()) {
        const std::size_t cut = relative.find('/', from);
        path += relative.substr(from, cut == std::string::npos ? std::string::npos : cut - from);
        if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
            *why = "cannot make the folder " + path + ": " + reason();
            return false;
        }
        if (cut == std::string::npos) {
            break;
        }
        path += '/';
        from = cut + 1;
    }
    return true;
}

// The whole content of the regular file at `path`, opened without following a link; false with the reason.
bool read_whole(const std::string& path, std::string* content, std::string* why) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        *why = reason();
        return false;
    }
    char block[4096];
    ssize_t got;
    while ((got = read(fd, block, sizeof block)) > 0) {
        content->append(block, static_cast<std::size_t>(got));
    }
    const bool read_all = got == 0;
    *why = read_all ? "" : reason();
    close(fd);
    return read_all;
}

// Runs `argv` (a full path first) with nothing of the caller's environment; its output goes where ours goes.
std::string run(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    char path_variable[] = "PATH=/usr/sbin:/usr/bin:/sbin:/bin";
    char* environment[] = {path_variable, nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, args[0], nullptr, nullptr, args.data(), environment);
    if (spawned != 0) {
        return "cannot run " + argv[0] + ": " + std::strerror(spawned);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return "cannot wait for " + argv[0] + ": " + reason();
        }
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return "";
    }
    std::string line;
    for (const std::string& arg : argv) {
        line += (line.empty() ? "" : " ") + arg;
    }
    return line + (WIFEXITED(status) ? " ended with status " + std::to_string(WEXITSTATUS(status))
                                     : " was killed by signal " + std::to_string(WTERMSIG(status)));
}

} // namespace

const std::string& rule_text() {
    static const std::string text =
        "# Written by quillet's rights helper (quillet-input-rights), at the user's request in quillet's window.\n"
        "# Whoever is logged in at this machine's seat may read the input devices and make virtual ones, while that\n"
        "# session is in front: the rights of a key logger, which quillet needs to take a bound button's press away\n"
        "# from the applications and to play macros. Remove this file to take the rights back.\n"
        "SUBSYSTEM==\"input\", KERNEL==\"event*\", TAG+=\"uaccess\"\n"
        "SUBSYSTEM==\"misc\", KERNEL==\"uinput\", OPTIONS+=\"static_node=uinput\", TAG+=\"uaccess\"\n";
    return text;
}

PlaceResult place_rule(const std::string& root) {
    std::string why;
    if (!make_folders(root, kRuleFolder, &why)) {
        return {Placed::failed, why};
    }
    const std::string folder = root + kRuleFolder + "/";
    const std::string path = folder + kRuleName;
    struct stat there {};
    if (lstat(path.c_str(), &there) == 0) {
        std::string content;
        if (!S_ISREG(there.st_mode)) {
            return {Placed::refused, path + " is there and is not a plain file: it is left as it is"};
        }
        if (!read_whole(path, &content, &why)) {
            return {Placed::failed, "cannot read " + path + ": " + why};
        }
        if (content == rule_text()) {
            return {Placed::already_there, path + " is there already"};
        }
        return {Placed::refused, path + " is there with other rules: it is left as it is"};
    }
    if (errno != ENOENT) {
        return {Placed::failed, "cannot look at " + path + ": " + reason()};
    }

    // Written aside under a name udev does not read (it reads *.rules), then linked into place, which never replaces
    // a file that appeared meanwhile.
    std::string aside = path + ".XXXXXX";
    const int fd = mkstemp(aside.data());
    if (fd < 0) {
        return {Placed::failed, "cannot write in " + folder + ": " + reason()};
    }
    const std::string& text = rule_text();
    const bool written = fchmod(fd, 0644) == 0 &&
                         write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
    why = written ? "" : reason();
    close(fd);
    PlaceResult result{Placed::written, path + " written"};
    if (!written) {
        result = {Placed::failed, "cannot write " + aside + ": " + why};
    } else if (link(aside.c_str(), path.c_str()) != 0) {
        result = {errno == EEXIST ? Placed::refused : Placed::failed,
                  "cannot put the rule at " + path + ": " + reason()};
    }
    unlink(aside.c_str());
    return result;
}

std::string apply_rule(const std::string& root) {
    const std::string udevadm = root + "bin/udevadm";
    for (const std::vector<std::string>& command : {
             std::vector<std::string>{root + "sbin/modprobe", "uinput"},
             std::vector<std::string>{udevadm, "control", "--reload"},
             std::vector<std::string>{udevadm, "trigger", "--settle", "--action=change", "--subsystem-match=input",
                                      "--subsystem-match=misc"},
         }) {
        const std::string failed = run(command);
        if (!failed.empty()) {
            return failed;
        }
    }
    return "";
}

} // namespace quillet::input_rights
