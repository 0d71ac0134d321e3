#!/usr/bin/env bash
# The X server going away under the real program: with the window shown (the engine stopped) and from the tray (the
# engine running), the program ends with status 0 or a clear message, never by a crash.
# lost_display_runs.sh PROGRAM_FOLDER
set -euo pipefail
program_folder=$1

source "$(dirname "${BASH_SOURCE[0]}")/../private_session.sh"

# up LOG PID: the engine library loaded and a window of the program mapped (shown, or the tray's own).
up() { grep -q 'engine library loaded' "$1" && xdotool search --pid "$2" >/dev/null 2>&1; }

# run_case NAME [quillet arguments...]
run_case() {
    local name=$1
    shift
    x_session_start 1024x768
    local server=$X_SESSION_XVFB_PID
    local program=$work/$name
    cp -r "$program_folder" "$program"
    printf 'eng\nGaming Mouse 9\n2\n' >"$program/config/tavo.ini"
    (cd "$program" && exec ./quillet "$@" >"$program/out.log" 2>&1) &
    local quillet=$!
    pids+=("$quillet")
    wait_for 30 up "$program/out.log" "$quillet" || fail "$name: the program did not start: $(cat "$program/out.log")"
    sleep 2
    kill -9 "$server"
    if ! wait_end "$quillet" 30; then
        fail "$name: the program goes on without its display"
        return
    fi
    local code=$end_status
    if [ "$code" -gt 128 ]; then
        fail "$name: the program crashed (status $code): $(cat "$program/out.log")"
    elif [ "$code" -ne 0 ] && ! grep -q 'X11 connection broke' "$program/out.log"; then
        fail "$name: the program ended with status $code without saying why: $(cat "$program/out.log")"
    fi
}

run_case shown
run_case tray /min

end_checks lost-display
