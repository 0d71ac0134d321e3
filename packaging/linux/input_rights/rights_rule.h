#pragma once
// What quillet's rights helper does as root, once the user asked for it in the window and polkit had the password:
// it places the udev rule that hands the input devices and /dev/uinput to whoever is logged in at the machine's seat
// (the uaccess tag, which systemd-logind turns into an access list for the session in front, and takes back when
// another session comes to the front), then has udev apply it to the devices there now. It takes no input of any
// kind: the rule is the same for every user, its place is fixed, and the programs it runs are named by full path.

#include <string>

namespace quillet::input_rights {

// The rule's place below the root folder. Its name sorts before systemd's 73-seat-late.rules, which acts on the tag,
// and is the one the README gives for writing the rule by hand, so a rule written either way is the same file.
constexpr const char* kRuleFolder = "etc/udev/rules.d";
constexpr const char* kRuleName = "70-quillet.rules";

const std::string& rule_text();

enum class Placed { written, already_there, refused, failed };

struct PlaceResult {
    Placed placed = Placed::failed;
    std::string message; // names the path and the reason
};

// Places the rule below `root` (a folder ending in "/"; "/" on a running system), making its folders where missing.
// A rule there word for word is left as it is. A file of other content, or a link, is never replaced (a rule the
// administrator wrote keeps its word): refused. The new file appears whole or not at all.
PlaceResult place_rule(const std::string& root);

// Has udev apply the rules to the devices there now: the uinput module loaded (so that its device exists and gets
// the tag), udev's rules read again, and a change event for every input and misc device, waited for. The programs
// are `root`'s /sbin/modprobe and /bin/udevadm (the same on a merged /usr), run with a fixed environment. Empty when
// all went well, else what failed.
std::string apply_rule(const std::string& root);

} // namespace quillet::input_rights
