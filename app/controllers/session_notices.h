#pragma once
// The window's notices of the desktop: what keeps quillet from seeing input or the application in front here, said
// plainly, with the one step that mends it where there is one. Free of widgets: the window shows the notices and
// runs their commands, and hands the commands' ends back here for the words to show.

#include "platform/session_report.h"

#include <QCoreApplication>
#include <QString>
#include <QVector>

namespace quillet::controllers {

enum class NoticeKind { input_rights, gnome_extension, no_foreground };

// How a notice's command ended.
struct CommandEnd {
    bool started = false;
    QString start_error; // why it did not start
    int exit_code = 0;
    QString error_output; // what it wrote on its standard error
};

class SessionNotices {
    Q_DECLARE_TR_FUNCTIONS(SessionNotices)

public:
    // The notices `report` calls for, the most needed first: the rights before everything (without them nothing of a
    // Wayland application's input is seen), then what names the application in front. The desktop that names
    // nothing is told only while `no_foreground_told` is false: it is said once.
    static QVector<NoticeKind> for_report(const platform::SessionReport& report, bool no_foreground_told);

    static QString text(NoticeKind kind, const platform::SessionReport& report);
    // The button's text; empty where the notice has nothing to do.
    static QString button(NoticeKind kind);
    static QString waiting(NoticeKind kind);
    // What the end of the grant means: `in_effect` when the session's report, taken again, finds the rights there.
    static QString grant_end(const CommandEnd& end, bool in_effect);
    // The grant could not even be asked for: `missing` names what is not there.
    static QString grant_unavailable(const QString& missing);
    // What the end of switching the extension on means: `answers` when the Shell runs it already.
    static QString extension_end(const CommandEnd& end, bool answers);
    // Whether after this end the button is worth pressing again.
    static bool may_retry(NoticeKind kind, const CommandEnd& end);

private:
    static QString last_line(const QString& output);
};

} // namespace quillet::controllers
