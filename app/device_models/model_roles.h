#pragma once
// Item data of the device selector: one item per model file.

#include <Qt>

namespace quillet::models {

enum ModelRole : int {
    ModelNameRole = Qt::UserRole,
    ModelImageRole = Qt::UserRole + 1,
    ModelLogoRole = Qt::UserRole + 2,
    ModelKeyCountRole = Qt::UserRole + 3,
    // The k-th keyx value sits at ModelKeyRole + k.
    ModelKeyRole = Qt::UserRole + 4,
};

} // namespace quillet::models
