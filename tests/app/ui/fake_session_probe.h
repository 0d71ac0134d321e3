#pragma once
// A session for the window's notices that the test makes up: the report it gives before and after a notice's
// command, and the commands themselves (small shell lines standing in for pkexec and gnome-extensions).

#include "app/controllers/session_probe.h"

#include <QStringList>

namespace widget_test {

class FakeSessionProbe final : public quillet::controllers::SessionProbe {
public:
    quillet::platform::SessionReport before;
    // What the session says once a command has run.
    quillet::platform::SessionReport after;
    QStringList grant = {QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("exit 0")};
    QString grant_missing; // when set, the grant cannot be asked for
    QStringList enable = {QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("exit 0")};
    int commands_asked = 0;

    quillet::platform::SessionReport report() override { return commands_asked == 0 ? before : after; }
    QStringList grant_command(QString* missing) override {
        ++commands_asked;
        if (!grant_missing.isEmpty()) {
            *missing = grant_missing;
            return {};
        }
        return grant;
    }
    QStringList enable_extension_command() override {
        ++commands_asked;
        return enable;
    }

    // A Wayland session of `desktop` where the rights are missing or not, and the foreground named as `named`.
    static FakeSessionProbe* wayland(bool rights_missing, quillet::platform::ForegroundReport named,
                                     const char* desktop = "GNOME") {
        auto* probe = new FakeSessionProbe;
        probe->before.input_rights_missing = rights_missing;
        probe->before.foreground = named;
        probe->before.desktop = desktop;
        probe->after = probe->before;
        return probe;
    }
};

} // namespace widget_test
