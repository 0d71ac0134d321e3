#pragma once
// UTF-8 <-> UTF-16 for the texts that cross the seam (paths, clipboard text); ill-formed input becomes U+FFFD.

#include <string>

namespace quillet::platform::x11 {

std::string to_utf8(const std::u16string& text);
std::u16string to_utf16(const std::string& text);

// The text as ISO 8859-1 (the selection type STRING); characters outside it become '?'.
std::string to_latin1(const std::u16string& text);

} // namespace quillet::platform::x11
