#!/usr/bin/env bash
# The Windows program under Wine, as a user meets it: start-up outcomes, the window's look, then one run driven
# through its own window from a program folder whose name has a blank and Cyrillic letters: a macro recorded through
# the recording dialog (hooklet.dll), buttons bound on the Buttons page, a profile for another program, the window
# sent to the tray (engine.dll starts), presses over windows of other Wine processes; autostart and backup/restore
# with drive-letter paths. Screenshots go to BUILD_DIR/screenshots/windows.
#
# program_runs.sh BUILD_DIR   (a mingw build with the program; runs in the caller's Wine session or starts its own)
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tools=$build/wine_program
source "$here/../checks.sh"
own_session=
if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
    source "$here/wine_session.sh"
    own_session=1
fi
# Whatever ends the run, no program of it stays behind in the session.
end_runs() {
    local exe
    for exe in quillet.exe quillet_app_a.exe quillet_app_b.exe; do
        wine taskkill /f /im "$exe" >/dev/null 2>&1 || true
    done
    if [ -n "$own_session" ]; then
        wine_session_stop
    fi
}
trap end_runs EXIT
if [ -n "$own_session" ]; then
    wine_session_start "$build" || exit 0
fi

shots=$build/screenshots/windows
rm -rf "$shots"
mkdir -p "$shots"
# Program folders live on drive C:, so the program sees drive-letter paths.
runs_unix="$WINEPREFIX/drive_c/quillet runs"
runs_windows='C:\quillet runs'
rm -rf "$runs_unix"
mkdir -p "$runs_unix"
# No autostart value of an earlier run: the settings dialog reads it at start.
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
wine reg delete "$run_key" /v velkor_mouse /f >/dev/null 2>&1 || true


desktop() { wine "$tools/quillet_desktop.exe" "$@"; }
shown() { desktop wait "$1" "${2:-10}" >/dev/null; }
gone() { desktop gone "$1" "${2:-10}"; }
# rect TITLE: X Y WIDTH HEIGHT of the visible window with exactly that title.
rect() {
    local x y w h title
    while read -r x y w h title; do
        if [ "$title" = "$1" ]; then
            echo "$x $y $w $h"
            return 0
        fi
    done < <(desktop windows)
    return 1
}
# click TITLE X Y: a left click at coordinates inside that window.
click() {
    local r
    r=($(rect "$1"))
    if [ ${#r[@]} -ne 4 ]; then
        fail "no window '$1' to click into"
        return 0
    fi
    xdotool mousemove $((r[0] + $2)) $((r[1] + $3))
    sleep 0.2
    xdotool click 1
    sleep 0.4
}
# grab NAME [TITLE]: the screen, or one window of it, as NAME.png in the screenshot folder (and NAME.ppm beside).
grab() {
    local crop=()
    if [ -n "${2:-}" ]; then
        local r
        r=($(rect "$2"))
        crop=(pnmcut -left "${r[0]}" -top "${r[1]}" -width "${r[2]}" -height "${r[3]}")
    fi
    xwd -root -silent | xwdtopnm 2>/dev/null | if [ ${#crop[@]} -gt 0 ]; then "${crop[@]}"; else cat; fi \
        >"$shots/$1.ppm"
    pnmtopng "$shots/$1.ppm" >"$shots/$1.png" 2>/dev/null
}
# pixel NAME X Y: "R G B" of a grabbed picture.
pixel() { pnmcut -left "$2" -top "$3" -width 1 -height 1 "$shots/$1.ppm" | pnmtoplainpnm | tail -n +4 | xargs; }
# region NAME X Y W H: a part of a grabbed picture, as bytes to compare.
region() { pnmcut -left "$2" -top "$3" -width "$4" -height "$5" "$shots/$1.ppm" | md5sum; }
# drawn NAME X Y W H: that part of a grabbed picture is drawn, not a black box: at most a tenth of it is black.
drawn() {
    local black
    black=$(pnmcut -left "$2" -top "$3" -width "$4" -height "$5" "$shots/$1.ppm" | ppmhist -noheader |
        awk '$1 == 0 && $2 == 0 && $3 == 0 { print $5 }')
    [ $((${black:-0} * 10)) -le $(($4 * $5)) ]
}
# taskbar NAME: Wine's taskbar in a grabbed screen, right of the start button and the main window's button, where
# the next button would go (short of the notification area, over which the tray menu opens): empty while the
# program shows one window.
taskbar() { region "$1" 240 748 600 20; }

wait_line() { # wait_line LOG LINE [SECONDS]
    local tries=$((${3:-10} * 10))
    for _ in $(seq "$tries"); do
        grep -qxF -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# make_folder NAME: a copy of the program folder under C:\quillet runs, English, the start-up hint already seen.
make_folder() {
    local dir="$runs_unix/$1"
    cp -r "$build/program" "$dir"
    printf 'eng\nGaming Mouse 9\n2\n' >"$dir/config/tavo.ini"
    echo "$dir"
}
# start DIR [ARGS...]: the program from its folder, in the background.
start() {
    local dir=$1
    shift
    (cd "$dir" && exec wine quillet.exe "$@" >>"$dir/out.log" 2>&1) &
}
# exit_code DIR [ARGS...]: the program's exit code (the low byte, as Wine hands it on).
exit_code() {
    local dir=$1 code=0
    shift
    (cd "$dir" && timeout 30 wine quillet.exe "$@" >>"$dir/out.log" 2>&1) || code=$?
    echo "$code"
}
# The Windows way to kill a process: nothing of it runs on, the system frees what it held.
kill_program() {
    wine taskkill /f /im quillet.exe >/dev/null 2>&1 || true
    gone "Velkor Software" 10 || true
    sleep 0.5
}

# failed_start DIR SHOT TITLE: the program shows why it cannot start in a message titled TITLE (grabbed as SHOT);
# once that is closed, it ends: prints its exit code.
failed_start() {
    local dir=$1 pid code=0
    (cd "$dir" && exec timeout 60 wine quillet.exe >>"$dir/out.log" 2>&1) &
    pid=$!
    if shown "$3" 30; then
        grab "$2" "$3"
        local x y w h
        read -r x y w h <<<"$(rect "$3")"
        # The single OK sits 50 pixels above the message's lower edge, however long the text.
        xdotool mousemove $((x + 210)) $((y + h - 50))
        sleep 0.2
        xdotool click 1
    else
        echo "no message"
    fi
    wait "$pid" || code=$?
    echo "$code"
}

echo "-- start-up outcomes"
dir=$(make_folder "no config")
rm -rf "$dir/config"
# Without config\ there are no settings either: the message is in the desktop's language, English here.
check "without config\\ the program says why and ends with -1" \
    test "$(failed_start "$dir" start_no_config Action)" = 255
dir=$(make_folder "no models")
rm -f "$dir/models/"*.um
check "without a model file the program says why and ends with -2" \
    test "$(failed_start "$dir" start_no_models Action)" = 254

dir=$(make_folder "first start")
printf 'eng\nGaming Mouse 9\n0\n' >"$dir/config/tavo.ini"
start "$dir"
if shown Action 30; then
    pass "the first start shows the hint"
    # Windows line ends: the file is written in text mode.
    check "the hint counter is written before the hint shows" \
        test "$(cat "$dir/config/tavo.ini")" = "$(printf 'eng\r\nGaming Mouse 9\r\n2\r')"
    grab hint_first_start
else
    fail "the first start shows the hint"
fi
kill_program
start "$dir"
check "after a killed instance the program starts again" shown "Velkor Software" 30
check "the hint does not show twice" gone Action 2
check "a second instance ends at once with 0" test "$(exit_code "$dir")" = 0
check "the running instance stays" shown "Velkor Software" 1
kill_program

dir=$(make_folder "hidden start")
start "$dir" /min
sleep 5
check "with /min the window goes straight to the tray" gone "Velkor Software" 1
kill_program

echo "-- the window"
dir=$(make_folder "Мой квиллет")
db="$dir/config/db.sqlite"
# The database as the program left it; a failing statement is a failed check, not the end of the run.
sql() { sqlite3 "$db" "$@" || true; }
# holds QUERY EXPECTED: the database answers QUERY with EXPECTED within 10 seconds (each edit is written at once,
# yet not before the program has had its turn).
holds() {
    for _ in $(seq 50); do
        [ "$(sql "$1" 2>/dev/null)" = "$2" ] && return 0
        sleep 0.2
    done
    echo "  the database answers: $(sql "$1" 2>&1)"
    return 1
}
# A script macro: Wine has no Windows Python, so it can neither be tested nor run; were it run, the file would appear.
script_ran="$runs_unix/script ran.txt"
sqlite3 "$db" "INSERT INTO macros(name, data, script)
    VALUES('wine script', '', 'open(r\"$runs_windows\\script ran.txt\", \"w\").write(\"ran\")')"
unset QUILLET_PYTHON
# A window of another program lies below the program's, for the corners.
app_log="$runs_unix/below.log"
(cd "$runs_unix" && exec wine "$tools/quillet_app_a.exe" below.log >below.out 2>&1) &
below_ready=
wait_line "$app_log" ready 20 && below_ready=1
start "$dir"
if ! shown "Velkor Software" 30; then
    fail "the main window shows"
    cat "$dir/out.log"
    exit 1
fi
sleep 1
read -r wx wy ww wh <<<"$(rect "Velkor Software")"
check "the main window is 800x600" test "${ww}x$wh" = 800x600
# The rounded corners are cut out of the window: a click on a corner's outermost pixel reaches the window below.
# (Wine's virtual desktop leaves the cut-away pixels black on the screen; Windows shows what lies below.)
if [ -n "$below_ready" ]; then
    marked=$(wc -l <"$app_log")
    click "Velkor Software" 400 300
    check "a click inside the window stays in the window" test "$(wc -l <"$app_log")" = "$marked"
    click "Velkor Software" 0 0
    check "a click on the cut-away corner reaches the window below" \
        grep -qxF "button down left" <(tail -n +$((marked + 1)) "$app_log")
    touch "$app_log.quit"
    wait_line "$app_log" closed 10 || fail "the application below did not close"
    sleep 1.5
    click "Velkor Software" 400 300 # the program's window active again
else
    fail "the application below the window starts"
fi

grab main "Velkor Software"

# The settings dialog blurs the window behind it; below the dialog the window must differ while it is open and be
# the same again once it has closed.
below() { region "$1" 0 450 800 150; }
sharp=$(below main)
click "Velkor Software" 730 560
if shown Settings; then
    sleep 0.5
    grab settings_over_window "Velkor Software"
    grab settings Settings
    check "the window is blurred while the settings dialog is open" test "$(below settings_over_window)" != "$sharp"
    click Settings 320 360 # Cancel
    gone Settings || fail "Cancel closes the settings dialog"
    sleep 0.5
    grab main_after_settings "Velkor Software"
    check "the blur goes with the dialog" test "$(below main_after_settings)" = "$sharp"
else
    fail "the settings dialog opens"
fi

echo "-- a macro recorded through the recording dialog (hooklet.dll)"
add_macro() { # NAME: through "Add macro" on the Macros page
    click "Velkor Software" 480 535 # the Macros page
    click "Velkor Software" 85 495  # Add macro
    if shown "Create macro"; then
        click "Create macro" 270 90
        xdotool type --delay 20 "$1"
        xdotool key Return
        gone "Create macro" || fail "the name dialog closes"
    else
        fail "the name dialog opens"
    fi
}
add_macro "wine keys"
check "the new macro is stored with a data table" holds "SELECT count(*) FROM macros WHERE name='wine keys' AND data != ''" 1
macro_table=$(sql "SELECT data FROM macros WHERE name='wine keys'")
click "Velkor Software" 735 495 # Record
if shown "Record macro"; then
    click "Record macro" 215 160 # Start record
    sleep 0.5
    xdotool key x
    sleep 0.2
    xdotool keydown Shift_L
    sleep 0.1
    xdotool key y
    sleep 0.1
    xdotool keyup Shift_L
    sleep 0.5
    grab record_counting "Record macro"
    grab record_over_window "Velkor Software"
    xdotool key F12
    sleep 1
    grab record_done "Record macro"
    click "Record macro" 335 160 # Done
    gone "Record macro" || fail "Done closes the recording dialog"
else
    fail "the recording dialog opens"
fi
if [ -n "$macro_table" ]; then
    check "the recording's rows: x, then Shift+Y, no pauses" \
        holds "SELECT group_concat(step, ' ') FROM (SELECT type || ':' || printf('%x', code) AS step FROM $macro_table ORDER BY id)" \
        "1:2d 1:100002d 1:40015 1:1040015"
fi
grab macros_page "Velkor Software"

echo "-- a script where no Python 3.11 is installed"
click "Velkor Software" 90 185 # the macros list's second row, wine script
click "Velkor Software" 635 495 # Script
if shown "Python script"; then
    grab script_before_test "Python script"
    click "Python script" 80 370 # Test
    sleep 3
    grab script_no_python "Python script"
    # The result line says what is missing (the label is at 20, 310 in the dialog).
    check "the test says something where it said nothing" \
        test "$(region script_no_python 20 310 520 30)" != "$(region script_before_test 20 310 520 30)"
    click "Python script" 445 370 # Ok: not enabled without a passing test
    check "a script that could not be tested cannot be stored" shown "Python script" 1
    click "Python script" 565 370 # Cancel
    gone "Python script" || fail "Cancel closes the script dialog"
else
    fail "the script dialog opens"
fi
check "the engine says why scripts cannot run" grep -q "scripts cannot run: no Python 3.11" "$dir/out.log"
check "the script macro is left as it was" holds "SELECT script LIKE 'open(%' FROM macros WHERE name='wine script'" 1

echo "-- buttons bound through the window and used from the tray (engine.dll)"
# Markers sit at the picture's (270, 40) on the page, which is at (10, 90) in the window; the action list's rows
# are 30 pixels apart with Windows' font metrics, on the side of the picture away from the marker.
marker() { # NUMBER: window X Y of the marker's centre
    local x y
    IFS=, read -r x y _ <<<"$(grep '^keyx=' "$dir/models/gamer9.um" | sed -n "${1}p" | cut -d= -f2)"
    echo "$((10 + 270 + x + 15)) $((90 + 40 + y + 15))"
}
action_row() { # left|right INDEX: window X Y
    local x=115
    [ "$1" = right ] && x=630
    echo "$x $((177 + 23 * $2))"
}
gesture_tab() { # left|right click|hold|double: window X Y of the panel's gesture button
    local x=75
    [ "$1" = right ] && x=590
    case $2 in
    hold) x=$((x + 80)) ;;
    double) x=$((x + 160)) ;;
    esac
    echo "$x 145"
}
create_profile() { # NAME [EXECUTABLE]
    if ! shown "Create profile"; then
        fail "the profile dialog opens for $1"
        return
    fi
    click "Create profile" 270 90
    xdotool type --delay 20 "$1"
    if [ -n "${2:-}" ]; then
        # From the name, Tab reaches the kind; Down picks "Software"; Tab the executable's field.
        xdotool key Tab Down Tab
        xdotool type --delay 20 "$2"
        grab profile_software "Create profile"
    fi
    xdotool key Return
    gone "Create profile" || fail "the profile dialog closes for $1"
}
paste_text() { # TEXT: answers the text dialog
    if ! shown "Copy text"; then
        fail "the text dialog opens"
        return
    fi
    click "Copy text" 270 120
    xdotool type --delay 20 "$1"
    click "Copy text" 350 210
    gone "Copy text" || fail "the text dialog closes"
}
# The profile selector's popup: the program's window as wide as the selector (Qt names it after the program).
popup_click() { # X Y inside the popup
    click "Velkor Software" 665 69
    sleep 0.5
    local x y w h title
    while read -r x y w h title; do
        if [ "$w" = 230 ] && [ "$title" = quillet ]; then
            xdotool mousemove $((x + $1)) $((y + $2))
            sleep 0.2
            xdotool click 1
            sleep 0.5
            return 0
        fi
    done < <(desktop windows)
    fail "the profile popup opens"
}
wheel_button=4
back_button=8
forward_button=9

click "Velkor Software" 400 535 # the Buttons page
click "Velkor Software" $(marker $wheel_button)
create_profile Desktop
check "the first profile is stored" holds "SELECT name FROM profiles" Desktop
click "Velkor Software" $(marker $wheel_button)
grab buttons_action_list "Velkor Software"
click "Velkor Software" $(action_row right 9) # Paste text
paste_text "hello from quillet"
click "Velkor Software" $(marker $forward_button)
click "Velkor Software" $(action_row left 8) # Macro: the panel lists the macros
click "Velkor Software" $(action_row left 0) # wine keys
click "Velkor Software" $(marker $back_button)
click "Velkor Software" $(action_row left 8)
click "Velkor Software" $(action_row left 1) # wine script
check "the Desktop profile's bindings" holds "SELECT id, code, action, macro, txt FROM keymap_1 ORDER BY id" \
    "4|519|9||hello from quillet
8|524|8|wine script|
9|525|8|wine keys|"
# The wheel button's hold sends Ctrl+Shift+T, typed into the shortcut dialog.
click "Velkor Software" $(marker $wheel_button)
click "Velkor Software" $(gesture_tab right hold)
grab buttons_gesture_hold "Velkor Software"
click "Velkor Software" $(action_row right 10) # Keyboard shortcut
if shown "Keyboard shortcut"; then
    click "Keyboard shortcut" 200 134
    xdotool type --delay 20 "Ctrl+Shift+T"
    grab shortcut_typed "Keyboard shortcut"
    xdotool key Return
    gone "Keyboard shortcut" || fail "Enter closes the shortcut dialog"
else
    fail "the shortcut dialog opens"
fi
check "the wheel button's hold is stored beside its click" holds \
    "SELECT key, gesture, code, action, keys FROM gestures" "4|1|519|10|327700"
grab buttons_bound "Velkor Software"

# The open drop-down list of the profile selector: drawn over the window, with no taskbar button of its own.
# profile_list SHOT: opens it, grabs the screen as SHOT, checks it and closes it again.
profile_list() {
    local x y w h title found=
    grab "$1_closed"
    click "Velkor Software" 665 69
    sleep 0.5
    grab "$1"
    while read -r x y w h title; do
        if [ "$w" = 230 ] && [ "$title" = quillet ]; then
            found=1
            check "the open profile list is drawn, not a black box ($1)" drawn "$1" "$x" "$y" "$w" "$h"
            pnmcut -left "$x" -top "$y" -width "$w" -height "$h" "$shots/$1.ppm" | pnmtopng >"$shots/$1_list.png"
        fi
    done < <(desktop windows)
    [ -n "$found" ] || fail "the profile list opens ($1)"
    check "the open profile list has no taskbar button ($1)" test "$(taskbar "$1")" = "$(taskbar "$1_closed")"
    xdotool key Escape
    sleep 0.3
}
profile_list profile_list

popup_click 50 23 # Add profile
create_profile Client quillet_app_b.exe
click "Velkor Software" $(marker $wheel_button)
click "Velkor Software" $(action_row right 9)
paste_text "client text"
check "the application profile and its binding" \
    holds "SELECT p.exe, k.txt FROM profiles p, keymap_2 k WHERE p.name='Client'" "quillet_app_b.exe|client text"
# Rows: Add profile, the separator, Client, Desktop. Shown last, Desktop is the current profile.
popup_click 50 114

click "Velkor Software" 780 22 # the close button: to the tray
check "the close button sends the window to the tray" gone "Velkor Software"

start_app() { # EXE LOG: a window of another Wine process in front, the pointer over it
    rm -f "$runs_unix/$2" "$runs_unix/$2.quit"
    (cd "$runs_unix" && exec wine "$tools/$1" "$2" >"$2.out" 2>&1) &
    wait_line "$runs_unix/$2" ready 20 || fail "$1 starts"
    xdotool mousemove 500 400
    sleep 0.5
}
close_app() { # LOG
    touch "$runs_unix/$1.quit"
    wait_line "$runs_unix/$1" closed 10 || fail "the window of $1 closes"
    # Wine needs a moment before input finds the next window.
    sleep 1.5
}
# press LOG BUTTON: the lines the window logged for one click of BUTTON.
press() {
    local log="$runs_unix/$1" before
    before=$(wc -l <"$log")
    xdotool click "$2"
    sleep 1.5
    tail -n +$((before + 1)) "$log"
}
expect() { # NAME OUTPUT LINE...: the lines are among OUTPUT
    local name=$1 output=$2 line
    shift 2
    for line in "$@"; do
        if ! grep -qxF -- "$line" <<<"$output"; then
            fail "$name"
            echo "  expected \"$line\" in:"
            sed 's/^/  got: /' <<<"$output"
            return
        fi
    done
    pass "$name"
}
refuse() { # NAME OUTPUT REGEX: no line of OUTPUT matches
    if grep -qE -- "$3" <<<"$2"; then
        fail "$1"
        sed 's/^/  got: /' <<<"$2"
    else
        pass "$1"
    fi
}

start_app quillet_app_a.exe a.log
seen=$(press a.log 2)
expect "the wheel button pastes its text over another program" "$seen" "paste hello from quillet"
refuse "the wheel button's own press is consumed" "$seen" "button (down|up) middle"
# Held past the threshold, the wheel button sends its shortcut in place of its paste.
before=$(wc -l <"$runs_unix/a.log")
xdotool mousedown 2
sleep 0.8
xdotool mouseup 2
sleep 1.5
seen=$(tail -n +$((before + 1)) "$runs_unix/a.log")
# The modifiers go out by their virtual keys (Ctrl 0x11, Shift 0x10), the key by its scan code (T 0x14).
keys=$(grep '^key' <<<"$seen" | tr '\n' ,)
if [ "$keys" = "keydown scan=0x00 ext=0 vk=0x11,keydown scan=0x00 ext=0 vk=0x10,keydown scan=0x14 ext=0 vk=0x00,\
keyup scan=0x14 ext=0 vk=0x00,keyup scan=0x00 ext=0 vk=0x11,keyup scan=0x00 ext=0 vk=0x10," ]; then
    pass "the wheel button held sends Ctrl+Shift+T: modifiers down, T down and up, modifiers up"
else
    fail "the wheel button held sends Ctrl+Shift+T: modifiers down, T down and up, modifiers up"
    sed 's/^/  got: /' <<<"$seen"
fi
refuse "the wheel button held neither pastes nor clicks" "$seen" "paste|button (down|up) middle"
seen=$(press a.log 9)
expect "the forward button plays the recorded macro" "$seen" "keydown scan=0x2d ext=0 vk=0x00" \
    "keyup scan=0x2d ext=0 vk=0x00" "keydown scan=0x15 ext=0 vk=0x00" "keyup scan=0x15 ext=0 vk=0x00"
refuse "the forward button's own press is consumed" "$seen" "button (down|up) x2"
seen=$(press a.log 1)
expect "an unbound button passes" "$seen" "button down left" "button up left"
seen=$(press a.log 8)
refuse "the back button bound to a script is consumed and plays nothing" "$seen" "."
check "the script does not run without Python" test ! -e "$script_ran"
seen=$(press a.log 2)
expect "after the script's press the wheel button still pastes" "$seen" "paste hello from quillet"

start_app quillet_app_b.exe b.log
seen=$(press b.log 2)
expect "the application profile switches on by itself for quillet_app_b.exe" "$seen" "paste client text"
close_app b.log
xdotool click 1
sleep 0.5
seen=$(press a.log 2)
expect "in front of another program the current profile applies again" "$seen" "paste hello from quillet"
close_app a.log

# Our icon is the only one in the notification area at the right end of Wine's taskbar.
tray_icon=(1013 757)
xdotool mousemove "${tray_icon[@]}"
sleep 0.3
xdotool click 1
check "a click on the tray icon brings the window back" shown "Velkor Software"
sleep 1
start_app quillet_app_a.exe a.log
# Beside the program's window, where the application shows.
xdotool mousemove 960 700
sleep 0.3
seen=$(press a.log 2)
expect "with the window back the engine is stopped and the wheel button clicks again" "$seen" "button down middle"
close_app a.log

echo "-- autostart with the program's own path"
# run_value: the autostart value as the registry holds it, or nothing.
run_value() {
    wine reg export "$run_key" "$runs_unix/run.reg" /y >/dev/null 2>&1 || return 0
    iconv -f UTF-16 -t UTF-8 "$runs_unix/run.reg" | tr -d '\r' | sed -n 's/^"velkor_mouse"=//p'
}
toggle_autostart() {
    click "Velkor Software" 730 560
    if ! shown Settings; then
        fail "the settings dialog opens"
        return
    fi
    click Settings 276 172 # the switch
    click Settings 190 360 # Save
    gone Settings || fail "Save closes the settings dialog"
}
toggle_autostart
# The value "C:\quillet runs\Мой квиллет\quillet.exe" /min, as the .reg text escapes it.
want='"\"C:\\quillet runs\\Мой квиллет\\quillet.exe\" /min"'
check "switched on, autostart runs the quoted program path with /min" test "$(run_value)" = "$want"
toggle_autostart
check "switched off, the autostart value is gone" test -z "$(run_value)"

echo "-- backup and restore through the file dialogs, with drive-letter paths"
mkdir -p "$runs_unix/backups"
answer_file() { # TITLE PATH: types PATH into the file dialog and takes it
    if ! shown "$1"; then
        fail "the file dialog '$1' opens"
        return
    fi
    sleep 1
    # The name field holds the proposed name, with the cursor in front of it.
    xdotool key End shift+Home
    xdotool type --delay 10 "$2"
    xdotool key Return
    gone "$1" || fail "the file dialog '$1' closes"
}
answer_message() { # X: presses the message's button at X (Yes 150, OK 210)
    if ! shown Action; then
        fail "a message shows"
        return
    fi
    click Action "$1" 170
    gone Action || fail "the message closes"
}
click "Velkor Software" 320 535 # the Main page
click "Velkor Software" 680 460 # Save data
answer_file "Set file for save" "$runs_windows\backups\first"
grab backup_result Action
answer_message 210
check "the backup is a sound database at the chosen drive-letter path, .tavo added" \
    test "$(sqlite3 "$runs_unix/backups/first.tavo" 'PRAGMA integrity_check' 2>&1)" = ok
add_macro "after the backup"
check "a macro added after the backup is stored" holds "SELECT count(*) FROM macros WHERE name='after the backup'" 1
click "Velkor Software" 320 535 # the Main page
click "Velkor Software" 680 410 # Restore data
answer_message 150
answer_file "Select file for restore" "$runs_windows\backups\first.tavo"
answer_message 210
check "the restore brings back the saved configuration" \
    holds "SELECT (SELECT count(*) FROM macros WHERE name='after the backup') || ':' || count(*) FROM profiles" 0:2
check "the replaced configuration is kept as config\\db.bak" \
    test "$(sqlite3 "$dir/config/db.bak" "SELECT count(*) FROM macros WHERE name='after the backup'")" = 1

echo "-- quitting from the tray icon's menu"
grab tray_closed
xdotool mousemove "${tray_icon[@]}"
sleep 0.3
xdotool click 3
sleep 1
grab tray_menu
check "the tray menu has no taskbar button" test "$(taskbar tray_menu)" = "$(taskbar tray_closed)"
# The menu is the program's window without a title of its own; Quit is its last entry, below Show and the pause.
if read -r mx my mw mh <<<"$(rect quillet)"; then
    check "the tray menu is drawn" drawn tray_menu "$mx" "$my" "$mw" "$mh"
    xdotool mousemove $((mx + mw / 2)) $((my + mh - 12))
    sleep 0.3
    xdotool click 1
else
    fail "the tray icon's menu opens"
fi
check "Quit in the tray menu ends the program" gone "Velkor Software" 10

echo "-- the interface language"
# edit_menu SHOT TITLE: the menu of the profile dialog's name field (Qt's own texts), the dialog (titled TITLE)
# opened from "Add profile" in the profile list of a program without profiles: grabbed as SHOT, its menu cut out as
# SHOT_menu, checked, and the dialog cancelled.
edit_menu() {
    local x y w h title found= r
    popup_click 50 23
    if ! shown "$2"; then
        fail "the profile dialog opens ($1)"
        return
    fi
    r=($(rect "$2"))
    xdotool mousemove $((r[0] + 270)) $((r[1] + 90))
    sleep 0.2
    xdotool click 3
    sleep 0.7
    grab "$1"
    while read -r x y w h title; do
        if [ "$title" = quillet ]; then
            found=1
            check "the edit menu is drawn, not a black box ($1)" drawn "$1" "$x" "$y" "$w" "$h"
            pnmcut -left "$x" -top "$y" -width "$w" -height "$h" "$shots/$1.ppm" >"$shots/$1_menu.ppm"
            pnmtopng "$shots/$1_menu.ppm" >"$shots/$1_menu.png"
        fi
    done < <(desktop windows)
    [ -n "$found" ] || fail "the edit menu opens ($1)"
    xdotool key Escape
    sleep 0.3
    click "$2" 330 220 # Cancel
    gone "$2" || fail "Cancel closes the profile dialog ($1)"
}
# A program that speaks Russian switched to English: its drop-down lists draw in either language, and after the
# switch the window's top bar reads as that of the English run above.
dir=$(make_folder "язык")
printf 'rus\nGaming Mouse 9\n2\n' >"$dir/config/tavo.ini"
start "$dir"
if shown "Velkor Software" 30; then
    sleep 1
    grab main_ru "Velkor Software"
    profile_list profile_list_ru
    edit_menu edit_menu_ru "Создать профиль"
    click "Velkor Software" 730 560
    if shown Настройки; then
        grab settings_ru Настройки
        click Настройки 350 130 # the language list
        sleep 0.5
        grab settings_language_list
        found=
        while read -r lx ly lw lh title; do
            if [ "$lw" = 190 ] && [ "$title" = quillet ]; then
                found=1
                check "the open language list is drawn, not a black box" drawn settings_language_list \
                    "$lx" "$ly" "$lw" "$lh"
                xdotool mousemove $((lx + 50)) $((ly + lh * 3 / 4)) # English, the second row
                sleep 0.2
                xdotool click 1
                sleep 0.3
            fi
        done < <(desktop windows)
        [ -n "$found" ] || fail "the language list opens"
        click Настройки 190 360 # Save
        gone Настройки || fail "Save closes the settings dialog"
        sleep 0.5
        grab main_switched "Velkor Software"
        for part in "20 58 80 26" "488 58 70 26" "565 58 150 26"; do
            check "after the switch to English the top bar reads as in English ($part)" \
                test "$(region main_switched $part)" = "$(region main $part)"
        done
        check "the switch to English is saved" test "$(head -c 3 "$dir/config/tavo.ini")" = eng
        edit_menu edit_menu_en "Create profile"
        check "Qt's own texts of the edit menu followed the switch" \
            test "$(md5sum <"$shots/edit_menu_ru_menu.ppm")" != "$(md5sum <"$shots/edit_menu_en_menu.ppm")"
    else
        fail "the settings dialog opens in Russian"
    fi
else
    fail "the Russian window shows"
fi
kill_program

# The Buttons page in Russian: a profile whose wheel button pastes on a click and pauses the bindings when held,
# its panel on the hold, and the shortcut dialog.
dir=$(make_folder "кнопки")
printf 'rus\nGaming Mouse 9\n2\n' >"$dir/config/tavo.ini"
db="$dir/config/db.sqlite"
sqlite3 "$db" "CREATE TABLE IF NOT EXISTS profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT,
    exe TEXT, type INT, keymap TEXT); INSERT INTO profiles VALUES(1, 'Desktop', '', 1, 'keymap_1');
    CREATE TABLE keymap_1(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, txt TEXT);
    INSERT INTO keymap_1(id, code, action, txt) VALUES(4, 519, 9, 'hello');
    CREATE TABLE gestures(id INTEGER PRIMARY KEY NOT NULL, profile INT, key INT, gesture INT, code INT, action INT,
    macro TEXT, exe TEXT, txt TEXT, args TEXT, keys INT, target INT);
    INSERT INTO gestures(profile, key, gesture, code, action) VALUES(1, 4, 1, 519, 13);"
start "$dir"
if shown "Velkor Software" 30; then
    sleep 1
    click "Velkor Software" 400 535 # the Buttons page
    click "Velkor Software" $(marker $wheel_button)
    click "Velkor Software" $(gesture_tab right hold)
    grab buttons_gesture_hold_ru "Velkor Software"
    click "Velkor Software" $(action_row right 10) # Keyboard shortcut
    if shown "Сочетание клавиш"; then
        grab shortcut_ru "Сочетание клавиш"
        xdotool key Escape
        gone "Сочетание клавиш" || fail "Esc closes the shortcut dialog"
    else
        fail "the shortcut dialog opens in Russian"
    fi
    check "Esc changed nothing" holds "SELECT key, gesture, action FROM gestures" "4|1|13"
else
    fail "the Russian window shows with a profile"
fi
kill_program

echo "screenshots in $shots"
end_checks "Wine program"
