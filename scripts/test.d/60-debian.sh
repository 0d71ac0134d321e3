#!/usr/bin/env bash
# The Debian package: made by packaging/linux/make_deb.sh from the main build folder, then unpacked, checked and run
# as installed (tests/packaging/linux/installed_package.sh). Then what the package holds is built once more, in a
# folder of its own, later, with another umask and time zone, and packed again: both builds must give the same bytes
# (tests/packaging/same_packages.sh). Its figures: the package's size, the lintian and AppStream output, the sums.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
build=build

# Quick when the main build is up to date, as it is within the test command.
bash scripts/build.sh main
rm -rf "$build/packages"
bash packaging/linux/make_deb.sh "$build" "$build/packages"
deb=$(ls "$build"/packages/quillet_*.deb)
symbols_deb=$(ls "$build"/packages/quillet-dbgsym_*.deb)
echo "package: $deb, $(stat -c %s "$deb") bytes; debug symbols: $symbols_deb, $(stat -c %s "$symbols_deb") bytes"

bash tests/packaging/linux/installed_package.sh "$deb" "$symbols_deb" "$build/program" "$build/resources/db/db.sqlite" \
    "$build/tests/app/e2e_bindings/e2e_bindings_grab" "$build/packages/screenshots"

again=build-again
started=$(date +%s)
(umask 0002 && TZ=Pacific/Kiritimati bash scripts/build.sh main-again) >/dev/null
rm -rf "$again/packages"
TZ=Pacific/Kiritimati bash packaging/linux/make_deb.sh "$again" "$again/packages"
echo "the second build and its packages took $(($(date +%s) - started)) s"
bash tests/packaging/same_packages.sh "$build/packages" "$again/packages" . "$build" "$again"
