#!/usr/bin/env bash
# Configures and builds one of the CMake presets (CMakePresets.json): scripts/build.sh PRESET [cmake options...]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
preset=$1
shift
cmake --preset "$preset" "$@" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
