-- A configuration as the program writes it: profiles with their keymaps, macros with their steps and a script.
CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT);
INSERT INTO profiles VALUES(1, 'Home', '', 1, 'keymap_1'), (2, 'Игра', 'game.exe', 0, 'keymap_2');
CREATE TABLE keymap_1(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, txt TEXT);
INSERT INTO keymap_1(id, code, action, macro, exe, txt) VALUES(1, 519, 8, 'wave', NULL, NULL),
    (2, 524, 6, NULL, '/usr/bin/xterm', NULL), (3, 525, 9, NULL, NULL, 'Привет');
CREATE TABLE keymap_2(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, txt TEXT);
CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, data TEXT, script TEXT);
INSERT INTO macros VALUES(1, 'wave', 'macro_data_1', ''), (2, 'typed', 'macro_data_2', 'print(1)');
CREATE TABLE macro_data_1(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT);
INSERT INTO macro_data_1(type, code) VALUES(1, 30), (0, 250), (1, 16777246);
CREATE TABLE macro_data_2(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT);
