-- The nurses' log book of the wards: a line for each exam the laboratory
-- charged to a patient, so that the station sees what was requested.
CREATE TABLE IF NOT EXISTS tbNurseLogBook (
    LogID          INTEGER PRIMARY KEY AUTOINCREMENT,
    HospNum        TEXT NOT NULL,
    IdNum          TEXT NOT NULL,
    ItemID         TEXT NOT NULL,
    Amount         NUMERIC(12,2) NOT NULL DEFAULT 0,
    Quantity       NUMERIC(12,2) NOT NULL DEFAULT 1,
    RequestDate    TEXT NOT NULL,
    DepartmentCode TEXT NOT NULL,
    UserID         TEXT,
    RefNum         TEXT NOT NULL,
    Description    TEXT,
    PatientClass   TEXT,
    Stat           TEXT NOT NULL DEFAULT 'N',
    SpecimenID     TEXT,
    Transplant     INTEGER NOT NULL DEFAULT 0,
    Dialysis       INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ixNurseLogBookIdNum ON tbNurseLogBook (IdNum, RequestDate);
