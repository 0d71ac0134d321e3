#!/usr/bin/env bash
# The fuzz targets of tests/fuzz, built with clang and run ten seconds each with their corpus, two at a time: enough
# to keep them building and to meet again what the corpus once found. bench/fuzz/run_fuzzers.sh runs them longer.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
bash bench/fuzz/run_fuzzers.sh --seconds 10 --parallel 2
