#pragma once
// The readable text of a keyboard shortcut ("Ctrl+Shift+T") and the shortcut a typed text names. A shortcut is
// stored as one key's Macro event code with the modifier bits it is sent with (common/shortcut.h). Key names are
// those printed on the keys of a US keyboard, in English in every language, as the keys' own labels are; keys are
// positions, so on another layout "Z" names the key where a US keyboard has its Z.

#include <QString>

#include <cstdint>

namespace quillet::macro_text {

// The modifiers in the order Ctrl, Shift, Alt, Win (Super on Linux), a left one by its plain name and a right one
// as "Right Ctrl", then the key: "Ctrl+Shift+T", "Right Alt+F5", "Esc". A key without a name of its own reads
// "Key 86" or "Extended key 48". Empty for a value that is no shortcut (no key, a mouse code, a release).
QString shortcut_text(uint32_t keys);

// The left Windows key's name on this system: "Win" on Windows, "Super" elsewhere.
QString win_key_name();

struct ShortcutParse {
    enum class Problem {
        none,
        empty,       // nothing but blanks and "+"
        unknown_key, // `piece` names no key and no modifier
        no_key,      // only modifiers
        two_keys,    // `piece` is a second key besides the modifiers
    };
    Problem problem = Problem::none;
    QString piece;
    uint32_t keys = 0; // the shortcut, when there is no problem
};

// Reads names joined by "+", as shortcut_text writes them, without regard to case or blanks; modifiers may also be
// written "Left Ctrl", "LCtrl", "RCtrl", "Control", "AltGr" (the right Alt), "Super", "Meta" or "Win", in any order.
ShortcutParse parse_shortcut(const QString& text);

} // namespace quillet::macro_text
