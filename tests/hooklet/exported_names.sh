#!/usr/bin/env bash
# The recorder library shows exactly its two exports and nothing of what it links.
set -euo pipefail
library="$1"
names=$(nm -D --defined-only "$library" | awk '$2 ~ /^[TtWDdBbVv]$/ && $3 !~ /^(_edata|_end|__bss_start|_init|_fini)$/ {print $3}' | sort | tr '\n' ' ')
if [ "$names" != "remove_hook set_hook " ]; then
    echo "unexpected exports of $library: $names" >&2
    exit 1
fi
