-- The hospital's code tables that every department shares: addresses,
-- doctors, paying accounts, nursing stations and rooms.
--
-- Name searches run on UPPER(name) with a range (UPPER(x) >= ? AND
-- UPPER(x) < ?), so every searched name has an index on exactly that
-- expression, followed by the columns that order the list and the key.

-- Zip codes of the country, each with its town (or city district) and province.
CREATE TABLE IF NOT EXISTS tbCoAddress (
    ZipCode  TEXT PRIMARY KEY,
    Town     TEXT NOT NULL,
    Province TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS ixCoAddressTown ON tbCoAddress (UPPER(Town), ZipCode);

-- Doctors of the hospital: attending, requesting and reading physicians.
CREATE TABLE IF NOT EXISTS tbCoDoctor (
    DoctorID       TEXT PRIMARY KEY,
    LastName       TEXT NOT NULL,
    FirstName      TEXT NOT NULL DEFAULT '',
    MiddleName     TEXT NOT NULL DEFAULT '',
    Title          TEXT NOT NULL DEFAULT 'DR.',
    Specialization TEXT,
    LicenseNo      TEXT,
    Active         INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX IF NOT EXISTS ixCoDoctorName ON tbCoDoctor (UPPER(LastName), UPPER(FirstName), DoctorID);

-- Paying accounts: the patient's own (PERSONAL, cash basis), HMOs and
-- companies that guarantee their members' bills, and research studies whose
-- laboratory work is charged to the study. AccountType: "P" personal,
-- "H" HMO, "C" company, "G" government, "V" research study.
CREATE TABLE IF NOT EXISTS tbCoCompany (
    AccountNum  TEXT PRIMARY KEY,
    Company     TEXT NOT NULL,
    AccountType TEXT NOT NULL DEFAULT 'C',
    Address     TEXT,
    ContactNo   TEXT,
    ValidFrom   TEXT,
    ValidUntil  TEXT,
    Active      INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX IF NOT EXISTS ixCoCompanyName ON tbCoCompany (UPPER(Company), AccountNum);
CREATE INDEX IF NOT EXISTS ixCoCompanyType ON tbCoCompany (AccountType, UPPER(Company), AccountNum);

-- Nursing stations (wards) that rooms belong to and that file requests.
CREATE TABLE IF NOT EXISTS tbCoStation (
    StationID TEXT PRIMARY KEY,
    Station   TEXT NOT NULL,
    Floor     TEXT
);

-- Room classes: the rate class at which an in-patient is charged.
CREATE TABLE IF NOT EXISTS tbCoRoomClass (
    RoomClassID TEXT PRIMARY KEY CHECK (RoomClassID IN ('A', 'B', 'C', 'D', 'E', 'F', 'G')),
    Description TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS tbCoRoom (
    RoomID          TEXT PRIMARY KEY,
    RoomDescription TEXT NOT NULL,
    RoomClassID     TEXT NOT NULL REFERENCES tbCoRoomClass (RoomClassID),
    StationID       TEXT NOT NULL REFERENCES tbCoStation (StationID),
    Beds            INTEGER NOT NULL DEFAULT 1,
    Active          INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX IF NOT EXISTS ixCoRoomStation ON tbCoRoom (StationID, RoomID);
