// Device models: the selector of model files, the device picture and logo, and the button markers over it.
#include "app/device_models/marker_style.h"
#include "app/device_models/model_file.h"
#include "app/device_models/model_folder.h"
#include "app/device_models/model_picture.h"
#include "app/device_models/model_roles.h"
#include "app/ui/tavo.h"
#include "ui_tavo.h"

#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

using namespace quillet::models;

namespace {

// Width and height of a marker button, in pixels.
constexpr int kMarkerSize = 30;
// Markers left of this page x open the action panel on the left side of the page, the others on the right.
constexpr int kPanelSideLimit = 360;

} // namespace

// Settings come first because model_name and language are used further down. The device is not
// drawn here: rebuild_device later reads what this stores as item data.
void Tavo::load_models() {
    read_settings_with_defaults();

    {
        // No activated or index handler may run while the list is built.
        const QSignalBlocker blocker(ui->combo_model);
        ui->combo_model->clear();
        const ModelFolder folder = read_model_folder(program_folder + QStringLiteral("/models"), model_name);
        for (const ModelFile& model : folder.models) {
            const int i = ui->combo_model->count();
            ui->combo_model->addItem(model.display_text());
            // names.last() needs a non-empty list, so a model without a name simply has no name
            // data.
            if (model.has_name()) {
                ui->combo_model->setItemData(i, model.names.last(), ModelNameRole);
            }
            // For a model that is not opened both roles stay unset, and rebuild_device reads them
            // back as empty strings.
            if (model.opened) {
                ui->combo_model->setItemData(i, model.image, ModelImageRole);
                ui->combo_model->setItemData(i, model.logo, ModelLogoRole);
            }
            ui->combo_model->setItemData(i, model.key_count, ModelKeyCountRole);
            // Each key has a role of its own, counted up from ModelKeyRole: the third key is at
            // ModelKeyRole + 2. No other role may use a number in that range.
            for (int k = 0; k < model.keys.size(); ++k) {
                ui->combo_model->setItemData(i, model.keys[k], ModelKeyRole + k);
            }
        }
        ui->combo_model->setCurrentIndex(folder.selected);
    }

    load_translation(language);
    create_settings_dialog();
}

// Returns -1 with the markers hidden when no model is selected, otherwise 0. Markers are reused
// between models, so all are hidden first; those beyond the new model's key count then stay
// hidden.
int Tavo::rebuild_device() {
    for (QPushButton* marker : markers) {
        if (marker != nullptr) {
            marker->hide();
        }
    }
    const int index = ui->combo_model->currentIndex();
    if (index < 0) {
        return -1;
    }
    const QString image = ui->combo_model->itemData(index, ModelImageRole).toString();
    const QString logo = ui->combo_model->itemData(index, ModelLogoRole).toString();
    // The cap keeps k inside the markers array; keys beyond kMarkerCount get neither a marker nor
    // an entry in bindings.
    const int key_count = std::min(ui->combo_model->itemData(index, ModelKeyCountRole).toInt(), kMarkerCount);

    ui->label_model_big->setStyleSheet(picture_sheet(program_folder, logo));
    ui->image_model->setStyleSheet(picture_sheet(program_folder, image));
    ui->image_model_home->setStyleSheet(picture_sheet(program_folder, image));

    // Key positions count from the picture's top left corner: with the picture at (100, 50), a key
    // at (20, 30) puts its marker at (120, 80).
    const QPoint origin = ui->image_model->pos();
    QVector<ModelKey> keys;
    for (int k = 0; k < key_count; ++k) {
        keys.append(parse_model_key(ui->combo_model->itemData(index, ModelKeyRole + k).toString()));
    }
    bindings.set_keys(keys);
    for (int k = 0; k < key_count; ++k) {
        const ModelKey& key = keys[k];
        // Connected only on creation; connecting again at each rebuild would run on_button several
        // times for one press.
        if (markers[k] == nullptr) {
            markers[k] = new QPushButton(ui->page_1);
            connect(markers[k], &QPushButton::pressed, this, &Tavo::on_button);
        }
        QPushButton* marker = markers[k];
        // Markers are numbered from 1 on screen and in object names, while the array starts at 0:
        // markers[0] is b_set_1.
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
    return 0;
}

void Tavo::on_choose_model(int) {
    rebuild_device();
    fill_profiles(-1);
    fill_macros(-1);
    model_name = ui->combo_model->currentText();
    write_settings();
}

void Tavo::on_button() {
    // Without a profile there is nothing to bind to.
    if (!profiles.has_profiles()) {
        on_button_add_profile();
        return;
    }
    // Markers are created from index 0 upwards without gaps, so the first null ends the search.
    // The pressed one is found by its down state, which Qt sets before it emits pressed().
    for (int i = 0; i < kMarkerCount && markers[i] != nullptr; ++i) {
        if (!markers[i]->isDown()) {
            continue;
        }
        // A marker at x 359 puts the panel at x 25, one at x 360 puts it at x 540.
        if (markers[i]->x() < kPanelSideLimit) {
            ui->list_keys->setGeometry(25, 40, 220, 360);
            ui->text_action->setGeometry(25, 10, 220, 31);
        } else {
            ui->list_keys->setGeometry(540, 40, 220, 360);
            ui->text_action->setGeometry(540, 10, 220, 31);
        }
        ui->list_keys->show();
        ui->text_action->show();
        on_select_action(i + 1);
        return;
    }
}
