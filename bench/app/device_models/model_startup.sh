#!/usr/bin/env bash
# Time from starting the real program to its shown window on a private X server: with the shipped models alone,
# and with a model file of 50 MB (2.1 million keyx lines) beside them. Prints the median of RUNS starts of each, in
# milliseconds (polled every 10 ms).
# model_startup.sh QUILLET_BINARY PROGRAM_FOLDER [RUNS]
set -euo pipefail
quillet_binary=$(realpath "$1")
program_folder=$(realpath "$2")
runs=${3:-5}

source "$(dirname "${BASH_SOURCE[0]}")/../../../tests/app/private_session.sh"
x_session_start 1024x768

# A program folder of its own: the built one copied, the hint already seen.
dir=$work/program
cp -r "$program_folder" "$dir"
cp "$quillet_binary" "$dir/quillet"
printf 'eng\ndefault\n2\n' >"$dir/config/tavo.ini"

# start_to_window: milliseconds until the main window shows.
start_to_window() {
    local begin now pid
    begin=$(date +%s%N)
    "$dir/quillet" >/dev/null 2>&1 &
    pid=$!
    pids+=("$pid")
    until xdotool search --onlyvisible --pid "$pid" --name '^Velkor Software$' >/dev/null 2>&1; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "quillet ended before its window showed" >&2
            exit 1
        fi
        sleep 0.01
    done
    now=$(date +%s%N)
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true
    echo $(((now - begin) / 1000000))
}

median_of_runs() {
    local times=()
    for _ in $(seq "$runs"); do
        times+=("$(start_to_window)")
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

echo "shipped models:              $(median_of_runs) ms to the window (median of $runs)"
awk 'BEGIN { for (i = 0; i < 2100000; i++) print "keyx=100,200,519,Middle" }' >"$dir/models/zz_huge.um"
echo "with a $(($(stat -c %s "$dir/models/zz_huge.um") / 1000000)) MB model file:     $(median_of_runs) ms to the window (median of $runs)"
