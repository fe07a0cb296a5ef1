-- The laboratory's small code tables: the antibiotics of culture and
-- sensitivity results, and the ova and parasites and the amoebae that stool
-- examinations report. Codes are numbered by the highest code plus one, so
-- they are INTEGER. Status "A" active, "I" inactive.

CREATE TABLE tbCoAntibiotic (
    Code        INTEGER PRIMARY KEY,
    Description TEXT NOT NULL,
    Status      TEXT NOT NULL DEFAULT 'A',
    EmployeeID  TEXT,
    UpdatedDate TEXT
);

-- Class: the group of the parasite as the laboratory reports it.
CREATE TABLE tbCoOva (
    OvaID       INTEGER PRIMARY KEY,
    Ova         TEXT NOT NULL,
    Class       TEXT NOT NULL DEFAULT '',
    Status      TEXT NOT NULL DEFAULT 'A',
    UpdatedDate TEXT
);

CREATE TABLE tbCoAmoeba (
    AmoebaID    INTEGER PRIMARY KEY,
    Amoeba      TEXT NOT NULL,
    Status      TEXT NOT NULL DEFAULT 'A',
    UpdatedDate TEXT
);
