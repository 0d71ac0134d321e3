# Sourced by the shell tests and the test command's stages: how a check says what it found. Checks go on after a
# failure, so one run shows every fault; end_checks ends the script, with status 1 when any check failed.
#
# pass TEXT / fail TEXT      one line "PASS: TEXT" or "FAIL: TEXT"; fail counts the failure
# check NAME COMMAND...      passes NAME when COMMAND succeeds, else fails it
# no_failures                succeeds while no check has failed yet (for a summary line after several checks)
# give_up TEXT               a failure after which the script cannot go on: it is counted, and the script ends
# end_checks WHAT [LOG...]   after the last check: when one failed, the logs (without Qt's lines about slots it
#                            could not connect by name), how many failed, and status 1; else that all WHAT checks
#                            passed

failures=0
pass() { echo "PASS: $*"; }
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
check() {
    local name=$1
    shift
    if "$@"; then pass "$name"; else fail "$name"; fi
}
no_failures() { [ "$failures" -eq 0 ]; }

end_checks() {
    local what=$1 log
    shift
    if [ "$failures" -ne 0 ]; then
        for log in "$@"; do
            [ -f "$log" ] || continue
            echo "== $log"
            grep -v connectSlotsByName "$log" || true
        done
        echo "$failures $what check(s) failed"
        exit 1
    fi
    echo "all $what checks passed"
}

give_up() {
    fail "$*"
    echo "$failures check(s) failed; the run cannot go on"
    exit 1
}
