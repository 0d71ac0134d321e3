#pragma once
// The device models as the window shows them: the model files of the program folder's models/, which one is chosen
// (remembered by its shown name in the settings), and the keys, picture and logo of the chosen one.

#include "app/device_models/model_file.h"
#include "app/device_models/model_folder.h"

#include <QString>
#include <QVector>

namespace quillet::controllers {

class ModelsController {
public:
    explicit ModelsController(const QString& program_folder);

    // Reads models/ anew; returns the row to choose, that of the model `remembered` names (see read_model_folder).
    int load(const QString& remembered);

    const QVector<models::ModelFile>& files() const { return folder.models; }
    bool is_row(int row) const { return row >= 0 && row < folder.models.size(); }

    // The keys of the model of `row` that get a marker, in file order; none for a row that is not listed.
    QVector<models::ModelKey> keys(int row) const;
    // The style sheets of its device picture and logo (empty when there is none to show).
    QString picture_sheet(int row) const;
    QString logo_sheet(int row) const;

private:
    QString program_folder;
    models::ModelFolder folder;
};

} // namespace quillet::controllers
