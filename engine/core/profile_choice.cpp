/*
 * Picks a profile by comparing executable names or an application id. The choosing overloads end
 * in choose_profile, which holds the shared order of fallbacks, and differ in the test they pass
 * to it; names are compared through fold_case. Texts are views into the caller's storage, which
 * must outlive them.
 */
#include "engine/core/profile_choice.h"

namespace quillet::engine {
namespace {

// Maps one unit to one unit, so names of different lengths cannot be equal. Capital and small
// letters lie 0x20 apart in the first ranges and 0x50 apart from 0x400 to 0x40F: 0x401 becomes
// 0x451. 0xD7 and 0x3A2 are left out because they are not letters.
char16_t fold_case(char16_t c) {
    if (c >= u'A' && c <= u'Z') {
        return static_cast<char16_t>(c + 0x20);
    }
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F)) {
        return static_cast<char16_t>(c + 0x20);
    }
    if (c >= 0x400 && c <= 0x40F) {
        return static_cast<char16_t>(c + 0x50);
    }
    return c;
}

constexpr std::u16string_view kDesktopSuffix = u".desktop";

// A name less its folder; unlike executable_file_name, a name without any folder is itself.
std::u16string_view without_folder(std::u16string_view name) {
    const std::size_t cut = name.find_last_of(u"\\/");
    return cut == std::u16string_view::npos ? name : name.substr(cut + 1);
}

std::u16string_view without_desktop_suffix(std::u16string_view app_id) {
    // The strict comparison keeps a name that is nothing but the suffix whole. Of editor.desktop,
    // 14 units long, the last 8 match and editor remains.
    if (app_id.size() > kDesktopSuffix.size() &&
        names_equal_ignoring_case(app_id.substr(app_id.size() - kDesktopSuffix.size()), kDesktopSuffix)) {
        app_id.remove_suffix(kDesktopSuffix.size());
    }
    return app_id;
}

// The first profile that `matches`; failing that the last profile marked current; failing that the first profile.
template <typename Matches>
const Profile* choose_profile(const Configuration& config, Matches matches) {
    const Profile* chosen = config.profiles.empty() ? nullptr : &config.profiles.front();
    for (const Profile& p : config.profiles) {
        // The walk goes on from here: a later profile may still match, and a later current one
        // replaces this choice.
        if (p.is_current) {
            chosen = &p;
        }
        if (matches(p)) {
            return &p;
        }
    }
    return chosen;
}

} // namespace

std::u16string_view bounded_text(const char16_t* units, std::size_t capacity) {
    std::size_t n = 0;
    // The bound is tested first, so a full array without a zero gives all its units and a capacity
    // of 0 reads nothing.
    while (n < capacity && units[n] != 0) {
        ++n;
    }
    return {units, n};
}

std::u16string_view executable_file_name(std::u16string_view path) {
    const std::size_t cut = path.find_last_of(u"\\/");
    if (cut == std::u16string_view::npos) {
        return {};
    }
    return path.substr(cut + 1);
}

bool names_equal_ignoring_case(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold_case(a[i]) != fold_case(b[i])) {
            return false;
        }
    }
    return true;
}

const Profile* first_current_profile(const Configuration& config) {
    for (const Profile& p : config.profiles) {
        if (p.is_current) {
            return &p;
        }
    }
    return nullptr;
}

bool app_id_names_executable(std::u16string_view app_id, std::u16string_view exe_name) {
    const std::u16string_view name = without_folder(exe_name);
    return !name.empty() && names_equal_ignoring_case(without_desktop_suffix(app_id), name);
}

const Profile* choose_active_profile(const Configuration& config, std::u16string_view exe_name) {
    return choose_profile(
        config, [&](const Profile& p) { return !exe_name.empty() && names_equal_ignoring_case(exe_name, p.exe_name); });
}

const Profile* choose_active_profile(const Configuration& config, std::u16string_view executable_path,
                                     std::u16string_view app_id) {
    // A path decides alone: one without a separator gives an empty name that matches nothing, and
    // the fallback is taken without trying app_id.
    if (!executable_path.empty()) {
        return choose_active_profile(config, executable_file_name(executable_path));
    }
    return choose_profile(config, [&](const Profile& p) { return app_id_names_executable(app_id, p.exe_name); });
}

std::vector<uint32_t> bound_codes_of(const Profile* profile) {
    return profile != nullptr ? profile->codes : std::vector<uint32_t>{};
}

} // namespace quillet::engine
