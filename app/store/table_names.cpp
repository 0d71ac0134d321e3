/*
 * Builds and recognises table names made of a fixed prefix and an owner's id. The usable_
 * functions turn an unrecognised name into an empty string, which callers test before running a
 * statement.
 */
#include "app/store/table_names.h"

namespace quillet::store {
namespace {

const QString kKeymapPrefix = QStringLiteral("keymap_");
const QString kMacroDataPrefix = QStringLiteral("macro_data_");

// Only ASCII digits: QChar::isDigit would also let other scripts' digits through.
bool has_form(const QString& name, const QString& prefix) {
    // A name no longer than the prefix has no digits, so "keymap_" alone is refused.
    if (name.size() <= prefix.size() || !name.startsWith(prefix)) {
        return false;
    }
    // "keymap_12" passes; "keymap_1x" fails at the x and "keymap_-1" at the minus sign.
    for (int i = prefix.size(); i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

} // namespace

QString keymap_table_name(int profile_id) { return kKeymapPrefix + QString::number(profile_id); }
QString macro_data_table_name(int macro_id) { return kMacroDataPrefix + QString::number(macro_id); }

bool is_keymap_table_name(const QString& name) { return has_form(name, kKeymapPrefix); }
bool is_macro_data_table_name(const QString& name) { return has_form(name, kMacroDataPrefix); }

QString usable_keymap_table(const QString& stored) { return is_keymap_table_name(stored) ? stored : QString(); }
QString usable_macro_data_table(const QString& stored) { return is_macro_data_table_name(stored) ? stored : QString(); }

} // namespace quillet::store
