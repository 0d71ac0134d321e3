#!/usr/bin/env bash
# The Windows program: cross-built with mingw-w64 against the Qt SDK for Windows, its folder and the libraries'
# exports checked, then run under Wine. Without the SDK only engine.dll and hooklet.dll are built and run.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
build=build-mingw

source scripts/shared_folder.sh

# Unpacked into the build folder once per archive: a stamp holds the checksum of the archive it came from.
qt_sdk=
if archive=$(find_shared windows/qt5-mingw.tar.xz QUILLET_QT_WINDOWS_ARCHIVE); then
    sum=$(sha256sum "$archive" | cut -d' ' -f1)
    if [ "$(cat "$build/qt5/.archive-sha256" 2>/dev/null)" != "$sum" ]; then
        echo "unpacking the Qt SDK for Windows from $archive"
        rm -rf "$build/qt5" "$build/qt5.part"
        mkdir -p "$build/qt5.part"
        tar -xJf "$archive" -C "$build/qt5.part" --strip-components=1
        echo "$sum" >"$build/qt5.part/.archive-sha256"
        mv "$build/qt5.part" "$build/qt5"
    fi
    qt_sdk=$(realpath "$build/qt5")
else
    echo "No Qt SDK for Windows (qt5-mingw.tar.xz in ../shared/windows, or QUILLET_QT_WINDOWS_ARCHIVE):" \
        "the program is not built, only engine.dll and hooklet.dll"
fi

# A folder configured before the SDK was at hand has the libraries-only choice cached.
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_PREFIX_PATH="$qt_sdk" \
    -DQUILLET_LIBRARIES_ONLY=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The cross-build shares the machine with the rest of the test command.
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake --build "$build" -j "$jobs"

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
    if [ "$(exports "$dll")" != "$want" ]; then
        echo "FAIL: $(basename "$dll") must export exactly: $*"
        echo "it exports:"
        exports "$dll" | sed 's/^/  /'
        exit 1
    fi
    echo "PASS: $(basename "$dll") exports exactly $*"
}
check_exports "$build/program/engine.dll" start_engine start_engine_ex stop_engine get_run set_run check_script \
    check_script_ex play_macro
check_exports "$build/program/hooklet.dll" set_hook remove_hook

# The libraries carry the compiler's runtime: whatever program loads them, a missing mingw DLL would stop the load.
for dll in "$build/program/engine.dll" "$build/program/hooklet.dll"; do
    runtime=$(imports "$dll" | grep -iE '^(libstdc\+\+|libgcc|libwinpthread)' || true)
    if [ -n "$runtime" ]; then
        echo "FAIL: $(basename "$dll") needs the mingw runtime DLLs: $runtime"
        exit 1
    fi
    echo "PASS: $(basename "$dll") needs no mingw runtime DLL"
done

if [ -f "$build/program/quillet.exe" ]; then
    # The program shares one C++ runtime with Qt.
    if imports "$build/program/quillet.exe" | grep -qix 'libstdc++-6.dll'; then
        echo "PASS: quillet.exe uses the shared C++ runtime, as Qt does"
    else
        echo "FAIL: quillet.exe links its own C++ runtime beside Qt's"
        exit 1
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
    if [ -n "$missing" ]; then
        echo "FAIL: the program folder lacks DLLs its binaries import:$missing"
        exit 1
    fi
    echo "PASS: the program folder holds every Qt and mingw DLL its binaries import"
fi

bash tests/windows/run_wine_tests.sh "$build"
# The benchmarks, briefly, so they cannot rot.
bash bench/windows/wine_press_latency.sh "$build" 30
linux_build=
[ -x build/program/quillet ] && linux_build=build
bash bench/windows/start_to_window.sh "$build" "$linux_build" 2
