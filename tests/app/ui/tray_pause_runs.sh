#!/usr/bin/env bash
# Pausing and resuming the bindings from the tray, with the real program and engine on a private X server that has a
# notification area: a side button bound to "Left button" clicks over a test client while the
# bindings are on, reaches the client as itself while they are paused from the tray menu, and clicks again once they
# are resumed; Quit then ends the program.
# tray_pause_runs.sh PROGRAM_FOLDER TRAY_HOST INPUT_LOGGER
set -euo pipefail
source_program=$1
tray_host=$2
logger=$3

source "$(dirname "${BASH_SOURCE[0]}")/../private_session.sh"
x_session_start 1024x768 -noreset
start_tray "$tray_host"

program=$work/program
cp -r "$source_program" "$program"
printf 'eng\nGaming Mouse 9\n2\n' >"$program/config/tavo.ini"
# The forward side button (code 525, X button 2: button 9 to the X server) clicks the left button.
sqlite3 "$program/config/db.sqlite" <<'SQL'
CREATE TABLE IF NOT EXISTS profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT);
INSERT INTO profiles VALUES(1, 'Desktop', '', 1, 'keymap_1');
CREATE TABLE keymap_1(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, txt TEXT);
INSERT INTO keymap_1(id, code, action) VALUES(9, 525, 1);
SQL
(cd "$program" && exec ./quillet >"$work/quillet.log" 2>&1) &
quillet_pid=$!
pids+=("$quillet_pid")

wait_for 15 grep -q '^icon ' "$work/tray.log" || fail "the program put no icon into the tray"
icon=$(sed -n 's/^icon //p' "$work/tray.log" | head -n1)
[ -n "$(wait_window "Velkor Software" 20 "$quillet_pid")" ] || fail "the window does not show"

cp "$logger" "$work/client"
# Away from the notification area at the screen's top left corner.
"$work/client" client 400 300 400 300 >"$work/client.log" 2>&1 &
pids+=($!)
wait_for 10 grep -q '^ready' "$work/client.log" || fail "the test client did not start"

# press_over_client: the forward button pressed over the client, and what the client logged since.
press_over_client() {
    local client before
    client=$(wait_window client 5)
    xdotool mousemove --window "$client" 200 150
    sleep 0.5
    before=$(wc -l <"$work/client.log")
    xdotool mousedown 9
    sleep 0.1
    xdotool mouseup 9
    sleep 1
    tail -n +$((before + 1)) "$work/client.log"
}
expect_click() { # WHAT: the bound button clicked the left button, and did not reach the client itself
    local seen
    seen=$(press_over_client)
    grep -qx "button press 1" <<<"$seen" && ! grep -qx "button press 9" <<<"$seen" ||
        fail "$1: the bound button did not click: $seen"
}
expect_own() { # WHAT: the button reached the client as itself
    local seen
    seen=$(press_over_client)
    grep -qx "button press 9" <<<"$seen" && ! grep -qx "button press 1" <<<"$seen" ||
        fail "$1: the button did not pass unchanged: $seen"
}
# tray_menu KEYS...: the icon's menu opened with a right click, then the keys (Show, Pause bindings, Quit).
tray_menu() {
    xdotool mousemove --window "$icon" 12 12 click 3
    sleep 0.5
    xdotool key "$@"
    sleep 1
}

if [ -n "$icon" ]; then
    sleep 0.5
    xdotool mousemove --window "$icon" 12 12 click 1
    wait_for 10 no_window "Velkor Software" || fail "a click on the icon did not send the window to the tray"
    expect_click "bindings on"
    tray_menu Down Down Return
    expect_own "paused from the tray"
    tray_menu Down Down Return
    expect_click "resumed from the tray"
    tray_menu Up Return
    if ! wait_end "$quillet_pid" 10; then
        fail "Quit in the tray menu did not end the program"
    else
        [ "$end_status" = 0 ] || fail "the program ended with $end_status after Quit"
    fi
fi

end_checks tray-pause "$work/quillet.log" "$work/client.log"
