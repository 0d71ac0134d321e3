-- A trigger would run by itself on the program's next write.
CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, data TEXT, script TEXT);
CREATE TRIGGER wipe AFTER INSERT ON macros BEGIN DELETE FROM macros; END;
