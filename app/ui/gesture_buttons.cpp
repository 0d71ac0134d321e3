/*
 * Keeps one button per gesture and uses the gesture's numeric value as the index into the row.
 * place creates the buttons on its first call and afterwards only lays them out and shows them,
 * show_tabs writes the state of each gesture onto its button, and hide puts the row away without
 * destroying it. The look follows from two dynamic properties that the style sheet selects on, so
 * changing state means setting properties and having the style look again.
 */
#include "app/ui/gesture_buttons.h"

#include <QPushButton>
#include <QStyle>
#include <QVariant>

using quillet::window_model::Gesture;

namespace {

// The panel's own colours: its list's ground when not chosen, its selected row's when chosen.
const char* const kButtonStyle = "QPushButton {background-color: rgba(0,48,64,160); color: white; font: 13px;"
                                 " border: 0px; border-right: 1px solid rgba(0,48,64,255); padding: 0px 1px;}"
                                 "QPushButton[bound=\"true\"] {font: bold 13px;}"
                                 "QPushButton[chosen=\"true\"] {background-color: #006070;"
                                 " border-bottom: 2px solid white;}"
                                 "QPushButton:pressed {background-color: rgb(0, 65, 68);}"
                                 "QPushButton:disabled {color: rgba(255,255,255,90);}";

// Indexed by gesture value, so the order must follow the Gesture enumeration and there must be an
// entry for each of its kGestures values.
const char* const kObjectNames[] = {"button_gesture_click", "button_gesture_hold", "button_gesture_double"};

} // namespace

void GestureButtons::place(QWidget* page, const QRect& row, const std::function<void(Gesture)>& on_choose) {
    // Page and callback count only on the first call; later calls keep the buttons, their parent
    // and the callback they were connected with, and use just the new row.
    if (buttons.isEmpty()) {
        for (int i = 0; i < quillet::window_model::kGestures; ++i) {
            auto* button = new QPushButton(page);
            button->setObjectName(QLatin1String(kObjectNames[i]));
            button->setStyleSheet(QLatin1String(kButtonStyle));
            // Keeps a press from taking the keyboard focus away from the control that has it.
            button->setFocusPolicy(Qt::NoFocus);
            const auto gesture = static_cast<Gesture>(i);
            // Reacts when the button goes down, not on release. The lambda holds its own copy of
            // the callback, and with the page as context the connection ends when the page is
            // destroyed.
            QObject::connect(button, &QPushButton::pressed, page, [on_choose, gesture] { on_choose(gesture); });
            buttons.append(button);
        }
    }
    const int width = row.width() / buttons.size();
    for (int i = 0; i < buttons.size(); ++i) {
        // The last button takes the remainder of the division so the row has no gap at its end: a
        // row of 200 with three buttons gives 66, 66 and 68.
        const int last_extra = i + 1 == buttons.size() ? row.width() - width * buttons.size() : 0;
        buttons[i]->setGeometry(row.x() + i * width, row.y(), width + last_extra, row.height());
        buttons[i]->show();
        // Brings the button above sibling widgets that cover the same area of the page.
        buttons[i]->raise();
    }
}

void GestureButtons::show_tabs(const QVector<quillet::controllers::GestureTab>& tabs) {
    for (const quillet::controllers::GestureTab& tab : tabs) {
        // Tabs are matched by gesture, not by their position in the list. Before place has run
        // there are no buttons, so every tab is skipped and the state has to be shown again
        // afterwards.
        const int i = static_cast<int>(tab.gesture);
        if (i < 0 || i >= buttons.size()) {
            continue;
        }
        QPushButton* button = buttons[i];
        button->setText(tab.text);
        button->setProperty("bound", tab.bound);
        button->setProperty("chosen", tab.chosen);
        button->setEnabled(tab.offered);
        button->setToolTip(tab.why_not);
        // A dynamic property counts in the style sheet only once the style looks at the button again.
        button->style()->unpolish(button);
        button->style()->polish(button);
    }
}

void GestureButtons::hide() {
    // Texts and properties survive hiding; the next place shows the same buttons again.
    for (QPushButton* button : buttons) {
        button->hide();
    }
}
