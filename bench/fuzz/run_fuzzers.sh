#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang and libFuzzer and runs each for a given time with its corpus:
#   bench/fuzz/run_fuzzers.sh [--seconds N] [--parallel P] [--build DIR] [TARGET...]
# N seconds a target (default 600), P targets at a time (default 1), DIR the build folder (default build-fuzz),
# TARGET among model_file settings_file macro_text schema_check restore_backup frame_filter (default all).
# Seeds: tests/fuzz/corpus/TARGET, and for the targets that read databases, database files made here from
# tests/fuzz/databases/*.sql and the shipped database's script. What a run finds new is kept in DIR/corpus/TARGET
# for the next run. A crash, a broken contract, a sanitizer report, a leak or one input running over 10 s fails the
# script; the input that did it is kept in DIR/findings/TARGET and the run's log in DIR/logs.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
seconds=600
parallel=1
build=$repo/build-fuzz
targets=()
while [ $# -gt 0 ]; do
    case $1 in
    --seconds) seconds=$2 && shift 2 ;;
    --parallel) parallel=$2 && shift 2 ;;
    --build) build=$(realpath -m "$2") && shift 2 ;;
    *) targets+=("$1") && shift ;;
    esac
done
if [ ${#targets[@]} -eq 0 ]; then
    targets=(model_file settings_file macro_text schema_check restore_backup frame_filter)
fi

jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
# Light optimisation and line tables, as the sanitizer builds of the test command.
CC=clang-14 CXX=clang++-14 cmake -S "$repo" -B "$build" -DQUILLET_FUZZ=ON -DQUILLET_BUILD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE= -DCMAKE_C_FLAGS="-O1 -g1" -DCMAKE_CXX_FLAGS="-O1 -g1" >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]/%/_fuzz}" >/dev/null

databases=$build/seeds/databases
rm -rf "$databases"
mkdir -p "$databases" "$build/logs"
for sql in "$repo"/tests/fuzz/databases/*.sql "$repo/resources/db/db.sql"; do
    # Small pages keep a database of several tables within a few kilobytes, where mutations reach every part.
    { echo 'PRAGMA page_size=512;' && cat "$sql"; } | sqlite3 "$databases/$(basename "$sql" .sql).sqlite"
done

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS="suppressions=$repo/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen

# run_target NAME: one target for the given time; its status is the fuzzer's.
run_target() {
    local name=$1
    local corpus=$build/corpus/$name findings=$build/findings/$name
    mkdir -p "$corpus" "$findings"
    local seeds=() options=()
    [ -d "$repo/tests/fuzz/corpus/$name" ] && seeds+=("$repo/tests/fuzz/corpus/$name")
    case $name in
    schema_check | restore_backup) seeds+=("$databases") && options+=(-max_len=65536) ;;
    esac
    "$build/tests/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/" "${options[@]}" "$corpus" "${seeds[@]}" \
        >"$build/logs/$name.log" 2>&1
}

# figures NAME STATUS: one line of what the run did.
figures() {
    local log=$build/logs/$1.log
    local runs rate coverage
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n1)
    coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n1 | cut -d' ' -f2)
    printf '%-15s %-6s %11s runs %8s/s  %5s edges  corpus %5s inputs\n' "$1" "$2" "${runs:-?}" "${rate:-?}" \
        "${coverage:-?}" "$(find "$build/corpus/$1" -type f | wc -l)"
}

status=0
running=()
finish_one() {
    local name=${running[0]}
    running=("${running[@]:1}")
    if wait "${pids[$name]}"; then
        figures "$name" ok
    else
        figures "$name" FAILED
        grep -E 'contract broken|ERROR|SUMMARY|Test unit written' "$build/logs/$name.log" | head -n 8 | sed 's/^/    /'
        status=1
    fi
}
declare -A pids
echo "fuzzing ${#targets[@]} target(s), ${seconds} s each, ${parallel} at a time"
for name in "${targets[@]}"; do
    [ ${#running[@]} -ge "$parallel" ] && finish_one
    run_target "$name" &
    pids[$name]=$!
    running+=("$name")
done
while [ ${#running[@]} -gt 0 ]; do
    finish_one
done
exit "$status"
