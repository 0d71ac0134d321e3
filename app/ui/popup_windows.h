#pragma once
// The program's popup windows on Windows: drop-down lists, menus and tool tips, which Qt makes top-level windows
// of their own.
//
// Wine draws a plain (not layered) window that lies wholly inside another window of the same program as a black
// box, so every drop-down list or edit menu opened over the main window showed black; a window Qt draws with
// per-pixel alpha (a frameless, translucent one, which Windows composes through UpdateLayeredWindow) draws there
// as anywhere. Such a window shows what lies below wherever its painting leaves a pixel untouched (the system
// style's menus do), so each popup is painted on its palette's window colour first and stays opaque, on Windows
// as under Wine.
//
// Every popup also gets a hidden owner, which keeps it off the taskbar under Wine as on Windows.

#include <QObject>

class QApplication;

class PopupWindows : public QObject {
public:
    using QObject::QObject;

    // Watches every popup the application makes from now on.
    static void install(QApplication& application);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
