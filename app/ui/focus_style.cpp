#include "app/ui/focus_style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

FocusStyle::FocusStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->objectName())) {}

void FocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    if (element != PE_FrameFocusRect) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // As desktops do, the mark shows once the keyboard moved the focus (Tab), not after every click; the platform
    // style's own frame (the Windows styles' dotted one) never.
    if ((option->state & State_KeyboardFocusChange) == 0) {
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QColor(QLatin1String(kAccent)), 2.0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(option->rect).adjusted(1, 1, -1, -1), 5, 5);
    painter->restore();
}
