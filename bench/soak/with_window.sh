#!/usr/bin/env bash
# Runs a soak beside the program's window: a copy of PROGRAM_DIR in a folder of its own, quillet started there
# (shown, so its own engine stays stopped), the soak told its process with --window-pid, quillet ended afterwards.
#   with_window.sh PROGRAM_DIR SOAK [ARGUMENTS...]
# Its status is the soak's. Where no display is set, the window draws offscreen.
set -euo pipefail
program=$1
shift
work=$(mktemp -d)
trap 'kill "$window" 2>/dev/null || true; wait "$window" 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r "$program/." "$work/"
first_model=$(sed -n 's/^name=//p' "$work"/models/*.um | head -n1)
printf 'eng\n%s\n2\n' "$first_model" >"$work/config/tavo.ini"
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
(cd "$work" && exec ./quillet >"$work/window.log" 2>&1) &
window=$!
# The window's memory at the soak's start is that of a window that has finished starting.
sleep "${QUILLET_SOAK_WINDOW_SETTLE:-3}"
if ! kill -0 "$window" 2>/dev/null; then
    echo "the window did not start:" && cat "$work/window.log"
    exit 1
fi
status=0
"$@" --window-pid "$window" || status=$?
exit "$status"
