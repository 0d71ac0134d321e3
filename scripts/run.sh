#!/usr/bin/env bash
# Installs what building and running need when it is missing (not the test command's Wine, QEMU, mingw, NSIS,
# lintian or compositors), builds, and starts quillet from the program folder.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/deps.sh --build
bash scripts/build.sh main
exec build/program/quillet "$@"
