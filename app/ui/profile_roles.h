#pragma once
// Item data of the profile selector's profile rows (row 2 and up).

#include <Qt>

enum ProfileRole : int {
    ProfileIdRole = Qt::UserRole,
    ProfileExeRole = Qt::UserRole + 1,
    ProfileKeymapRole = Qt::UserRole + 2,
};
