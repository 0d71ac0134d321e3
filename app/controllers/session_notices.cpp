/*
 * Turns the session's report into notices, and the end of a notice's command into the sentence to
 * show. The methods are static and keep nothing, so the caller holds the state: whether the
 * no-foreground notice was told, and whether a second look found the change in effect. After a
 * command ends, grant_end or extension_end gives the words and may_retry says whether the button
 * stays of use. grant_end and may_retry read the same exit codes, so a new code concerns both.
 */
#include "app/controllers/session_notices.h"

#include <QStringList>

namespace quillet::controllers {
namespace {

// The rights helper's own ends (see its main.cpp), and pkexec's for a password question that came to nothing.
constexpr int kGranted = 0;
// The grant is made but not yet in effect for this session, which is why may_retry counts it as a
// success.
constexpr int kGrantedNotApplied = 3;
constexpr int kPasswordDismissed = 126;
constexpr int kNotAuthorized = 127;

} // namespace

QVector<NoticeKind> SessionNotices::for_report(const platform::SessionReport& report, bool no_foreground_told) {
    QVector<NoticeKind> notices;
    if (report.input_rights_missing) {
        notices << NoticeKind::input_rights;
    }
    // At most one of the two foreground notices is given: rights missing and the extension off
    // make two notices, input_rights first. The extension's notice comes with each such report,
    // whatever no_foreground_told says.
    if (report.foreground == platform::ForegroundReport::gnome_extension_off) {
        notices << NoticeKind::gnome_extension;
    } else if (report.foreground == platform::ForegroundReport::none && !no_foreground_told) {
        notices << NoticeKind::no_foreground;
    }
    return notices;
}

QString SessionNotices::text(NoticeKind kind, const platform::SessionReport& report) {
    switch (kind) {
    case NoticeKind::input_rights:
        return tr("quillet cannot see the mouse on this Wayland desktop: your user may not open the input devices. "
                  "These are the rights of a key logger: once given, any program you run can read every key you "
                  "type, passwords included, and type and click as you.");
    case NoticeKind::gnome_extension:
        return tr("Profiles for an application switch on by themselves only with quillet's GNOME Shell extension. "
                  "GNOME needs a log-out the first time it is switched on.");
    case NoticeKind::no_foreground:
        return tr("This desktop (%1) does not tell which application is in front, so the current profile applies "
                  "to every application and profiles for an application do not switch on by themselves.")
            .arg(report.desktop.empty() ? tr("unnamed") : QString::fromStdString(report.desktop));
    }
    return {};
}

QString SessionNotices::button(NoticeKind kind) {
    switch (kind) {
    case NoticeKind::input_rights:
        return tr("Grant the rights...");
    case NoticeKind::gnome_extension:
        return tr("Switch the extension on");
    case NoticeKind::no_foreground:
        return tr("OK");
    }
    return {};
}

QString SessionNotices::waiting(NoticeKind kind) {
    // Two answers for three kinds: no_foreground would get the extension's words, so ask only for
    // a kind whose button runs a command.
    return kind == NoticeKind::input_rights ? tr("Waiting for the administrator's password...")
                                            : tr("Switching the extension on...");
}

QString SessionNotices::last_line(const QString& output) {
    // The last line stands for the whole output: "warning", then "failed " gives "failed". Output
    // of nothing but white space gives an empty string, which extension_end and the default case
    // of grant_end replace with the exit status.
    const QStringList lines = output.trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

QString SessionNotices::grant_end(const CommandEnd& end, bool in_effect) {
    // Has to come first: a command that never started may still hold the default exit code 0,
    // which would read as granted.
    if (!end.started) {
        return tr("Nothing was granted: pkexec cannot be started (%1). Install the Debian package pkexec.")
            .arg(end.start_error);
    }
    const QString said = last_line(end.error_output);
    switch (end.exit_code) {
    case kGranted:
        return in_effect ? tr("The rights are granted to whoever is logged in at this computer. If a bound button "
                              "still does nothing, log out and back in.")
                         : tr("The rights are granted. Log out and back in so that they apply.");
    case kGrantedNotApplied:
        return tr("The rights are granted, but they apply only after you log out and back in (%1).").arg(said);
    case kPasswordDismissed:
        return tr("Nothing was granted: the password question was closed.");
    case kNotAuthorized:
        return tr("Nothing was granted: the password was not accepted, or this user may not give these rights.");
    default:
        // Status 1 with no output, for example, ends in "the rights helper ended with status 1".
        return tr("Nothing was granted: %1")
            .arg(said.isEmpty() ? tr("the rights helper ended with status %1").arg(end.exit_code) : said);
    }
}

QString SessionNotices::grant_unavailable(const QString& missing) {
    return tr("Nothing was granted: %1 is missing. Install quillet's Debian package, which has it.").arg(missing);
}

QString SessionNotices::extension_end(const CommandEnd& end, bool answers) {
    if (!end.started) {
        return tr("The extension cannot be switched on: gnome-extensions cannot be started (%1).").arg(end.start_error);
    }
    if (end.exit_code != 0) {
        const QString said = last_line(end.error_output);
        return tr("The extension cannot be switched on: %1")
            .arg(said.isEmpty() ? tr("gnome-extensions ended with status %1").arg(end.exit_code) : said);
    }
    return answers ? tr("The extension is on: profiles for an application switch on by themselves.")
                   : tr("The extension is switched on. Log out and back in so that GNOME loads it.");
}

bool SessionNotices::may_retry(NoticeKind kind, const CommandEnd& end) {
    if (!end.started) {
        return false;
    }
    if (kind == NoticeKind::input_rights) {
        // Ends 0 and 3 both mean the rights are given, so another password question would gain
        // nothing; 126 and 127 leave the button in use.
        return end.exit_code != kGranted && end.exit_code != kGrantedNotApplied;
    }
    return end.exit_code != 0;
}

} // namespace quillet::controllers
