#!/usr/bin/env bash
# Makes the Windows setup program from a deployed program folder with NSIS's makensis, and beside it the debug symbols
# of the program's own binaries:
# make_setup.sh PROGRAM_FOLDER SHIPPED_DATABASE VERSION OUTFILE [ICON]
#   -> OUTFILE (the setup) and OUTFILE without .exe plus -symbols.tar.xz (NAME.debug for each binary with symbols,
#      which gdb finds beside the binary through the link the stripped binary carries)
# QUILLET_SETUP_COMPRESSOR=zlib makes the setup in seconds rather than half a minute, a third larger.
#
# The program folder's files (all but config/, which holds the user's data once installed) are copied stripped and
# listed: for the installer, in reverse for the uninstaller, so that an uninstall removes exactly what was installed,
# and in installed_files.txt, which the setup puts into the installation folder, so that the next version's setup
# removes what this one installed and the next one does not. The same folder gives the same setup byte for byte:
# every file's time and every stripped binary's link time are SOURCE_DATE_EPOCH (the commit's), the lists are sorted.
set -euo pipefail
program=$(realpath "$1")
database=$(realpath "$2")
version=$3
outfile=$(realpath -m "$4")
icon=${5:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../source_date.sh"
symbols_archive=${outfile%.exe}-symbols.tar.xz

[ -f "$program/quillet.exe" ] || echo "make_setup: $program has no quillet.exe" >&2
lists=$(mktemp -d)
trap 'rm -rf "$lists"' EXIT

# A build's binaries carry their debugging sections and symbol tables; a user needs none of them. What the debugger
# needs goes into the symbols archive instead.
staged=$lists/program
symbols=$lists/symbols
cp -r "$program" "$staged"
rm -rf "$staged/config"
mkdir "$symbols"
while IFS= read -r -d '' binary; do
    name=$(basename "$binary")
    # (Read whole before grep looks: grep -q would end a pipe early, which pipefail counts as a failure.)
    if grep -q ' \.debug_info ' <<<"$(x86_64-w64-mingw32-objdump -h "$binary")"; then
        x86_64-w64-mingw32-objcopy --only-keep-debug "$binary" "$symbols/$name.debug"
        x86_64-w64-mingw32-strip --strip-all "$binary"
        x86_64-w64-mingw32-objcopy --add-gnu-debuglink="$symbols/$name.debug" "$binary"
    else
        x86_64-w64-mingw32-strip --strip-all "$binary"
    fi
done < <(find "$staged" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)
program=$staged

# NSIS reads "$" as the start of a variable; a file name's own is written "$$".
nsis_text() { sed 's/\$/$$/g'; }
windows_path() { tr / '\\'; }

mapfile -t files < <(cd "$program" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
mapfile -t folders < <(cd "$program" && find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort -r)
printf '%s\r\n' "${files[@]}" | windows_path >"$program/installed_files.txt"
{
    current=.
    for file in "${files[@]}" installed_files.txt; do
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
    for file in "${files[@]}" installed_files.txt; do
        echo "Delete \"\$INSTDIR\\$(windows_path <<<"$file" | nsis_text)\""
    done
    # Reverse order puts every folder after the folders inside it.
    for folder in "${folders[@]}"; do
        echo "RMDir \"\$INSTDIR\\$(windows_path <<<"$folder" | nsis_text)\""
    done
} >"$lists/remove_files.nsh"
# The installed files carry the commit's time, the same from one build to the next.
cp "$database" "$lists/db.sqlite"
database=$lists/db.sqlite
find "$program" "$symbols" "$database" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +

defines=(-DVERSION="$version" -DOUTFILE="$outfile" -DFILES="$lists/files.nsh"
    -DREMOVE_FILES="$lists/remove_files.nsh" -DDATABASE="$database")
[ -n "$icon" ] && defines+=(-DICON="$(realpath "$icon")")
[ -n "${QUILLET_SETUP_COMPRESSOR:-}" ] && defines+=(-DCOMPRESSOR="$QUILLET_SETUP_COMPRESSOR")
mkdir -p "$(dirname "$outfile")"
makensis -V2 -INPUTCHARSET UTF8 "${defines[@]}" "$here/quillet.nsi"
tar --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner --mode=go-w,a+r \
    -C "$symbols" -cf - . | xz -9 -T1 >"$symbols_archive"
