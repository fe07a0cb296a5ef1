-- What a posting writes besides the laboratory master: the assessments that
-- the cashier collects, and the per-user print rows of charge slips, request
-- forms and credit memos (deleted by the user's employee code before each
-- print).

-- Assessments of cash patients, one row per exam line and one per reader's
-- fee ("MD"). AssessmentNum "LB…" (a package assessment carries its charge
-- slip "C…L"). ORNum is the cashier's receipt once paid; Status "R" revoked.
CREATE TABLE IF NOT EXISTS tbLabAssessment (
    AssessmentID  INTEGER PRIMARY KEY AUTOINCREMENT,
    AssessmentNum TEXT NOT NULL,
    PatientName   TEXT NOT NULL DEFAULT '',
    ItemID        TEXT NOT NULL,
    Amount        NUMERIC(12,2) NOT NULL DEFAULT 0,
    UserID        TEXT,
    RequestDate   TEXT NOT NULL,
    LineNumber    INTEGER NOT NULL DEFAULT 0,
    Quantity      NUMERIC(12,2) NOT NULL DEFAULT 1,
    DoctorID      TEXT,
    Reference     TEXT,
    Discount      NUMERIC(12,2) NOT NULL DEFAULT 0,
    SpecimenID    TEXT,
    Stat          TEXT NOT NULL DEFAULT 'N',
    Transplant    INTEGER NOT NULL DEFAULT 0,
    Dialysis      INTEGER NOT NULL DEFAULT 0,
    HospNum       TEXT NOT NULL DEFAULT '',
    IdNum         TEXT NOT NULL DEFAULT '',
    RevenueID     TEXT NOT NULL DEFAULT 'LB',
    DoctorName    TEXT,
    ReaderID      TEXT,
    ReaderFee     NUMERIC(12,2) NOT NULL DEFAULT 0,
    OpService     INTEGER NOT NULL DEFAULT 0,
    ORNum         TEXT,
    PaidDate      TEXT,
    Status        TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS ixLabAssessmentNum ON tbLabAssessment (AssessmentNum, LineNumber);
CREATE INDEX IF NOT EXISTS ixLabAssessmentName ON tbLabAssessment (UPPER(PatientName), AssessmentNum);
CREATE INDEX IF NOT EXISTS ixLabAssessmentHospNum ON tbLabAssessment (HospNum, AssessmentNum);

-- Charge-slip print rows of each user.
CREATE TABLE IF NOT EXISTS tbLabChargeSlip (
    LineID      INTEGER PRIMARY KEY AUTOINCREMENT,
    UserId      TEXT NOT NULL,
    Code        TEXT,
    Description TEXT,
    Quantity    NUMERIC(12,2),
    Amount      NUMERIC(12,2),
    Remarks     TEXT
);
CREATE INDEX IF NOT EXISTS ixLabChargeSlipUser ON tbLabChargeSlip (UserId, LineID);

-- Request-form print rows of each user.
CREATE TABLE IF NOT EXISTS tbLabRequestForm (
    LineID        INTEGER PRIMARY KEY AUTOINCREMENT,
    UserId        TEXT NOT NULL,
    DepartmentCode TEXT,
    ExamID        TEXT,
    SpecimenID    TEXT,
    SectionID     TEXT,
    RequestedBy   TEXT,
    Priority      TEXT,
    Remarks       TEXT,
    RequestNum    TEXT,
    Extra1        TEXT,
    Extra2        TEXT,
    Extra3        TEXT
);
CREATE INDEX IF NOT EXISTS ixLabRequestFormUser ON tbLabRequestForm (UserId, LineID);

-- Credit-memo and refund print rows of each user.
CREATE TABLE IF NOT EXISTS tbLabCreditMemo (
    LineID      INTEGER PRIMARY KEY AUTOINCREMENT,
    userId      TEXT NOT NULL,
    RefNum      TEXT,
    ItemID      TEXT,
    Description TEXT,
    RevenueID   TEXT,
    Amount      NUMERIC(12,2),
    Quantity    NUMERIC(12,2)
);
CREATE INDEX IF NOT EXISTS ixLabCreditMemoUser ON tbLabCreditMemo (userId, LineID);
