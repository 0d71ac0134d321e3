#!/usr/bin/env bash
# Two builds of one commit, made in two folders at two times, give the same packages byte for byte, as the
# reproducible-builds project checks Debian: the same files in both output folders, each with the same sha256 sum
# (printed), and none naming either build folder or the source folder. Where a pair differs, diffoscope shows how.
#
# same_packages.sh FIRST_OUT SECOND_OUT FOLDER...   (FOLDER: a path no package may name, such as a build folder)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"
first=$1
second=$2
shift 2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

names() { (cd "$1" && find . -maxdepth 1 -type f -printf '%P\n' | LC_ALL=C sort); }
if [ "$(names "$first")" = "$(names "$second")" ] && [ -n "$(names "$first")" ]; then
    pass "both builds made the same packages: $(names "$first" | tr '\n' ' ')"
else
    fail "the builds made other packages: $(names "$first" | tr '\n' ' ') against $(names "$second" | tr '\n' ' ')"
fi

while IFS= read -r name; do
    [ -f "$second/$name" ] || continue
    sum=$(sha256sum <"$first/$name" | cut -d' ' -f1)
    echo "sha256 $sum  $first/$name"
    echo "sha256 $(sha256sum <"$second/$name" | cut -d' ' -f1)  $second/$name"
    if cmp -s "$first/$name" "$second/$name"; then
        pass "$name is the same byte for byte"
    else
        fail "$name differs between the builds"
        diffoscope --no-progress --text - --max-text-report-size 200000 "$first/$name" "$second/$name" || true
    fi
done < <(names "$first")

# The folders' names, in every package and in the debug sections' text, which objcopy writes compressed.
unpacked=$work/unpacked
mkdir "$unpacked"
while IFS= read -r name; do
    case $name in
        *.deb) dpkg-deb -x "$first/$name" "$unpacked/$name" ;;
        *.tar.xz) mkdir "$unpacked/$name" && tar -xJf "$first/$name" -C "$unpacked/$name" ;;
        *) mkdir "$unpacked/$name" && cp "$first/$name" "$unpacked/$name/" ;;
    esac
done < <(names "$first")
while IFS= read -r -d '' file; do
    objcopy --decompress-debug-sections "$file" 2>/dev/null || true
done < <(find "$unpacked" -type f \( -name '*.debug' -o -name '*.exe' -o -name '*.dll' \) -print0)
for folder in "$@"; do
    folder=$(realpath "$folder")
    named=$(grep -rlF -- "$folder" "$unpacked" | sed "s|^$unpacked/||" || true)
    if [ -z "$named" ]; then
        pass "no package names $folder"
    else
        fail "these name $folder: $named"
    fi
done

end_checks "same packages"
