#!/usr/bin/env bash
# Makes the Windows setup program from a deployed program folder with NSIS's makensis:
# make_setup.sh PROGRAM_FOLDER SHIPPED_DATABASE VERSION OUTFILE [ICON]
# QUILLET_SETUP_COMPRESSOR=zlib makes it in seconds rather than half a minute, a third larger.
# The program folder's files (all but config/, which holds the user's data once installed) are copied with their
# debugging information stripped and listed for the installer and, in reverse, for the uninstaller, so that an
# uninstall removes exactly what was installed.
set -euo pipefail
program=$(realpath "$1")
database=$(realpath "$2")
version=$3
outfile=$(realpath -m "$4")
icon=${5:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

[ -f "$program/quillet.exe" ] || echo "make_setup: $program has no quillet.exe" >&2
lists=$(mktemp -d)
trap 'rm -rf "$lists"' EXIT

# A build's binaries carry their debugging sections; a user needs none of them.
staged=$lists/program
cp -r "$program" "$staged"
rm -rf "$staged/config"
find "$staged" -type f \( -iname '*.exe' -o -iname '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-debug {} +
program=$staged

# NSIS reads "$" as the start of a variable; a file name's own is written "$$".
nsis_text() { sed 's/\$/$$/g'; }
windows_path() { tr / '\\'; }

mapfile -t files < <(cd "$program" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
mapfile -t folders < <(cd "$program" && find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort -r)
{
    current=.
    for file in "${files[@]}"; do
        folder=$(dirname "$file")
        if [ "$folder" != "$current" ]; then
            if [ "$folder" = . ]; then
                echo 'SetOutPath "$INSTDIR"'
            else
                echo "SetOutPath \"\$INSTDIR\\$(windows_path <<<"$folder" | nsis_text)\""
            fi
            current=$folder
        fi
        echo "File \"$(nsis_text <<<"$program/$file")\""
    done
} >"$lists/files.nsh"
{
    for file in "${files[@]}"; do
        echo "Delete \"\$INSTDIR\\$(windows_path <<<"$file" | nsis_text)\""
    done
    # Reverse order puts every folder after the folders inside it.
    for folder in "${folders[@]}"; do
        echo "RMDir \"\$INSTDIR\\$(windows_path <<<"$folder" | nsis_text)\""
    done
} >"$lists/remove_files.nsh"

defines=(-DVERSION="$version" -DOUTFILE="$outfile" -DFILES="$lists/files.nsh"
    -DREMOVE_FILES="$lists/remove_files.nsh" -DDATABASE="$database")
[ -n "$icon" ] && defines+=(-DICON="$(realpath "$icon")")
[ -n "${QUILLET_SETUP_COMPRESSOR:-}" ] && defines+=(-DCOMPRESSOR="$QUILLET_SETUP_COMPRESSOR")
mkdir -p "$(dirname "$outfile")"
makensis -V2 -INPUTCHARSET UTF8 "${defines[@]}" "$here/quillet.nsi"
