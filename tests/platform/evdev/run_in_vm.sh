#!/usr/bin/env bash
# Runs the kernel-device backend's tests, and its latency benchmark briefly, in the virtual machine of
# shared/vm (scripts/shared_folder.sh finds it), where /dev/uinput exists.
#   run_in_vm.sh BUILD_DIR [--presses N]
# Says so and succeeds when no VM can start here; a failing test inside fails it.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
build=$(cd "${1:?usage: run_in_vm.sh BUILD_DIR [--presses N]}" && pwd)
presses=50
[ "${2:-}" = "--presses" ] && presses=$3

source "$repo/scripts/shared_folder.sh"
if ! runner=$(find_shared vm/run-in-vm.sh QUILLET_VM_RUNNER); then
    echo "SKIP: kernel-device tests: no VM runner (shared/vm/run-in-vm.sh beside the repository, or" \
        "QUILLET_VM_RUNNER)"
    exit 0
fi
vm() { bash "$runner" --cpus 2 "$@"; }

if ! boot=$(vm --timeout 180 -- true 2>&1); then
    echo "SKIP: kernel-device tests: the VM cannot start here:"
    echo "$boot" | tail -5 | sed 's/^/  /'
    exit 0
fi
cd "$repo"
# One boot for all: the backend's tests, the libraries' tests, and only when they pass, the benchmark.
vm --timeout 400 -- sh -c '"$1" --gtest_brief=1 && "$2" --gtest_brief=1 && "$3" "$4" --presses "$5"' vm-tests \
    "$build/tests/platform/evdev/evdev_backend_test" "$build/tests/platform/evdev/evdev_devices_test" \
    "$build/bench/platform/evdev_press_latency" "$build/program/libengine.so" "$presses"
