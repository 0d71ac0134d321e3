#pragma once
// The button markers over the device picture on the buttons page: one numbered round button per key of the chosen
// model, placed where the model file puts it, in the look of its key's state in the shown profile. A key with a hold
// or a double click carries small marks under its number, one per gesture it has: a dot for the click, a dash for
// the hold, two dots for the double click.

#include "app/device_models/model_file.h"
#include "app/window_model/shown_bindings.h"

#include <QPoint>
#include <QStringList>
#include <QVector>

#include <functional>

class QPushButton;
class QWidget;

class ButtonMarkers {
public:
    static constexpr int kCount = 9;

    // Places a marker for each of `keys` (up to kCount) on `page` at `origin` plus the key's place, and hides the
    // others. A marker made here calls `on_press` when it is pressed.
    void place(QWidget* page, QPoint origin, const QVector<quillet::models::ModelKey>& keys,
               const std::function<void()>& on_press);
    void hide_all();

    // Each marker's look (selected, bound or keeping its own job in the shown profile) with its gesture marks, and
    // its tooltip, `tips` holding one per key from key 1.
    void show_states(const quillet::window_model::ShownBindings& bindings, const QStringList& tips);

    // The key number (from 1) of the marker held down, 0 when none is.
    int pressed_key() const;
    // Where that marker sits on the page.
    int x_of(int key) const;

private:
    QPushButton* markers[kCount] = {};
    QWidget* marks[kCount] = {};
};
