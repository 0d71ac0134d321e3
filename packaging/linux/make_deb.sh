#!/usr/bin/env bash
# Makes the Debian package and its debug symbols from a built folder, the way Debian's own tools make a package
# (the steps of debhelper's dh_strip, dh_shlibdeps, dh_gencontrol, dh_md5sums and dh_builddeb):
# make_deb.sh BUILD_DIR OUT_DIR  ->  OUT_DIR/quillet_VERSION_ARCH.deb and OUT_DIR/quillet-dbgsym_VERSION_ARCH.deb
#
# The binaries go into the package stripped, each with a link by build id to its debug symbols, which go into the
# -dbgsym package under /usr/lib/debug/.build-id. The package has no maintainer scripts and no conffiles: its
# libraries are private, in /usr/lib/quillet, so ldconfig has nothing to do, and the program writes only into each
# user's own folder. The same build gives the same bytes: every file's time is SOURCE_DATE_EPOCH (the commit's),
# modes and owners are fixed, and dpkg-deb lays the files out in a fixed order.
set -euo pipefail
build=$(realpath "$1")
out=$(realpath -m "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../source_date.sh"
umask 022

# debhelper's layout: debian/control and debian/changelog, each package's tree in debian/PACKAGE.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/packaging/linux/debian/control" "$build/packaging/linux/debian/changelog" "$work/"
mkdir "$work/debian"
mv "$work/control" "$work/changelog" "$work/debian/"
root=$work/debian/quillet
symbols=$work/debian/quillet-dbgsym
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null

binaries=()
while IFS= read -r -d '' file; do
    readelf -h "$root/$file" >/dev/null 2>&1 && binaries+=("$file")
done < <(cd "$root" && find . -type f -printf '%P\0' | LC_ALL=C sort -z)
build_ids=()
for binary in "${binaries[@]}"; do
    id=$(readelf -n "$root/$binary" | sed -n 's/^ *Build ID: //p')
    [ -n "$id" ] || { echo "make_deb: $binary has no build id" >&2; exit 1; }
    debug=usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
    mkdir -p "$symbols/$(dirname "$debug")"
    objcopy --only-keep-debug --compress-debug-sections "$root/$binary" "$symbols/$debug"
    chmod 0644 "$symbols/$debug"
    # A library keeps the symbols others link against; the compiler's notes and names go from every binary.
    case $binary in
        *.so | *.so.*) strip --remove-section=.comment --remove-section=.note --strip-unneeded "$root/$binary" ;;
        *) strip --remove-section=.comment --remove-section=.note "$root/$binary" ;;
    esac
    objcopy --add-gnu-debuglink="$symbols/$debug" "$root/$binary"
    build_ids+=("$id")
done
# As in Debian, the symbols' package has the program's documents.
mkdir -p "$symbols/usr/share/doc"
ln -s quillet "$symbols/usr/share/doc/quillet-dbgsym"

# What each package holds, as dpkg installs it: owned by root, directories and programs 0755, the rest 0644.
for tree in "$root" "$symbols"; do
    find "$tree" -type d -exec chmod 0755 {} +
    find "$tree" -type f -perm /111 -exec chmod 0755 {} +
    find "$tree" -type f ! -perm /111 -exec chmod 0644 {} +
done

cd "$work"
mkdir debian/quillet/DEBIAN debian/quillet-dbgsym/DEBIAN
dpkg-shlibdeps -Tdebian/substvars -ldebian/quillet/usr/lib/quillet "${binaries[@]/#/debian/quillet/}"
dpkg-gencontrol -pquillet -Pdebian/quillet -Tdebian/substvars
version=$(dpkg-parsechangelog -SVersion)
# The symbols' package is made from the program's stanza, as debhelper does it.
dpkg-gencontrol -pquillet -Pdebian/quillet-dbgsym -Tdebian/substvars -DPackage=quillet-dbgsym \
    "-DDepends=quillet (= $version)" -URecommends -DSection=debug -DPriority=optional -UHomepage \
    -DAuto-Built-Package=debug-symbols "-DBuild-Ids=${build_ids[*]}" "-DDescription=debug symbols for quillet"
for tree in "$root" "$symbols"; do
    (cd "$tree" && find . -type f ! -path './DEBIAN/*' -printf '%P\0' | LC_ALL=C sort -z | xargs -0 md5sum) \
        >"$tree/DEBIAN/md5sums"
    chmod 0644 "$tree/DEBIAN/md5sums"
    find "$tree" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
done

mkdir -p "$out"
for tree in "$root" "$symbols"; do
    dpkg-deb --root-owner-group -Zxz --build "$tree" "$out" >/dev/null
done
