-- The teaching-material database: one row per category (a material) in subjectinfo and one
-- row per page of that material in kyouzaiinfo. The program only ever reads and writes rows
-- whose id and type are 1. Texts are UTF-8; the program converts them from and to CP932.
-- The statements run one by one, split at semicolons, so no text here may hold one.

CREATE TABLE IF NOT EXISTS subjectinfo (
    id          INTEGER NOT NULL,
    type        INTEGER NOT NULL,
    code        INTEGER NOT NULL,
    sortno      INTEGER,
    status      INTEGER,
    name        TEXT,
    note1       TEXT,
    note2       TEXT,
    PRIMARY KEY (id, type, code)
);

CREATE TABLE IF NOT EXISTS kyouzaiinfo (
    id          INTEGER NOT NULL,
    type        INTEGER NOT NULL,
    code        INTEGER NOT NULL,
    indexno     INTEGER NOT NULL,
    deleteflag  INTEGER NOT NULL DEFAULT 0,
    name        TEXT,
    filename    TEXT,
    reserved1   TEXT,
    reserved2   TEXT,
    PRIMARY KEY (id, type, code, indexno)
);
