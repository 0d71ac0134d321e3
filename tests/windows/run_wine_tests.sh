#!/usr/bin/env bash
# Runs the cross-built engine.dll and hooklet.dll under Wine: the backend's own tests, then real X input from
# xdotool into an application window of another Wine process, checked against what that window logged; then the
# program itself where it was built (program_runs.sh).
# Usage: tests/windows/run_wine_tests.sh BUILD_DIR (a mingw build with the tests built)
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program="$build/wine_program"
source "$here/wine_session.sh"
source "$here/../checks.sh"
trap wine_session_stop EXIT

if ! wine_session_start "$build"; then
    exit 0
fi

echo "-- backend and export tests under Wine"
check "the backend and export tests pass under Wine" ctest --test-dir "$build" --output-on-failure --timeout 120

run_dir="$build/wine_run"
rm -rf "$run_dir"
mkdir -p "$run_dir"
cd "$run_dir"

# wait_for LOG REGEX [SECONDS]: until a line of LOG matches.
wait_for() {
    local limit=$((${3:-10} * 10)) i=0
    while ! grep -qE "$2" "$1" 2>/dev/null; do
        i=$((i + 1))
        [ $i -gt $limit ] && return 1
        sleep 0.1
    done
}
# Lines of LOG after the first MARK lines.
since() { tail -n +$(($2 + 1)) "$1"; }
lines() { wc -l <"$1"; }
# in_order TEXT LINE...: the lines appear in TEXT in this order (others may come between).
in_order() {
    local text=$1 rest
    shift
    rest=$text
    for want in "$@"; do
        if ! grep -qxF "$want" <<<"$rest"; then
            return 1
        fi
        rest=$(sed -n "/^$(sed 's/[]\/$*.^[]/\\&/g' <<<"$want")\$/,\$p" <<<"$rest" | tail -n +2)
    done
}
# check_lines NAME LOG MARK LINE...: after MARK, the window got these lines in order (waiting for the last one).
check_lines() {
    local name=$1 log=$2 mark=$3
    shift 3
    local last="${*: -1}"
    wait_for "$log" "^$(sed 's/[]\/$*.^[]/\\&/g' <<<"$last")\$" 5 || true
    if in_order "$(since "$log" "$mark")" "$@"; then
        pass "$name"
    else
        fail "$name"
        echo "  expected in order: $*"
        since "$log" "$mark" | sed 's/^/  got: /'
    fi
}
# absent NAME LOG MARK REGEX: nothing after MARK matches.
absent() {
    if since "$2" "$3" | grep -qE "$4"; then
        fail "$1"
        since "$2" "$3" | sed 's/^/  got: /'
    else
        pass "$1"
    fi
}
start_app() { # start_app EXE LOG
    wine "$program/$1" "$2" >"$2.out" 2>&1 &
    wait_for "$2" '^ready$' 20 || {
        fail "$1 did not start"
        cat "$2.out"
        return 1
    }
    # Put the pointer over the window; never with --sync, which hangs when the pointer is there already.
    xdotool mousemove 500 400
    sleep 0.5
}
close_app() { # close_app LOG
    touch "$1.quit"
    wait_for "$1" '^closed$' 10 || fail "a window did not close"
    # Wine needs a moment before input finds the next window.
    sleep 1.5
}

echo "-- engine.dll: bound buttons, passing input, paste, profiles"
start_app quillet_app_a.exe a.log
wine "$program/quillet_wine_host.exe" engine e.log >e.log.out 2>&1 &
if ! wait_for e.log '^started' 20 || ! grep -q '^started with hooks$' e.log; then
    fail "the engine started with its hooks"
    cat e.log e.log.out 2>/dev/null || true
    exit 1
fi

m=$(lines a.log)
xdotool click 2
check_lines "a bound middle button plays its macro keys by scan code" a.log "$m" \
    "keydown scan=0x1e ext=0 vk=0x00" "keyup scan=0x1e ext=0 vk=0x00" \
    "keydown scan=0x30 ext=0 vk=0x00" "keyup scan=0x30 ext=0 vk=0x00"
absent "the bound middle button is consumed, press and release" a.log "$m" "button (down|up) middle"

m=$(lines a.log)
xdotool click 1
check_lines "an unbound left button passes" a.log "$m" "button down left" "button up left"

m=$(lines a.log)
xdotool click 4
check_lines "a bound wheel notch plays Ctrl+C and releases Left Ctrl at the end" a.log "$m" \
    "keydown scan=0x00 ext=0 vk=0x11" "keydown scan=0x2e ext=0 vk=0x00" "keyup scan=0x2e ext=0 vk=0x00" \
    "keyup scan=0x00 ext=0 vk=0x11"
absent "the bound wheel notch does not scroll" a.log "$m" "^wheel"

m=$(lines a.log)
xdotool click 5
check_lines "an unbound wheel notch scrolls" a.log "$m" "wheel -120"

m=$(lines a.log)
xdotool click 6
check_lines "the unbound horizontal wheel passes" a.log "$m" "hwheel -120"

m=$(lines a.log)
xdotool click 8
check_lines "a bound X button 1 plays its macro" a.log "$m" "keydown scan=0x2d ext=0 vk=0x00" "keyup scan=0x2d ext=0 vk=0x00"
absent "the bound X button 1 is consumed" a.log "$m" "button (down|up) x1"

m=$(lines a.log)
printf 'before' | xclip -selection clipboard
xdotool click 9
check_lines "a bound X button 2 pastes with Ctrl+V" a.log "$m" \
    "keydown scan=0x00 ext=0 vk=0x11" "keydown scan=0x00 ext=0 vk=0x56" "keyup scan=0x00 ext=0 vk=0x56" \
    "keyup scan=0x00 ext=0 vk=0x11"
clipboard=$(timeout 5 xclip -selection clipboard -o 2>/dev/null || true)
if [ "$clipboard" = "quillet вставка 1" ]; then
    pass "the pasted text is on the clipboard, as Linux reads it"
else
    fail "the pasted text is on the clipboard, as Linux reads it (got '$clipboard')"
fi
absent "the bound X button 2 is consumed" a.log "$m" "button (down|up) x2"

m=$(lines a.log)
xdotool key F9
check_lines "a bound key plays its macro" a.log "$m" "keydown scan=0x10 ext=0 vk=0x00" "keyup scan=0x10 ext=0 vk=0x00"
absent "the bound key is consumed, press and release" a.log "$m" "scan=0x43"

m=$(lines a.log)
xdotool key F11 key ctrl+F11
check_lines "a key bound with Left Ctrl passes alone and plays its macro with Left Ctrl" a.log "$m" \
    "keydown scan=0x57 ext=0 vk=0x7a" "keyup scan=0x57 ext=0 vk=0x7a" "keydown scan=0x11 ext=0 vk=0x00" \
    "keyup scan=0x11 ext=0 vk=0x00"
if [ "$(since a.log "$m" | grep -c "scan=0x57")" -eq 2 ]; then
    pass "only F11 alone reached the window"
else
    fail "only F11 alone reached the window"
    since a.log "$m" | sed 's/^/  got: /'
fi

echo "-- the hook thread stops answering for a while"
m=$(lines a.log)
touch e.log.block
wait_for e.log '^blocking$' 5 || fail "the host did not block"
xdotool key z
xdotool click 1
wait_for e.log '^unblocked$' 15 || fail "the host did not come back"
check_lines "input sent while the hook thread was blocked reaches the window" a.log "$m" \
    "keydown scan=0x2c ext=0 vk=0x5a" "keyup scan=0x2c ext=0 vk=0x5a" "button down left" "button up left"
m=$(lines a.log)
xdotool click 2
check_lines "the hook answers again after the block" a.log "$m" "keydown scan=0x1e ext=0 vk=0x00" \
    "keyup scan=0x30 ext=0 vk=0x00"
absent "the middle button is consumed again after the block" a.log "$m" "button (down|up) middle"

echo "-- profile switch by the foreground executable"
start_app quillet_app_b.exe b.log
m=$(lines b.log)
ma=$(lines a.log)
xdotool click 2
check_lines "application B's profile binds the middle button to n" b.log "$m" "keydown scan=0x31 ext=0 vk=0x00" \
    "keyup scan=0x31 ext=0 vk=0x00"
absent "application B's profile does not play the standard macro" b.log "$m" "scan=0x1e"
close_app b.log
# Back to application A, which has no profile of its own: the current profile again.
xdotool click 1
sleep 0.3
m=$(lines a.log)
xdotool click 2
check_lines "after B closes, the current profile is active again" a.log "$m" "keydown scan=0x1e ext=0 vk=0x00"
absent "application A never saw application B's keys" a.log "$ma" "scan=0x31"

start_app приложение_c.exe c.log
m=$(lines c.log)
xdotool click 2
check_lines "a profile named in Cyrillic capitals is active for its application" c.log "$m" \
    "keydown scan=0x32 ext=0 vk=0x00" "keyup scan=0x32 ext=0 vk=0x00"
close_app c.log

touch e.log.quit
if wait_for e.log '^stopped again$' 10; then
    pass "stop_engine returns, twice"
else
    fail "stop_engine returns, twice"
    cat e.log
fi
sleep 0.5
m=$(lines a.log)
xdotool click 2
check_lines "after stop_engine the middle button reaches the window" a.log "$m" "button down middle" "button up middle"

echo "-- engine.dll through start_engine_ex: a shortcut and a hold action"
wine "$program/quillet_wine_host.exe" gestures g.log >g.log.out 2>&1 &
if ! wait_for g.log '^started' 20 || ! grep -q '^started with hooks$' g.log; then
    fail "the engine started with its hooks through start_engine_ex"
    cat g.log g.log.out 2>/dev/null || true
    exit 1
fi
m=$(lines a.log)
xdotool click 2
check_lines "a shortcut is modifiers down, key down, key up, modifiers up" a.log "$m" \
    "keydown scan=0x00 ext=0 vk=0x11" "keydown scan=0x00 ext=0 vk=0x10" "keydown scan=0x14 ext=0 vk=0x00" \
    "keyup scan=0x14 ext=0 vk=0x00" "keyup scan=0x00 ext=0 vk=0x11" "keyup scan=0x00 ext=0 vk=0x10"
absent "the shortcut's button is consumed" a.log "$m" "button (down|up) middle"
m=$(lines a.log)
xdotool mousedown 8 sleep 0.6 mouseup 8
check_lines "a button held past its threshold plays its hold action" a.log "$m" "keydown scan=0x2e ext=0 vk=0x00" \
    "keyup scan=0x2e ext=0 vk=0x00"
xdotool click 8
check_lines "a short press of it plays its click action" a.log "$m" "keydown scan=0x2e ext=0 vk=0x00" \
    "keydown scan=0x2d ext=0 vk=0x00" "keyup scan=0x2d ext=0 vk=0x00"
if [ "$(since a.log "$m" | grep -c "scan=0x2d")" -eq 2 ]; then
    pass "the hold never also played the click"
else
    fail "the hold never also played the click"
    since a.log "$m" | sed 's/^/  got: /'
fi
absent "the held button reaches no application" a.log "$m" "button (down|up) x1"
touch g.log.quit
if wait_for g.log '^stopped, held: none$' 10; then
    pass "nothing is left held after the stop"
else
    fail "nothing is left held after the stop"
    cat g.log
fi

echo "-- hooklet.dll: recording"
# record LOG: starts a recording host; returns once its hooks are in (after LOG.go, which the caller touches).
start_recorder() {
    wine "$program/quillet_wine_host.exe" record "$1" >"$1.out" 2>&1 &
    wait_for "$1" '^waiting$' 20 || fail "the recorder host did not start"
}
wait_recording() { wait_for "$1" '^recording$' 10 || fail "set_hook did not install its hooks"; }
end_recorder() {
    wait_for "$1" '^remove_hook after the stop' 5 || true
    touch "$1.quit"
    wait_for "$1" '^done$' 10 || fail "the recorder host did not end"
}
# Reported codes without the delay codes.
event_codes() { grep -E '^code ' "$1" | grep -vE '^code 0x8' || true; }
expect_codes() { # expect_codes NAME LOG CODE...
    local want
    want=$(printf 'code 0x%s\n' "${@:3}")
    if [ "$(event_codes "$2")" = "$want" ]; then
        pass "$1"
    else
        fail "$1"
        diff <(echo "$want") <(event_codes "$2") | sed 's/^/  /' || true
    fi
}

start_recorder r1.log
touch r1.log.go
wait_recording r1.log
m=$(lines a.log)
xdotool keydown Shift_L keydown a keyup a keyup Shift_L
sleep 0.3
xdotool keydown Control_L keydown Right keyup Right keyup Control_L
sleep 0.3
xdotool click 1
xdotool key shift+F12
wait_for r1.log '^code 0x00000000$' 5 || true
sleep 0.3
since a.log "$m" >while_recording.log
m=$(lines a.log)
xdotool click 1
xdotool key z
end_recorder r1.log
expect_codes "the recorder reports Shift+A, Ctrl+Right (extended), a click, then only the stop code for F12" r1.log \
    0004001e 0104001e 0401004d 0501004d 00000201 01000201 00000000
big_delays=0
for delay in $(grep -E '^code 0x8' r1.log | cut -c8-); do
    [ $((16#$delay - 0x80000000)) -ge 250 ] && big_delays=$((big_delays + 1))
done
if [ "$(grep -E '^code ' r1.log | head -n1)" = "code 0x0004001e" ] && [ $big_delays -eq 2 ] &&
    grep -qxF "code 0x01000201" <(grep -E '^code ' r1.log | tail -n2 | head -n1); then
    pass "delay codes come between events: none before the first or before the stop, both pauses measured"
else
    fail "delay codes come between events: none before the first or before the stop, both pauses measured"
    sed 's/^/  /' r1.log
fi
if grep -q 'bad-user' r1.log; then
    fail "the callback gets the caller's value back"
else
    pass "the callback gets the caller's value back"
fi
check_lines "the remove_hook after an F12 stop finds nothing to remove" r1.log 0 "remove_hook after the stop: 0"
absent "nothing reached the window while recording" while_recording.log 0 "scan=0x(1e|4d)|button down left"
check_lines "input flows to the window again after F12" a.log "$m" "button down left" "keydown scan=0x2c ext=0 vk=0x5a"

# Left Alt held before the start reaches the recording through the seeded modifier bits; Windows, and Wine,
# then deliver F as a system key.
start_recorder r2.log
xdotool keydown Alt_L
sleep 0.3
touch r2.log.go
wait_recording r2.log
xdotool keydown f keyup f
xdotool key F12
wait_for r2.log '^code 0x00000000$' 5 || true
xdotool keyup Alt_L
end_recorder r2.log
expect_codes "with Left Alt held from the start, Alt+F is a system key" r2.log 00100021 02100021 00000000

close_app a.log

if [ -f "$build/program/quillet.exe" ]; then
    echo "-- the program, quillet.exe"
    check "the program's runs under Wine pass" bash "$here/program_runs.sh" "$build"
fi
end_checks Wine
