CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT);
CREATE VIEW everything AS SELECT * FROM profiles;
