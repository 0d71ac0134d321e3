#!/usr/bin/env bash
# Fails when a C or C++ file of ours is not formatted by the root .clang-format.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.c' '*.cpp' '*.h' '*.hpp')
[ ${#files[@]} -eq 0 ] && exit 0
clang-format-14 --dry-run -Werror "${files[@]}"
echo "format: ${#files[@]} files clean"
