#!/usr/bin/env bash
# The Debian package: made with CPack from the main build folder, then unpacked, checked and run as installed
# (tests/packaging/linux/installed_package.sh). Its figures: the package's size, the lintian and AppStream output.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
build=build

# Quick when the main build is up to date, as it is within the test command.
bash scripts/build.sh main
rm -rf "$build/packages"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/packages/quillet_*.deb)
echo "package: $deb, $(stat -c %s "$deb") bytes"

bash tests/packaging/linux/installed_package.sh "$deb" "$build/program" "$build/resources/db/db.sqlite" \
    "$build/tests/app/e2e_bindings/e2e_bindings_grab" "$build/packages/screenshots"
