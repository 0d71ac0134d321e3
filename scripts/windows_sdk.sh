# Sourced by the Windows stages: the Qt SDK for Windows of the shared folder (scripts/shared_folder.sh), unpacked into
# a build folder of its own.

source "$(dirname "${BASH_SOURCE[0]}")/shared_folder.sh"

# unpack_qt_sdk BUILD_DIR: prints the SDK's folder, BUILD_DIR/qt5, unpacked there once per archive (a stamp holds the
# checksum of the archive it came from); fails, saying why, without the archive. Each build folder has its own copy:
# the linker orders a program's imports by the paths of the import libraries, which are spelled from the build
# folder.
unpack_qt_sdk() {
    local build=$1 archive sum
    if ! archive=$(find_shared windows/qt5-mingw.tar.xz QUILLET_QT_WINDOWS_ARCHIVE); then
        echo "No Qt SDK for Windows (qt5-mingw.tar.xz in ../shared/windows, or QUILLET_QT_WINDOWS_ARCHIVE)" >&2
        return 1
    fi
    sum=$(sha256sum "$archive" | cut -d' ' -f1)
    if [ "$(cat "$build/qt5/.archive-sha256" 2>/dev/null)" != "$sum" ]; then
        echo "unpacking the Qt SDK for Windows from $archive into $build/qt5" >&2
        # Called in a condition, where a failing command would not end the script: each step checks its own.
        rm -rf "$build/qt5" "$build/qt5.part" && mkdir -p "$build/qt5.part" &&
            tar -xJf "$archive" -C "$build/qt5.part" --strip-components=1 &&
            echo "$sum" >"$build/qt5.part/.archive-sha256" && mv "$build/qt5.part" "$build/qt5" || return 1
    fi
    realpath "$build/qt5"
}
