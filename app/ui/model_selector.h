#pragma once
// The device selector as the window shows the model files: one row per file with its model roles.

#include "app/device_models/model_file.h"

#include <QVector>

class QComboBox;

// Rebuilds the rows and stands on `selected`, telling nobody.
void fill_model_selector(QComboBox* combo, const QVector<quillet::models::ModelFile>& files, int selected);
