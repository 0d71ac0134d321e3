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

bash scripts/deps.sh
bash scripts/check-format.sh

bash scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$jobs" -LE 'x11|e2e'
# These drive a real X server and window manager through timing the machine's load can stretch; a test that fails
# twice still fails the run.
ctest --test-dir build --output-on-failure -j "$jobs" -L 'x11|e2e' --repeat until-pass:2

# Light optimisation and line tables only: the sanitizers need no more, and the second full build stays quick on
# a small machine.
bash scripts/build.sh build-asan -DQUILLET_SANITIZE=ON -DQUILLET_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE= \
    -DCMAKE_C_FLAGS=-O1\ -g1 -DCMAKE_CXX_FLAGS=-O1\ -g1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure -j "$jobs" -L unit

# ThreadSanitizer where the hook thread, the worker, stop and the caller's thread meet: the engine core, the recorder,
# the Linux backends' handshake with their input threads and the X11 backend, where started programs are reaped,
# and where a Wayland desktop's source announces the window in front. Only their tests are built, with the same
# light optimisation.
tsan_units=(engine/engine_core_tests hooklet/hooklet_recorder_test platform/x11/platform_x11_logic_test
    platform/linux/platform_linux_input_test platform/posix/platform_posix_shell_launch_test
    platform/wayland/platform_wayland_announced_test)
cmake -S . -B build-tsan -DQUILLET_SANITIZE_THREADS=ON -DQUILLET_LIBRARIES_ONLY=ON -DQUILLET_BUILD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE= -DCMAKE_C_FLAGS=-O1\ -g1 -DCMAKE_CXX_FLAGS=-O1\ -g1 >/dev/null
cmake --build build-tsan -j "$jobs" --target "${tsan_units[@]##*/}" platform_x11_backend_test input_logger
export TSAN_OPTIONS=second_deadlock_stack=1
for unit in "${tsan_units[@]}"; do
    "build-tsan/tests/$unit" --gtest_brief=1
done
ctest --test-dir build-tsan --output-on-failure -R '^platform_x11_backend' --repeat until-pass:2

for stage in scripts/test.d/*.sh; do
    [ -e "$stage" ] || continue
    echo "== $(basename "$stage")"
    bash "$stage"
done
echo "all tests passed"
