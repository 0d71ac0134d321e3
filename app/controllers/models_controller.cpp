/*
 * Keeps the last read of the models folder in `folder` and answers by row from it. load replaces
 * the whole list, so a row taken before it may name another model afterwards.
 */
#include "app/controllers/models_controller.h"

#include "app/device_models/model_picture.h"

#include <algorithm>

namespace quillet::controllers {

ModelsController::ModelsController(const QString& program_folder) : program_folder(program_folder) {}

int ModelsController::load(const QString& remembered) {
    folder = models::read_model_folder(program_folder + QStringLiteral("/models"), remembered);
    return folder.selected;
}

QVector<models::ModelKey> ModelsController::keys(int row) const {
    QVector<models::ModelKey> keys;
    if (!is_row(row)) {
        return keys;
    }
    const models::ModelFile& model = folder.models[row];
    // The smaller of the stated count and the keys at hand bounds the loop: a key_count of 5 with
    // 3 keys gives 3, and a negative one gives none.
    const int count = std::min(model.key_count, static_cast<int>(model.keys.size()));
    for (int k = 0; k < count; ++k) {
        keys.append(models::parse_model_key(model.keys[k]));
    }
    return keys;
}

QString ModelsController::picture_sheet(int row) const {
    return is_row(row) ? models::picture_sheet(program_folder, folder.models[row].image) : QString();
}

QString ModelsController::logo_sheet(int row) const {
    return is_row(row) ? models::picture_sheet(program_folder, folder.models[row].logo) : QString();
}

} // namespace quillet::controllers
