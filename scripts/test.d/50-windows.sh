#!/usr/bin/env bash
# The Windows libraries: cross-built with mingw-w64, their exports checked, then run under Wine.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
build=build-mingw

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DQUILLET_LIBRARIES_ONLY=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The cross-build shares the machine with the rest of the test command.
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake --build "$build" -j "$jobs"

# exports DLL: the names the DLL exports, one a line, sorted.
exports() {
    x86_64-w64-mingw32-objdump -p "$1" |
        sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p' | sort
}
check_exports() {
    local dll=$1 want
    shift
    want=$(printf '%s\n' "$@" | sort)
    if [ "$(exports "$dll")" != "$want" ]; then
        echo "FAIL: $(basename "$dll") must export exactly: $*"
        echo "it exports:"
        exports "$dll" | sed 's/^/  /'
        exit 1
    fi
    echo "PASS: $(basename "$dll") exports exactly $*"
}
check_exports "$build/program/engine.dll" start_engine stop_engine get_run set_run check_script
check_exports "$build/program/hooklet.dll" set_hook remove_hook

# The compiler's runtime is linked in: a user's machine has no mingw DLLs, and a missing one stops the load.
for dll in "$build/program/engine.dll" "$build/program/hooklet.dll"; do
    runtime=$(x86_64-w64-mingw32-objdump -p "$dll" | sed -n 's/^[[:space:]]*DLL Name: //p' |
        grep -iE '^(libstdc\+\+|libgcc|libwinpthread)' || true)
    if [ -n "$runtime" ]; then
        echo "FAIL: $(basename "$dll") needs the mingw runtime DLLs: $runtime"
        exit 1
    fi
    echo "PASS: $(basename "$dll") needs no mingw runtime DLL"
done

bash tests/windows/run_wine_tests.sh "$build"
# The latency benchmark, briefly, so it cannot rot.
bash bench/windows/wine_press_latency.sh "$build" 30
