/*
 * Shows one framed notice with a button for each problem the session probe reports, and runs the
 * command that mends it. show_notices rebuilds the panel from a fresh report; a press either
 * dismisses the notice or goes through run, which starts a process without blocking, and ended,
 * which probes again. Each notice carries its own state, from offered to running to ended, and
 * show_state derives the text and button from it. Notices are addressed by their index in the
 * list, so entries must keep their positions while the panel shows them.
 */
#include "app/ui/notice_panel.h"

#include <QLabel>
#include <QVariant>

#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

using quillet::controllers::CommandEnd;
using quillet::controllers::NoticeKind;
using quillet::controllers::SessionNotices;

namespace {

const char* const kNoticeStyle = "QFrame[notice=\"true\"] {background: rgba(0, 20, 30, 150);"
                                 "border: 1px solid rgba(56, 200, 190, 160); border-radius: 8px;}"
                                 "QLabel {color: white; font: 12px; border: 0px; background: transparent;}"
                                 "QPushButton {color: white; font: 12px; padding: 5px 10px;"
                                 "border: 1px dotted white; border-radius: 6px; background: transparent;}"
                                 "QPushButton:pressed {background: rgba(255, 255, 255, 40);}"
                                 "QPushButton:disabled {color: rgba(255, 255, 255, 110);"
                                 "border-color: rgba(255, 255, 255, 110);}";

// The space between a notice's frame and its text.
constexpr int kPadding = 10;

// The name becomes part of the object names of the frame, label and button, so changing one
// changes what lookups by object name find.
const char* kind_name(NoticeKind kind) {
    switch (kind) {
    case NoticeKind::input_rights:
        return "input_rights";
    case NoticeKind::gnome_extension:
        return "gnome_extension";
    case NoticeKind::no_foreground:
        return "no_foreground";
    }
    return "";
}

} // namespace

NoticePanel::NoticePanel(QWidget* parent, quillet::controllers::SessionProbe& probe,
                         std::function<void()> told_no_foreground)
    : QFrame(parent), probe(probe), told_no_foreground(std::move(told_no_foreground)), column(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("notice_panel"));
    setStyleSheet(QLatin1String(kNoticeStyle));
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // The stretch stays the last item of the column; add relies on that when it inserts before it.
    column->addStretch(1);
    hide();
}

void NoticePanel::show_notices(bool no_foreground_told) {
    for (Notice& notice : notices) {
        delete notice.frame;
    }
    notices.clear();
    // Kept for the offered texts, which show_state builds again after a language change.
    report = probe.report();
    for (const NoticeKind kind : SessionNotices::for_report(report, no_foreground_told)) {
        add(kind);
        if (kind == NoticeKind::no_foreground) {
            // Told as soon as the notice is put up, without waiting for the user to dismiss it.
            told_no_foreground();
        }
    }
    setVisible(!notices.isEmpty());
}

void NoticePanel::add(NoticeKind kind) {
    Notice notice;
    notice.kind = kind;
    notice.frame = new QFrame(this);
    notice.frame->setProperty("notice", true);
    // As tall as its text, the rest of the panel left empty below.
    notice.frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    notice.frame->setObjectName(QStringLiteral("notice_") + QLatin1String(kind_name(kind)));
    auto* rows = new QVBoxLayout(notice.frame);
    rows->setContentsMargins(kPadding, 6, kPadding, 8);
    rows->setSpacing(6);
    notice.label = new QLabel(notice.frame);
    notice.label->setObjectName(QStringLiteral("label_notice_") + QLatin1String(kind_name(kind)));
    notice.label->setWordWrap(true);
    notice.label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    notice.label->setTextFormat(Qt::PlainText);
    // No indent: a framed label left at its default measures its height for a narrower text than it draws.
    notice.label->setIndent(0);
    rows->addWidget(notice.label);
    notice.button = new QPushButton(notice.frame);
    notice.button->setObjectName(QStringLiteral("button_notice_") + QLatin1String(kind_name(kind)));
    rows->addWidget(notice.button, 0, Qt::AlignRight);
    // The button captures the index and not a reference, because adding further notices can move
    // the list's elements in memory.
    const int index = notices.size();
    connect(notice.button, &QPushButton::pressed, this, [this, index] { press(index); });
    // Above the stretch, so the notices sit at the top.
    column->insertWidget(column->count() - 1, notice.frame);
    notices.push_back(notice);
    show_state(notices.back());
}

void NoticePanel::press(int index) {
    Notice& notice = notices[index];
    // One command at a time for each notice; a second press while it runs is ignored.
    if (notice.state == State::running) {
        return;
    }
    switch (notice.kind) {
    case NoticeKind::no_foreground:
        notice.frame->hide();
        // Hiding the last visible frame hides the panel too. The entry stays in the list, so the
        // indexes held by the other buttons remain valid.
        setVisible(std::any_of(notices.begin(), notices.end(), [](const Notice& n) { return n.frame->isVisible(); }));
        return;
    case NoticeKind::input_rights: {
        QString missing;
        const QStringList command = probe.grant_command(&missing);
        // An empty command means the grant cannot be offered here. The notice goes straight to
        // ended, with what is missing as its explanation and no process started.
        if (command.isEmpty()) {
            notice.unavailable = missing;
            notice.state = State::ended;
            show_state(notice);
            return;
        }
        run(index, command);
        return;
    }
    case NoticeKind::gnome_extension:
        run(index, probe.enable_extension_command());
        return;
    }
}

// The first element of `command` is the program and the rest its arguments, so the list must not
// be empty. Returns at once; one of the two handlers below reports the end.
void NoticePanel::run(int index, const QStringList& command) {
    Notice& notice = notices[index];
    notice.state = State::running;
    // show_state looks at this text first once a notice has ended, so an old one would hide the
    // result of this run.
    notice.unavailable.clear();
    show_state(notice);
    auto* process = new QProcess(this);
    process->setProgram(command.first());
    process->setArguments(command.mid(1));
    process->setProcessChannelMode(QProcess::SeparateChannels);
    connect(process, &QProcess::errorOccurred, this, [this, index, process](QProcess::ProcessError error) {
        // A process that never started emits no finished signal, so that case is handled here. A
        // crash emits both signals; leaving it to the other handler keeps ended from running
        // twice.
        if (error != QProcess::FailedToStart) {
            return;
        }
        CommandEnd end;
        end.start_error = process->errorString();
        // Deleted later, since the process is still emitting the signal that led here.
        process->deleteLater();
        ended(index, end);
    });
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            [this, index, process](int code, QProcess::ExitStatus status) {
                CommandEnd end;
                end.started = true;
                // The exit code means nothing after a crash, so -1 stands in and the end does not
                // pass for a success with 0.
                end.exit_code = status == QProcess::NormalExit ? code : -1;
                end.error_output = QString::fromLocal8Bit(process->readAllStandardError());
                process->deleteLater();
                ended(index, end);
            });
    process->start();
}

void NoticePanel::ended(int index, const CommandEnd& end) {
    Notice& notice = notices[index];
    notice.end = end;
    notice.state = State::ended;
    // Taken again: a grant may be in effect at once, an extension the Shell knew already runs at once.
    const quillet::platform::SessionReport now = probe.report();
    // The command's exit code alone does not prove the problem gone. The rights notice checks that
    // no input rights are missing, the extension notice that the foreground is now reported by
    // process.
    notice.mended_now = notice.kind == NoticeKind::input_rights
                            ? !now.input_rights_missing
                            : now.foreground == quillet::platform::ForegroundReport::process;
    show_state(notice);
}

// Safe to call repeatedly: it reads the stored state and starts nothing. That lets run, ended and
// retranslate share it.
void NoticePanel::show_state(Notice& notice) {
    QString text;
    bool button = true;
    switch (notice.state) {
    case State::offered:
        text = SessionNotices::text(notice.kind, report);
        break;
    case State::running:
        text = SessionNotices::waiting(notice.kind);
        break;
    case State::ended:
        if (!notice.unavailable.isEmpty()) {
            text = SessionNotices::grant_unavailable(notice.unavailable);
            // Without a command to run, a retry has nothing to offer, so the button is hidden;
            // otherwise the kind and the end decide.
            button = false;
        } else {
            text = notice.kind == NoticeKind::input_rights
                       ? SessionNotices::grant_end(notice.end, notice.mended_now)
                       : SessionNotices::extension_end(notice.end, notice.mended_now);
            button = SessionNotices::may_retry(notice.kind, notice.end);
        }
        break;
    }
    notice.label->setText(text);
    // A wrapped label's height for the panel's width, which layouts do not ask of it by themselves, in the font it
    // is drawn with (a label gets its style sheet's only when first shown otherwise); the old height is let go of
    // first, since a label never measures itself smaller than its minimum.
    notice.label->ensurePolished();
    notice.label->setMinimumHeight(0);
    notice.label->setMaximumHeight(QWIDGETSIZE_MAX);
    // The width left for text is the panel's less the padding and a 1 pixel border on both sides:
    // a panel 300 wide gives 300 - 20 - 2 = 278.
    notice.label->setFixedHeight(notice.label->heightForWidth(width() - 2 * kPadding - 2));
    notice.button->setText(SessionNotices::button(notice.kind));
    notice.button->setEnabled(notice.state != State::running);
    notice.button->setVisible(button);
}

// Ended notices keep their result and running ones stay running; only the wording and the label
// heights are made anew, without another probe.
void NoticePanel::retranslate() {
    for (Notice& notice : notices) {
        show_state(notice);
    }
}
