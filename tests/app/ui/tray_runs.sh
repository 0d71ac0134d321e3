#!/usr/bin/env bash
# The tray as a user meets it, with the real program on a private X server that has a notification area: a click on
# the icon sends the window to the tray and starts the engine, the next click brings it back and stops the engine,
# and Quit in the icon's menu ends the program from the tray, stopping the engine first.
# tray_runs.sh QUILLET_BINARY RECORDING_ENGINE_LIBRARY TRAY_HOST
set -euo pipefail
quillet_binary=$1
recording_engine=$2
tray_host=$3

source "$(dirname "${BASH_SOURCE[0]}")/../private_session.sh"
start_tray_session "$tray_host"

program=$work/program
mkdir -p "$program/config" "$program/models"
cp "$quillet_binary" "$program/quillet"
cp "$recording_engine" "$program/libengine.so"
printf 'name=Test mouse\nimage=/models/test.png\nkeyx=10,20,519,Middle\n' >"$program/models/test.um"
printf 'eng\nTest mouse\n2\n' >"$program/config/tavo.ini"
sqlite3 "$program/config/db.sqlite" <<'SQL'
CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT);
INSERT INTO profiles VALUES(1, 'Home', '', 1, 'keymap_1');
CREATE TABLE keymap_1(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, txt TEXT);
INSERT INTO keymap_1(id, code, action, txt) VALUES(1, 519, 9, 'hello');
SQL
log=$program/calls.log
export QUILLET_RECORDING_ENGINE_LOG=$log
(cd "$program" && exec ./quillet >"$program/out.log" 2>&1) &
quillet_pid=$!
pids+=("$quillet_pid")

# The docked icon carries the window's title too, so it is left out.
icon=
window_shown() {
    [ -n "$(xdotool search --onlyvisible --pid "$quillet_pid" --name '^Velkor Software$' 2>/dev/null |
        grep -vx "${icon:-none}")" ]
}
window_hidden() { ! window_shown; }
engine_calls() { grep -c "^$1" "$log" 2>/dev/null || true; }
calls_are() { [ "$(engine_calls start_engine) $(engine_calls stop_engine)" = "$1" ]; }

wait_for 15 grep -q '^icon ' "$work/tray.log" || fail "the program put no icon into the tray"
icon=$(sed -n 's/^icon //p' "$work/tray.log" | head -n1)
wait_for 15 window_shown || fail "the window does not show"

if [ -n "$icon" ]; then
    sleep 0.5
    xdotool mousemove --window "$icon" 12 12 click 1
    wait_for 15 calls_are "1 1" ||
        fail "a click on the icon did not start the engine: $(tr '\n' ';' <"$log" 2>/dev/null)"
    wait_for 15 window_hidden || fail "the window stays shown after going to the tray"
    grep -qxF 'start_engine [ current 519:4]' "$log" || fail "the engine got another block: $(grep start_engine "$log")"

    xdotool mousemove --window "$icon" 12 12 click 1
    wait_for 15 window_shown || fail "a second click did not bring the window back"
    wait_for 15 calls_are "1 2" || fail "coming back did not stop the engine"

    xdotool mousemove --window "$icon" 12 12 click 1
    wait_for 15 calls_are "2 3" || fail "a third click did not start the engine again"

    # Quit, the last item of the icon's menu (after Show and the pause), ends the program from the tray.
    xdotool mousemove --window "$icon" 12 12 click 3
    sleep 0.5
    xdotool key Up Return
    if ! wait_end "$quillet_pid" 10; then
        fail "Quit in the tray menu did not end the program"
    else
        [ "$end_status" = 0 ] || fail "the program ended with $end_status after Quit"
        [ "$(tail -n1 "$log")" = stop_engine ] || fail "the engine was not stopped at the end"
    fi
fi

end_checks tray "$program/out.log"
