#!/usr/bin/env bash
# Installs what is missing, builds, and starts quillet from the program folder.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/deps.sh
bash scripts/build.sh main
exec build/program/quillet "$@"
