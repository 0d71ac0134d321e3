#!/usr/bin/env bash
# The Windows setup program: made with NSIS from the program folder the Windows stage deployed, then installed,
# started, upgraded and uninstalled under Wine (tests/packaging/windows/setup_runs.sh). Then what the setup holds is
# built once more, in a folder of its own, later, with another umask and time zone, and made into a setup again: both
# builds must give the same bytes (tests/packaging/same_packages.sh).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
build=build-mingw
source scripts/windows_sdk.sh
source tests/checks.sh

if [ ! -f "$build/program/quillet.exe" ]; then
    echo "Windows setup SKIPPED: $build/program holds no quillet.exe (the Windows stage built the libraries only)"
    exit 0
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
# make_setup BUILD_DIR VERSION OUTFILE: the setup of that build's program folder.
make_setup() {
    local icon=$1/app/ui/pictures/quillet.ico
    [ -f "$icon" ] || icon=
    bash packaging/windows/make_setup.sh "$1/program" "$1/resources/db/db.sqlite" "$2" "$3" $icon
}
out=$build/packages
rm -rf "$out"
setup=$out/quillet-$version-setup.exe
make_setup "$build" "$version" "$setup"
symbols=$out/quillet-$version-setup-symbols.tar.xz
echo "setup: $setup, $(stat -c %s "$setup") bytes; debug symbols: $symbols, $(stat -c %s "$symbols") bytes"
# The debug symbols of the program's own binaries, the only ones built with them.
symbol_files=$(tar -tJf "$symbols" | sed -n 's|^\./\(.\)|\1|p' | LC_ALL=C sort | tr '\n' ' ')
[ "$symbol_files" = "engine.dll.debug hooklet.dll.debug quillet.exe.debug " ] ||
    give_up "the symbols archive holds: $symbol_files"

# Only the upgrade test needs an earlier version; it need not be small. It holds two files this version does not,
# one in a folder of its own, as a version of other plugins would.
upgrade=$build/upgrade_test
rm -rf "$upgrade"
mkdir -p "$upgrade"
cp -r "$build/program" "$upgrade/program"
mkdir "$upgrade/program/imageformats"
cp "$build/program/sqldrivers/qsqlite.dll" "$upgrade/program/imageformats/qgif.dll"
echo "quillet 0.9.0" >"$upgrade/program/readme-0.9.0.txt"
earlier=$upgrade/quillet-0.9.0-setup.exe
QUILLET_SETUP_COMPRESSOR=zlib bash packaging/windows/make_setup.sh "$upgrade/program" \
    "$build/resources/db/db.sqlite" 0.9.0 "$earlier" "$build/app/ui/pictures/quillet.ico"

bash tests/packaging/windows/setup_runs.sh "$build" "$earlier" 0.9.0 "$upgrade/program" "$setup" "$version" \
    "$build/program" "$build/resources/db/db.sqlite"

again=build-mingw-again
started=$(date +%s)
qt_sdk=$(unpack_qt_sdk "$again")
(
    umask 0002
    export TZ=Pacific/Kiritimati
    cmake --preset mingw-again -DCMAKE_PREFIX_PATH="$qt_sdk" >/dev/null
    # The cross-build shares the machine with the rest of the test command.
    jobs=$(nproc)
    [ "$jobs" -gt 8 ] && jobs=8
    cmake --build --preset mingw-again -j "$jobs" >/dev/null
)
rm -rf "$again/packages"
TZ=Pacific/Kiritimati make_setup "$again" "$version" "$again/packages/quillet-$version-setup.exe"
echo "the second build and its setup took $(($(date +%s) - started)) s"
bash tests/packaging/same_packages.sh "$out" "$again/packages" . "$build" "$again"
