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

# The VM has no udev. What udev makes of the engine's twins is asked of Debian's own udev (its udevadm, rules and
# hardware database, unpacked once into the VM's cache) with our rule beside its rules: a folder of this run's that
# the VM binds over /usr/lib/udev, in the VM alone. Without it, that one test is skipped and says why.
udev=${QUILLET_VM_CACHE:-/tmp/quillet-vm}/udev
mkdir -p "$udev"
(
    flock 9
    if [ ! -x "$udev/root/bin/udevadm" ]; then
        rm -rf "$udev/root"
        (cd "$udev" && apt-get download udev >/dev/null 2>&1 && dpkg-deb -x ./udev_*.deb root && rm -f ./udev_*.deb &&
            root/bin/udevadm hwdb --update --root="$udev/root" >/dev/null 2>&1) ||
            { rm -rf "$udev/root"; echo "note: no udev of Debian's here; what udev makes of a twin goes untested"; }
    fi
) 9>"$udev/.lock"
udev_tree=
if [ -x "$udev/root/bin/udevadm" ]; then
    udev_tree=$(mktemp -d)
    trap 'rm -rf "$udev_tree"' EXIT
    mkdir "$udev_tree/rules.d"
    cp "$udev"/root/lib/udev/rules.d/*.rules "$repo/packaging/linux/61-quillet-twins.rules" "$udev_tree/rules.d/"
    cp "$udev/root/etc/udev/hwdb.bin" "$udev_tree/"
fi

# One boot for all: the backend's tests, the libraries' tests, and only when they pass, the benchmark. (The runner
# hands the command over quoted for a shell that knows no quoted line breaks: the script is one line.)
tests='{ [ -z "$6" ] || ! mount --bind "$6" /usr/lib/udev || export QUILLET_UDEVADM="$7"; }'
tests+=' && "$1" --gtest_brief=1 && "$2" --gtest_brief=1 && "$3" "$4" --presses "$5"'
vm --timeout 400 -- sh -c "$tests" vm-tests \
    "$build/tests/platform/evdev/evdev_backend_test" "$build/tests/platform/evdev/evdev_devices_test" \
    "$build/bench/platform/evdev_press_latency" "$build/program/libengine.so" "$presses" "$udev_tree" \
    "$udev/root/bin/udevadm"
