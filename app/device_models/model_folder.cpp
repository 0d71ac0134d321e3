#include "app/device_models/model_folder.h"

#include <QDir>

namespace quillet::models {

ModelFolder read_model_folder(const QString& folder, const QString& remembered_name) {
    ModelFolder result;
    // QDir::Name without IgnoreCase sorts by code point, so "B.um" comes before "a.um".
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*.um")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        ModelFile model = read_model_file(dir.filePath(name));
        if (model.answers_to(remembered_name)) {
            result.selected = result.models.size();
        }
        result.models.append(std::move(model));
    }
    return result;
}

} // namespace quillet::models
