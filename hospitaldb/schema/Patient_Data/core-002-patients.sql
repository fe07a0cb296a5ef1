-- Patients and their stays. Codes kept as the departments exchange them:
--   Sex          "M", "F"
--   CivilStatus  "0" child, "1" single, "2" married, "3" widow, "4" separated,
--                "5" divorced
--   PatientType  "P" pay patient, "S" service (charity) patient
-- ZipCode, RoomID, StationID, AttendingDoctor and AccountNum are codes of the
-- Build_File code tables (tbCoAddress, tbCoRoom, tbCoStation, tbCoDoctor,
-- tbCoCompany); a reference across databases cannot be declared, so the
-- programs that write them check them.
-- Dates are text "yyyy-MM-dd HH:mm:ss" (birth dates "yyyy-MM-dd"); an open
-- bill or a stay not yet ended has a NULL BillingDate or DcrDate.

-- The patient master: one row per registered patient, under the hospital
-- number. AccountNum is the patient's usual paying account.
CREATE TABLE IF NOT EXISTS tbMaster (
    HospNum           TEXT PRIMARY KEY,
    LastName          TEXT NOT NULL,
    FirstName         TEXT NOT NULL DEFAULT '',
    MiddleName        TEXT NOT NULL DEFAULT '',
    Suffix            TEXT NOT NULL DEFAULT '',
    Sex               TEXT NOT NULL,
    BirthDate         TEXT,
    BirthPlace        TEXT,
    CivilStatus       TEXT NOT NULL DEFAULT '1',
    BloodType         TEXT NOT NULL DEFAULT '',
    Religion          TEXT,
    Nationality       TEXT NOT NULL DEFAULT 'FILIPINO',
    Occupation        TEXT,
    HouseStreet       TEXT NOT NULL DEFAULT '',
    Barangay          TEXT NOT NULL DEFAULT '',
    ZipCode           TEXT,
    TelNo             TEXT,
    AccountNum        TEXT,
    MSSClassification TEXT NOT NULL DEFAULT '',
    RegisteredDate    TEXT NOT NULL,
    EmployeeID        TEXT
);
CREATE INDEX IF NOT EXISTS ixMasterName ON tbMaster (UPPER(LastName), UPPER(FirstName), HospNum);

-- Admissions of in-patients. IdNum, the admission number, is all digits.
-- RoomClass is the rate class of the stay ("A" to "G"), which starts as the
-- class of the room. OkeyLab 0: the account is on cash basis and the
-- laboratory may not charge it.
CREATE TABLE IF NOT EXISTS tbPatient (
    IdNum           TEXT PRIMARY KEY,
    HospNum         TEXT NOT NULL REFERENCES tbMaster (HospNum),
    AdmDate         TEXT NOT NULL,
    DcrDate         TEXT,
    BillingDate     TEXT,
    RoomID          TEXT NOT NULL,
    RoomClass       TEXT NOT NULL CHECK (RoomClass IN ('A', 'B', 'C', 'D', 'E', 'F', 'G')),
    AttendingDoctor TEXT,
    AccountNum      TEXT,
    PatientType     TEXT NOT NULL DEFAULT 'P',
    OkeyLab         INTEGER NOT NULL DEFAULT 1 CHECK (OkeyLab IN (0, 1)),
    PackageID       TEXT NOT NULL DEFAULT '',
    AdmDiagnosis    TEXT,
    EmployeeID      TEXT
);
CREATE INDEX IF NOT EXISTS ixPatientHospNum ON tbPatient (HospNum, IdNum);
CREATE INDEX IF NOT EXISTS ixPatientRoom ON tbPatient (RoomID, DcrDate);

-- Out-patient and emergency-room visits. IdNum, the visit number, starts
-- with a letter: "O" for an out-patient visit, "E" for an emergency-room
-- visit (ERVisit 1). CurrentVisit 0 once the registration has lapsed.
CREATE TABLE IF NOT EXISTS tbOutPatient (
    IdNum           TEXT PRIMARY KEY,
    HospNum         TEXT NOT NULL REFERENCES tbMaster (HospNum),
    AdmDate         TEXT NOT NULL,
    DcrDate         TEXT,
    BillingDate     TEXT,
    ERVisit         INTEGER NOT NULL DEFAULT 0 CHECK (ERVisit IN (0, 1)),
    CurrentVisit    INTEGER NOT NULL DEFAULT 1 CHECK (CurrentVisit IN (0, 1)),
    AttendingDoctor TEXT,
    AccountNum      TEXT,
    PatientType     TEXT NOT NULL DEFAULT 'P',
    PackageID       TEXT NOT NULL DEFAULT '',
    ChiefComplaint  TEXT,
    EmployeeID      TEXT
);
CREATE INDEX IF NOT EXISTS ixOutPatientHospNum ON tbOutPatient (HospNum, IdNum);
CREATE INDEX IF NOT EXISTS ixOutPatientDate ON tbOutPatient (AdmDate);

-- Walk-in (cash) patients, who come for laboratory work without a visit.
-- HospNum: one prefix letter and the number from tbLastWalkInNum.
CREATE TABLE IF NOT EXISTS tbCashPatient (
    HospNum        TEXT PRIMARY KEY,
    LastName       TEXT NOT NULL,
    FirstName      TEXT NOT NULL DEFAULT '',
    MiddleName     TEXT NOT NULL DEFAULT '',
    HouseStreet    TEXT NOT NULL DEFAULT '',
    Purok          TEXT NOT NULL DEFAULT '',
    Barangay       TEXT NOT NULL DEFAULT '',
    ZipCode        TEXT,
    BirthDate      TEXT,
    Age            TEXT NOT NULL DEFAULT '',
    Sex            TEXT NOT NULL DEFAULT 'M',
    CivilStatus    TEXT NOT NULL DEFAULT '1',
    AccountNum     TEXT,
    RegisteredDate TEXT NOT NULL,
    EmployeeID     TEXT
);
CREATE INDEX IF NOT EXISTS ixCashPatientName ON tbCashPatient (UPPER(LastName), UPPER(FirstName), HospNum);

-- The walk-in counter: one row; lastopd the last number given (prefix and
-- digits), transnum its digits.
CREATE TABLE IF NOT EXISTS tbLastWalkInNum (
    lastopd  TEXT NOT NULL,
    transnum INTEGER NOT NULL DEFAULT 0
);
