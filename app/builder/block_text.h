#pragma once
// Copies text into the block's fixed-capacity fields, cut to capacity and always zero-terminated.

#include <QString>

#include <cstddef>

namespace quillet::builder {

// UTF-16 into a field of `capacity` units: at most capacity - 1 units are kept.
void copy_utf16(char16_t* field, std::size_t capacity, const QString& text);

// UTF-16 into the byte field `text` of a binding (the paste text): at most capacity / 2 - 1 units.
void copy_utf16_bytes(unsigned char* field, std::size_t capacity_bytes, const QString& text);

// UTF-8 into a byte field: at most capacity - 2 bytes are kept, cut even inside a multi-byte character.
void copy_utf8_script(unsigned char* field, std::size_t capacity_bytes, const QString& text);

} // namespace quillet::builder
