#pragma once
// UTF-8 <-> UTF-16 for the texts that cross between the program, the libraries and the desktop (commands, paths,
// clipboard text); ill-formed input becomes U+FFFD.

#include <string>
#include <string_view>

namespace quillet {

std::string utf8_from_utf16(std::u16string_view text);
std::u16string utf16_from_utf8(std::string_view text);

// The text as ISO 8859-1 (the X selection type STRING); characters outside it become '?'.
std::string latin1_from_utf16(std::u16string_view text);

} // namespace quillet
