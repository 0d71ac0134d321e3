#!/usr/bin/env bash
# Pictures the program as a user sees it: the main window on each page and every dialog, on a private X server,
# in English and in Russian, with a few sample profiles and macros. scripts/screenshots.sh [OUTPUT_DIR]
# (default build/screenshots). The pictures are for looking at; they are not kept in the repository.
# QUILLET_BUILD_DIR names an already built folder to use instead of building build/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
out=$(realpath -m "${1:-build/screenshots}")
build=${QUILLET_BUILD_DIR:-}
if [ -z "$build" ]; then
    build=build
    bash scripts/build.sh main >/dev/null
fi

# The work folder, its own temporary folder and the X server.
source tests/app/private_session.sh
x_session_start 1024x768 -noreset

for language in eng rus; do
    program=$work/program-$language
    cp -r "$build/program" "$program"
    cp "$build/tests/app/ui/screenshot_gallery" "$program/"
    first_model=$(sed -n 's/^name=//p' "$program"/models/*.um | head -n1)
    printf '%s\n%s\n2\n' "$language" "$first_model" >"$program/config/tavo.ini"
    sqlite3 "$program/config/db.sqlite" <<'SQL'
CREATE TABLE IF NOT EXISTS profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT);
INSERT INTO profiles VALUES(1, 'Desktop', '', 1, 'keymap_1'), (2, 'Notes', 'notepad.exe', 0, 'keymap_2'),
    (3, 'Shooter', 'game.exe', 0, 'keymap_3');
CREATE TABLE keymap_1(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, txt TEXT);
INSERT INTO keymap_1(id, code, action, macro, exe, txt) VALUES(1, 519, 8, 'Copy line', NULL, NULL),
    (2, 642, 6, NULL, '/usr/bin/xterm', NULL), (3, 658, 9, NULL, NULL, 'Best regards');
INSERT INTO keymap_1(id, code, action, macro, exe, txt) VALUES(8, 524, 10, NULL, NULL, NULL),
    (9, 525, 11, NULL, NULL, NULL), (6, 662, 6, NULL, '/usr/bin/xterm', NULL);
CREATE TABLE gestures(id INTEGER PRIMARY KEY NOT NULL, profile INT, key INT, gesture INT, code INT, action INT,
    macro TEXT, exe TEXT, txt TEXT, args TEXT, keys INT, target INT);
INSERT INTO gestures(profile, key, gesture, code, action, keys, target) VALUES(1, 1, 1, 513, 12, 0, 3),
    (1, 1, 2, 513, 10, 327700, 0), (1, 8, 1, 524, 13, 0, 0), (1, 4, 1, 519, 12, 0, 2);
CREATE TABLE keymap_2(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, txt TEXT);
CREATE TABLE keymap_3(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, txt TEXT);
INSERT INTO macros(id, name, data, script) VALUES(100, 'Copy line', 'macro_data_100', ''),
    (101, 'Greeting', '', 'import time' || char(10) || 'print("hello")');
CREATE TABLE macro_data_100(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT);
INSERT INTO macro_data_100(type, code) VALUES(1, 67108935), (0, 40), (1, 83886151), (0, 35), (1, 42), (0, 20),
    (1, 67371087), (0, 30), (1, 84148303), (1, 16777258), (0, 50), (1, 29), (1, 65582), (0, 25), (1, 16842798),
    (1, 16777245);
SQL
    # The newer columns of keymap_1, as the program's migration makes them, for the shortcut and the layer.
    sqlite3 "$program/config/db.sqlite" "ALTER TABLE keymap_1 ADD COLUMN args TEXT; ALTER TABLE keymap_1 ADD COLUMN keys INT;
        ALTER TABLE keymap_1 ADD COLUMN target INT; UPDATE keymap_1 SET keys=327700 WHERE id=8;
        UPDATE keymap_1 SET target=3 WHERE id=9; UPDATE keymap_1 SET args='-e top' WHERE id=6;"
    mkdir -p "$out/$language"
    (cd "$program" && ./screenshot_gallery "$out/$language")
done
echo "screenshots in $out"
