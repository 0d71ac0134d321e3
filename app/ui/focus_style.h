#pragma once
// The program's focus mark: a thin rounded frame in the window's accent colour around the control that has the
// keyboard focus, once the keyboard has moved it, drawn the same under every platform style (the Windows styles would
// draw a dotted line the flat look has no room for, Fusion one that hardly shows on the dark background). Controls
// whose style sheet says "outline: none" (the lists, which mark their current row themselves) show none.

#include <QProxyStyle>

class FocusStyle : public QProxyStyle {
public:
    // Wraps the application's style as it is now; install with QApplication::setStyle before any style sheet.
    FocusStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

    static constexpr const char* kAccent = "#5fd7e0";
};
