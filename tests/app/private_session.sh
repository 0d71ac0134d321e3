# Sourced by the end-to-end scripts that run the real program: a throw-away work folder whose processes are killed
# on exit, its own temporary folder, the private X server of tests/x_session.sh (x_session_start), and finding and
# clicking windows.

source "$(dirname "${BASH_SOURCE[0]}")/../x_session.sh"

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

# wait_window TITLE SECONDS: the id of a visible window with exactly that title, or nothing.
wait_window() {
    for _ in $(seq $(($2 * 10))); do
        local id
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
}

# click_in WINDOW X Y: a left click at a point given inside the window.
click_in() {
    xdotool mousemove --window "$1" "$2" "$3"
    sleep 0.2
    xdotool click 1
    sleep 0.3
}
