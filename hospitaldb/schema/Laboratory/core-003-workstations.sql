-- The department settings of each workstation, keyed by the operating-system
-- user of its session. Reception: "N" takes no nursing requests, "B" takes
-- the blood bank's, anything else the laboratory's. Charging "Y": the
-- workstation handles discharge notices.
CREATE TABLE IF NOT EXISTS tbLabWorkstation (
    UserName    TEXT PRIMARY KEY,
    Reception   TEXT,
    Charging    TEXT,
    Description TEXT
);

-- Requests filed by the nursing stations for the laboratory ("LB") and the
-- blood bank ("BBK"). Status: "X" pending, "R" revoked, "D" done (charged).
CREATE TABLE IF NOT EXISTS tbLabNurseRequest (
    RequestNum     TEXT PRIMARY KEY,
    IdNum          TEXT NOT NULL,
    HospNum        TEXT NOT NULL,
    PatientType    TEXT,
    StationID      TEXT,
    RoomID         TEXT,
    DoctorID       TEXT,
    DepartmentCode TEXT NOT NULL,
    ItemID         TEXT NOT NULL,
    Stat           TEXT NOT NULL DEFAULT 'N',
    SpecimenID     TEXT,
    Quantity       NUMERIC(12,2) NOT NULL DEFAULT 1,
    IssuedQty      NUMERIC(12,2),
    Amount         NUMERIC(12,2),
    Remarks        TEXT,
    RequestedBy    TEXT,
    RequestDate    TEXT NOT NULL,
    Dialysis       INTEGER NOT NULL DEFAULT 0,
    Transplant     INTEGER NOT NULL DEFAULT 0,
    Status         TEXT NOT NULL DEFAULT 'X',
    ChargeSlip     TEXT,
    ProcessedBy    TEXT,
    ProcessedDate  TEXT
);
CREATE INDEX IF NOT EXISTS ixLabNurseRequestPending ON tbLabNurseRequest (DepartmentCode, Status, IdNum);

-- Discharge notices sent to the laboratory; cleared when the laboratory has
-- no pending request left for the patient.
CREATE TABLE IF NOT EXISTS tbLabDischargeNotice (
    NoticeID       INTEGER PRIMARY KEY AUTOINCREMENT,
    IdNum          TEXT NOT NULL,
    DepartmentCode TEXT NOT NULL DEFAULT 'LB',
    NoticeDate     TEXT NOT NULL,
    OrderedDate    TEXT,
    DischargeNurse TEXT,
    Remarks        TEXT,
    ClearDate      TEXT,
    UserId         TEXT,
    ClearRemarks   TEXT,
    ClearedFrom    TEXT
);
CREATE INDEX IF NOT EXISTS ixLabDischargeNoticeOpen ON tbLabDischargeNotice (DepartmentCode, ClearDate);

-- The laboratory sections that a non-laboratory station may work in.
CREATE TABLE IF NOT EXISTS tbLabStationSection (
    StationCode TEXT NOT NULL,
    SectionID   TEXT NOT NULL,
    PRIMARY KEY (StationCode, SectionID)
);
