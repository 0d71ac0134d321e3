#include "app/ui/popup_windows.h"

#include "platform/popup_owner.h"

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

void PopupWindows::install(QApplication& application) {
    application.installEventFilter(new PopupWindows(&application));
}

bool PopupWindows::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) {
        return false;
    }
    auto& widget = static_cast<QWidget&>(*watched);
    if (!widget.isWindow() || (widget.windowType() != Qt::Popup && widget.windowType() != Qt::ToolTip)) {
        return false;
    }
    switch (event->type()) {
    case QEvent::Polish:
        // Qt polishes a popup before it makes its native window, whose kind is fixed from then on.
        if (!widget.testAttribute(Qt::WA_WState_Created)) {
            widget.setWindowFlags(widget.windowFlags() | Qt::FramelessWindowHint);
            widget.setAttribute(Qt::WA_TranslucentBackground);
        }
        break;
    case QEvent::Paint:
        // The ground under the popup's own painting, which runs once this filter has returned.
        if (widget.testAttribute(Qt::WA_TranslucentBackground)) {
            QPainter painter(&widget);
            painter.fillRect(static_cast<QPaintEvent*>(event)->rect(), widget.palette().window());
        }
        break;
    case QEvent::Show:
        quillet::platform::give_hidden_owner(static_cast<std::uintptr_t>(widget.winId()));
        break;
    default:
        break;
    }
    return false;
}
