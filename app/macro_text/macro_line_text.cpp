/*
 * Turns one row of a macro table into the line the user reads. macro_line_text chooses by row
 * type; for an event, event_line takes the key from the low 16 bits, the verb from the release
 * bits or the wheel codes, and the modifiers from their own bits. key_name supplies the name from
 * one of two tables, the standard one being asked first.
 */
#include "app/macro_text/macro_line_text.h"

#include "common/macro_codes.h"

#include <QCoreApplication>

#include <array>

namespace quillet::macro_text {
namespace {

// The translated pieces belong to the main window's context, where the translations keep them.

// Key names by scan code; a code missing here has no standard name.
struct StandardName {
    uint16_t code;
    const char* name;
};

// Searched from the front by code, so the order of rows does not matter as long as no code appears
// twice. Names do repeat (CLEAR for 76 and 89, TAB for 15 and 124), so a name cannot be turned
// back into a code. The array size must equal the number of rows: a larger one would add rows with
// code 0 and a null name, which key_name would find for code 0.
constexpr std::array<StandardName, 114> kStandardNames = {{
    {1, "ESCAPE"},      {2, "1"},         {3, "2"},          {4, "3"},
    {5, "4"},           {6, "5"},         {7, "6"},          {8, "7"},
    {9, "8"},           {10, "9"},        {11, "0"},         {12, "-"},
    {13, "+"},          {14, "BACK"},     {15, "TAB"},       {16, "Q"},
    {17, "W"},          {18, "E"},        {19, "R"},         {20, "T"},
    {21, "Y"},          {22, "U"},        {23, "I"},         {24, "O"},
    {25, "P"},          {26, "OEM_4"},    {27, "OEM_6"},     {28, "RETURN"},
    {29, "LCONTROL"},   {30, "A"},        {31, "S"},         {32, "D"},
    {33, "F"},          {34, "G"},        {35, "H"},         {36, "J"},
    {37, "K"},          {38, "L"},        {39, "OEM_1"},     {40, "OEM_3"},
    {41, "`"},          {42, "LSHIFT"},   {43, "OEM_5"},     {44, "Z"},
    {45, "X"},          {46, "C"},        {47, "V"},         {48, "B"},
    {49, "N"},          {50, "M"},        {51, "OEM_COMMA"}, {52, "OEM_PERIOD"},
    {53, "OEM_2"},      {54, "RSHIFT"},   {55, "MULTIPLY"},  {56, "LMENU"},
    {57, "SPACE"},      {58, "CAPITAL"},  {59, "F1"},        {60, "F2"},
    {61, "F3"},         {62, "F4"},       {63, "F5"},        {64, "F6"},
    {65, "F7"},         {66, "F8"},       {67, "F9"},        {68, "F10"},
    {69, "NUMLOCK"},    {70, "SCROLL"},   {71, "HOME"},      {72, "UP"},
    {73, "PRIOR"},      {74, "SUBTRACT"}, {75, "LEFT"},      {76, "CLEAR"},
    {77, "RIGHT"},      {78, "ADD"},      {79, "END"},       {80, "DOWN"},
    {81, "NEXT"},       {82, "INSERT"},   {83, "DELETE"},    {84, "SNAPSHOT"},
    {87, "F11"},        {88, "F12"},      {89, "CLEAR"},     {90, "OEM_WSCTRL"},
    {91, "OEM_FINISH"}, {92, "OEM_JUMP"}, {93, "EREOF"},     {94, "OEM_BACKTAB"},
    {95, "OEM_AUTO"},   {98, "ZOOM"},     {99, "HELP"},      {100, "F13"},
    {101, "F14"},       {102, "F15"},     {103, "F16"},      {104, "F17"},
    {105, "F18"},       {106, "F19"},     {107, "F20"},      {108, "F21"},
    {109, "F22"},       {110, "F23"},     {111, "OEM_PA3"},  {113, "OEM_RESET"},
    {115, "ABNT_C1"},   {118, "F24"},     {123, "OEM_PA1"},  {124, "TAB"},
    {126, "ABNT_C2"},   {127, "OEM_PA2"},
}};

struct FallbackName {
    uint16_t code;
    const char* name;
};

// Every code here is above 127, the highest in the standard table, so the two tables never compete
// for a value.
constexpr std::array<FallbackName, 7> kFallbackNames = {{
    {0x201, "LBMOUSE"},
    {0x204, "RBMOUSE"},
    {0x207, "WHEEL"},
    {0x20C, "DOWNBMOUSE"},
    {0x20D, "UPBMOUSE"},
    {0x282, "WHEELUP"},
    {0x292, "WHEELDOWN"},
}};

// Modifier labels in the order a line lists them, which is not the order of their bits.
struct ModifierLabel {
    uint32_t bit;
    const char* label;
};

// Each label brings its own separator, so event_line can append them one after another and a key
// without modifiers gets no stray plus sign.
constexpr std::array<ModifierLabel, 8> kModifierLabels = {{
    {kLeftCtrlBit, " + LCTRL"},
    {kRightCtrlBit, " + RCTRL"},
    {kLeftAltBit, " + LALT"},
    {kRightAltBit, " + RALT"},
    {kLeftWinBit, " + LWIN"},
    {kRightWinBit, " + RWIN"},
    {kLeftShiftBit, " + LSHIFT"},
    {kRightShiftBit, " + RSHIFT"},
}};

QString event_line(uint32_t code) {
    const auto value = static_cast<uint16_t>(code & 0xFFFFu);
    // The standard table answers a miss with an empty name, which sends the code on to the
    // fallback table. That one never returns empty, so the line names something for any code: 30
    // gives "A", 0x201 gives "LBMOUSE", and 86, in neither table, gives "scancode 86".
    QString name = key_name(value, false);
    if (name.isEmpty()) {
        name = key_name(value, true);
    }
    QString line;
    // Release is tested before the wheel, so a wheel code with a release bit set reads as
    // "Release". One bit of the mask is enough.
    if ((code & kReleaseMask) != 0) {
        line = QCoreApplication::translate("Tavo", "Release, ");
    } else if (value == kWheelForward || value == kWheelBackward) {
        line = QCoreApplication::translate("Tavo", "Scroll, ");
    } else {
        line = QCoreApplication::translate("Tavo", "Press, ");
    }
    line += name;
    for (const ModifierLabel& modifier : kModifierLabels) {
        if ((code & modifier.bit) != 0) {
            line += QLatin1String(modifier.label);
        }
    }
    return line;
}

} // namespace

// The fallback flag picks one table and does not search both: 30 with fallback set gives "scancode
// 30", not "A". Callers who want the best name ask without it first, as event_line does.
QString key_name(uint16_t value, bool fallback) {
    if (!fallback) {
        for (const StandardName& entry : kStandardNames) {
            if (entry.code == value) {
                return QString::fromLatin1(entry.name);
            }
        }
        return QString();
    }
    for (const FallbackName& entry : kFallbackNames) {
        if (entry.code == value) {
            return QString::fromLatin1(entry.name);
        }
    }
    return QCoreApplication::translate("Tavo", "scancode ") + QString::number(value);
}

QString macro_line_text(int type, uint32_t code) {
    switch (type) {
    case kDelayRow:
        // The number is printed unsigned and without conversion, so a code of 120 reads "Delay,
        // 120ms".
        return QCoreApplication::translate("Tavo", "Delay, ") + QString::number(code) +
               QCoreApplication::translate("Tavo", "ms");
    case kEventRow:
        return event_line(code);
    default:
        // The program never writes such a row; showing both numbers lets the user see what the table holds.
        return QCoreApplication::translate("Tavo", "Unknown step, ") + QString::number(type) + QLatin1String(", ") +
               QString::number(code);
    }
}

} // namespace quillet::macro_text
