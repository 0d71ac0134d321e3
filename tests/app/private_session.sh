# Sourced by the end-to-end scripts that run the real program: a throw-away work folder whose processes are killed
# on exit, its own temporary folder, a private X server on a free display, and finding and clicking windows.

work=$(mktemp -d)
pids=()
end_private_session() {
    for pid in "${pids[@]}"; do
        kill -9 "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap end_private_session EXIT

# Temporary files, Qt's runtime folder among them, stay in the work folder and go with it.
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR"
unset QT_QPA_PLATFORM

# start_x_server WIDTHxHEIGHT [Xvfb options...]: starts Xvfb and points DISPLAY at it. Only clients holding the
# server's cookie get in: a program of another run on this machine that still names a display of the same number
# would otherwise draw over the test's windows and take its clicks.
start_x_server() {
    local size=$1 cookie
    shift
    cookie=$(mcookie)
    export XAUTHORITY=$work/Xauthority
    : >"$XAUTHORITY"
    # The server takes the cookie from any entry of its file; clients look for one under the display's number,
    # which is known only once the server runs.
    xauth -q add :0 . "$cookie"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -auth "$XAUTHORITY" "$@" 3>"$work/display" \
        >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    export DISPLAY=":$(cat "$work/display")"
    xauth -q add "$DISPLAY" . "$cookie"
}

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
