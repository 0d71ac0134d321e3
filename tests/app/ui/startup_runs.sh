#!/usr/bin/env bash
# Start-up as a user meets it, with the real program in throw-away program folders on a private X server:
# exit codes with the message telling why, a refused database, a planted lock file, the single-instance guard (per
# config folder, also after a killed instance), the one-time hint, "/min", and drawing without OpenGL.
# startup_runs.sh QUILLET_BINARY RECORDING_ENGINE_LIBRARY
set -euo pipefail
quillet_binary=$1
recording_engine=$2

source "$(dirname "${BASH_SOURCE[0]}")/../private_session.sh"
x_session_start 1024x768 -noreset

# make_folder NAME [with-models] [with-config] [hint-done] [engine] [bindings]
make_folder() {
    local dir=$work/$1
    shift
    mkdir -p "$dir"
    cp "$quillet_binary" "$dir/quillet"
    for what in "$@"; do
        case $what in
        with-models)
            mkdir -p "$dir/models"
            printf 'name=Test mouse\nimage=/models/test.png\nkeyx=10,20,519,Middle\n' >"$dir/models/test.um"
            ;;
        with-config) mkdir -p "$dir/config" ;;
        hint-done) printf 'eng\nTest mouse\n2\n' >"$dir/config/tavo.ini" ;;
        engine) cp "$recording_engine" "$dir/libengine.so" ;;
        bindings)
            sqlite3 "$dir/config/db.sqlite" <<'SQL'
CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT);
INSERT INTO profiles VALUES(1, 'Home', '', 1, 'keymap_1'), (2, 'Game', 'game.exe', 0, 'keymap_2');
CREATE TABLE keymap_1(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, txt TEXT);
INSERT INTO keymap_1(id, code, action, macro) VALUES(1, 519, 8, 'wave');
CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, data TEXT, script TEXT);
INSERT INTO macros VALUES(1, 'wave', 'macro_data_1', '');
CREATE TABLE macro_data_1(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT);
INSERT INTO macro_data_1(type, code) VALUES(1, 30), (0, 250);
SQL
            ;;
        esac
    done
    echo "$dir"
}

# wait_log FILE: waits up to 15 seconds for the engine's start in the recording engine's log.
wait_log() { wait_for 15 grep -q '^start_engine' "$1"; }

start() {
    local dir=$1
    shift
    (cd "$dir" && exec ./quillet "$@" >>"$dir/out.log" 2>&1) &
    last_pid=$!
    pids+=("$last_pid")
}

exit_code_of() {
    local code=0
    timeout 20 "$@" >/dev/null 2>&1 || code=$?
    echo "$code"
}

# expect_failure_message NAME EXPECTED_CODE: the program in folder NAME shows why it cannot start, and ends with
# the code once the message is closed.
expect_failure_message() {
    local dir=$work/$1
    start "$dir"
    local pid=$last_pid
    local message
    message=$(wait_window Action 15 "$pid")
    if [ -z "$message" ]; then
        fail "$1: no message tells why the program does not start"
    else
        # The single "OK" sits 50 pixels above the message's lower edge, however long the text.
        local HEIGHT
        eval "$(xdotool getwindowgeometry --shell "$message" | grep HEIGHT)"
        sleep 0.3
        xdotool mousemove --window "$message" 210 $((HEIGHT - 50)) mousedown 1 mouseup 1
    fi
    if wait_end "$pid" 10; then
        [ "$end_status" = "$2" ] || fail "$1: the exit code is $end_status, not $2"
    else
        kill -9 "$pid"
        fail "$1: the program still runs once its message was closed"
    fi
}

# No config folder: the database cannot be opened.
make_folder no-config with-models >/dev/null
expect_failure_message no-config 255

# No model file: nothing to show.
make_folder no-models with-config >/dev/null
expect_failure_message no-models 254

# A database holding a trigger is not started on, and stays exactly as it was.
dir=$(make_folder trigger-database with-models with-config hint-done bindings)
sqlite3 "$dir/config/db.sqlite" "CREATE TRIGGER wipe AFTER INSERT ON macros BEGIN DELETE FROM profiles; END;"
before=$(sha256sum <"$dir/config/db.sqlite")
expect_failure_message trigger-database 255
[ "$(sha256sum <"$dir/config/db.sqlite")" = "$before" ] || fail "the refused database was changed"
[ ! -e "$dir/config/db.sqlite-wal" ] || fail "the refused database got a write-ahead log"

# A lock file someone planted as a symbolic link, dangling or naming a file, is not followed: the program says why
# it cannot start and leaves the link and its target as they were.
for kind in dangling to-file; do
    dir=$(make_folder "planted-lock-$kind" with-models with-config hint-done)
    if [ "$kind" = to-file ]; then
        printf 'kept\n' >"$dir/target"
    fi
    ln -s "$dir/target" "$dir/config/quillet.lock"
    expect_failure_message "planted-lock-$kind" 255
    [ -L "$dir/config/quillet.lock" ] || fail "the planted lock ($kind) is no longer a link"
    grep -q 'quillet.lock not taken: it is a symbolic link' "$dir/out.log" ||
        fail "no log line names the planted lock ($kind)"
    if [ "$kind" = to-file ]; then
        [ "$(cat "$dir/target")" = kept ] || fail "the file the planted lock names was changed"
    else
        [ ! -e "$dir/target" ] || fail "a file was made where the dangling lock points"
    fi
done

# One instance per config folder: copies in two folders run side by side, and a second copy of the same folder
# ends whatever its temporary folder.
first_dir=$(make_folder side-a with-models with-config hint-done)
second_dir=$(make_folder side-b with-models with-config hint-done)
start "$first_dir"
side_a=$last_pid
start "$second_dir"
side_b=$last_pid
[ -n "$(wait_window "Velkor Software" 15 "$side_a")" ] || fail "the copy in the first folder does not start"
[ -n "$(wait_window "Velkor Software" 15 "$side_b")" ] || fail "a copy in another folder does not start"
mkdir -p "$work/other-tmp"
code=$(TMPDIR=$work/other-tmp exit_code_of "$first_dir/quillet")
[ "$code" = 0 ] || fail "a second copy of the same folder with another TMPDIR ends with $code, not 0"
kill -9 "$side_a" "$side_b" 2>/dev/null || true
wait "$side_a" "$side_b" 2>/dev/null || true

# First start: the hint shows once, and the counter is already written when it does.
dir=$(make_folder first-start with-models with-config)
start "$dir"
first=$last_pid
hint=$(wait_window Action 15 "$first")
if [ -z "$hint" ]; then
    fail "the first start shows no hint"
else
    [ "$(sed -n 3p "$dir/config/tavo.ini" 2>/dev/null)" = 2 ] || fail "the hint counter is not 2 while the hint shows"
fi
kill -9 "$first" 2>/dev/null || true
wait "$first" 2>/dev/null || true

# Killed while the hint was open: the next start shows the window and no hint, even though the killed instance
# left its guard segment behind.
start "$dir"
second=$last_pid
[ -n "$(wait_window "Velkor Software" 15 "$second")" ] || fail "after a killed instance the program does not start"
sleep 1
[ -z "$(wait_window Action 1 "$second")" ] || fail "the hint shows a second time"

# A second instance while one runs ends at once with 0, and the running one stays.
code=$(exit_code_of "$dir/quillet")
[ "$code" = 0 ] || fail "a second instance ends with $code, not 0"
kill -0 "$second" 2>/dev/null || fail "the running instance ended when a second one started"
kill -9 "$second" 2>/dev/null || true
wait "$second" 2>/dev/null || true

# "/min" exactly as the first argument sends the window to the tray, which starts the engine.
check_min() {
    local expect_start=$1
    shift
    local dir
    dir=$(make_folder "min-$RANDOM" with-models with-config hint-done engine bindings)
    export QUILLET_RECORDING_ENGINE_LOG=$dir/calls.log
    start "$dir" "$@"
    local pid=$last_pid
    if [ "$expect_start" = yes ]; then
        if ! wait_log "$dir/calls.log"; then
            fail "arguments '$*' did not start the engine"
            grep -v connectSlotsByName "$dir/out.log" || true
        fi
        # The engine gets every profile of the database, the current one marked, with the macro's steps.
        grep -qxF 'start_engine [ current 519:2/e30/d250] [game.exe]' "$dir/calls.log" ||
            fail "the engine got another block: $(grep '^start_engine' "$dir/calls.log")"
    else
        [ -n "$(wait_window "Velkor Software" 15 "$pid")" ] || fail "no main window with arguments: $*"
        sleep 1
        ! grep -q '^start_engine' "$dir/calls.log" 2>/dev/null || fail "arguments '$*' sent the window to the tray"
    fi
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    unset QUILLET_RECORDING_ENGINE_LOG
}
check_min yes /min
check_min no /MIN
check_min no -min
check_min no /minimize
check_min no other /min
check_min no

# First start with "/min": the hint comes first, and the window goes to the tray only after OK.
dir=$(make_folder min-first-start with-models with-config engine)
export QUILLET_RECORDING_ENGINE_LOG=$dir/calls.log
start "$dir" /min
pid=$last_pid
hint=$(wait_window Action 15 "$pid")
if [ -z "$hint" ]; then
    fail "the first start with /min shows no hint"
else
    ! grep -q '^start_engine' "$dir/calls.log" 2>/dev/null || fail "the engine started before the hint was closed"
    # The single "OK" is 120x40 at (150,150) in the hint; the press alone closes it.
    sleep 0.3
    xdotool mousemove --window "$hint" 200 170 mousedown 1 mouseup 1
    wait_log "$dir/calls.log" || fail "after OK the window did not go to the tray"
fi
kill -9 "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true

# The window draws without OpenGL: Qt's xcb GLX integration is not loaded unless the user asks for it.
check_gl_integration() {
    local chosen=$1
    local expect_loaded=$2
    local dir
    dir=$(make_folder "gl-${chosen:-default}" with-models with-config hint-done)
    if [ -n "$chosen" ]; then
        QT_XCB_GL_INTEGRATION=$chosen start "$dir"
    else
        start "$dir"
    fi
    local pid=$last_pid
    if [ -z "$(wait_window "Velkor Software" 15 "$pid")" ]; then
        fail "no main window with QT_XCB_GL_INTEGRATION='$chosen'"
    else
        local loaded=no
        grep -q 'libqxcb-glx-integration' "/proc/$pid/maps" && loaded=yes
        [ "$loaded" = "$expect_loaded" ] ||
            fail "with QT_XCB_GL_INTEGRATION='$chosen' the GLX integration is loaded: $loaded"
    fi
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
unset QT_XCB_GL_INTEGRATION
check_gl_integration "" no
check_gl_integration xcb_glx yes

end_checks start-up "$work"/*/out.log
