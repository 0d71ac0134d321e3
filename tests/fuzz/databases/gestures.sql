-- A configuration in the newer form: keymaps with the argument line, the shortcut and the target profile, the
-- gestures of held and double-clicked buttons, and the thresholds.
CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT);
INSERT INTO profiles VALUES(1, 'Home', '', 1, 'keymap_1'), (2, 'Game', 'game.exe', 0, 'keymap_2');
CREATE TABLE keymap_1(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, txt TEXT,
    args TEXT, keys INT, target INT);
INSERT INTO keymap_1(id, code, action, exe, args) VALUES(1, 519, 6, '/usr/bin/xterm', '-e top');
INSERT INTO keymap_1(id, code, action, keys) VALUES(2, 524, 10, 327700);
INSERT INTO keymap_1(id, code, action, target) VALUES(3, 525, 11, 2);
CREATE TABLE keymap_2(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, txt TEXT,
    args TEXT, keys INT, target INT);
INSERT INTO keymap_2(id, code, action) VALUES(1, 519, 13);
CREATE TABLE gestures(id INTEGER PRIMARY KEY NOT NULL, profile INT, key INT, gesture INT, code INT, action INT,
    macro TEXT, exe TEXT, txt TEXT, args TEXT, keys INT, target INT);
INSERT INTO gestures(profile, key, gesture, code, action, target) VALUES(1, 1, 1, 519, 12, 2), (1, 2, 2, 524, 9, NULL);
CREATE TABLE options(id INTEGER PRIMARY KEY NOT NULL, name TEXT, value INT);
INSERT INTO options VALUES(1, 'hold_ms', 400), (2, 'double_ms', 250);
CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, data TEXT, script TEXT);
INSERT INTO macros VALUES(1, 'wave', 'macro_data_1', '');
CREATE TABLE macro_data_1(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT);
INSERT INTO macro_data_1(type, code) VALUES(1, 30), (0, 250), (1, 16777246);
