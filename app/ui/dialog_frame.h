#pragma once
// The look every dialog of the program shares: frameless, translucent, a rounded dark panel with a teal outline,
// dragged by its title label. Each dialog keeps a DialogFrame member and hands it its eventFilter and paintEvent.

#include <QPoint>
#include <QRegion>
#include <QSize>

class QDialog;
class QEvent;
class QLabel;
class QObject;
class QWidget;

// Whether the window is a native Wayland client: the compositor, not the program, places windows there.
bool wayland_platform();

// Moves a frameless window while the left button drags one of its labels; on Wayland it asks the compositor to move
// the window instead (QWindow::startSystemMove), as a window there cannot place itself.
class LabelDrag {
public:
    // Reacts only to events of `handle`; never consumes the event.
    void handle_event(QWidget* window, const QObject* handle, QObject* watched, QEvent* event);
    QPoint offset() const { return {x, y}; }

private:
    int x = 0;
    int y = 0;
    // The compositor moves the window until the button is released; nothing more to do here meanwhile.
    bool system_move = false;
};

// The window's rectangle with its four corners cut round with `radius`.
QRegion rounded_mask(const QSize& size, int radius);

class DialogFrame {
public:
    static constexpr int kCornerRadius = 5;

    // Sets the frameless window flags and the translucent background; construct it before the form is built.
    explicit DialogFrame(QDialog* dialog);

    // After the form is built: the dialog watches every event of the application (for its title drag).
    void watch_title(QLabel* title);
    // The last step of construction, once the form has fixed the dialog's size.
    void set_mask();
    // Forwarded from the dialog's eventFilter.
    void filter(QObject* watched, QEvent* event);
    // Forwarded from the dialog's paintEvent.
    void paint();

    QPoint drag_offset() const { return drag.offset(); }

private:
    QDialog* dialog;
    QLabel* title = nullptr;
    LabelDrag drag;
};
