#!/usr/bin/env bash
# Press-to-first-injection latency of engine.dll under Wine, from real key presses sent by xdotool.
# Usage: bench/windows/wine_press_latency.sh BUILD_DIR [PRESSES]   (a mingw build; default 300 presses)
set -euo pipefail
build=$(cd "$1" && pwd)
presses=${2:-300}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
program="$build/wine_program"
source "$root/tests/windows/wine_session.sh"
trap wine_session_stop EXIT
if ! wine_session_start "$build"; then
    exit 0
fi

work="$build/wine_latency"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
wait_for() { # wait_for FILE REGEX SECONDS
    local i=0
    while ! grep -qE "$2" "$1" 2>/dev/null; do
        i=$((i + 1))
        [ $i -gt $(($3 * 10)) ] && return 1
        sleep 0.1
    done
}

# The macro's keys go to a window of their own.
wine "$program/quillet_app_a.exe" app.log >app.out 2>&1 &
wait_for app.log '^ready$' 20 || { echo "the application window did not start"; exit 1; }
xdotool mousemove 500 400
wine "$program/quillet_latency_host.exe" latency.log >latency.out 2>&1 &
wait_for latency.log '^(ready|error)' 20 || { echo "the latency host did not start"; exit 1; }
if ! grep -q '^ready$' latency.log; then
    cat latency.log
    exit 1
fi
keys=()
for _ in $(seq "$presses"); do keys+=(F9); done
xdotool key --delay 25 "${keys[@]}"
sleep 0.5
touch latency.log.quit app.log.quit
wait_for latency.log '^(press|error)' 20 || true
cat latency.log | grep -v '^ready$'
grep -q '^press to first injected key' latency.log
