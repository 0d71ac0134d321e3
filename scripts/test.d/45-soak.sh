#!/usr/bin/env bash
# Each backend's soak for 20 seconds (bench/soak/soak.sh runs them for half an hour): enough to keep them running and
# to meet again what a fake desktop or the kernel's devices get wrong under random input.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
bash bench/soak/soak.sh build --seconds 20
