#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: format, the main build's tests,
# the unit tests again under AddressSanitizer + UndefinedBehaviorSanitizer, the threaded parts under
# ThreadSanitizer, then the extra stages in scripts/test.d (the kernel-device backend in a virtual machine, the
# Windows cross-build and its run under Wine, among them).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
jobs=$(nproc)
# The tests here drive private X servers; none may take this machine's own input devices, even for a user who
# could open them. The kernel-device backend is tested in a virtual machine of its own (scripts/test.d).
export QUILLET_INPUT_BACKEND=x11
# The tests find windows, files and texts by Russian names, and the tools that match them (xdotool, the shell, Wine)
# need a UTF-8 locale, which a bare environment such as CI's does not name; one locale for every machine also keeps
# sort orders and number formats the same.
export LC_ALL=C.UTF-8
# Script runs inherit the environment; a developer's PYTHONUNBUFFERED once hid an output-order fault that a bare
# environment such as CI's shows, so the tests run with Python's own buffering.
unset PYTHONUNBUFFERED

bash scripts/deps.sh
bash scripts/check-format.sh

# The builds and test runs are CMake presets (CMakePresets.json): main, asan, tsan and, in its stage, mingw.
bash scripts/build.sh main
ctest --preset main -j "$jobs"
ctest --preset main-desktop -j "$jobs"

# The unit tests again under AddressSanitizer + UndefinedBehaviorSanitizer.
bash scripts/build.sh asan
ctest --preset asan -j "$jobs"

# ThreadSanitizer where the hook thread, the worker, stop and the caller's thread meet: the engine core, the recorder,
# the Linux backends' handshake with their input threads and the X11 backend, where started programs are reaped,
# and where a Wayland desktop's source announces the window in front. Only their tests are built (the tsan build
# preset names them).
bash scripts/build.sh tsan
export TSAN_OPTIONS=second_deadlock_stack=1
for unit in engine/engine_core_tests hooklet/hooklet_recorder_test platform/x11/platform_x11_logic_test \
    platform/linux/platform_linux_input_test platform/posix/platform_posix_shell_launch_test \
    platform/wayland/platform_wayland_announced_test; do
    "build-tsan/tests/$unit" --gtest_brief=1
done
ctest --preset tsan-x11

for stage in scripts/test.d/*.sh; do
    [ -e "$stage" ] || continue
    echo "== $(basename "$stage")"
    bash "$stage"
done
echo "all tests passed"
