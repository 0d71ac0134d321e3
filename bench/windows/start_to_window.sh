#!/usr/bin/env bash
# Start to shown window: from launching the program to its main window on the screen, for quillet.exe under Wine
# and, given a Linux build, for quillet on an X server of its own beside a Qt Widgets hello
# (bench/app/ui/start_to_window.sh); the same number of runs each, the start-up hint already seen. The first Wine
# run also loads Wine's own DLLs and is shown apart.
# Usage: bench/windows/start_to_window.sh MINGW_BUILD [LINUX_BUILD] [RUNS]   (default 10 runs)
set -euo pipefail
mingw=$(cd "$1" && pwd)
linux=${2:+$(cd "$2" && pwd)}
runs=${3:-10}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
if [ ! -f "$mingw/program/quillet.exe" ]; then
    echo "start_to_window: no quillet.exe in $mingw/program"
    exit 0
fi

work=$(mktemp -d)
finish() {
    if [ -n "${WINEPREFIX:-}" ]; then
        wine taskkill /f /im quillet.exe >/dev/null 2>&1 || true
    fi
    wine_session_stop
    rm -rf "$work"
}
source "$root/tests/windows/wine_session.sh"
trap finish EXIT

now_us() { date +%s%6N; }
# summary NAME MILLISECONDS...: median, fastest and slowest.
summary() {
    local name=$1
    shift
    printf '%s\n' "$@" | sort -n | awk -v name="$name" '
        { v[NR] = $1 }
        END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
              printf "  %-22s median %6.0f ms   fastest %6.0f ms   slowest %6.0f ms   (%d runs)\n", name, m, v[1], v[NR], NR }'
}

# Linux first, on an X server of its own that goes before Wine's session starts: the Linux benchmark, which sets
# quillet beside its floor, a Qt Widgets hello.
linux_figures=
if [ -n "$linux" ] && [ -x "$linux/program/quillet" ]; then
    linux_figures=$(bash "$root/bench/app/ui/start_to_window.sh" "$linux/program" "$linux/bench/app/ui/hello_window" \
        "$linux/bench/app/ui/first_frame" "$runs")
fi

wine_session_start "$mingw" || exit 0
program="$WINEPREFIX/drive_c/start_to_window"
rm -rf "$program"
cp -r "$mingw/program" "$program"
printf 'eng\nGaming Mouse 9\n2\n' >"$program/config/tavo.ini"
wine_times=()
for run in $(seq $((runs + 1))); do
    started=$(now_us)
    (cd "$program" && exec wine quillet.exe >/dev/null 2>&1) &
    shown=$(wine "$mingw/wine_program/quillet_desktop.exe" wait "Velkor Software" 60) || {
        echo "start_to_window: the window did not show under Wine"
        exit 1
    }
    ms=$(((shown - started) / 1000))
    if [ "$run" = 1 ]; then first=$ms; else wine_times+=("$ms"); fi
    wine taskkill /f /im quillet.exe >/dev/null 2>&1 || true
    wine "$mingw/wine_program/quillet_desktop.exe" gone "Velkor Software" 10 || true
    sleep 0.5
done

echo "start to shown window:"
summary "Wine, quillet.exe" "${wine_times[@]}"
echo "  (the first Wine start, with Wine's own DLLs still to load: $first ms)"
if [ -n "$linux_figures" ]; then
    echo "$linux_figures"
fi
