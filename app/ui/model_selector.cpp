/*
 * Rebuilds the combo box from the model files, storing what each row needs as item data, so that
 * the selection's details can be read from the row itself.
 */
#include "app/ui/model_selector.h"

#include "app/device_models/model_roles.h"

#include <QComboBox>
#include <QSignalBlocker>

using namespace quillet::models;

void fill_model_selector(QComboBox* combo, const QVector<ModelFile>& files, int selected) {
    // No activated or index handler may run while the list is built.
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const ModelFile& model : files) {
        // The count before adding is the index of the new row.
        const int i = combo->count();
        combo->addItem(model.display_text());
        if (model.has_name()) {
            combo->setItemData(i, model.names.last(), ModelNameRole);
        }
        if (model.opened) {
            combo->setItemData(i, model.image, ModelImageRole);
            combo->setItemData(i, model.logo, ModelLogoRole);
        }
        combo->setItemData(i, model.key_count, ModelKeyCountRole);
        // Keys take consecutive roles: the third is at ModelKeyRole + 2, so roles above
        // ModelKeyRole must stay free.
        for (int k = 0; k < model.keys.size(); ++k) {
            combo->setItemData(i, model.keys[k], ModelKeyRole + k);
        }
    }
    combo->setCurrentIndex(selected);
}
