-- The laboratory master: one row per requested exam (a request line). Its
-- RequestNum is the line key and the "Lab #" of result entry. RefNum is the
-- document it was charged under: a charge slip "C…L", an assessment "LB…",
-- or a backlog reference "M…L".
--   PatientClass  "I" in-patient, "O" out-patient, "" backlog
--   Stat          "Y" or "N"
--   Status        "" unpaid, "1" paid, "X" pending, "W" with result,
--                 "R" cancelled, "P" professional fee
--   PrintStatus   request form: NULL not printed, "Y" printed, "D" duplicate
CREATE TABLE IF NOT EXISTS tbLabMaster (
    RequestNum      INTEGER PRIMARY KEY AUTOINCREMENT,
    HospNum         TEXT NOT NULL,
    IdNum           TEXT NOT NULL,
    ExamID          INTEGER NOT NULL,
    Amount          NUMERIC(12,2) NOT NULL DEFAULT 0,
    UserID          TEXT,
    PatientClass    TEXT NOT NULL DEFAULT '',
    RoomID          TEXT,
    DoctorID        TEXT,
    Stat            TEXT NOT NULL DEFAULT 'N',
    RefNum          TEXT NOT NULL,
    Quantity        NUMERIC(12,2) NOT NULL DEFAULT 1,
    RequestDate     TEXT NOT NULL,
    Remarks         TEXT,
    Transplant      INTEGER NOT NULL DEFAULT 0,
    Dialysis        INTEGER NOT NULL DEFAULT 0,
    SpecimenID      INTEGER,
    NurseRequestNum TEXT,
    ProfileID       INTEGER,
    ReaderID        TEXT,
    ReaderFee       NUMERIC(12,2) NOT NULL DEFAULT 0,
    DoctorName      TEXT,
    OpService       INTEGER NOT NULL DEFAULT 0,
    ORNum           TEXT,
    Status          TEXT NOT NULL DEFAULT '',
    PrintStatus     TEXT,
    AccessionNum    TEXT,
    ResultDate      TEXT,
    ResultBy        TEXT,
    VerifiedDate    TEXT,
    VerifiedBy      TEXT,
    CancelledBy     TEXT,
    CancelledDate   TEXT
);
CREATE INDEX IF NOT EXISTS ixLabMasterRefNum ON tbLabMaster (RefNum, RequestNum);
CREATE INDEX IF NOT EXISTS ixLabMasterIdNum ON tbLabMaster (IdNum, RequestNum);
CREATE INDEX IF NOT EXISTS ixLabMasterHospNum ON tbLabMaster (HospNum, RequestNum);
CREATE INDEX IF NOT EXISTS ixLabMasterResult ON tbLabMaster (Status, ResultDate);
