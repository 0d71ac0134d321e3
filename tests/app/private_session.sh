# Sourced by the end-to-end scripts that run the real program: a throw-away work folder whose processes are killed
# on exit, an instance guard of its own, and a private X server on a free display.

work=$(mktemp -d)
pids=()
end_private_session() {
    for pid in "${pids[@]}"; do
        kill -9 "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap end_private_session EXIT

# The instance guard lives under the work folder, so a quillet running elsewhere on this machine does not meet ours.
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR"
unset QT_QPA_PLATFORM

# start_x_server WIDTHxHEIGHT [Xvfb options...]: starts Xvfb and points DISPLAY at it.
start_x_server() {
    local size=$1
    shift
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" 3>"$work/display" >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    export DISPLAY=":$(cat "$work/display")"
}
