#!/usr/bin/env bash
# The real program on a private X server (Xvfb + openbox), driven through its own window like a user would:
# create a standard profile from a marker press, bind the wheel button to "Paste text" (and its hold to "Right
# button"), a side button to "Left button" and the other to the typed keyboard shortcut Ctrl+Shift+T, add an
# application profile for a test client with its own paste text, show the standard profile
# again and close the window to the tray. Then buttons pressed over two test clients must reach them as the
# bindings say, and the application profile must switch on by itself while its client is in front.
#
# e2e_bindings.sh QUILLET INPUT_LOGGER GRAB_SCREEN SCREENSHOT_DIR TRAY_HOST
# The program folder is the one QUILLET sits in (with its engine, models and shipped database); it is copied. The
# desktop has a tray (TRAY_HOST).
set -euo pipefail

quillet=$1
logger=$2
grab=$3
shots=$4
tray_host=$5

rm -rf "$shots"
# The work folder, its own temporary folder and the X server.
source "$(dirname "${BASH_SOURCE[0]}")/../private_session.sh"

# stop_here TEXT: each step builds on the one before, so a failure ends the run, shown with the screen at that
# moment and every log.
stop_here() {
    fail "$*"
    mkdir -p "$shots"
    [ -n "${DISPLAY:-}" ] && "$grab" "$shots/failure.png" 2>/dev/null && echo "screen at the failure: $shots/failure.png"
    end_checks e2e_bindings "$work"/*.log "${X_SESSION_DIR:-/nonexistent}"/*.log
}

# The first visible window whose title is exactly TITLE.
window_named() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1
}

visible() { [ -n "$(window_named "$1")" ]; }

# shown_dialog TITLE: the dialog with that title once it shows (for at most 10 seconds) and settles.
shown_dialog() {
    wait_for 10 visible "$1" || return 1
    window_named "$1"
    sleep 0.3
}

click_at() { # WINDOW X Y: a left click at window coordinates
    xdotool mousemove --window "$1" "$2" "$3"
    sleep 0.1
    xdotool click 1
    sleep 0.5
}

db=$work/program/config/db.sqlite
# Waits until the database answers QUERY with EXPECTED (each edit is written at once).
db_equals() { [ "$(sqlite3 "$db" "$1" 2>/dev/null)" = "$2" ]; }
wait_db() { # QUERY EXPECTED WHAT
    wait_for 10 db_equals "$1" "$2" || stop_here "$3: the database holds \"$(sqlite3 "$db" "$1" 2>&1)\", not \"$2\""
}

shot() {
    mkdir -p "$shots"
    "$grab" "$shots/$1.png" "${@:2}" 2>/dev/null || stop_here "cannot grab $1"
}

program=$work/program
cp -r "$(dirname "$quillet")" "$program"
[ -f "$program/config/db.sqlite" ] || stop_here "the program folder has no shipped database"
# English, the gaming mouse, and the start-up hint already seen.
printf 'eng\nGaming Mouse 9\n2\n' >"$program/config/tavo.ini"
cp "$logger" "$work/bound_client"
cp "$logger" "$work/other_client"
x_session_start 1280x800 --wm || stop_here "no X session"
start_tray "$tray_host"

"$program/quillet" >"$work/quillet.log" 2>&1 &
pids+=($!)
wait_for 20 visible "Velkor Software" || stop_here "the main window did not show"
main=$(window_named "Velkor Software")
# A move through the window manager makes sure the program knows where its window is before popups open.
xdotool windowmove --sync "$main" 100 60 2>/dev/null || true
sleep 0.5

# Window coordinates of the form: the buttons page button, the profile selector, the close button; markers sit
# at the picture's (270, 40) on the page, which is at (10, 90) in the window.
page_buttons=(400 535)
profile_selector=(665 69)
close_button=(780 22)
marker() { # NUMBER -> window x y of the marker's centre for the gaming mouse's keyx lines
    local keyx
    keyx=$(grep '^keyx=' "$program/models/gamer9.um" | sed -n "${1}p" | cut -d= -f2)
    local x y
    x=$(echo "$keyx" | cut -d, -f1)
    y=$(echo "$keyx" | cut -d, -f2)
    echo "$((10 + 270 + x + 15)) $((90 + 40 + y + 15))"
}
# The action list's rows, 23 pixels apart from its first row; the list is at x 25 or 540 on the page.
action_row() { # SIDE(left|right) ACTION_INDEX -> window x y
    local x=115
    [ "$1" = right ] && x=630
    echo "$x $((177 + 23 * $2))"
}
# The panel's gesture buttons above its list, a third of its width each.
gesture_tab() { # SIDE(left|right) click|hold|double -> window x y
    local x=75
    [ "$1" = right ] && x=590
    case $2 in
    hold) x=$((x + 80)) ;;
    double) x=$((x + 160)) ;;
    esac
    echo "$x 145"
}
wheel_button=4  # code 519, right of page x 360: the panel opens on the right
forward_button=9 # code 525 (X button 2), left of page x 360: the panel opens on the left
back_button=8    # code 524 (X button 1), left of page x 360

create_profile() { # NAME [EXECUTABLE]
    local dialog
    dialog=$(shown_dialog "Create profile") || stop_here "the create dialog did not open"
    click_at "$dialog" 270 90
    xdotool type --delay 20 "$1"
    if [ -n "${2:-}" ]; then
        # From the name field, Tab reaches the kind selector; Down picks "Software"; Tab the executable field.
        xdotool key Tab Down Tab
        xdotool type --delay 20 "$2"
        shot dialog_profile_software
    fi
    xdotool key Return
    wait_for 10 no_window "Create profile" || stop_here "the create dialog did not close"
    sleep 0.3
}

answer_paste_text() { # TEXT WHAT: types the text into the dialog "Paste text" opens, and accepts it
    local dialog
    dialog=$(shown_dialog "Copy text") || stop_here "the text dialog did not open for $2"
    click_at "$dialog" 270 120
    xdotool type --delay 20 "$1"
    click_at "$dialog" 350 210
}

# The selector's popup: the program's visible window as wide as the selector.
profile_popup() {
    local w
    for w in $(xdotool search --onlyvisible --class quillet 2>/dev/null); do
        if xdotool getwindowgeometry "$w" | grep -q 'Geometry: 230x'; then
            echo "$w"
            return 0
        fi
    done
    return 1
}

open_profile_popup() {
    click_at "$main" "${profile_selector[@]}"
    wait_for 10 profile_popup || stop_here "the profile popup did not open"
    sleep 0.3
    profile_popup
}

# 1. No profile yet: a marker press asks for one.
click_at "$main" "${page_buttons[@]}"
shot page_buttons_no_profile
click_at "$main" $(marker $wheel_button)
create_profile "Desktop"
wait_db "SELECT name FROM profiles" "Desktop" "the first profile"

# 2. The wheel button pastes a text, the forward side button clicks the left button.
click_at "$main" $(marker $wheel_button)
click_at "$main" $(action_row right 9)
answer_paste_text "hello from quillet" "the wheel button"
sleep 0.3
wait_db "SELECT txt FROM keymap_1 WHERE id=4" "hello from quillet" "the wheel button's paste text"
click_at "$main" $(marker $forward_button)
shot page_buttons_panel_left
click_at "$main" $(action_row left 1)
wait_db "SELECT action FROM keymap_1 WHERE id=9" "1" "the forward button's left click"
# The wheel button's hold presses the right button; the back button sends Ctrl+Shift+T, typed into its dialog.
click_at "$main" $(marker $wheel_button)
click_at "$main" $(gesture_tab right hold)
shot page_buttons_panel_hold
click_at "$main" $(action_row right 2)
wait_db "SELECT key, gesture, code, action FROM gestures" "4|1|519|2" "the wheel button's hold"
click_at "$main" $(marker $back_button)
click_at "$main" $(action_row left 10)
dialog=$(shown_dialog "Keyboard shortcut") || stop_here "the shortcut dialog did not open"
click_at "$dialog" 200 134
xdotool type --delay 20 "Ctrl+Shift+T"
shot dialog_shortcut_typed
xdotool key Return
wait_db "SELECT action, keys FROM keymap_1 WHERE id=8" "10|327700" "the back button's shortcut"
shot page_buttons_bound

# 3. An application profile for the bound client, with a paste text of its own.
popup=$(open_profile_popup)
shot profile_popup
click_at "$popup" 50 23
create_profile "Client" "bound_client"
wait_db "SELECT exe FROM profiles WHERE name='Client'" "bound_client" "the application profile"
click_at "$main" $(marker $wheel_button)
shot page_buttons_panel_right
click_at "$main" $(action_row right 9)
answer_paste_text "client text" "the client profile"
wait_db "SELECT txt FROM keymap_2 WHERE id=4" "client text" "the client profile's paste text"

# 4. Show the standard profile again (rows: add, separator, Client, Desktop), so it is the current one.
popup=$(open_profile_popup)
click_at "$popup" 50 114
wait_db "SELECT name FROM profiles WHERE type=1" "Desktop" "showing the standard profile again"

profiles=$(sqlite3 "$db" "SELECT name, exe, type FROM profiles ORDER BY id")
[ "$profiles" = "Desktop||1
Client|bound_client|0" ] || stop_here "profiles in the database: $profiles"
desktop_keymap=$(sqlite3 "$db" "SELECT id, code, action, txt FROM keymap_1 ORDER BY id")
[ "$desktop_keymap" = "4|519|9|hello from quillet
8|524|10|
9|525|1|" ] || stop_here "bindings of Desktop: $desktop_keymap"
client_keymap=$(sqlite3 "$db" "SELECT id, code, action, txt FROM keymap_2 ORDER BY id")
[ "$client_keymap" = "4|519|9|client text" ] || stop_here "bindings of Client: $client_keymap"

# 5. To the tray: the engine takes over.
click_at "$main" "${close_button[@]}"
wait_for 10 no_window "Velkor Software" || stop_here "the window did not go to the tray"

start_client() { # NAME
    "$work/$1" "$1" >"$work/$1.log" 2>&1 &
    pids+=($!)
    wait_for 10 grep -q '^ready' "$work/$1.log" || stop_here "$1 did not start"
    sleep 0.3
}

# Presses BUTTON over client NAME (brought to the front) and prints what the client logged since.
press_over() { # NAME BUTTON
    local client
    client=$(window_named "$1")
    xdotool windowactivate --sync "$client" 2>/dev/null || true
    xdotool mousemove --window "$client" 200 150
    # The worker looks at the foreground application whenever its queue is empty, every 50 ms.
    sleep 0.5
    local before
    before=$(wc -l <"$work/$1.log")
    xdotool mousedown "$2"
    sleep "${hold_for:-0.1}"
    xdotool mouseup "$2"
    sleep 1
    tail -n +$((before + 1)) "$work/$1.log"
}

# press_expect NAME BUTTON WHAT LINE...: presses BUTTON over client NAME; of its lines, each "+TEXT" must be in what
# the client logged, each "-TEXT" must not.
press_expect() {
    local seen line
    seen=$(press_over "$1" "$2")
    local what=$3
    shift 3
    for line in "$@"; do
        case $line in
        +*) grep -qx -- "${line:1}" <<<"$seen" || stop_here "$what: expected \"${line:1}\" in: $seen" ;;
        -*) ! grep -qx -- "${line:1}" <<<"$seen" || stop_here "$what: \"${line:1}\" must not reach the client: $seen" ;;
        esac
    done
}

start_client other_client
press_expect other_client 2 "wheel button over another application" "+paste hello from quillet" "-button press 2"
press_expect other_client 9 "forward button" "+button press 1" "+button release 1" "-button press 9"
# Held past the 400 ms threshold, the wheel button presses the right button in place of its paste.
hold_for=0.8 press_expect other_client 2 "wheel button held" "+button press 3" "+button release 3" \
    "-paste hello from quillet" "-button press 2"
seen=$(press_over other_client 8)
keys=$(grep '^key ' <<<"$seen" | cut -d' ' -f1-2,4 | tr '\n' ',')
# Modifiers down, the key down and up, the modifiers up (in the order they went down, as the engine plays it).
[ "$keys" = "key press Control_L,key press Shift_L,key press t,key release t,key release Control_L,key release Shift_L," ] ||
    stop_here "back button: Ctrl+Shift+T expected in order, the client saw: $seen"
! grep -qx "button press 8" <<<"$seen" || stop_here "back button: its own press reached the client: $seen"
start_client bound_client
press_expect bound_client 2 "wheel button over the bound client" "+paste client text" "-button press 2"
# Back in front of the other client, the current profile applies again.
press_expect other_client 2 "wheel button after leaving the bound client" "+paste hello from quillet"

echo "screenshots in $shots"
end_checks e2e_bindings
