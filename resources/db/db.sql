-- The database the program is installed with: the macros table holding the five reserved macros that the
-- "Left button" .. "Back" actions play, each a press and a release of its mouse button. There is no profiles
-- table, so the first profile the user adds is created as the current one.
CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, data TEXT, script TEXT);
INSERT INTO macros(id, name, data, script) VALUES
    (1, 'const_macro_mlb', 'macro_data_1', ''),
    (2, 'const_macro_mrb', 'macro_data_2', ''),
    (3, 'const_macro_mmb', 'macro_data_3', ''),
    (4, 'const_macro_mfb', 'macro_data_4', ''),
    (5, 'const_macro_mbb', 'macro_data_5', '');

-- Steps: type 1 is an input event; the release carries the press code plus 0x1000000.
CREATE TABLE macro_data_1(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT);
INSERT INTO macro_data_1(type, code) VALUES (1, 0x201), (1, 0x1000201);
CREATE TABLE macro_data_2(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT);
INSERT INTO macro_data_2(type, code) VALUES (1, 0x204), (1, 0x1000204);
CREATE TABLE macro_data_3(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT);
INSERT INTO macro_data_3(type, code) VALUES (1, 0x207), (1, 0x1000207);
-- X button 1 is Forward, X button 2 is Back.
CREATE TABLE macro_data_4(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT);
INSERT INTO macro_data_4(type, code) VALUES (1, 0x20C), (1, 0x100020C);
CREATE TABLE macro_data_5(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT);
INSERT INTO macro_data_5(type, code) VALUES (1, 0x20D), (1, 0x100020D);
