#include "app/ui/button_markers.h"

#include "app/device_models/marker_style.h"

#include <QPainter>
#include <QPushButton>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <utility>

using namespace quillet::models;
using quillet::window_model::Gesture;

namespace {

constexpr int kMarkerSize = 30;
constexpr int kMarksTop = 19;
constexpr int kMarksHeight = 6;
// A marker with marks carries its number higher, over them.
const char* const kRaisedNumber = "QPushButton {padding-bottom: 8px;}";

// The marks under a marker's number, drawn in its text colour; clicks go through to the marker.
class GestureMarks : public QWidget {
public:
    explicit GestureMarks(QPushButton* marker) : QWidget(marker) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, kMarksTop, kMarkerSize, kMarksHeight);
        setObjectName(QStringLiteral("gesture_marks"));
    }

    void show_gestures(bool click, bool hold, bool double_click) {
        has[0] = click;
        has[1] = hold;
        has[2] = double_click;
        // Its marks in words, for whoever cannot see them (and for the tests): "click hold double".
        QStringList names;
        for (const auto& [mark, name] :
             {std::pair{click, "click"}, std::pair{hold, "hold"}, std::pair{double_click, "double"}}) {
            if (mark) {
                names << QLatin1String(name);
            }
        }
        setAccessibleName(names.join(QLatin1Char(' ')));
        setVisible(hold || double_click);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Widths: a dot 3, a dash 6, two dots 8, with 2 between marks.
        const int widths[] = {3, 6, 8};
        int total = 0;
        for (int i = 0; i < 3; ++i) {
            total += has[i] ? widths[i] + (total > 0 ? kGap : 0) : 0;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        qreal x = (width() - total) / 2.0;
        const qreal y = 1.5;
        for (int i = 0; i < 3; ++i) {
            if (!has[i]) {
                continue;
            }
            if (i == 1) {
                painter.drawRoundedRect(QRectF(x, y, 6, 3), 1.5, 1.5);
            } else {
                painter.drawEllipse(QRectF(x, y, 3, 3));
                if (i == 2) {
                    painter.drawEllipse(QRectF(x + 5, y, 3, 3));
                }
            }
            x += widths[i] + kGap;
        }
    }

private:
    static constexpr int kGap = 2;
    bool has[3] = {};
};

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
            marks[k] = new GestureMarks(markers[k]);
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
        marks[k]->hide();
    }
}

void ButtonMarkers::show_states(const quillet::window_model::ShownBindings& bindings, const QStringList& tips) {
    using quillet::ActionCode;
    for (int key = 1; key <= bindings.key_count(); ++key) {
        QPushButton* marker = markers[key - 1];
        marker->setProperty("load", static_cast<int>(bindings.action(key)));
        const QString raised = bindings.has_gestures(key) ? QLatin1String(kRaisedNumber) : QString();
        if (key == bindings.selected_key()) {
            style(marker, selected_marker_style() + raised);
        } else {
            style(marker, (bindings.is_bound(key) ? bound_marker_style() : unbound_marker_style()) + raised);
        }
        static_cast<GestureMarks*>(marks[key - 1])
            ->show_gestures(bindings.action(key) != ActionCode::default_behavior,
                            bindings.bound(key, Gesture::hold).action != ActionCode::default_behavior,
                            bindings.bound(key, Gesture::double_click).action != ActionCode::default_behavior);
        marker->setToolTip(tips.value(key - 1));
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
