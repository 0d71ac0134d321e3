#!/usr/bin/env bash
# The Debian package as a user gets it. Unpacked into a throw-away root: every file in its place and nothing else,
# stripped binaries whose debug symbols the -dbgsym package holds, no maintainer script and no conffile, the
# declared dependencies, apt's view of an install (also where quillet is installed already), lintian without a
# single remark, the desktop entry and the AppStream metainfo valid without notes. The command line answers
# --help and --version without a display. Then the program is started through the package's quillet command on a
# private X server, by a user who cannot write its program folder: the window shows, the user's own configuration
# folder appears holding the shipped database, an edit made through the window is there again after a restart, the
# autostart entry starts the quillet command, and nothing below the package's root has changed.
#
# installed_package.sh PACKAGE SYMBOLS_PACKAGE BUILD_PROGRAM_FOLDER SHIPPED_DATABASE GRAB_SCREEN SCREENSHOT_DIR
set -euo pipefail
deb=$1
symbols_deb=$2
build_program=$3
shipped_database=$4
grab=$5
shots=$6

source "$(dirname "${BASH_SOURCE[0]}")/../../app/private_session.sh"

root=$work/root
program=$root/usr/lib/quillet
# The desktop's one id of the program: the launcher's and the metainfo's name, the icon's, the metainfo's id.
app_id=com.velkor.quillet
# A folder left unwritable for the test's own user would outlive the session's cleanup.
trap 'chmod -R u+w "$work" 2>/dev/null || true; end_private_session' EXIT
dpkg-deb -x "$deb" "$root"

# Every file of the package in its place: the build's program folder whole under /usr/lib/quillet (its config/
# only with the shipped database), and the desktop's files.
expected=$(
    (cd "$build_program" && find . -type f ! -path './config/*' | sed 's|^\./|usr/lib/quillet/|')
    echo usr/lib/quillet/config/db.sqlite
    echo usr/bin/quillet
    echo "usr/share/applications/$app_id.desktop"
    echo usr/lib/udev/rules.d/61-quillet-twins.rules
    echo "usr/share/polkit-1/actions/$app_id.input-rights.policy"
    echo usr/share/gnome-shell/extensions/quillet-foreground@velkor.example/metadata.json
    echo usr/share/gnome-shell/extensions/quillet-foreground@velkor.example/extension.js
    echo "usr/share/metainfo/$app_id.metainfo.xml"
    for size in 16 22 24 32 48 64 128 256; do
        echo "usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"
    done
    echo usr/share/man/man1/quillet.1.gz
    echo usr/share/doc/quillet/copyright
    echo usr/share/doc/quillet/changelog.gz
)
actual=$(cd "$root" && find . ! -type d | sed 's|^\./||' | sort)
if [ "$(sort <<<"$expected")" = "$actual" ]; then
    pass "every file of the package is in its place"
else
    fail "the package's files differ from the expected ones (< expected, > in the package):"
    diff <(sort <<<"$expected") <(echo "$actual") | grep '^[<>]' || true
fi
[ "$(readlink "$root/usr/bin/quillet")" = ../lib/quillet/quillet ] || fail "usr/bin/quillet is no link to the program"
for file in quillet quillet-input-rights; do
    [ -x "$program/$file" ] || fail "$file is not executable"
done
# The package's own list shows owners and modes as dpkg will install them.
listing=$(dpkg-deb -c "$deb")
not_root=$(grep -v ' root/root ' <<<"$listing" || true)
[ -z "$not_root" ] || fail "files not owned by root: $not_root"
grep -qE '^-rw-r--r-- .* \./usr/lib/quillet/libengine\.so$' <<<"$listing" || fail "libengine.so is not 0644"
cmp -s "$program/config/db.sqlite" "$shipped_database" || fail "the packaged database is not the shipped one"
# Stripped binaries, each linked by its build id to its debug symbols in the -dbgsym package.
symbols=$work/symbols
dpkg-deb -x "$symbols_deb" "$symbols"
for binary in quillet quillet-input-rights libengine.so libhooklet.so; do
    description=$(file "$program/$binary")
    grep -q ', stripped$' <<<"$description" || fail "$binary is not stripped: $description"
    id=$(readelf -n "$program/$binary" | sed -n 's/^ *Build ID: //p')
    debug=$symbols/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
    if [ -n "$id" ] && [ -f "$debug" ] && grep -q '\.debug_info' <<<"$(readelf -S "$debug" 2>/dev/null)" &&
        [ "$(readelf -p .gnu_debuglink "$program/$binary" | sed -n 's/^ *\[ *0\] *//p')" = "${id:2}.debug" ]; then
        pass "$binary is stripped; its debug symbols are in the -dbgsym package under build id $id"
    else
        fail "the -dbgsym package holds no debug symbols for $binary (build id '$id')"
    fi
done
[ "$(dpkg-deb -f "$symbols_deb" Depends)" = "quillet (= $(dpkg-deb -f "$deb" Version))" ] ||
    fail "the -dbgsym package depends on: $(dpkg-deb -f "$symbols_deb" Depends)"
# Nothing runs as the package is installed or removed, and dpkg keeps no file of it as the user's to change: the
# libraries are private (ldconfig has nothing to do), and the program writes only below the user's home.
control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep . | sort | tr '\n' ' ')
[ "$control" = "control md5sums " ] || fail "the package's control part holds more than control and md5sums: $control"

# Declared dependencies: what the library scan found, the two things loaded by name, python3 (scripts),
# wl-clipboard (paste on Wayland), qttranslations5-l10n (Qt's own Russian texts), qtwayland5 (the window as a native
# Wayland client) and pkexec (the window's grant of the input rights) recommended.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt5widgets5 libqt5sql5 libqt5sql5-sqlite libx11-6 libxi6 libxtst6 xdg-utils libc6; do
    grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
recommends="python3, wl-clipboard, qttranslations5-l10n, qtwayland5, pkexec"
[ "$(dpkg-deb -f "$deb" Recommends)" = "$recommends" ] ||
    fail "not recommended as they should be ($recommends): $(dpkg-deb -f "$deb" Recommends)"
pass "declared dependencies: $depends; recommends: $(dpkg-deb -f "$deb" Recommends)"
if [ "$(id -u)" -eq 0 ]; then
    # apt resolves what an install would bring, without installing anything, on this machine as it would be without
    # quillet: where a developer has installed it already, apt would only say that this version is there. The same
    # question asked with the package marked installed must get the same answer.
    # apt_would_install STATUS: what apt plans against that dpkg status file with quillet left out of it.
    apt_would_install() {
        awk -v RS= -v ORS='\n\n' '!/^Package: quillet(-dbgsym)?\n/' "$1" >"$work/status"
        apt-get -s -q -o Dir::State::status="$work/status" install "$(realpath "$deb")" >"$work/apt.log" 2>&1 &&
            grep -q '^Inst quillet ' "$work/apt.log"
    }
    if apt_would_install /var/lib/dpkg/status; then
        pass "apt would install the package"
    else
        fail "apt would not install the package:"
        cat "$work/apt.log"
    fi
    {
        awk -v RS= -v ORS='\n\n' '!/^Package: quillet\n/' /var/lib/dpkg/status
        dpkg-deb -f "$deb" | sed '/^Package: /a Status: install ok installed'
    } >"$work/installed.status"
    if apt_would_install "$work/installed.status"; then
        pass "apt would install the package where this version of it is installed already"
    else
        fail "where the package is installed already, apt would not install it:"
        cat "$work/apt.log"
    fi
fi

# Every remark counts, information included (lintian shows those with --display-info). Both packages at once, so
# lintian sees that they come from one source, as the symbols' link to the program's documents must.
echo "== lintian --display-info $(basename "$deb") $(basename "$symbols_deb")"
lintian --display-info "$deb" "$symbols_deb" 2>&1 | grep -v '^running with root privileges' | tee "$work/lintian.log" ||
    true
! grep -q '^[EWI]:' "$work/lintian.log" || fail "lintian has remarks"
echo "== appstreamcli validate --pedantic"
appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" | tee "$work/appstream.log" ||
    fail "the metainfo is refused"
! grep -qE '^[EWIP]: ' "$work/appstream.log" || fail "the metainfo validates with notes"
echo "== the polkit action"
policy=$root/usr/share/polkit-1/actions/$app_id.input-rights.policy
xmllint --noout --dtdvalid /usr/share/polkit-1/policyconfig-1.dtd "$policy" || fail "the polkit action is refused"
grep -q "<action id=\"$app_id.input-rights\">" "$policy" || fail "the polkit action is not named after $app_id"
grep -q '<annotate key="org.freedesktop.policykit.exec.path">/usr/lib/quillet/quillet-input-rights</annotate>' \
    "$policy" || fail "the polkit action does not name the installed helper"
cmp -s "$root/usr/share/gnome-shell/extensions/quillet-foreground@velkor.example/metadata.json" \
    "$program/gnome-shell/43/quillet-foreground@velkor.example/metadata.json" ||
    fail "the system-wide GNOME Shell extension is not the one for GNOME 43"
echo "== desktop-file-validate"
launcher_notes=$(desktop-file-validate "$root/usr/share/applications/$app_id.desktop" 2>&1) || fail "the launcher is refused"
[ -z "$launcher_notes" ] || fail "the launcher validates with notes: $launcher_notes"
[ "$(sed -n 's/^Icon=//p' "$root/usr/share/applications/$app_id.desktop")" = "$app_id" ] ||
    fail "the launcher names another icon than $app_id"

# The package's command answers at once, without a display: the version the settings dialog shows (the package's
# own), and the help naming every option.
without_display=(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/quillet")
version_line=$(timeout 10 "${without_display[@]}" --version) || fail "quillet --version ends with $?"
[ "$version_line" = "quillet $(dpkg-deb -f "$deb" Version)" ] || fail "quillet --version prints '$version_line'"
help_text=$(timeout 10 "${without_display[@]}" --help) || fail "quillet --help ends with $?"
for option in /min --help --version; do
    grep -qF -- "  $option " <<<"$help_text" || fail "quillet --help does not list $option: $help_text"
done
no_failures && pass "quillet --version and --help answer without a display: $version_line"

# The run: a user of their own, who can write their home but not the program folder. Root writes everywhere, so
# as root the program runs as nobody.
home=$work/home
mkdir -p "$home"
if [ "$(id -u)" -eq 0 ]; then
    chown -R 65534:65534 "$home"
    chmod 755 "$work"
    chmod 1777 "$TMPDIR"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
    chmod -R a-w "$program"
    as_user=()
fi
if "${as_user[@]}" test -w "$program"; then
    fail "the program folder is writable for the user, so the run would prove nothing"
fi
# tree_state: every path below the package's root with its kind, mode, size and link, and every file's sum.
tree_state() {
    cd "$root"
    find . -printf '%y %m %s %p %l\n' | LC_ALL=C sort
    find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum
}
unpacked_state=$(tree_state)
user_config=$home/.local/share/quillet
entry=$home/.config/autostart/velkor_mouse.desktop

x_session_start 1024x768 --wm
# The user the program runs as needs the server's cookie too.
chmod 755 "$X_SESSION_DIR"
chmod 644 "$XAUTHORITY"

shot() {
    mkdir -p "$shots"
    "$grab" "$shots/$1.png" >/dev/null 2>&1 || fail "cannot grab $1"
}
sql() { sqlite3 "$user_config/db.sqlite" "$@"; }

# The package's command is found on the PATH, with a clean data and config environment, as the user.
# A Russian desktop: the first start takes its language.
as_installed=("${as_user[@]}" env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_RUNTIME_DIR HOME="$home"
    PATH="$root/usr/bin:$PATH" LANGUAGE=ru)
start_installed() {
    start_program "$work/quillet.log" "${as_installed[@]}" quillet
    sleep 1
}
stop_installed() {
    kill "$quillet_pid" 2>/dev/null || true
    wait "$quillet_pid" 2>/dev/null || true
}

# First start: the hint shows, the configuration folder is the user's alone and holds the shipped database.
start_installed
pass "the installed program shows its window"
hint=$(wait_window "Действие" 10)
[ -n "$hint" ] || fail "the first start shows no hint"
shot first_start
if [ -f "$user_config/db.sqlite" ]; then
    pass "the user's configuration folder holds a database"
    [ "$(stat -c %a "$user_config")" = 700 ] || fail "the configuration folder is open to others: $(stat -c %a "$user_config")"
    [ "$(sqlite3 "$shipped_database" .dump)" = "$(sql .dump)" ] || fail "the user's database is not the shipped one"
else
    fail "no database in $user_config"
    ls -la "$home" "$home/.local/share" 2>&1 || true
fi
[ "$(sed -n 3p "$user_config/tavo.ini" 2>/dev/null)" = 2 ] || fail "the hint counter is not in the user's tavo.ini"
# That first start made the folder its lock lives in, and holds it: a second copy ends at once with 0.
second_code=0
"${as_installed[@]}" timeout 20 quillet >>"$work/quillet.log" 2>&1 || second_code=$?
[ "$second_code" = 0 ] || fail "a second copy beside the first start ends with $second_code, not 0"
kill -0 "$quillet_pid" 2>/dev/null || fail "the first start ended when a second copy started"
[ ! -e "$program/config/tavo.ini" ] && cmp -s "$program/config/db.sqlite" "$shipped_database" ||
    fail "the start wrote into the program folder"
if [ -n "$hint" ]; then
    # "OK"; the pages below answer only once the hint is gone.
    click_in "$hint" 200 170
    wait_for 5 no_window "Действие" || true
fi

# The edit: a macro added on the macros page. The interface starts in Russian, so the dialogs have Russian titles.
click_in "$window" 480 535
if add_macro "Создать макрос" "from the package"; then
    sleep 1
else
    fail "the macro name dialog did not open"
fi
[ "$(sql "SELECT count(*) FROM macros WHERE name='from the package'")" = 1 ] || fail "the new macro is not stored"

# Settings: autostart on; the entry starts the package's command, not a path into the unpacked root.
toggle_autostart "Настройки" || fail "the settings dialog did not open"
exec_line=$(grep '^Exec=' "$entry" 2>/dev/null || true)
[ "$exec_line" = "Exec=quillet /min" ] || fail "the autostart entry runs '$exec_line'"
stop_installed

# Restart: no hint, and the program reads the user's database: adding the same name again is refused.
start_installed
sleep 1
[ -z "$(wait_window "Действие" 1)" ] || fail "the hint shows again after a restart"
click_in "$window" 480 535
shot after_restart
if add_macro "Создать макрос" "from the package"; then
    [ -n "$(wait_window "Действие" 10)" ] || fail "after a restart the program does not know the macro"
else
    fail "the macro name dialog did not open after the restart"
fi
[ "$(sql "SELECT count(*) FROM macros WHERE name='from the package'")" = 1 ] || fail "the macro did not survive"
stop_installed
cmp -s "$program/config/db.sqlite" "$shipped_database" || fail "the program folder's database changed"
# The program writes below the user's home only: under /usr (here the package's root) nothing is added or changed.
if [ "$(tree_state)" = "$unpacked_state" ]; then
    pass "the runs left every file below the package's root as it was unpacked, and added none"
else
    fail "the runs changed below the package's root (< unpacked, > after the runs):"
    diff <(echo "$unpacked_state") <(tree_state) | grep '^[<>]' || true
fi

end_checks package "$work/quillet.log"
