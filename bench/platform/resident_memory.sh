#!/usr/bin/env bash
# Resident memory while idle, on the display in DISPLAY: the engine host with the engine running and without it
# (what any such C++ process costs), sxhkd (the usual Linux hotkey daemon, for comparison) with one binding, and the
# program itself sent to the tray, once with Qt's xcb GLX integration asked for, once with it off, and once as the
# program chooses by itself. Each process is given a few seconds to settle before its VmRSS is read, and beside it
# the part no other process shares (private pages, from smaps_rollup): most of the resident size is the text of
# shared libraries, which every program using them shares. A process that maps libsystemd or libwayland-client (the
# Wayland foreground sources' libraries, which only a Wayland session needs) is marked with their names.
# Usage: resident_memory.sh ENGINE_HOST ENGINE_LIBRARY [PROGRAM_FOLDER [TRAY_HOST]]
set -euo pipefail
host=$1
library=$2
program_folder=${3:-}
tray_host=${4:-}
settle=${QUILLET_SETTLE_SECONDS:-3}

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR"

resident_mb() { awk '/^VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
private_mb() { awk '/^Private_(Clean|Dirty):/ {kib += $2} END {printf "%.2f", kib / 1024}' "/proc/$1/smaps_rollup"; }

# measure NAME COMMAND...: starts the command, lets it settle, prints its resident memory and ends it.
measure() {
    local name=$1
    shift
    "$@" >"$work/out" 2>&1 &
    local pid=$!
    pids+=("$pid")
    sleep "$settle"
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "  $name: ended early: $(tail -n 3 "$work/out")"
        return 1
    fi
    local rss wayland_libraries
    rss=$(resident_mb "$pid")
    wayland_libraries=$(grep -oE 'lib(systemd|wayland-client)\.so' "/proc/$pid/maps" | sort -u | tr '\n' ' ' || true)
    printf '  %-58s %7s MB (private %s MB)%s\n' "$name" "$rss" "$(private_mb "$pid")" \
        "${wayland_libraries:+ [maps ${wayland_libraries% }]}"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$rss" >"$work/last"
}

echo "resident memory, idle (load: $(cut -d' ' -f1-3 /proc/loadavg)):"
# A library the linker just wrote may still be dirty in the page cache, which would count as private.
sync
measure "engine host (the engine running, one profile)" "$host" "$library"
engine_mb=$(cat "$work/last")
measure "engine host without the engine (the process alone)" "$host"
if command -v sxhkd >/dev/null; then
    printf 'button9\n    true\n' >"$work/sxhkdrc"
    # sxhkd refuses to start without a shell to run its commands in, and CI may set none.
    measure "sxhkd (one binding)" env SHELL="${SHELL:-/bin/sh}" sxhkd -c "$work/sxhkdrc"
    awk -v a="$engine_mb" -v b="$(cat "$work/last")" 'BEGIN {printf "  engine host / sxhkd: %.2fx\n", a / b}'
else
    echo "  sxhkd is not installed; no comparison"
fi

[ -n "$program_folder" ] || exit 0
if [ -n "$tray_host" ]; then
    "$tray_host" >"$work/tray.log" 2>&1 &
    pids+=($!)
fi
program=$work/program
cp -r "$program_folder" "$program"
first_model=$(sed -n 's/^name=//p' "$program"/models/*.um | head -n1)
printf 'eng\n%s\n2\n' "$first_model" >"$program/config/tavo.ini"
unset QT_QPA_PLATFORM
measure "quillet in the tray, QT_XCB_GL_INTEGRATION=xcb_glx" \
    env -C "$program" QT_XCB_GL_INTEGRATION=xcb_glx ./quillet /min
measure "quillet in the tray, QT_XCB_GL_INTEGRATION=none" env -C "$program" QT_XCB_GL_INTEGRATION=none ./quillet /min
measure "quillet in the tray, as it chooses (variable not set)" \
    env -C "$program" -u QT_XCB_GL_INTEGRATION ./quillet /min
