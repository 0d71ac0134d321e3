#!/usr/bin/env bash
# The program as a native Wayland client (Qt's qtwayland5 plugin, which it asks for itself), inside a compositor
# that tests/platform/wayland/compositor_session.sh started (sway or kwin), in Russian and in English: its window
# with its notices of the session and the first-start hint show, the hint lies over the window, and nothing but the debug log's "engine library
# loaded" reaches standard error (no Qt warning, though these sessions have no tray). Screenshots go to SHOTS.
# Usage: wayland_runs.sh PROGRAM_FOLDER SHOTS KWIN_SCREENSHOT
set -euo pipefail
program=$1
shots=$2
kwin_screenshot=$3
mkdir -p "$shots"
work=$(mktemp -d /tmp/quillet-wayland-window.XXXXXX)
chmod 755 "$work"
pid=
cleanup() {
    [[ -n $pid ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

as_user=()
if [[ -n ${QUILLET_TEST_SESSION_USER:-} ]]; then
    # setpriv, not runuser: it runs the program itself, so that its end is the program's own.
    as_user=(setpriv --reuid="$QUILLET_TEST_SESSION_USER" --regid="$QUILLET_TEST_SESSION_USER" --clear-groups)
fi

source "$(dirname "${BASH_SOURCE[0]}")/../../checks.sh"
# stop_here TEXT: each step needs the one before, so a failure, named with the desktop, ends the run.
stop_here() { give_up "wayland_runs ($XDG_CURRENT_DESKTOP): $1"; }

# The rectangles of the program's windows as sway places them, one "x y width height title" a line.
sway_windows() {
    swaymsg -t get_tree -r | python3 -c '
import json, sys
def walk(node):
    if node.get("pid") and node.get("type") in ("con", "floating_con"):
        r = node["rect"]
        print(r["x"], r["y"], r["width"], r["height"], node.get("name") or "")
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}

# Whether the program shows its windows: `windows` of them under sway (the main one, and the hint when it shows).
shown() {
    local windows=$1
    case $XDG_CURRENT_DESKTOP in
    sway) [[ $(sway_windows | wc -l) -ge $windows ]] ;;
    # KWin's window runner lists the main window only, not its dialogs.
    KDE) gdbus call --session -d org.kde.KWin -o /WindowsRunner -m org.kde.krunner1.Match "Velkor" | grep -q "'Velkor Software'" ;;
    esac
}

screenshot() {
    case $XDG_CURRENT_DESKTOP in
    sway) grim "$1" ;;
    KDE) "$kwin_screenshot" "$1" ;;
    esac
}

# run LANGUAGE HINT: with HINT "hint" the first start, whose hint shows over the window; with "no-hint" a later
# one, where the window alone shows its notices (pictures named *_notices).
run() {
    local language=$1 hint=$2
    local folder=$work/$language-$hint counter=1 windows=2 picture=${XDG_CURRENT_DESKTOP,,}_$language
    if [[ $hint == no-hint ]]; then
        counter=2 windows=1 picture=${picture}_notices
    fi
    cp -r "$program" "$folder"
    mkdir -p "$folder/home" "$folder/config"
    printf '%s\ndefault\n%s\n' "$language" "$counter" >"$folder/config/tavo.ini"
    [[ ${#as_user[@]} -gt 0 ]] && chown -R "$QUILLET_TEST_SESSION_USER" "$folder"
    # No platform named: the program takes the native Wayland one itself (neither session runs XWayland). No backend
    # forced either, so the window's notices say what a user's start would (here: no rights to the input devices,
    # which the window only tries to open, never grabs).
    "${as_user[@]}" env -u QT_QPA_PLATFORM -u DISPLAY -u QUILLET_INPUT_BACKEND HOME="$folder/home" LC_ALL=C.UTF-8 \
        XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" \
        "$folder/quillet" >"$folder/out" 2>"$folder/err" &
    pid=$!
    local tries
    for tries in $(seq 100); do
        shown "$windows" && break
        kill -0 "$pid" 2>/dev/null || stop_here "quillet ended: $(cat "$folder/err")"
        sleep 0.1
    done
    shown "$windows" || stop_here "not all $windows windows shown after 10 s"
    # The hint follows the window at once; give both their first frames.
    sleep 1.5
    screenshot "$shots/$picture.png" || stop_here "no screenshot"
    if [[ $XDG_CURRENT_DESKTOP == sway && $hint == hint ]]; then
        # The hint (the second window) lies within the main window.
        sway_windows | python3 -c '
import sys
rects = [list(map(int, line.split()[:4])) for line in sys.stdin]
(mx, my, mw, mh), (hx, hy, hw, hh) = rects[0], rects[1]
sys.exit(0 if mx <= hx and my <= hy and hx + hw <= mx + mw and hy + hh <= my + mh else 1)' ||
            stop_here "the hint does not lie over the window: $(sway_windows)"
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
    local said
    said=$(grep -v -x 'engine library loaded' "$folder/err" || true)
    [[ -z $said ]] || stop_here "standard error says: $said"
}

run rus hint
run eng hint
run rus no-hint
run eng no-hint
pass "wayland_runs ($XDG_CURRENT_DESKTOP): window, notices and hint shown, nothing on standard error; pictures in $shots"
end_checks "Wayland window"
