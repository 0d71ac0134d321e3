#pragma once
// The command the autostart entry runs.

#include <QString>

namespace quillet::controllers {

// The program's path in the platform's native form, quoted, then " /min". When the "quillet" command on the PATH
// is this very program (`path_command` names what it leads to, empty when there is none), the entry runs
// "quillet /min" instead, as an installed package's should: its files may move with an upgrade, the command stays.
// Both paths canonical.
QString autostart_command(const QString& executable_path, const QString& path_command);

// The same for the running program.
QString running_program_autostart_command();

} // namespace quillet::controllers
