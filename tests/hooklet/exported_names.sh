#!/usr/bin/env bash
# The recorder library shows exactly its two exports and nothing of what it links.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"
library="$1"
names=$(nm -D --defined-only "$library" | awk '$2 ~ /^[TtWDdBbVv]$/ && $3 !~ /^(_edata|_end|__bss_start|_init|_fini)$/ {print $3}' | sort | tr '\n' ' ')
[ "$names" = "remove_hook set_hook " ] || fail "unexpected exports of $library: $names"
end_checks "recorder export"
