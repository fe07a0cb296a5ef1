-- The census that the census procedures prepare for a day and the census
-- reports print: one row per patient admitted at the end of that day.
CREATE TABLE IF NOT EXISTS tbCensus (
    CensusDate  TEXT NOT NULL,
    CensusKind  TEXT NOT NULL,
    StationID   TEXT NOT NULL DEFAULT '',
    Station     TEXT NOT NULL DEFAULT '',
    RoomID      TEXT NOT NULL DEFAULT '',
    RoomClass   TEXT NOT NULL DEFAULT '',
    IdNum       TEXT NOT NULL,
    HospNum     TEXT NOT NULL,
    PatientName TEXT NOT NULL,
    Sex         TEXT,
    Age         TEXT,
    AdmDate     TEXT,
    Doctor      TEXT,
    Company     TEXT,
    PRIMARY KEY (CensusDate, CensusKind, IdNum)
);
