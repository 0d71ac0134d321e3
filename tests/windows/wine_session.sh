# Sourced by the Wine test driver: a private X display (tests/x_session.sh), our own Wine prefix and its server, torn
# down on exit. wine_session_start BUILD_DIR returns 1 (after saying why) when Wine cannot start here.

source "$(dirname "${BASH_SOURCE[0]}")/../x_session.sh"

wine_session_start() {
    local build=$1
    export WINEPREFIX="$build/wineprefix"
    export WINEARCH=win64
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    # Wine turns the Unix side's file names into Windows ones through the locale, and a bare environment (CI's)
    # names none: Cyrillic names then cannot be opened at all.
    export LC_ALL=C.UTF-8
    WINE_SESSION_TMP=$(mktemp -d)

    # A display of our own: several test stages may run X servers at the same time.
    if ! x_session_start 1024x768; then
        echo "Wine tests SKIPPED: Xvfb did not start"
        return 1
    fi

    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "creating the Wine prefix (once)"
        if ! timeout 180 wineboot --init >"$WINE_SESSION_TMP/wineboot.log" 2>&1; then
            echo "Wine tests SKIPPED: wineboot --init failed:"
            tail -n 20 "$WINE_SESSION_TMP/wineboot.log"
            return 1
        fi
        timeout 60 wineserver -w || true
    fi
    # One server for the whole session, made persistent before any program runs: Debian's wineserver ends as soon
    # as no program runs (its wrapper passes -p0), and a server that is up already refuses -p. Without it every test
    # would start and boot a server of its own, could meet the one before it still going down, and would hang on
    # the server it started holding its output pipe.
    timeout 60 wineserver -w || true
    if ! wineserver -p; then
        echo "note: another Wine server still runs on $WINEPREFIX; the tests may each start one of their own"
    fi
    # Every Wine window lives on one virtual desktop, so the whole X screen is Wine's and sees all input. Text is
    # smoothed as Windows does by default (Wine does not). This Wine reads no fonts of its own (fonts-wine) unless
    # they sit in the prefix; Marlett among them draws the caption buttons. Its Tahoma clone, which Windows' dialog
    # font stands for, draws bold Cyrillic broken, so the dialog font is DejaVu Sans here, as on the Linux desktop.
    wine regedit /S "Z:$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine_desktop.reg" >/dev/null 2>&1
    cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    if ! timeout 120 wine cmd /c exit >"$WINE_SESSION_TMP/warmup.log" 2>&1; then
        echo "Wine tests SKIPPED: Wine does not run a program here:"
        tail -n 20 "$WINE_SESSION_TMP/warmup.log"
        return 1
    fi
    return 0
}

wine_session_stop() {
    if [ -n "${WINEPREFIX:-}" ]; then
        wineserver -k 2>/dev/null || true
        # The next session on this prefix must not meet the old server still going down.
        timeout 30 wineserver -w 2>/dev/null || true
    fi
    x_session_stop
    [ -n "${WINE_SESSION_TMP:-}" ] && rm -rf "$WINE_SESSION_TMP"
}
