#!/usr/bin/env bash
# The backend on the kernel's input devices, in a small virtual machine with uinput (the machine's own kernel has
# none): the tests, then the latency benchmark briefly. Skipped, with the reason, where no VM can start.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
bash tests/platform/evdev/run_in_vm.sh build
