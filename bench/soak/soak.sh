#!/usr/bin/env bash
# The soak of each backend for a given time: random presses and releases of bound and unbound buttons and keys,
# profile switches, engine stops and starts, and on the kernel's devices unplugging and plugging the mouse; each
# beside the program's window. Prints per backend the events sent and seen, the macros expected and played,
# anything left held (the X server's state, the virtual device's keys) and the memory of the engine's host and of
# the window at start and end.
#   bench/soak/soak.sh BUILD_DIR [--seconds N] [BACKEND...]
# N seconds a backend (default 1800); BACKEND among fake x11 evdev (default all). The kernel devices' soak runs in
# the virtual machine of shared/vm and is skipped, saying so, where none can start. A soak whose figures do not add
# up (an input not seen, a macro not played or played once too often, anything left held) fails the script.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:?usage: soak.sh BUILD_DIR [--seconds N] [BACKEND...]}" && pwd)
shift
seconds=1800
backends=()
while [ $# -gt 0 ]; do
    case $1 in
    --seconds) seconds=$2 && shift 2 ;;
    *) backends+=("$1") && shift ;;
    esac
done
[ ${#backends[@]} -gt 0 ] || backends=(fake x11 evdev)
here=$repo/bench/soak
soaks=$build/bench/soak
engine=$build/program/libengine.so
status=0
for backend in "${backends[@]}"; do
    echo "== soak: $backend, $seconds s"
    case $backend in
    fake)
        bash "$here/with_window.sh" "$build/program" "$soaks/fake_soak" --seconds "$seconds" --strict || status=1
        ;;
    x11)
        QUILLET_INPUT_BACKEND=x11 "$repo/tests/platform/x11/with_xvfb.sh" bash "$here/with_window.sh" \
            "$build/program" "$soaks/x11_soak" "$engine" "$build/tests/platform/x11/input_logger" \
            --seconds "$seconds" --strict || status=1
        ;;
    evdev)
        source "$repo/scripts/shared_folder.sh"
        if ! runner=$(find_shared vm/run-in-vm.sh QUILLET_VM_RUNNER); then
            echo "SKIP: no VM runner (shared/vm/run-in-vm.sh beside the repository, or QUILLET_VM_RUNNER)"
            continue
        fi
        if ! boot=$(bash "$runner" --timeout 180 -- true 2>&1); then
            echo "SKIP: the VM cannot start here:" && echo "$boot" | tail -5 | sed 's/^/  /'
            continue
        fi
        # The window draws offscreen there, and the start under QEMU's emulator takes longer.
        bash "$runner" --cpus 2 --timeout $((seconds + 300)) -- env QUILLET_INPUT_BACKEND=evdev \
            QUILLET_SOAK_WINDOW_SETTLE=10 bash "$here/with_window.sh" "$build/program" "$soaks/evdev_soak" "$engine" \
            --seconds "$seconds" --strict || status=1
        ;;
    *)
        echo "unknown backend $backend (fake, x11, evdev)" && status=1
        ;;
    esac
done
exit "$status"
