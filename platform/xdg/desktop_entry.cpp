/*
 * Turns a command line into the text of an autostart entry. split_command_line finds the
 * arguments, exec_value quotes those that need it and joins them with blanks, and the joined line
 * is then escaped for the file as a whole. The two layers add up: one backslash in an argument
 * ends up as four, because quoting doubles it and escaping doubles both.
 */
#include "platform/xdg/desktop_entry.h"

#include "common/utf_text.h"

namespace quillet::platform::xdg {

namespace {

bool is_blank(char16_t c) { return c == u' ' || c == u'\t'; }

bool needs_quotes(std::u16string_view argument) {
    // Without quotes an empty argument would vanish from the line.
    if (argument.empty()) {
        return true;
    }
    constexpr std::u16string_view reserved = u" \t\n\"'\\><~|&;$*?#()`";
    return argument.find_first_of(reserved) != std::u16string_view::npos;
}

// The quoting rule of the Exec key: inside double quotes, ", `, $ and \ take a backslash.
std::u16string quoted(std::u16string_view argument) {
    std::u16string out = u"\"";
    for (const char16_t c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
            out.push_back(u'\\');
        }
        out.push_back(c);
    }
    out.push_back(u'"');
    return out;
}

// The rule for every string value of the file, applied after the quoting: it is the file reader that undoes it
// first.
std::string escaped_for_file(std::string_view value) {
    std::string out;
    for (const char c : value) {
        // Going byte by byte works for UTF-8: every byte of a multibyte character is 0x80 or above
        // and matches none of these cases.
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '%':
            out += "%%";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

} // namespace

std::vector<std::u16string> split_command_line(std::u16string_view command) {
    std::vector<std::u16string> arguments;
    std::u16string current;
    bool in_argument = false;
    bool in_quotes = false;
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char16_t c = command[i];
        if (!in_quotes && is_blank(c)) {
            if (in_argument) {
                arguments.push_back(current);
                current.clear();
                in_argument = false;
            }
            continue;
        }
        // Set by a quote as well, so an empty quoted stretch still counts: a "" b gives three
        // arguments, the second empty.
        in_argument = true;
        // Tested before the plain quote, so \" adds a character and never opens or closes a quoted
        // stretch.
        if (c == u'\\' && i + 1 < command.size() && command[i + 1] == u'"') {
            current.push_back(u'"');
            ++i;
        } else if (c == u'"') {
            in_quotes = !in_quotes;
        } else {
            current.push_back(c);
        }
    }
    // The last argument may have no blank after it; one whose quote was never closed also ends
    // here.
    if (in_argument) {
        arguments.push_back(current);
    }
    return arguments;
}

std::string exec_value(std::u16string_view command) {
    std::u16string line;
    for (const std::u16string& argument : split_command_line(command)) {
        // The line is empty only before the first argument, since even an empty argument adds its
        // two quotes.
        if (!line.empty()) {
            line.push_back(u' ');
        }
        line += needs_quotes(argument) ? quoted(argument) : argument;
    }
    return escaped_for_file(utf8_from_utf16(line));
}

std::string desktop_entry_text(std::u16string_view command) {
    return "[Desktop Entry]\nType=Application\nName=quillet\nExec=" + exec_value(command) + "\n";
}

} // namespace quillet::platform::xdg
