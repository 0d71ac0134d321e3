#!/usr/bin/env bash
# The Windows setup program under Wine, as a user meets it: a silent install into the default folder (every binary
# stripped, linked to its debug symbols where it has any, and keeping ASLR and DEP) and one into a folder whose name
# has a blank and Cyrillic letters, the installed program started from there in the language the setup spoke and
# shown (an upgrade or uninstall refused while it runs), an upgrade over it that keeps a changed database and
# settings byte for byte and a file the user put beside the program while it renews the program's files and removes
# those only the earlier version had, a silent uninstall that leaves only config/, no autostart value, no shortcut
# and no entry in the installed programs list, and one through its pages that takes config/.
#
# setup_runs.sh BUILD_DIR EARLIER_SETUP EARLIER_VERSION EARLIER_PROGRAM_FOLDER SETUP VERSION PROGRAM_FOLDER
#               SHIPPED_DATABASE
#   BUILD_DIR        the mingw build: its wine_program/quillet_desktop.exe sees the Wine desktop's windows; the
#                    runs get a Wine prefix of their own below it
#   EARLIER_SETUP    a setup of an earlier version made from EARLIER_PROGRAM_FOLDER, SETUP the current one made from
#                    PROGRAM_FOLDER
set -euo pipefail
build=$(cd "$1" && pwd)
earlier_setup=$(realpath "$2")
earlier_version=$3
earlier_program=$(realpath "$4")
setup=$(realpath "$5")
version=$6
program=$(realpath "$7")
shipped_database=$(realpath "$8")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
desktop_probe=$build/wine_program/quillet_desktop.exe

source "$here/../../windows/wine_session.sh"
source "$here/../../checks.sh"
source "$here/../../windows/pe_header.sh"
end_runs() {
    wine taskkill /f /im quillet.exe >/dev/null 2>&1 || true
    wine_session_stop
}
trap end_runs EXIT
# A prefix of its own: the other Wine runs must not meet an installed copy, nor these runs their leftovers.
mkdir -p "$build/setup_runs"
wine_session_start "$build/setup_runs" || exit 0


uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\quillet'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
unix_path() { winepath -u "$1" 2>/dev/null; }
local_app_data=$(unix_path "$(wine cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')")
# Every check below builds on it; once (of many runs) Wine's first program of the session printed nothing.
[ -n "$local_app_data" ] || give_up "Wine did not name the user's %LOCALAPPDATA%"
shortcut="$(unix_path "$(wine cmd /c 'echo %APPDATA%' | tr -d '\r')")/Microsoft/Windows/Start Menu/Programs/quillet.lnk"
custom_windows='C:\Программы Velkor\quillet'
custom=$(unix_path "$custom_windows")
default=$local_app_data/Programs/Velkor

# Leftovers of an earlier, interrupted run would decide where an install goes.
wine reg delete "$uninstall_key" /f >/dev/null 2>&1 || true
rm -rf "$custom" "$default" "$shortcut"

# install SETUP [WINDOWS_FOLDER]: a silent install. NSIS takes everything after "/D=" as the folder, blanks and
# all, but only unquoted; Wine quotes an argument that holds a blank, so the folder goes as separate words.
install() {
    local words=()
    [ -n "${2:-}" ] && read -ra words <<<"/D=$2"
    wine "$1" /S "${words[@]}"
}
# uninstall FOLDER: the silent uninstall. The uninstaller runs a copy of itself from the temporary folder and
# returns at once; it is done when it has removed itself.
uninstall() {
    wine "$(winepath -w "$1/uninstall.exe")" /S
    for _ in $(seq 300); do
        [ -e "$1/uninstall.exe" ] || break
        sleep 0.1
    done
    sleep 1
}
# value NAME: a value of the installed programs list's entry, read through an export, as the console would turn
# Cyrillic into question marks.
value() {
    rm -f "$WINE_SESSION_TMP/entry.reg"
    wine reg export "$uninstall_key" "$(winepath -w "$WINE_SESSION_TMP/entry.reg")" >/dev/null 2>&1 || return 1
    iconv -f UTF-16 -t UTF-8 "$WINE_SESSION_TMP/entry.reg" | tr -d '\r' | sed -n "s/^\"$1\"=//p"
}
has_entry() { wine reg query "$uninstall_key" >/dev/null 2>&1; }
# installed_files FOLDER: every file below it, as paths from it, sorted.
installed_files() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }
# program_files FOLDER: the files a setup made from that program folder installs.
program_files() {
    (cd "$1" && find . -type f ! -path './config/*' | sed 's|^\./||'
        echo config/db.sqlite
        echo config/tavo.ini
        echo installed_files.txt
        echo uninstall.exe) | LC_ALL=C sort
}

# 1. The default folder: the user's own programs folder, no administrator needed.
install "$setup"
if [ -f "$default/quillet.exe" ] && [ "$(installed_files "$default")" = "$(program_files "$program")" ]; then
    pass "a silent install puts the program folder into %LOCALAPPDATA%\\Programs\\Velkor"
else
    fail "the default install holds: $(installed_files "$default" 2>&1 | tr '\n' ' ')"
fi
# The installed program's command line, answered at once and without a display: the version the settings dialog
# shows, and the help in both of Windows' spellings, naming every option.
version_line=$(env -u DISPLAY timeout 60 wine "$default/quillet.exe" --version | tr -d '\r') || true
[ "$version_line" = "quillet $version" ] || fail "quillet.exe --version prints '$version_line', not 'quillet $version'"
for asking in /? --help; do
    help_text=$(env -u DISPLAY timeout 60 wine "$default/quillet.exe" "$asking" | tr -d '\r') || true
    for option in /min "--help, /?" --version; do
        grep -qF -- "  $option " <<<"$help_text" || fail "quillet.exe $asking does not list $option: $help_text"
    done
done
no_failures && pass "quillet.exe --version, /? and --help answer without a display"
# What it installs of binaries: without debugging sections or symbol tables, ours linked to their debug symbols.
mapfile -t installed_binaries < <(find "$default" -iname '*.exe' -o -iname '*.dll' | LC_ALL=C sort)
unstripped=()
for binary in "${installed_binaries[@]}"; do
    if grep -q ' \.debug_' <<<"$(x86_64-w64-mingw32-objdump -h "$binary")" ||
        [ "$(x86_64-w64-mingw32-objdump -t "$binary" | sed -n 5p)" != "no symbols" ]; then
        unstripped+=("${binary#"$default/"}")
    fi
done
if [ ${#unstripped[@]} -eq 0 ]; then
    pass "all ${#installed_binaries[@]} installed binaries are stripped"
else
    fail "installed with debugging sections or a symbol table: ${unstripped[*]}"
fi
for binary in quillet.exe engine.dll hooklet.dll; do
    x86_64-w64-mingw32-objcopy --dump-section .gnu_debuglink="$WINE_SESSION_TMP/link" "$default/$binary" \
        "$WINE_SESSION_TMP/copy" 2>/dev/null || true
    debug=$binary.debug
    if [ "$(tr -d '\0' <"$WINE_SESSION_TMP/link" 2>/dev/null | head -c ${#debug})" = "$debug" ]; then
        pass "the installed $binary links to its debug symbols, $debug"
    else
        fail "the installed $binary does not link to $debug"
    fi
    rm -f "$WINE_SESSION_TMP/link" "$WINE_SESSION_TMP/copy"
done
# The uninstaller is NSIS's own program, which Debian builds without a relocation table, as it does the setup: DEP
# holds for both, ASLR cannot move them.
ours=()
for binary in "${installed_binaries[@]}"; do
    [ "$binary" = "$default/uninstall.exe" ] || ours+=("$binary")
done
check_pe_protections "${ours[@]}"
for binary in "$setup" "$default/uninstall.exe"; do
    if [[ " $(pe_protections "$binary") " == *" NX_COMPAT "* ]]; then
        pass "$(basename "$binary"), made by NSIS: DEP"
    else
        fail "$(basename "$binary"), made by NSIS, runs without DEP"
    fi
done
uninstall "$default"
[ ! -e "$default/quillet.exe" ] && ! has_entry || fail "the default install was not removed"
rm -rf "$default"

# 2. A folder with a blank and Cyrillic letters, from the earlier version.
install "$earlier_setup" "$custom_windows"
if [ "$(installed_files "$custom" 2>/dev/null)" = "$(program_files "$earlier_program")" ]; then
    pass "the install into '$custom_windows' holds every file of the program folder"
else
    fail "the install into '$custom_windows' holds other files:"
    diff <(program_files "$earlier_program") <(installed_files "$custom" 2>&1) || true
fi
cmp -s "$custom/config/db.sqlite" "$shipped_database" || fail "the installed database is not the shipped one"
# The setup ran in English here (Wine's locale is C), and that is the program's first language.
[ "$(cat "$custom/config/tavo.ini")" = "$(printf 'eng\r')" ] ||
    fail "the setup did not hand on its language: tavo.ini holds $(od -c "$custom/config/tavo.ini" | head -2)"
[ -f "$shortcut" ] && pass "the Start menu has the shortcut" || fail "no Start menu shortcut"
# The list entry: name, version, publisher, icon, size, uninstall command, place.
[ "$(value DisplayName)" = '"quillet"' ] || fail "list entry name: $(value DisplayName)"
[ "$(value DisplayVersion)" = "\"$earlier_version\"" ] || fail "list entry version: $(value DisplayVersion)"
[ "$(value Publisher)" = '"Velkor Software"' ] || fail "list entry publisher: $(value Publisher)"
[ "$(value DisplayIcon)" = "\"\\\"C:\\\\Программы Velkor\\\\quillet\\\\quillet.exe\\\",0\"" ] ||
    fail "list entry icon: $(value DisplayIcon)"
[ "$(value UninstallString)" = "\"\\\"C:\\\\Программы Velkor\\\\quillet\\\\uninstall.exe\\\"\"" ] ||
    fail "list entry uninstall command: $(value UninstallString)"
[ "$(value InstallLocation)" = "\"C:\\\\Программы Velkor\\\\quillet\"" ] ||
    fail "list entry place: $(value InstallLocation)"
size=$(value EstimatedSize | sed -n 's/^dword://p')
[ -n "$size" ] && [ $((16#$size)) -gt 1000 ] || fail "list entry size: $(value EstimatedSize)"
no_failures && pass "the installed programs list names quillet $earlier_version by Velkor Software, $((16#${size:-0})) KiB"

# 3. The installed program starts from there and keeps its configuration beside it.
(cd "$custom" && exec wine quillet.exe >"$WINE_SESSION_TMP/quillet.log" 2>&1) &
if wine "$desktop_probe" wait "Velkor Software" 40 >/dev/null; then
    pass "the installed program shows its window"
else
    fail "the installed program shows no window"
    cat "$WINE_SESSION_TMP/quillet.log"
fi
# Its first start takes the setup's language and writes the start-up hint as seen.
for _ in $(seq 100); do
    [ "$(sed -n 3p "$custom/config/tavo.ini" 2>/dev/null)" = "$(printf '2\r')" ] && break
    sleep 0.1
done
[ "$(head -n1 "$custom/config/tavo.ini")" = "$(printf 'eng\r')" ] && [ "$(sed -n 3p "$custom/config/tavo.ini")" = "$(printf '2\r')" ] ||
    fail "the installed program wrote no settings into its config/ after the setup's: $(cat "$custom/config/tavo.ini")"
# While it runs, neither an upgrade nor an uninstall starts on its files.
code=0
install "$setup" || code=$?
[ "$code" = 3 ] || fail "an upgrade over the running program ended with $code, not 3"
[ "$(value DisplayVersion)" = "\"$earlier_version\"" ] || fail "an upgrade went on while the program ran"
wine "$(winepath -w "$custom/uninstall.exe")" /S
sleep 5
[ -e "$custom/quillet.exe" ] && [ -e "$custom/uninstall.exe" ] && has_entry ||
    fail "an uninstall went on while the program ran"
no_failures && pass "while the program runs, an upgrade fails with code 3 and an uninstall leaves it"
wine taskkill /f /im quillet.exe >/dev/null 2>&1 || true
sleep 1

# 4. The upgrade: the user's database and settings as they left them, the program's files renewed.
sqlite3 "$custom/config/db.sqlite" "INSERT INTO macros(name) VALUES('made before the upgrade')"
printf 'eng\nGaming Mouse 9\n2\n' >"$custom/config/tavo.ini"
kept=$(cd "$custom/config" && sha256sum db.sqlite tavo.ini)
printf 'damaged' >>"$custom/lang/tavo_eng.qm"
# A mouse model the user added beside the shipped ones is the user's, as config/ is.
printf 'name=My own mouse\n' >"$custom/models/my_mouse.um"
install "$setup"
if [ "$(cd "$custom/config" && sha256sum db.sqlite tavo.ini)" = "$kept" ]; then
    pass "the upgrade keeps the changed database and settings byte for byte"
else
    fail "the upgrade changed config/"
fi
cmp -s "$custom/lang/tavo_eng.qm" "$program/lang/tavo_eng.qm" || fail "the upgrade did not renew the program's files"
[ "$(value DisplayVersion)" = "\"$version\"" ] ||
    fail "after the upgrade the list entry says version $(value DisplayVersion)"
[ ! -e "$default/quillet.exe" ] || fail "the upgrade went to the default folder, not to the installed one"
# Only what the earlier version installed and this one does not is gone, with the folder it leaves empty.
after_upgrade=$(installed_files "$custom" | grep -v '^config/')
expected=$( (program_files "$program" | grep -v '^config/'; echo models/my_mouse.um) | LC_ALL=C sort)
if [ "$after_upgrade" = "$expected" ] && [ ! -e "$custom/imageformats" ]; then
    pass "the upgrade removes the files only $earlier_version installed, and keeps the user's own model"
else
    fail "after the upgrade the folder holds other files than this version's (< expected, > there):"
    diff <(echo "$expected") <(echo "$after_upgrade") || true
fi
rm "$custom/models/my_mouse.um"

# 5. The silent uninstall: the autostart value the program would have written goes too; config/ stays.
wine reg add "$run_key" /v velkor_mouse /d "\"$custom_windows\\quillet.exe\" /min" /f >/dev/null
uninstall "$custom"
left=$(installed_files "$custom" 2>/dev/null | tr '\n' ' ')
# The program was killed above, so its instance lock stays in config/ with the rest.
[ "$left" = "config/db.sqlite config/quillet.lock config/tavo.ini " ] || fail "the uninstall left: $left"
[ "$(cd "$custom/config" && sha256sum db.sqlite tavo.ini)" = "$kept" ] || fail "the uninstall changed config/"
[ -z "$(find "$custom" -mindepth 1 -maxdepth 1 ! -name config)" ] || fail "the uninstall left folders"
! wine reg query "$run_key" /v velkor_mouse >/dev/null 2>&1 || fail "the autostart value is still there"
! has_entry || fail "the installed programs list still has quillet"
[ ! -e "$shortcut" ] || fail "the Start menu shortcut is still there"
no_failures && pass "the silent uninstall leaves only config/, no autostart value, shortcut or list entry"
rm -rf "$custom"

# 6. Uninstalling through its pages with the configuration ticked takes that too, and the folder goes.
install "$setup"
wine "$(winepath -w "$default/uninstall.exe")" >/dev/null 2>&1 &
# window_at TITLE X Y: a click at a point inside the shown window of that title.
window_at() {
    local line
    while IFS= read -r line; do
        # X Y WIDTH HEIGHT TITLE, the title as it is, blanks and all.
        if [[ $line =~ ^(-?[0-9]+)\ (-?[0-9]+)\ [0-9]+\ [0-9]+\ (.*)$ ]] && [ "${BASH_REMATCH[3]}" = "$1" ]; then
            xdotool mousemove $((BASH_REMATCH[1] + $2)) $((BASH_REMATCH[2] + $3)) click 1
            return 0
        fi
    done < <(wine "$desktop_probe" windows | tr -d '\r')
    return 1
}
# NSIS's English caption ends with a blank.
caption="quillet Uninstall "
if wine "$desktop_probe" wait "$caption" 20 >/dev/null; then
    sleep 1
    xdotool key Return # "Next" on the confirmation page
    sleep 1
    # The one entry of the component list, unticked until now.
    window_at "$caption" 216 167 || fail "no uninstaller window to click in"
    sleep 0.5
    xdotool key Return # "Uninstall"
    sleep 3
    xdotool key Return # "Close"
    wine "$desktop_probe" gone "$caption" 20 || fail "the uninstaller did not close"
    [ ! -e "$default" ] && pass "with its box ticked the uninstall removes config/ and the folder" ||
        fail "with its box ticked the uninstall left: $(installed_files "$default" | tr '\n' ' ')"
else
    fail "the uninstaller shows no window"
fi
rm -rf "$default"

end_checks setup
