-- The charges of the patients' accounts. One row per charged item: the exam
-- ("LB") or the reader's professional fee ("MD"), under the charge slip or
-- assessment (RefNum) it was posted with. A credit memo reduces a charge by
-- writing a negative row that points at it (CreditOf).
--   PatientClass  "I" in-patient, "O" out-patient
--   Status        "" standing, "R" cancelled
CREATE TABLE IF NOT EXISTS tbBillingCharge (
    ChargeID     INTEGER PRIMARY KEY AUTOINCREMENT,
    HospNum      TEXT NOT NULL,
    IdNum        TEXT NOT NULL,
    TransDate    TEXT NOT NULL,
    RevenueID    TEXT NOT NULL,
    ItemID       TEXT NOT NULL,
    Quantity     NUMERIC(12,2) NOT NULL DEFAULT 1,
    RefNum       TEXT NOT NULL,
    Amount       NUMERIC(12,2) NOT NULL DEFAULT 0,
    UserID       TEXT,
    RoomID       TEXT,
    PatientClass TEXT,
    DoctorID     TEXT,
    Flag         TEXT,
    StudyID      TEXT,
    Status       TEXT NOT NULL DEFAULT '',
    CreditOf     INTEGER REFERENCES tbBillingCharge (ChargeID),
    CancelledBy  TEXT,
    CancelledDate TEXT
);
CREATE INDEX IF NOT EXISTS ixBillingChargeRefNum ON tbBillingCharge (RefNum, ItemID);
CREATE INDEX IF NOT EXISTS ixBillingChargeIdNum ON tbBillingCharge (IdNum, TransDate);

-- The assessment counter: one row; AssessmentNum the last number given.
CREATE TABLE IF NOT EXISTS tbAssessmentNum (
    AssessmentNum INTEGER NOT NULL DEFAULT 0
);
