-- A database with no table at all, as a fresh start makes it.
PRAGMA user_version = 1;
