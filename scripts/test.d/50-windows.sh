#!/usr/bin/env bash
# The Windows program: cross-built with mingw-w64 against the Qt SDK for Windows, its folder and the libraries'
# exports checked, then run under Wine. Without the SDK only engine.dll and hooklet.dll are built and run.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
build=build-mingw

source scripts/windows_sdk.sh
source tests/checks.sh
source tests/windows/pe_header.sh

if ! qt_sdk=$(unpack_qt_sdk "$build"); then
    echo "the program is not built, only engine.dll and hooklet.dll"
    qt_sdk=
fi

# The preset sets the libraries-only choice again, which a folder configured before the SDK was at hand has cached.
cmake --preset mingw -DCMAKE_PREFIX_PATH="$qt_sdk" >/dev/null
# The cross-build shares the machine with the rest of the test command.
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake --build --preset mingw -j "$jobs"

# exports DLL: the names the DLL exports, one a line, sorted.
exports() {
    x86_64-w64-mingw32-objdump -p "$1" |
        sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p' | sort
}
# imports BINARY: the DLLs it names, one a line.
imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'; }
check_exports() {
    local dll=$1 want
    shift
    want=$(printf '%s\n' "$@" | sort)
    if [ "$(exports "$dll")" = "$want" ]; then
        pass "$(basename "$dll") exports exactly $*"
    else
        fail "$(basename "$dll") must export exactly: $*; it exports:"
        exports "$dll" | sed 's/^/  /'
    fi
}
check_exports "$build/program/engine.dll" start_engine start_engine_ex stop_engine get_run set_run check_script \
    check_script_ex play_macro
check_exports "$build/program/hooklet.dll" set_hook remove_hook

# The libraries carry the compiler's runtime: whatever program loads them, a missing mingw DLL would stop the load.
for dll in "$build/program/engine.dll" "$build/program/hooklet.dll"; do
    runtime=$(imports "$dll" | grep -iE '^(libstdc\+\+|libgcc|libwinpthread)' || true)
    if [ -z "$runtime" ]; then
        pass "$(basename "$dll") needs no mingw runtime DLL"
    else
        fail "$(basename "$dll") needs the mingw runtime DLLs: $runtime"
    fi
done

if [ -f "$build/program/quillet.exe" ]; then
    # The program shares one C++ runtime with Qt.
    if grep -qix 'libstdc++-6.dll' <<<"$(imports "$build/program/quillet.exe")"; then
        pass "quillet.exe uses the shared C++ runtime, as Qt does"
    else
        fail "quillet.exe links its own C++ runtime beside Qt's"
    fi
    # Every DLL a binary of the folder imports that the SDK or the compiler provides is in the folder itself:
    # what is not found there must be Windows' own.
    missing=
    while IFS= read -r binary; do
        for name in $(imports "$binary"); do
            provided=
            [ -f "$qt_sdk/bin/$name" ] && provided=1
            [ "$(x86_64-w64-mingw32-g++-posix -print-file-name="$name")" != "$name" ] && provided=1
            if [ -n "$provided" ] && [ ! -f "$build/program/$name" ]; then
                missing+=" ${binary#"$build/program/"}:$name"
            fi
        done
    done < <(find "$build/program" -name '*.exe' -o -name '*.dll')
    if [ -z "$missing" ]; then
        pass "the program folder holds every Qt and mingw DLL its binaries import"
    else
        fail "the program folder lacks DLLs its binaries import:$missing"
    fi
fi
# Every binary of the folder, ours and the SDK's and the compiler's, is one Windows moves and keeps from running data.
mapfile -t binaries < <(find "$build/program" -iname '*.exe' -o -iname '*.dll' | LC_ALL=C sort)
check_pe_protections "${binaries[@]}"
# Ours also stop at an overwritten stack frame: the strong stack protector's runtime is linked into each.
for binary in "$build"/program/{quillet.exe,engine.dll,hooklet.dll}; do
    [ -f "$binary" ] || continue
    if grep -qa 'stack smashing detected' "$binary"; then
        pass "$(basename "$binary") has the stack protector's runtime linked in"
    else
        fail "$(basename "$binary") has no stack protector"
    fi
done

# Nothing runs under Wine from a folder that is not as it must be.
end_checks "Windows program folder"

bash tests/windows/run_wine_tests.sh "$build"
# The benchmarks, briefly, so they cannot rot.
bash bench/windows/wine_press_latency.sh "$build" 30
linux_build=
[ -x build/program/quillet ] && linux_build=build
bash bench/windows/start_to_window.sh "$build" "$linux_build" 2
