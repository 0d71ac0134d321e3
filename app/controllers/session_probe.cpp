/*
 * Takes the report from the platform code and puts the two commands together as program and
 * arguments, left for the caller to run.
 */
#include "app/controllers/session_probe.h"

#include <QFileInfo>

namespace quillet::controllers {

platform::SessionReport DesktopSessionProbe::report() { return platform::report_session(); }

QStringList DesktopSessionProbe::grant_command(QString* missing) {
    const QString helper = program_folder + QStringLiteral("/quillet-input-rights");
    // A helper that may not be executed counts as missing too. `missing` is then written without a
    // check, so it has to point to a string.
    if (!QFileInfo(helper).isExecutable()) {
        *missing = helper;
        return {};
    }
    return {QStringLiteral("pkexec"), helper};
}

QStringList DesktopSessionProbe::enable_extension_command() {
    return {QStringLiteral("gnome-extensions"), QStringLiteral("enable"),
            QStringLiteral("quillet-foreground@velkor.example")};
}

} // namespace quillet::controllers
