#pragma once
// The notices of the desktop on the window's first page: what keeps quillet from seeing input or the application in
// front on this desktop, each with the button that mends it where there is one. A button's command runs while the
// window stays usable; its end is said in the notice. Nothing here needs the tray: the notices are in the window.

#include "app/controllers/session_notices.h"
#include "app/controllers/session_probe.h"

#include <QFrame>
#include <QVector>

#include <functional>

class QLabel;
class QProcess;
class QPushButton;
class QVBoxLayout;

class NoticePanel : public QFrame {
    Q_OBJECT

public:
    // `told_no_foreground` is called when the notice that this desktop names nothing is shown, which is said once.
    NoticePanel(QWidget* parent, quillet::controllers::SessionProbe& probe, std::function<void()> told_no_foreground);

    // Shows the notices this session calls for now, in place of any shown before.
    void show_notices(bool no_foreground_told);
    void retranslate();

private:
    enum class State { offered, running, ended };
    struct Notice {
        quillet::controllers::NoticeKind kind;
        QFrame* frame = nullptr;
        QLabel* label = nullptr;
        QPushButton* button = nullptr;
        State state = State::offered;
        quillet::controllers::CommandEnd end;
        bool mended_now = false; // the session's report taken again after the end finds it mended
        QString unavailable;     // what was missing to run the command at all
    };

    void add(quillet::controllers::NoticeKind kind);
    void press(int index);
    void run(int index, const QStringList& command);
    void ended(int index, const quillet::controllers::CommandEnd& end);
    void show_state(Notice& notice);

    quillet::controllers::SessionProbe& probe;
    std::function<void()> told_no_foreground;
    quillet::platform::SessionReport report;
    QVector<Notice> notices;
    QVBoxLayout* column;
};
