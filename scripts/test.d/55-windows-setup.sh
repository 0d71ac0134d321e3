#!/usr/bin/env bash
# The Windows setup program: made with NSIS from the program folder the Windows stage deployed, then installed,
# started, upgraded and uninstalled under Wine (tests/packaging/windows/setup_runs.sh).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
build=build-mingw

if [ ! -f "$build/program/quillet.exe" ]; then
    echo "Windows setup SKIPPED: $build/program holds no quillet.exe (the Windows stage built the libraries only)"
    exit 0
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
icon=$build/app/ui/pictures/quillet.ico
[ -f "$icon" ] || icon=
out=$build/packages
rm -rf "$out"
setup=$out/quillet-$version-setup.exe
bash packaging/windows/make_setup.sh "$build/program" "$build/resources/db/db.sqlite" "$version" "$setup" $icon
echo "setup: $setup, $(stat -c %s "$setup") bytes"
# Only the upgrade test needs an earlier version; it need not be small.
earlier=$out/quillet-0.9.0-setup.exe
QUILLET_SETUP_COMPRESSOR=zlib bash packaging/windows/make_setup.sh "$build/program" "$build/resources/db/db.sqlite" \
    0.9.0 "$earlier" $icon

bash tests/packaging/windows/setup_runs.sh "$build" "$earlier" 0.9.0 "$setup" "$version" "$build/program" \
    "$build/resources/db/db.sqlite"
