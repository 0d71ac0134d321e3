#include "app/ui/button_markers.h"

#include "app/device_models/marker_style.h"

#include <QPushButton>
#include <QVariant>

#include <algorithm>

using namespace quillet::models;

namespace {

constexpr int kMarkerSize = 30;

void style(QPushButton* marker, const QString& base_sheet) {
    marker->setStyleSheet(base_sheet + marker_shape_suffix(marker->property("code").toUInt()));
}

} // namespace

void ButtonMarkers::hide_all() {
    for (QPushButton* marker : markers) {
        if (marker != nullptr) {
            marker->hide();
        }
    }
}

void ButtonMarkers::place(QWidget* page, QPoint origin, const QVector<ModelKey>& keys,
                          const std::function<void()>& on_press) {
    hide_all();
    const int count = std::min(static_cast<int>(keys.size()), kCount);
    for (int k = 0; k < count; ++k) {
        const ModelKey& key = keys[k];
        if (markers[k] == nullptr) {
            markers[k] = new QPushButton(page);
            QObject::connect(markers[k], &QPushButton::pressed, page, on_press);
        }
        QPushButton* marker = markers[k];
        marker->setText(QString::number(k + 1));
        marker->setObjectName(QStringLiteral("b_set_") + QString::number(k + 1));
        marker->setGeometry(origin.x() + key.x, origin.y() + key.y, kMarkerSize, kMarkerSize);
        marker->setStyleSheet(unbound_marker_style() + marker_shape_suffix(key.code));
        marker->setProperty("code", static_cast<unsigned int>(key.code));
        marker->setProperty("load", 0);
        marker->setProperty("name", key.name);
        marker->show();
        marker->setToolTip(key.name);
    }
}

void ButtonMarkers::show_states(const quillet::window_model::ShownBindings& bindings, const QStringList& tips) {
    for (int key = 1; key <= bindings.key_count(); ++key) {
        QPushButton* marker = markers[key - 1];
        const quillet::ActionCode action = bindings.action(key);
        marker->setProperty("load", static_cast<int>(action));
        marker->setToolTip(tips.value(key - 1));
        if (key == bindings.selected_key()) {
            style(marker, selected_marker_style());
        } else {
            style(marker,
                  action > quillet::ActionCode::default_behavior ? bound_marker_style() : unbound_marker_style());
        }
    }
}

int ButtonMarkers::pressed_key() const {
    for (int i = 0; i < kCount && markers[i] != nullptr; ++i) {
        if (markers[i]->isDown()) {
            return i + 1;
        }
    }
    return 0;
}

int ButtonMarkers::x_of(int key) const { return markers[key - 1]->x(); }
