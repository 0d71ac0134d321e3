#!/usr/bin/env bash
# Runs a command inside a headless compositor of its own, with its own runtime folder and session bus:
#   compositor_session.sh sway|kwin|gnome PROGRAM_FOLDER COMMAND [ARGS...]
# sway: WLR_BACKENDS=headless with the pixman renderer; as root it runs as nobody, since sway refuses root.
# kwin: kwin_wayland --virtual (a copy of it: the file capability Debian gives it cannot be granted in a container).
# gnome: gnome-shell --headless with quillet's extension from PROGRAM_FOLDER switched on, and a test-only one that
# lets org.gnome.Shell.Eval run; a private bus stands in for the system bus, which the Shell asks for logind.
# The command gets WAYLAND_DISPLAY, XDG_RUNTIME_DIR, XDG_CURRENT_DESKTOP, DBUS_SESSION_BUS_ADDRESS and, for sway,
# SWAYSOCK. Where the compositor is missing or does not start, says so in one line and exits 77 (a skip).
set -euo pipefail
kind=$1
program_folder=$2
shift 2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

work=$(mktemp -d /tmp/quillet-wayland.XXXXXX)
chmod 755 "$work"
runtime=$work/runtime
mkdir -m 700 "$runtime"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

skip() {
    echo "SKIP: $kind: $1"
    exit 77
}

# Waits up to SECONDS for a command to succeed; false when it never did or the compositor ended.
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    while ((SECONDS < deadline)); do
        "$@" >/dev/null 2>&1 && return 0
        kill -0 "${pids[0]}" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# A session bus of our own (and, for GNOME, a stand-in system bus) in the work folder.
start_bus() {
    local name=$1
    dbus-daemon --session --nofork --address="unix:path=$work/$name" >/dev/null 2>&1 &
    pids+=($!)
    wait_for 10 test -S "$work/$name" || skip "no D-Bus daemon starts"
}

compositor_log=$work/compositor.log
run_compositor() {
    "$@" >"$compositor_log" 2>&1 &
    pids=($! "${pids[@]}")
}

case $kind in
sway)
    command -v sway >/dev/null || skip "sway is not installed"
    printf 'output HEADLESS-1 resolution 1024x768\ndefault_border none\nxwayland disable\n' >"$work/sway.conf"
    chmod 644 "$work/sway.conf"
    as_user=()
    if [[ $(id -u) == 0 ]]; then
        chown nobody "$runtime"
        as_user=(runuser -u nobody --)
        # Whoever runs a program that must own the runtime folder (Qt's windows) runs it as this user too.
        export QUILLET_TEST_SESSION_USER=65534
    fi
    run_compositor "${as_user[@]}" env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$runtime" \
        WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$work/sway.conf"
    wait_for 15 compgen -G "$runtime/sway-ipc.*.sock" || skip "sway does not start: $(tail -n 3 "$compositor_log")"
    export SWAYSOCK
    SWAYSOCK=$(compgen -G "$runtime/sway-ipc.*.sock")
    wait_for 10 swaymsg -s "$SWAYSOCK" -t get_version || skip "sway does not answer on its IPC socket"
    export WAYLAND_DISPLAY
    WAYLAND_DISPLAY=$(cd "$runtime" && compgen -G 'wayland-*' | grep -v lock | head -n 1)
    export XDG_CURRENT_DESKTOP=sway
    ;;
kwin)
    command -v kwin_wayland >/dev/null || skip "kwin_wayland is not installed"
    cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
    start_bus session_bus
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/session_bus
    export WAYLAND_DISPLAY=quillet-kwin
    # QPainter compositing unless a test asks for OpenGL (its screenshots need it): llvmpipe costs both cores.
    run_compositor env XDG_RUNTIME_DIR="$runtime" HOME="$work" KWIN_COMPOSE="${QUILLET_TEST_KWIN_COMPOSE:-Q}" KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
        QT_QPA_PLATFORM=wayland \
        "$work/kwin_wayland" --virtual --no-lockscreen --no-global-shortcuts --no-kactivities \
        --socket "$WAYLAND_DISPLAY" --width 1024 --height 768
    wait_for 20 gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
        -m org.freedesktop.DBus.GetNameOwner org.kde.KWin ||
        skip "kwin_wayland does not start: $(tail -n 3 "$compositor_log")"
    wait_for 10 test -S "$runtime/$WAYLAND_DISPLAY" || skip "kwin_wayland offers no Wayland socket"
    export XDG_CURRENT_DESKTOP=KDE
    ;;
gnome)
    command -v gnome-shell >/dev/null || skip "gnome-shell is not installed"
    shell_version=$(gnome-shell --version | grep -oE '[0-9]+' | head -n 1)
    variant=43
    ((shell_version >= 45)) && variant=45
    extensions=$work/data/gnome-shell/extensions
    mkdir -p "$extensions" "$work/config/glib-2.0/settings"
    cp -r "$program_folder/gnome-shell/$variant/quillet-foreground@velkor.example" "$extensions/"
    cp -r "$here/gnome-eval/$variant" "$extensions/quillet-test-eval@velkor.example"
    cat >"$work/config/glib-2.0/settings/keyfile" <<'KEYFILE'
[org/gnome/shell]
enabled-extensions=['quillet-foreground@velkor.example', 'quillet-test-eval@velkor.example']
welcome-dialog-last-shown-version='999'
KEYFILE
    start_bus session_bus
    start_bus system_bus
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/session_bus
    export WAYLAND_DISPLAY=quillet-gnome
    run_compositor env XDG_RUNTIME_DIR="$runtime" HOME="$work" XDG_DATA_HOME="$work/data" \
        XDG_CONFIG_HOME="$work/config" GSETTINGS_BACKEND=keyfile DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/system_bus" \
        gnome-shell --headless --wayland --no-x11 --wayland-display "$WAYLAND_DISPLAY" --virtual-monitor 1024x768
    wait_for 30 gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell -m org.gnome.Shell.Eval 1 ||
        skip "gnome-shell does not start or lets no Eval run: $(grep -v '^libmutter-Message' "$compositor_log" | tail -n 3)"
    wait_for 10 gdbus call --session -d org.gnome.Shell -o /example/velkor/quillet/Foreground \
        -m example.velkor.quillet.Foreground.Current || {
        echo "gnome: quillet's extension does not answer:" >&2
        grep -v '^libmutter-Message' "$compositor_log" | tail -n 20 >&2
        exit 1
    }
    export XDG_CURRENT_DESKTOP=GNOME
    ;;
*)
    echo "compositor_session.sh: no compositor named $kind (sway, kwin or gnome)" >&2
    exit 2
    ;;
esac
export XDG_RUNTIME_DIR=$runtime
unset DISPLAY
status=0
"$@" || status=$?
if ((status != 0)) && [[ -s $compositor_log ]]; then
    echo "--- the compositor's last words:" >&2
    grep -v '^libmutter-Message' "$compositor_log" | tail -n 15 >&2
fi
exit "$status"
