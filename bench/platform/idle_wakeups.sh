#!/usr/bin/env bash
# What the engine costs while nothing happens: starts the engine host on the display in DISPLAY, lets it settle,
# and compares every thread's voluntary context switches (each one a wake-up, /proc/PID/task/*/status) and time on
# the CPU (/proc/PID/task/*/schedstat) before and after SECONDS of idling. Prints one line per thread, named by
# where it waits, and the sum over the engine's threads (all but the host's own main thread).
# Usage: idle_wakeups.sh ENGINE_HOST ENGINE_LIBRARY [SECONDS]   (default 60)
set -euo pipefail
host=$1
library=$2
seconds=${3:-60}

work=$(mktemp -d)
"$host" "$library" >"$work/out" 2>"$work/err" &
pid=$!
cleanup() {
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do
    grep -q '^ready' "$work/out" && break
    sleep 0.05
done
if ! grep -q '^ready' "$work/out"; then
    echo "idle_wakeups: the engine host did not start: $(cat "$work/err")" >&2
    exit 1
fi
sleep 1

# One line per thread: id, voluntary switches, nanoseconds on the CPU, where it waits.
snapshot() {
    for task in /proc/"$pid"/task/*; do
        local switches cpu_ns wait_point
        switches=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status" 2>/dev/null) || continue
        read -r cpu_ns _ <"$task/schedstat" || continue
        wait_point=$(cat "$task/wchan" 2>/dev/null || echo '?')
        echo "${task##*/} $switches $cpu_ns ${wait_point:-?}"
    done
}
snapshot >"$work/before"
sleep "$seconds"
snapshot >"$work/after"

echo "idle engine over ${seconds} s (load: $(cut -d' ' -f1-3 /proc/loadavg)):"
awk -v main="$pid" -v seconds="$seconds" '
    FNR == NR { switches[$1] = $2; cpu[$1] = $3; next }
    {
        woke = ($2 - switches[$1]) / seconds
        cpu_ms = ($3 - cpu[$1]) / 1e6 * 60 / seconds
        role = ($1 == main) ? "host main thread" : "engine thread"
        wait_point = $4
        sub(/\..*/, "", wait_point)
        printf "  %-16s %-8s waits in %-22s %8.2f wake-ups/s %9.3f ms CPU per minute\n", role, $1, wait_point, woke,
            cpu_ms
        if ($1 != main) { total_woke += woke; total_cpu += cpu_ms; threads++ }
    }
    END {
        printf "  engine threads (%d): %.2f wake-ups/s, %.3f ms CPU per minute\n", threads, total_woke, total_cpu
    }' "$work/before" "$work/after"
