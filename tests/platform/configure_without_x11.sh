#!/usr/bin/env bash
# Configuring for Linux without the X11 development packages must stop and name them, never build libraries that
# install nothing. configure_without_x11.sh SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
cmake -S "$source_dir" -B "$work/build" -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON -DQUILLET_LIBRARIES_ONLY=ON \
    -DQUILLET_BUILD_TESTS=OFF -DQUILLET_BUILD_BENCH=OFF >"$work/out.log" 2>&1 || status=$?
[ "$status" -ne 0 ] || give_up "the build was configured without X11"
for package in libx11-dev libxi-dev libxtst-dev libxres-dev; do
    grep -q "$package" "$work/out.log" || fail "the message does not name $package"
done
no_failures || cat "$work/out.log"
end_checks "configure without X11"
