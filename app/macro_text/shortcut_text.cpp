/*
 * Converts a shortcut between its code and the text a user reads or types. A code holds a scan
 * byte, an extended flag and modifier bits; shortcut_text writes the modifiers in table order and
 * then the key, and parse_shortcut splits text at the plus signs and looks each piece up as a
 * modifier, then as a key. Both directions share the same key and modifier tables, so a name added
 * there is written and understood alike. Lookups of typed names work on folded text, without case
 * or blanks.
 */
#include "app/macro_text/shortcut_text.h"

#include "common/macro_codes.h"
#include "common/shortcut.h"

#include <QStringList>

#include <iterator>
#include <optional>
#include <utility>

namespace quillet::macro_text {
namespace {

// A named key: its set-1 scan code and whether it is an extended key, as the hooks and the recorder form it.
struct NamedKey {
    // One byte is enough for the Linux codes of F13 to F24 as well, which end at 194; a code above
    // 255 would not fit, nor would it pass the 0xFF masks and limits below.
    uint8_t scan;
    bool extended;
    const char* name;
};

// Scan code and extended flag identify a key together: 0x1C is "Enter" plain and "Num Enter"
// extended, 0x47 is "Num 7" plain and "Home" extended. Keep each pair unique, as key_text takes
// the first match, and keep each name unique once folded, as key_of_name does the same.
constexpr NamedKey kNamedKeys[] = {
    {0x01, false, "Esc"},         {0x02, false, "1"},         {0x03, false, "2"},           {0x04, false, "3"},
    {0x05, false, "4"},           {0x06, false, "5"},         {0x07, false, "6"},           {0x08, false, "7"},
    {0x09, false, "8"},           {0x0A, false, "9"},         {0x0B, false, "0"},           {0x0C, false, "-"},
    {0x0D, false, "="},           {0x0E, false, "Backspace"}, {0x0F, false, "Tab"},         {0x10, false, "Q"},
    {0x11, false, "W"},           {0x12, false, "E"},         {0x13, false, "R"},           {0x14, false, "T"},
    {0x15, false, "Y"},           {0x16, false, "U"},         {0x17, false, "I"},           {0x18, false, "O"},
    {0x19, false, "P"},           {0x1A, false, "["},         {0x1B, false, "]"},           {0x1C, false, "Enter"},
    {0x1E, false, "A"},           {0x1F, false, "S"},         {0x20, false, "D"},           {0x21, false, "F"},
    {0x22, false, "G"},           {0x23, false, "H"},         {0x24, false, "J"},           {0x25, false, "K"},
    {0x26, false, "L"},           {0x27, false, ";"},         {0x28, false, "'"},           {0x29, false, "`"},
    {0x2B, false, "\\"},          {0x2C, false, "Z"},         {0x2D, false, "X"},           {0x2E, false, "C"},
    {0x2F, false, "V"},           {0x30, false, "B"},         {0x31, false, "N"},           {0x32, false, "M"},
    {0x33, false, ","},           {0x34, false, "."},         {0x35, false, "/"},           {0x37, false, "Num *"},
    {0x39, false, "Space"},       {0x3A, false, "Caps Lock"}, {0x3B, false, "F1"},          {0x3C, false, "F2"},
    {0x3D, false, "F3"},          {0x3E, false, "F4"},        {0x3F, false, "F5"},          {0x40, false, "F6"},
    {0x41, false, "F7"},          {0x42, false, "F8"},        {0x43, false, "F9"},          {0x44, false, "F10"},
    {0x46, false, "Scroll Lock"}, {0x47, false, "Num 7"},     {0x48, false, "Num 8"},       {0x49, false, "Num 9"},
    {0x4A, false, "Num -"},       {0x4B, false, "Num 4"},     {0x4C, false, "Num 5"},       {0x4D, false, "Num 6"},
    {0x4E, false, "Num +"},       {0x4F, false, "Num 1"},     {0x50, false, "Num 2"},       {0x51, false, "Num 3"},
    {0x52, false, "Num 0"},       {0x53, false, "Num ."},     {0x57, false, "F11"},         {0x58, false, "F12"},
// Beyond F12 the systems part ways: Windows has scan codes of its own for F13 to F24, where Linux reports the
// kernel's key codes, which is what its backends play back.
#ifdef _WIN32
    {0x64, false, "F13"},         {0x65, false, "F14"},       {0x66, false, "F15"},         {0x67, false, "F16"},
    {0x68, false, "F17"},         {0x69, false, "F18"},       {0x6A, false, "F19"},         {0x6B, false, "F20"},
    {0x6C, false, "F21"},         {0x6D, false, "F22"},       {0x6E, false, "F23"},         {0x76, false, "F24"},
#else
    {183, false, "F13"},          {184, false, "F14"},        {185, false, "F15"},          {186, false, "F16"},
    {187, false, "F17"},          {188, false, "F18"},        {189, false, "F19"},          {190, false, "F20"},
    {191, false, "F21"},          {192, false, "F22"},        {193, false, "F23"},          {194, false, "F24"},
#endif
    {0x1C, true, "Num Enter"},    {0x35, true, "Num /"},      {0x37, true, "Print Screen"}, {0x47, true, "Home"},
    {0x48, true, "Up"},           {0x49, true, "Page Up"},    {0x4B, true, "Left"},         {0x4D, true, "Right"},
    {0x4F, true, "End"},          {0x50, true, "Down"},       {0x51, true, "Page Down"},    {0x52, true, "Insert"},
    {0x53, true, "Delete"},       {0x5D, true, "Menu"},
};

// Other spellings of key names, already folded (see fold).
struct Alias {
    // Compared as it stands with folded input, so it must be in lower case and without blanks, or
    // it never matches.
    const char* folded;
    // Must be a name from kNamedKeys; key_of_name looks it up there to get the code.
    const char* name;
};

constexpr Alias kKeyAliases[] = {
    {"escape", "Esc"},
    {"return", "Enter"},
    {"back", "Backspace"},
    {"spacebar", "Space"},
    {"pgup", "Page Up"},
    {"pageup", "Page Up"},
    {"pgdn", "Page Down"},
    {"pgdown", "Page Down"},
    {"pagedown", "Page Down"},
    {"ins", "Insert"},
    {"del", "Delete"},
    {"prtsc", "Print Screen"},
    {"print", "Print Screen"},
    {"printscreen", "Print Screen"},
    {"apps", "Menu"},
    {"capslock", "Caps Lock"},
    {"minus", "-"},
    {"equal", "="},
    {"comma", ","},
    {"period", "."},
    {"slash", "/"},
    {"backslash", "\\"},
    {"semicolon", ";"},
    {"grave", "`"},
};

// The modifier bits in the order a text names them, with each bit's spellings (folded).
struct Modifier {
    uint32_t bit;
    // Also the base for the name of the right modifier in the next row.
    const char* left_name; // the bit's name as written, for a left modifier; null for a right one
    // Unused slots are null. The list need not end in one: the row for the left Win key fills all
    // six, so modifier_bit goes through every slot and skips nulls instead of stopping at the
    // first.
    const char* names[6];
};

#ifdef _WIN32
// Decides only which name is written. The modifier table accepts both "win" and "super" on every
// system, so text copied from another system still parses.
#define QUILLET_WIN_NAME "Win"
#else
#define QUILLET_WIN_NAME "Super"
#endif

// The row order is the order in which shortcut_text writes modifiers. Each right modifier must
// directly follow its left one, because modifier_name takes the name from the row before.
constexpr Modifier kModifiers[] = {
    {kLeftCtrlBit, "Ctrl", {"ctrl", "control", "lctrl", "leftctrl", "leftcontrol", nullptr}},
    {kRightCtrlBit, nullptr, {"rctrl", "rightctrl", "rightcontrol", nullptr}},
    {kLeftShiftBit, "Shift", {"shift", "lshift", "leftshift", nullptr}},
    {kRightShiftBit, nullptr, {"rshift", "rightshift", nullptr}},
    {kLeftAltBit, "Alt", {"alt", "lalt", "leftalt", nullptr}},
    {kRightAltBit, nullptr, {"ralt", "rightalt", "altgr", nullptr}},
    {kLeftWinBit, QUILLET_WIN_NAME, {"win", "super", "meta", "lwin", "leftwin", "leftsuper"}},
    {kRightWinBit, nullptr, {"rwin", "rightwin", "rsuper", "rightsuper", "rightmeta", nullptr}},
};

// A right modifier reads as its left one's name after "Right ".
QString modifier_name(std::size_t index) {
    const Modifier& modifier = kModifiers[index];
    // Index 1, the right Ctrl, has no name of its own and becomes "Right Ctrl". Folded, that is
    // "rightctrl", which must be among the row's spellings for the written text to parse again.
    return modifier.left_name != nullptr ? QString::fromLatin1(modifier.left_name)
                                         : QStringLiteral("Right ") + QLatin1String(kModifiers[index - 1].left_name);
}

// Case and blanks do not count: "Page Up", "page up" and "PAGEUP" are one name.
QString fold(const QString& text) {
    QString folded;
    for (const QChar c : text) {
        if (!c.isSpace()) {
            folded += c.toLower();
        }
    }
    return folded;
}

std::optional<uint32_t> modifier_bit(const QString& folded) {
    for (const Modifier& modifier : kModifiers) {
        for (const char* name : modifier.names) {
            if (name != nullptr && folded == QLatin1String(name)) {
                return modifier.bit;
            }
        }
    }
    return std::nullopt;
}

// The table row in the form a shortcut code holds it, so that parsing and writing compare and
// produce the same value. The extended bit lies outside the scan byte.
uint32_t key_code(const NamedKey& key) { return key.scan | (key.extended ? kExtendedBit : 0u); }

// "Key 86" and "Extended key 48", as shortcut_text writes a key without a name.
std::optional<uint32_t> numbered_key(const QString& folded) {
    // The two prefixes cannot be confused, since "extendedkey48" does not start with "key". The
    // number is the decimal scan code and must be 1 to 255: "key86" gives 86, while "key0",
    // "key256" and "keyx" give nothing.
    for (const auto& [prefix, extended] :
         {std::pair{QStringLiteral("key"), false}, std::pair{QStringLiteral("extendedkey"), true}}) {
        if (!folded.startsWith(prefix)) {
            continue;
        }
        bool number = false;
        const uint32_t scan = folded.mid(prefix.size()).toUInt(&number);
        if (number && scan >= 1 && scan <= 0xFF) {
            return scan | (extended ? kExtendedBit : 0u);
        }
    }
    return std::nullopt;
}

// Tries the aliases, then the named keys, then the numbered form. "pgup" becomes "Page Up" and so
// 0x49 with the extended bit. A bare digit is a key name, not a scan code: "5" gives 0x06, and
// scan code 5 has to be written "Key 5" or by its name, "4".
std::optional<uint32_t> key_of_name(const QString& folded) {
    QString name_folded = folded;
    for (const Alias& alias : kKeyAliases) {
        if (folded == QLatin1String(alias.folded)) {
            name_folded = fold(QLatin1String(alias.name));
        }
    }
    for (const NamedKey& key : kNamedKeys) {
        if (name_folded == fold(QLatin1String(key.name))) {
            return key_code(key);
        }
    }
    return numbered_key(folded);
}

QString key_text(uint32_t code) {
    // Drops the modifier bits, which would otherwise keep a key such as Ctrl+S from matching its
    // row.
    const uint32_t key = code & (0xFFu | kExtendedBit);
    for (const NamedKey& named : kNamedKeys) {
        if (key_code(named) == key) {
            return QString::fromLatin1(named.name);
        }
    }
    // Written so that numbered_key can read it back: 86 becomes "Key 86", and 48 with the extended
    // bit "Extended key 48".
    return ((code & kExtendedBit) != 0 ? QStringLiteral("Extended key ") : QStringLiteral("Key ")) +
           QString::number(code & 0xFFu);
}

} // namespace

// The same spelling shortcut_text uses, for other texts that mention this key.
QString win_key_name() { return QStringLiteral(QUILLET_WIN_NAME); }

// Returns empty text for a value that is_shortcut_code refuses. The right Ctrl and left Shift bits
// with 0x1F give "Right Ctrl+Shift+S".
QString shortcut_text(uint32_t keys) {
    if (!is_shortcut_code(keys)) {
        return QString();
    }
    QStringList parts;
    for (std::size_t i = 0; i < std::size(kModifiers); ++i) {
        if ((keys & kModifiers[i].bit) != 0) {
            parts << modifier_name(i);
        }
    }
    parts << key_text(keys);
    return parts.join(QLatin1Char('+'));
}

// Accepts modifiers in any order, even after the key, and exactly one distinct key. "ctrl + page
// up" splits into two pieces, which give the left Ctrl bit and 0x49 with the extended bit. The
// first piece that fails ends the parse, with the problem and that piece reported.
ShortcutParse parse_shortcut(const QString& text) {
    ShortcutParse parse;
    uint32_t modifiers = 0;
    std::optional<uint32_t> key;
    const QStringList pieces = text.split(QLatin1Char('+'));
    for (int i = 0; i < pieces.size(); ++i) {
        // The folded form is for matching; the trimmed one keeps the user's own spelling for the
        // problem report.
        QString folded = fold(pieces[i]);
        QString piece = pieces[i].trimmed();
        // "Num +" holds the separator: it is the piece "Num" followed by an empty one.
        if (folded == QLatin1String("num") && i + 1 < pieces.size() && fold(pieces[i + 1]).isEmpty()) {
            // "Ctrl+Num +" splits into "Ctrl", "Num " and an empty piece; the last two become
            // "num+", the folded name of that key. The extra step of i keeps the empty piece from
            // being visited again.
            folded += QLatin1Char('+');
            piece += QStringLiteral(" +");
            ++i;
        }
        // Stray separators are ignored, so "Ctrl++S" reads as Ctrl+S.
        if (folded.isEmpty()) {
            continue;
        }
        if (const std::optional<uint32_t> bit = modifier_bit(folded)) {
            // Naming a modifier twice changes nothing, as its bit is simply set again.
            modifiers |= *bit;
            continue;
        }
        const std::optional<uint32_t> named = key_of_name(folded);
        if (!named) {
            parse.problem = ShortcutParse::Problem::unknown_key;
            parse.piece = piece;
            return parse;
        }
        // Codes are compared, not spellings: "Enter+Return" names one key twice and passes, while
        // "A+B" fails with "B" as the piece.
        if (key && *key != *named) {
            parse.problem = ShortcutParse::Problem::two_keys;
            parse.piece = piece;
            return parse;
        }
        key = named;
    }
    // Tells modifiers alone ("Ctrl+") from nothing at all (empty text, blanks or lone plus signs).
    if (!key) {
        parse.problem = modifiers != 0 ? ShortcutParse::Problem::no_key : ShortcutParse::Problem::empty;
        return parse;
    }
    parse.keys = *key | modifiers;
    return parse;
}

} // namespace quillet::macro_text
