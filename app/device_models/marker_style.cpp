/*
 * Builds the Qt style sheet text for the button markers: three base looks that differ in colours,
 * and a shape rule that depends on the button code. The shape is meant to follow a base look in
 * one sheet. Both use the plain QPushButton selector, and among equally specific rules the later
 * one wins, so the reverse order would bring back the base's 5px corners.
 */
#include "app/device_models/marker_style.h"

#include "common/macro_codes.h"

namespace quillet::models {

QString unbound_marker_style() {
    return QStringLiteral("QPushButton {background-color: rgba(0,0,0,0);border-style: outset;border-width: 1px;"
                          "border-color: white;border-radius: 5px;color: white;}"
                          "QPushButton:pressed {background-color: rgb(0, 65, 68);border-style: inset;}"
                          "QPushButton::menu-indicator {image: url(none.png);}");
}

// The fill is opaque white, so the text turns black; the unbound look has a fully transparent fill
// and white text instead.
QString bound_marker_style() {
    return QStringLiteral("QPushButton {background-color: white;border-style: outset;border-width: 1px;"
                          "border-color: white;border-radius: 5px;color: black;}"
                          "QPushButton:pressed {background-color: rgb(0, 165, 168);border-style: inset;}"
                          "QPushButton::menu-indicator {image: url(none.png);}");
}

QString selected_marker_style() {
    return QStringLiteral("QPushButton {background-color: #FFFF00;border-style: outset;border-width: 1px;"
                          "border-color: white;border-radius: 5px;color: black;}"
                          "QPushButton:pressed {background-color: #006070;border-style: inset;}"
                          "QPushButton::menu-indicator {image: url(none.png);}");
}

QString marker_shape_suffix(uint32_t code) {
    switch (code) {
    // An empty suffix leaves the 5px corners of the base look in force.
    case kMiddleButton:
        return QString();
    case kWheelForward:
        return QStringLiteral("QPushButton {border-top-left-radius: 15px;border-top-right-radius: 15px;"
                              "border-bottom-left-radius: 5px;border-bottom-right-radius: 5px;}");
    case kWheelBackward:
        return QStringLiteral("QPushButton {border-top-left-radius: 5px;border-top-right-radius: 5px;"
                              "border-bottom-left-radius: 15px;border-bottom-right-radius: 15px;}");
    default:
        return QStringLiteral("QPushButton {border-radius: 15px;}");
    }
}

} // namespace quillet::models
