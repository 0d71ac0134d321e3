-- Another program's tables, and one of the program's with other columns.
CREATE TABLE notes(body TEXT);
CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT);
CREATE INDEX by_name ON macros(name);
INSERT INTO macros(name) VALUES('short');
