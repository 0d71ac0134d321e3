#!/usr/bin/env bash
# Runs a command against a private X server (tests/x_session.sh): Xvfb on a free display, with openbox as window
# manager unless --no-wm is given. Both are stopped when the command ends; the command's exit status is the result.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../x_session.sh"

wm=--wm
if [ "${1:-}" = "--no-wm" ]; then
    wm=
    shift
fi
trap x_session_stop EXIT
# shellcheck disable=SC2086 # no window manager is no argument
x_session_start 1280x800 $wm
# For tests that end the server under a running program.
export QUILLET_TEST_X_SERVER_PID=$X_SESSION_XVFB_PID

status=0
"$@" || status=$?
exit "$status"
