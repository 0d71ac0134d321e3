#include "app/ui/popup_windows.h"

#include "platform/popup_owner.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QWidget>

namespace {

bool is_popup(const QWidget& widget) {
    return widget.isWindow() && (widget.windowType() == Qt::Popup || widget.windowType() == Qt::ToolTip);
}

// Popups that paint every pixel of themselves, so that a translucent window of theirs shows nothing below.
bool paints_every_pixel(const QWidget& popup) {
    if (popup.windowType() == Qt::ToolTip || qobject_cast<const QComboBox*>(popup.parentWidget()) != nullptr) {
        return true;
    }
    return qobject_cast<const QMenu*>(&popup) != nullptr && !popup.styleSheet().isEmpty();
}

} // namespace

void PopupWindows::install(QApplication& application) {
    application.installEventFilter(new PopupWindows(&application));
}

bool PopupWindows::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) {
        return false;
    }
    auto& widget = static_cast<QWidget&>(*watched);
    if (!is_popup(widget)) {
        return false;
    }
    // Qt polishes a popup before it makes its native window, whose kind is fixed from then on.
    if (event->type() == QEvent::Polish && !widget.testAttribute(Qt::WA_WState_Created) && paints_every_pixel(widget)) {
        widget.setWindowFlags(widget.windowFlags() | Qt::FramelessWindowHint);
        widget.setAttribute(Qt::WA_TranslucentBackground);
    } else if (event->type() == QEvent::Show) {
        quillet::platform::give_hidden_owner(static_cast<std::uintptr_t>(widget.winId()));
    }
    return false;
}
