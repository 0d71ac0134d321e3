#pragma once
// The models folder beside the program: every *.um file in file-name order, and which one to select.

#include "app/device_models/model_file.h"

#include <QString>
#include <QVector>

namespace quillet::models {

struct ModelFolder {
    QVector<ModelFile> models;
    // The last model (in file-name order) one of whose names equals the remembered name; 0 when none does.
    int selected = 0;
};

ModelFolder read_model_folder(const QString& folder, const QString& remembered_name);

} // namespace quillet::models
