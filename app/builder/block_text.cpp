/*
 * Clamps the text's length to what the field can hold, copies that many raw bytes and adds a
 * terminator; the capacity must leave room for that terminator, since the subtraction is unsigned.
 */
#include "app/builder/block_text.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace quillet::builder {

void copy_utf16(char16_t* field, std::size_t capacity, const QString& text) {
    const std::size_t units = std::min(static_cast<std::size_t>(text.size()), capacity - 1);
    std::memcpy(field, text.utf16(), units * sizeof(char16_t));
    field[units] = u'\0';
}

void copy_utf16_bytes(unsigned char* field, std::size_t capacity_bytes, const QString& text) {
    const std::size_t units = std::min(static_cast<std::size_t>(text.size()), capacity_bytes / 2 - 1);
    std::memcpy(field, text.utf16(), units * sizeof(char16_t));
    // One UTF-16 zero takes two bytes here: with 10 bytes, at most 10 / 2 - 1 = 4 units are copied
    // and bytes 8 and 9 are cleared.
    std::memset(field + units * sizeof(char16_t), 0, sizeof(char16_t));
}

void copy_utf8_script(unsigned char* field, std::size_t capacity_bytes, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const std::size_t bytes = std::min(static_cast<std::size_t>(utf8.size()), capacity_bytes - 2);
    std::memcpy(field, utf8.constData(), bytes);
    field[bytes] = 0;
}

} // namespace quillet::builder
