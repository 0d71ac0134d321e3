#pragma once
// What the window asks of the desktop for its notices: the session's report (the same choices the engine makes when
// it starts) and the commands behind the notices' buttons. The window takes the real one; its tests give their own.

#include "platform/session_report.h"

#include <QString>
#include <QStringList>

namespace quillet::controllers {

class SessionProbe {
public:
    virtual ~SessionProbe() = default;
    virtual platform::SessionReport report() = 0;
    // The program and arguments that grant the rights to the input devices, asking for a password; empty when there
    // is nothing to run them with (`missing` then says what).
    virtual QStringList grant_command(QString* missing) = 0;
    // The program and arguments that switch quillet's GNOME Shell extension on.
    virtual QStringList enable_extension_command() = 0;
};

// This desktop: the report from platform::report_session, the grant through pkexec running the rights helper beside
// the program, the extension switched on with gnome-extensions.
class DesktopSessionProbe final : public SessionProbe {
public:
    explicit DesktopSessionProbe(const QString& program_folder) : program_folder(program_folder) {}
    platform::SessionReport report() override;
    QStringList grant_command(QString* missing) override;
    QStringList enable_extension_command() override;

private:
    QString program_folder;
};

} // namespace quillet::controllers
