#!/usr/bin/env bash
# Script actions with the real program and engine on a private X server with a notification area: the program
# starts in the tray and survives bound scripts that end their own process, kill themselves, fork, leave threads
# running or print 10 MB; what they started is gone afterwards. Then, while a bound script loops for ever, Quit in
# the tray icon's menu ends the program with status 0 within the engine's stop bound, and the script with it.
# e2e_scripts.sh PROGRAM_FOLDER TRAY_HOST
set -euo pipefail
source_program=$1
tray_host=$2

source "$(dirname "${BASH_SOURCE[0]}")/../private_session.sh"
start_tray_session "$tray_host"

program=$work/program
cp -r "$source_program" "$program"
rm -f "$program/models/"*.um
printf 'name=E2E mouse\nkeyx=10,20,519,Middle\nkeyx=40,20,524,Back\nkeyx=70,20,525,Forward\nkeyx=100,20,642,Up\n'\
'keyx=130,20,658,Down\nkeyx=160,20,67,F9\n' >"$program/models/e2e.um"
printf 'eng\nE2E mouse\n2\n' >"$program/config/tavo.ini"
ran=$work/ran.txt
# Each script first notes its name and its process id, so the test knows it ran and can look for what it left.
note() { printf "import os\nopen('%s', 'a').write('%s ' + str(os.getpid()) + '\\\\n')\n" "$ran" "$1"; }
bind() { # BUTTON_ID CODE NAME SCRIPT
    local script
    script="$(note "$3")"$'\n'"$4"
    sqlite3 "$program/config/db.sqlite" \
        "INSERT INTO keymap_1(id, code, action, macro) VALUES($1, $2, 8, '$3');
         INSERT INTO macros(name, data, script) VALUES('$3', '', '${script//\'/\'\'}');"
}
sqlite3 "$program/config/db.sqlite" <<'SQL'
CREATE TABLE IF NOT EXISTS profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT);
CREATE TABLE IF NOT EXISTS macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, data TEXT, script TEXT);
INSERT INTO profiles(id, name, exe, type, keymap) VALUES(1, 'Desktop', '', 1, 'keymap_1');
CREATE TABLE keymap_1(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, txt TEXT);
SQL
child_pid=$work/child.pid
bind 1 519 exits "os._exit(3)
"
bind 2 524 kills_itself "os.kill(os.getpid(), 9)
"
bind 3 525 forks "import time
pid = os.fork()
if pid == 0:
    time.sleep(100)
    os._exit(0)
open('$child_pid', 'w').write(str(pid))
"
bind 4 642 leaves_threads "import threading, time
def spin():
    while True:
        pass
threading.Thread(target=spin, daemon=True).start()
threading.Thread(target=time.sleep, args=(100,)).start()
"
bind 5 67 prints "import sys
sys.stdout.write('x' * 10_000_000)
"
bind 6 658 loops "while True:
    pass
"

export QUILLET_SCRIPT_TIMEOUT_MS=5000
(cd "$program" && exec ./quillet /min >"$work/quillet.log" 2>&1) &
quillet_pid=$!
pids+=("$quillet_pid")
wait_for 15 grep -q '^icon ' "$work/tray.log" || fail "the program put no icon into the tray"
icon=$(sed -n 's/^icon //p' "$work/tray.log" | head -n1)
sleep 1

alive() { kill -0 "$quillet_pid" 2>/dev/null; }
ran_line() { grep "^$1 " "$ran" 2>/dev/null | tail -n1; }
# still_runs PID: not gone and no zombie.
still_runs() {
    local state
    state=$(sed -n 's/^[0-9]* (.*) \(.\).*/\1/p' "/proc/$1/stat" 2>/dev/null || true)
    [ -n "$state" ] && [ "$state" != Z ]
}
gone() { ! still_runs "$1"; }
press() { # XDOTOOL_ARGUMENTS NAME SECONDS_IT_MAY_RUN
    xdotool mousemove 500 400 $1
    wait_for 10 ran_line "$2" || fail "the script '$2' did not run"
    local pid
    pid=$(ran_line "$2" | cut -d' ' -f2)
    [ -z "$pid" ] || wait_for "$3" gone "$pid" || fail "the script '$2' ($pid) still runs"
    alive || fail "the program did not survive the script '$2'"
}

if alive && [ -n "$icon" ]; then
    press "click 2" exits 10
    press "click 8" kills_itself 10
    press "click 9" forks 10
    child=$(cat "$child_pid" 2>/dev/null || true)
    [ -n "$child" ] && wait_for 10 gone "$child" || fail "the forked child ($child) outlived its script"
    # Runs to its bound: the thread it leaves running keeps the interpreter from ending.
    press "click 4" leaves_threads 25
    press "key F9" prints 15
    output=$(wc -c <"$work/quillet.log")
    [ "$output" -lt 200000 ] || fail "the program wrote $output bytes of script output"

    xdotool mousemove 500 400 click 5
    wait_for 10 ran_line loops || fail "the endless script did not start"
    looping=$(ran_line loops | cut -d' ' -f2)
    alive || fail "the program ended while the endless script started"

    # Quit from the tray while the script loops.
    xdotool mousemove --window "$icon" 12 12 click 3
    sleep 0.5
    quit_at=$(date +%s%N)
    xdotool key Up Return
    if wait_end "$quillet_pid" 10; then
        took_ms=$((($(date +%s%N) - quit_at) / 1000000))
        echo "Quit while a script ran took $took_ms ms"
        [ "$end_status" = 0 ] || fail "the program ended with $end_status after Quit"
        # The engine's stop bound is one second; the rest of the way out is the program's.
        [ "$took_ms" -lt 5000 ] || fail "Quit took $took_ms ms while a script ran"
    else
        fail "Quit did not end the program"
    fi
    [ -z "$looping" ] || gone "$looping" || fail "the endless script ($looping) outlived the program"
else
    fail "the program did not start in the tray"
fi

if [ "$failures" -ne 0 ]; then
    echo "--- quillet output, its end"
    grep -v connectSlotsByName "$work/quillet.log" | tail -c 3000 || true
fi
end_checks e2e_scripts "$ran"
