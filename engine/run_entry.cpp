#include "engine/run_entry.h"

namespace quillet::engine {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool is_continuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

} // namespace

std::u16string utf16_from_utf8(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 0;
        char32_t point = 0;
        char32_t smallest = 0;
        if (lead < 0x80u) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0u) == 0xC0u) {
            length = 2;
            point = lead & 0x1Fu;
            smallest = 0x80;
        } else if ((lead & 0xF0u) == 0xE0u) {
            length = 3;
            point = lead & 0x0Fu;
            smallest = 0x800;
        } else if ((lead & 0xF8u) == 0xF0u) {
            length = 4;
            point = lead & 0x07u;
            smallest = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        std::size_t taken = 1;
        while (taken < length && i + taken < utf8.size() &&
               is_continuation(static_cast<unsigned char>(utf8[i + taken]))) {
            point = (point << 6) | (static_cast<unsigned char>(utf8[i + taken]) & 0x3Fu);
            ++taken;
        }
        i += taken;
        if (taken < length || point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            out.push_back(kReplacement);
        } else if (point >= 0x10000) {
            point -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (point >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (point & 0x3FFu)));
        } else {
            out.push_back(static_cast<char16_t>(point));
        }
    }
    return out;
}

int32_t get_run_entry(platform::Platform& platform) { return platform.autostart_exists() ? 1 : 0; }

int32_t set_run_entry(platform::Platform& platform, const char* utf8_command) {
    const bool done =
        utf8_command != nullptr ? platform.write_autostart(utf16_from_utf8(utf8_command)) : platform.remove_autostart();
    return done ? 0 : -1;
}

} // namespace quillet::engine
