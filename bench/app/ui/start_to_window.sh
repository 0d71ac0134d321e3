#!/usr/bin/env bash
# Start to shown window on Linux: from starting the real program to its main window mapped and to the first
# picture drawn into it, on an X server of its own, beside the floor: a Qt Widgets "hello" of the same size started
# the same way (xcb, no GLX). The starts are interleaved, quillet and hello by turns, so both meet the same load;
# one start of each goes first unmeasured, so both find the files in the page cache. The start-up hint is already
# seen, the rest is the program folder as built.
# Usage: start_to_window.sh PROGRAM_FOLDER HELLO_WINDOW FIRST_FRAME [RUNS]   (default 15 runs)
set -euo pipefail
program_folder=$(realpath "$1")
hello=$(realpath "$2")
first_frame=$(realpath "$3")
runs=${4:-15}

source "$(dirname "${BASH_SOURCE[0]}")/../../../tests/app/private_session.sh"
x_session_start 1024x768

dir=$work/program
cp -r "$program_folder" "$dir"
printf 'eng\nGaming Mouse 9\n2\n' >"$dir/config/tavo.ini"
export QT_QPA_PLATFORM=xcb

# One start: "MAP_US FRAME_US" (see first_frame.cpp); the run ends on a start that fails.
start_quillet() { "$first_frame" "Velkor Software" "$dir/quillet" 2>"$work/quillet.log" || failed quillet; }
start_hello() { QT_XCB_GL_INTEGRATION=none "$first_frame" hello "$hello" 2>"$work/hello.log" || failed hello; }
failed() {
    echo "start_to_window: the $1 start failed:" >&2
    cat "$work/$1.log" >&2
    exit 1
}

load_before=$(cut -d' ' -f1 /proc/loadavg)
start_quillet >/dev/null
start_hello >/dev/null
: >"$work/quillet.times"
: >"$work/hello.times"
for run in $(seq "$runs"); do
    if [ $((run % 2)) = 1 ]; then
        start_quillet >>"$work/quillet.times"
        start_hello >>"$work/hello.times"
    else
        start_hello >>"$work/hello.times"
        start_quillet >>"$work/quillet.times"
    fi
done
load_after=$(cut -d' ' -f1 /proc/loadavg)

# median FILE COLUMN: the median of that column, in milliseconds.
median() {
    awk -v c="$2" '{ print $c / 1000 }' "$1" | sort -n | awk '
        { v[NR] = $1 }
        END { printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# pair_ratio COLUMN: the median over the runs of quillet's time over the hello's of the same run.
pair_ratio() {
    paste -d' ' "$work/quillet.times" "$work/hello.times" | awk -v c="$1" '{ print $c / $(c + 2) }' | sort -n | awk '
        { v[NR] = $1 }
        END { printf "%.2f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "start to shown window on Linux: median of $runs interleaved starts each, load average $load_before before," \
    "$load_after after"
printf '  %-34s mapped %6s ms   drawn %6s ms\n' "quillet" "$(median "$work/quillet.times" 1)" \
    "$(median "$work/quillet.times" 2)"
printf '  %-34s mapped %6s ms   drawn %6s ms\n' "floor: Qt Widgets hello, no GLX" "$(median "$work/hello.times" 1)" \
    "$(median "$work/hello.times" 2)"
printf '  %-34s mapped %6sx      drawn %6sx\n' "quillet over the floor, run by run" "$(pair_ratio 1)" "$(pair_ratio 2)"
