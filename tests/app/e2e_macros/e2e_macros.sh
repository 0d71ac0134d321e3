#!/usr/bin/env bash
# A user's way through macros with the real program, engine and recorder on a private X server with a window
# manager: create a macro and record it with pauses through the window (xdotool types Shift+A, clicks, scrolls,
# then F12), check the stored steps, go to the tray and press the bound buttons over a test client: the client
# receives the recorded events with Shift released at the end, and a bound script macro runs. On the way, the
# settings switch autostart on and off, and a backup is made and restored. The desktop has a tray.
# e2e_macros.sh PROGRAM_FOLDER TRAY_HOST
set -euo pipefail
source_program=$1
tray_host=$2

source "$(dirname "${BASH_SOURCE[0]}")/../private_session.sh"

x_session_start 1280x900 --wm
start_tray "$tray_host"

sql() { sqlite3 "$program/config/db.sqlite" "$@"; }

# A program folder of our own with a two-button model: the middle button plays the recorded macro, the back
# button (X button 1) runs the script macro.
# A blank in the folder's name shows that the autostart command keeps the path whole.
program="$work/my program"
cp -r "$source_program" "$program"
rm -f "$program/models/"*.um
printf 'name=E2E mouse\nkeyx=10,20,519,Middle\nkeyx=40,20,524,Back\n' >"$program/models/e2e.um"
printf 'eng\nE2E mouse\n2\n' >"$program/config/tavo.ini"
marker=$work/script_ran.txt
sql <<SQL
CREATE TABLE IF NOT EXISTS profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT);
CREATE TABLE IF NOT EXISTS macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, data TEXT, script TEXT);
INSERT INTO profiles(id, name, exe, type, keymap) VALUES(500, 'Desktop', '', 1, 'keymap_500');
CREATE TABLE keymap_500(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, txt TEXT);
INSERT INTO keymap_500(id, code, action, macro) VALUES(1, 519, 8, 'a e2e recording'), (2, 524, 8, 'z e2e script');
INSERT INTO macros(id, name, data, script) VALUES(501, 'z e2e script', '', 'open("$marker", "w").write("script ran")');
SQL

# The autostart entry goes to a folder of the test's own.
export XDG_CONFIG_HOME=$work/xdg
mkdir -p "$XDG_CONFIG_HOME"
entry=$XDG_CONFIG_HOME/autostart/velkor_mouse.desktop
start_program "$work/quillet.log" env -C "$program" ./quillet
sleep 1

# The macros page: "Add macro" asks for the name; the new macro is selected.
click_in "$window" 480 535
add_macro "Create macro" "a e2e recording" || give_up "the name dialog did not open"
sleep 1
table=$(sql "SELECT data FROM macros WHERE name='a e2e recording'")
[ -n "$table" ] || fail "the new macro is not stored with its data table"
click_in "$window" 735 495
dialog=$(wait_window "Record macro" 10)
if [ -z "$dialog" ]; then
    cat "$work/quillet.log"
    give_up "the recording dialog did not open"
fi
click_in "$dialog" 200 105 # "Record with delay data"
click_in "$dialog" 215 160 # "Start record"
# The recorder takes keyboard and pointer once the press has been handled.
sleep 1
xdotool keydown Shift_L
sleep 0.1
xdotool key a
sleep 0.1
xdotool keyup Shift_L
sleep 0.4
xdotool click 1
sleep 0.3
xdotool click 4
sleep 0.2
xdotool key F12
sleep 1
click_in "$dialog" 335 160 # "Done"
sleep 0.5
[ -z "$(wait_window "Record macro" 1)" ] || fail "the recording dialog is still open"

# The steps as stored: events in order, the pauses between them, never a pause or a release first.
events=$(sql "SELECT printf('%x', code) FROM $table WHERE type=1 ORDER BY id" | tr '\n' ' ')
[ "$events" = "4001e 104001e 201 1000201 282 " ] || fail "recorded events are '$events'"
first=$(sql "SELECT type FROM $table ORDER BY id LIMIT 1")
[ "$first" = 1 ] || fail "the first stored step has type '$first'"
pause=$(sql "SELECT code FROM $table WHERE type=0 AND id < (SELECT id FROM $table WHERE code=513) \
    ORDER BY id DESC LIMIT 1")
if [ -z "$pause" ] || [ "$pause" -lt 300 ] || [ "$pause" -gt 5000 ]; then
    fail "the pause before the click is '$pause' ms"
fi
delays=$(sql "SELECT count(*) FROM $table WHERE type=0")
[ "$delays" -ge 2 ] || fail "only $delays pauses were stored"

# Settings: switching autostart on and saving writes the entry that starts the program hidden; off removes it.
toggle_autostart Settings || fail "the settings dialog did not open"
exec_line=$(grep '^Exec=' "$entry" 2>/dev/null || true)
[ "$exec_line" = "Exec=\"$program/quillet\" /min" ] || fail "the autostart entry runs '$exec_line'"
[ "$(sed -n 1p "$program/config/tavo.ini")" = eng ] || fail "saving the settings changed the language"
toggle_autostart Settings || fail "the settings dialog did not open again"
[ ! -e "$entry" ] || fail "switching autostart off left the entry"

# Backup and restore through Qt's own file dialogs, on the main page.
backups=$work/backups
mkdir -p "$backups"
# answer_file TITLE PATH: types the path into the file dialog of that title and accepts it.
answer_file() {
    local chooser
    chooser=$(wait_window "$1" 10)
    if [ -z "$chooser" ]; then
        fail "no file dialog '$1'"
        return
    fi
    sleep 0.5
    xdotool type --delay 10 "$2"
    xdotool key Return
    sleep 0.5
}
# answer_message BUTTON_X: presses "Yes" (150) or the single "OK" (210) of the next confirmation dialog.
answer_message() {
    local message
    message=$(wait_window Action 10)
    if [ -z "$message" ]; then
        fail "no message dialog"
        return
    fi
    click_in "$message" "$1" 170
}
click_in "$window" 320 535
click_in "$window" 680 460 # "Save data"
answer_file "Set file for save" "$backups/first"
answer_message 210
[ "$(sqlite3 "$backups/first.tavo" 'PRAGMA integrity_check' 2>&1)" = ok ] || fail "the backup is no sound database"
sql "INSERT INTO macros(name) VALUES('after the backup')"
click_in "$window" 680 410 # "Restore data"
answer_message 150
answer_file "Select file for restore" "$backups/first.tavo"
answer_message 210
[ "$(sql "SELECT count(*) FROM macros WHERE name='after the backup'")" = 0 ] || fail "the restore kept a later macro"
[ "$(sqlite3 "$program/config/db.bak" "SELECT count(*) FROM macros WHERE name='after the backup'")" = 1 ] ||
    fail "the safety copy does not hold the database from before the restore"
[ -n "$(sql "SELECT data FROM macros WHERE name='a e2e recording'")" ] || fail "the restore lost the recording"

# To the tray: the window's close button starts the engine with the bound macros.
click_in "$window" 780 22
sleep 1
[ -z "$(wait_window "Velkor Software" 1)" ] || fail "the main window did not go to the tray"
# The test client: logs keys and buttons while the pointer is over it and it has the focus.
xev -name e2e-client -geometry 400x300+800+100 -event keyboard -event button >"$work/client.log" 2>&1 &
pids+=($!)
client=$(wait_window e2e-client 10)
[ -n "$client" ] || fail "the test client did not open"

xdotool mousemove --window "$client" 200 150
xdotool windowactivate --sync "$client" 2>/dev/null || xdotool windowfocus --sync "$client"
sleep 0.5
: >"$work/client.log"
xdotool click 2
sleep 3
# One line per event: its kind, its key or button, and its X server time in milliseconds.
awk '
    /^(KeyPress|KeyRelease|ButtonPress|ButtonRelease) event/ { kind = $1 }
    kind != "" && /time [0-9]+/ { t = $0; sub(/.*time /, "", t); sub(/,.*/, "", t) }
    kind ~ /^Key/ && /keysym/ { sub(/.*keysym 0x[0-9a-f]+, /, ""); sub(/\).*/, ""); print kind, $0, t; kind = "" }
    kind ~ /^Button/ && /button [0-9]/ { sub(/.*button /, ""); sub(/,.*/, ""); print kind, $0, t; kind = "" }
' "$work/client.log" >"$work/events.txt"
# The bound button itself: its press must not reach the client. (Its release is the engine's business.)
grep -q '^ButtonPress 2 ' "$work/events.txt" && fail "the press of the bound middle button reached the client"
played=$(grep -v ' 2 [0-9]*$' "$work/events.txt" | cut -d' ' -f1,2 | tr '\n' ';')
expected="KeyPress Shift_L;KeyPress A;KeyRelease A;ButtonPress 1;ButtonRelease 1;ButtonPress 4;ButtonRelease 4;\
KeyRelease Shift_L;"
if [ "$played" != "$expected" ]; then
    fail "the client received '$played'"
    cat "$work/client.log"
fi
# The recorded pause before the click is kept: playback never hurries it.
released=$(awk '$1 == "KeyRelease" && $2 == "A" { print $3; exit }' "$work/events.txt")
clicked=$(awk '$1 == "ButtonPress" && $2 == "1" { print $3; exit }' "$work/events.txt")
if [ -n "$released" ] && [ -n "$clicked" ] && [ -n "$pause" ]; then
    gap=$((clicked - released))
    [ "$gap" -ge $((pause - 30)) ] || fail "the pause before the click played as $gap ms, recorded $pause ms"
fi

: >"$work/client.log"
xdotool click 8
wait_for 5 test -s "$marker" || true
[ "$(cat "$marker" 2>/dev/null)" = "script ran" ] || fail "the bound script macro did not run"

kill "$quillet_pid" 2>/dev/null || true
end_checks e2e_macros "$work/quillet.log"
