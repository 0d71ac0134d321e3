#pragma once
// The row of three buttons at the top of the action panel that picks the gesture the panel binds: click, hold or
// double click. The chosen one is lit; one the key does something on is written in bold.

#include "app/controllers/bindings_controller.h"

#include <QRect>
#include <QVector>

#include <functional>

class QPushButton;
class QWidget;

class GestureButtons {
public:
    static constexpr int kHeight = 28;

    // Made on `page` the first time; `on_choose` gets the gesture of a pressed button.
    void place(QWidget* page, const QRect& row, const std::function<void(quillet::window_model::Gesture)>& on_choose);
    void show_tabs(const QVector<quillet::controllers::GestureTab>& tabs);
    void hide();

private:
    QVector<QPushButton*> buttons;
};
