# Sourced by the end-to-end scripts that run the real program: a throw-away work folder whose processes are killed
# on exit, its own temporary folder, the private X server of tests/x_session.sh (x_session_start), the checks of
# tests/checks.sh, waiting, and finding and clicking windows.

source "$(dirname "${BASH_SOURCE[0]}")/../x_session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"

work=$(mktemp -d)
pids=()
end_private_session() {
    for pid in "${pids[@]}"; do
        kill -9 "$pid" 2>/dev/null || true
    done
    x_session_stop
    rm -rf "$work"
}
trap end_private_session EXIT

# Temporary files, Qt's runtime folder among them, stay in the work folder and go with it.
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR"
unset QT_QPA_PLATFORM

# wait_window TITLE SECONDS [PID]: the id of a visible window with exactly that title (of that process), or nothing.
wait_window() {
    local of_process=()
    [ -n "${3:-}" ] && of_process=(--all --pid "$3")
    for _ in $(seq $(($2 * 10))); do
        local id
        id=$(xdotool search --onlyvisible "${of_process[@]}" --name "^$1\$" 2>/dev/null | head -n1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
}

# no_window TITLE: no visible window has exactly that title.
no_window() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

# click_in WINDOW X Y: a left click at a point given inside the window.
click_in() {
    xdotool mousemove --window "$1" "$2" "$3"
    sleep 0.2
    xdotool click 1
    sleep 0.3
}

# start_program LOG COMMAND...: starts the program in the background, its output added to LOG, and waits up to 20
# seconds for its main window; quillet_pid and window name them. Without a window the log is shown and the script
# ends.
start_program() {
    local log=$1
    shift
    "$@" >>"$log" 2>&1 &
    quillet_pid=$!
    pids+=("$quillet_pid")
    window=$(wait_window "Velkor Software" 20)
    if [ -z "$window" ]; then
        cat "$log"
        give_up "the main window did not open"
    fi
}

# add_macro DIALOG_TITLE NAME: on the macros page of the main window, "Add macro" and the name typed into the dialog
# of that title (the window's language decides it); fails when the dialog does not open.
add_macro() {
    click_in "$window" 85 495
    local dialog
    dialog=$(wait_window "$1" 10)
    [ -n "$dialog" ] || return 1
    click_in "$dialog" 270 90
    xdotool type --delay 20 "$2"
    xdotool key Return
}

# toggle_autostart DIALOG_TITLE: the settings opened from the main window, the autostart switch flipped and saved;
# fails when the dialog of that title does not open.
toggle_autostart() {
    click_in "$window" 730 560
    local settings
    settings=$(wait_window "$1" 10)
    [ -n "$settings" ] || return 1
    click_in "$settings" 276 172 # the autostart switch
    click_in "$settings" 190 360 # "Save"
    sleep 0.5
}

# wait_for SECONDS COMMAND...: until the command succeeds (its output unseen), for at most SECONDS.
wait_for() {
    local tries=$(($1 * 20))
    shift
    for ((t = 0; t < tries; t++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    return 1
}

# wait_end PID SECONDS: until a process this script started has ended, for at most SECONDS; then its exit status
# is in end_status. Fails, and leaves the process running, when it has not ended by then.
ended() { ! kill -0 "$1" 2>/dev/null; }
wait_end() {
    wait_for "$2" ended "$1" || return 1
    end_status=0
    wait "$1" || end_status=$?
}

# start_tray HOST: a notification area (tests/app/ui/tray_host.cpp, its log in $work/tray.log) on the X server
# already started, as a desktop has; the script ends when the area does not start.
start_tray() {
    "$1" >"$work/tray.log" 2>&1 &
    pids+=($!)
    wait_for 5 grep -q '^ready' "$work/tray.log" || give_up "the tray host did not start: $(cat "$work/tray.log")"
}

# start_tray_session HOST: the private X server with a notification area on it.
start_tray_session() {
    x_session_start 1024x768 -noreset
    start_tray "$1"
}
