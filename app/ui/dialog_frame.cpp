/*
 * Gives a dialog its rounded frameless shape and lets its title label drag it. The dialog
 * constructs a DialogFrame, names the title label, sets the mask once its size is final, and from
 * then on forwards its filtered events and paint events. Dragging is a small state machine fed by
 * those events: a press stores the grab offset or hands the move to the compositor, moves use what
 * the press left, and a release ends a compositor move.
 */
#include "app/ui/dialog_frame.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <cmath>

namespace {

// Rounds instead of truncating, since screen positions can be fractional: 10.6 becomes 11, not 10.
QPoint rounded_global_position(const QMouseEvent* event) {
    const QPointF p = event->screenPos();
    return {static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))};
}

} // namespace

void LabelDrag::handle_event(QWidget* window, const QObject* handle, QObject* watched, QEvent* event) {
    // The application-wide filter delivers events of every widget; all but the title's are dropped
    // here, as is everything while no title is set.
    if (watched != handle || handle == nullptr) {
        return;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A Wayland client cannot place its own window: the compositor moves it, following the pointer itself.
        if ((mouse->buttons() & Qt::LeftButton) && wayland_platform() && window->windowHandle() != nullptr) {
            system_move = window->windowHandle()->startSystemMove();
            // If the compositor refuses, the press falls through to the manual drag below.
            if (system_move) {
                return;
            }
        }
        if (mouse->buttons() & Qt::LeftButton) {
            // Pointer position relative to the window's corner, kept constant during the drag:
            // window at (100, 50) and press at (130, 60) give (30, 10), so a pointer at (200, 90)
            // moves the window to (170, 80).
            const QPoint grab = rounded_global_position(mouse) - window->geometry().topLeft();
            x = grab.x();
            y = grab.y();
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        system_move = false;
    } else if (event->type() == QEvent::MouseMove && !system_move) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() & Qt::LeftButton) {
            window->move(rounded_global_position(mouse) - QPoint(x, y));
        }
    }
}

bool wayland_platform() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

QRegion rounded_mask(const QSize& size, int radius) {
    const int w = size.width();
    const int h = size.height();
    const int d = 2 * radius;
    QRegion mask(0, 0, w, h);
    const QRect squares[] = {{0, 0, radius, radius},
                             {w - radius, 0, radius, radius},
                             {w - radius, h - radius, radius, radius},
                             {0, h - radius, radius, radius}};
    // Same corner order as the squares, as the loop pairs them by index. With width 300 and radius
    // 5 the top right square starts at x = 295 and its circle, 10 across, at 290; the square minus
    // the circle is the sliver cut away.
    const QRect ellipses[] = {{0, 0, d, d}, {w - d, 0, d, d}, {w - d, h - d, d, d}, {0, h - d, d, d}};
    for (int corner = 0; corner < 4; ++corner) {
        const QRegion piece = QRegion(squares[corner]).subtracted(QRegion(ellipses[corner], QRegion::Ellipse));
        mask = mask.subtracted(piece);
    }
    return mask;
}

DialogFrame::DialogFrame(QDialog* dialog) : dialog(dialog) {
    dialog->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_TranslucentBackground, true);
}

void DialogFrame::watch_title(QLabel* label) {
    title = label;
    // Installed on the application with the dialog as the filter, so events arrive through the
    // dialog's own eventFilter, which must pass them to filter().
    qApp->installEventFilter(dialog);
}

// Computed from the size at this moment; a later resize does not update it.
void DialogFrame::set_mask() { dialog->setMask(rounded_mask(dialog->size(), kCornerRadius)); }

void DialogFrame::filter(QObject* watched, QEvent* event) { drag.handle_event(dialog, title, watched, event); }

void DialogFrame::paint() {
    QPainter painter(dialog);
    painter.setBrush(QBrush(QColor(0, 48, 64, 240)));
    painter.setPen(QPen(QColor(0x00, 0x60, 0x70)));
    // One pixel less each way keeps the right and bottom outline inside the widget. The radius is
    // in pixels and equals the mask's, so outline and cut corners follow the same curve.
    painter.drawRoundedRect(QRectF(0, 0, dialog->width() - 1, dialog->height() - 1), kCornerRadius, kCornerRadius,
                            Qt::AbsoluteSize);
}
