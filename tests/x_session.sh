# Sourced by every test script and benchmark that needs an X server of its own: Xvfb on a display the server picks
# itself (so parallel runs never meet), with openbox as window manager on request, and both ended again. Only
# clients holding the server's cookie get in: a program of another run on this machine that still names a display
# of the same number would otherwise draw over the test's windows and take its clicks.
#
# x_session_start WIDTHxHEIGHT [--wm] [Xvfb options...]
#     Exports DISPLAY, XAUTHORITY and X_SESSION_XVFB_PID (for tests that end the server under a running program);
#     with --wm returns once openbox manages the screen. Returns 1, after saying why on standard error, when either
#     does not start. A session still running from an earlier call is ended first. The logs of both sit in
#     $X_SESSION_DIR.
# x_session_stop
#     Ends the window manager and the server, waits for both, and removes the session's folder.

x_session_start() {
    local size=$1
    shift
    local with_wm=0
    if [ "${1:-}" = "--wm" ]; then
        with_wm=1
        shift
    fi
    x_session_stop
    X_SESSION_DIR=$(mktemp -d)
    local cookie
    cookie=$(mcookie)
    export XAUTHORITY=$X_SESSION_DIR/Xauthority
    : >"$XAUTHORITY"
    # The server takes the cookie from any entry of its file; clients look for one under the display's number,
    # which is known only once the server runs.
    xauth -q add :0 . "$cookie"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -auth "$XAUTHORITY" "$@" 3>"$X_SESSION_DIR/display" \
        2>"$X_SESSION_DIR/xvfb.log" &
    X_SESSION_XVFB_PID=$!
    local tries
    for ((tries = 0; tries < 200; tries++)); do
        if [ -s "$X_SESSION_DIR/display" ] || ! kill -0 "$X_SESSION_XVFB_PID" 2>/dev/null; then
            break
        fi
        sleep 0.05
    done
    if [ ! -s "$X_SESSION_DIR/display" ]; then
        echo "x_session: Xvfb did not start" >&2
        cat "$X_SESSION_DIR/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=":$(head -n1 "$X_SESSION_DIR/display")"
    export X_SESSION_XVFB_PID
    xauth -q add "$DISPLAY" . "$cookie"
    [ "$with_wm" = 1 ] || return 0

    # Its own home, so no configuration of the machine's user changes how windows are placed.
    HOME="$X_SESSION_DIR" openbox --sm-disable >"$X_SESSION_DIR/openbox.log" 2>&1 &
    X_SESSION_WM_PID=$!
    for ((tries = 0; tries < 200; tries++)); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            return 0
        fi
        sleep 0.05
    done
    echo "x_session: openbox did not start" >&2
    cat "$X_SESSION_DIR/openbox.log" >&2
    return 1
}

x_session_stop() {
    local pid
    for pid in "${X_SESSION_WM_PID:-}" "${X_SESSION_XVFB_PID:-}"; do
        if [ -n "$pid" ]; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    if [ -n "${X_SESSION_DIR:-}" ]; then
        rm -rf "$X_SESSION_DIR"
    fi
    X_SESSION_WM_PID=
    X_SESSION_XVFB_PID=
    X_SESSION_DIR=
}
