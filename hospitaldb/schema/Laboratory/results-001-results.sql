-- The results of the requested exams, as the result entry keeps them.
--
-- tbLabMaster keeps the state of each request line: Status "W" once it has a
-- result, who entered it and when (ResultBy, ResultDate), who verified it
-- and when (VerifiedBy, VerifiedDate). Besides those it now keeps the last
-- change of an entered result, the remarks of the result, and the status the
-- line had before its result, to which the deletion of a wrong result puts
-- it back.
ALTER TABLE tbLabMaster ADD COLUMN ResultRemarks TEXT;
ALTER TABLE tbLabMaster ADD COLUMN EditedBy TEXT;
ALTER TABLE tbLabMaster ADD COLUMN EditedDate TEXT;
ALTER TABLE tbLabMaster ADD COLUMN StatusBeforeResult TEXT;
CREATE INDEX ixLabMasterVerified ON tbLabMaster (Status, VerifiedDate, ResultDate);

-- One row per result line of a request: the requested exam, each member
-- of a requested result-entry profile, or each item of the form sheet that
-- the exam's format prints (Item, "Color" of the urinalysis; empty for a
-- line), LineNo from 1 in that order. The reference values shown at entry are kept with the value, so a
-- result reads as it was judged. Flag "H" above, "L" below the normal range,
-- "" within it or without a range. EnteredBy/EnteredDate stay those of the
-- first entry; EditedBy/EditedDate are the last change of the value.
CREATE TABLE tbLabResult (
    ResultID      INTEGER PRIMARY KEY AUTOINCREMENT,
    RequestNum    INTEGER NOT NULL,
    LineNo        INTEGER NOT NULL,
    ExamID        INTEGER,
    Item          TEXT NOT NULL DEFAULT '',
    Result        TEXT NOT NULL DEFAULT '',
    SIResult      TEXT NOT NULL DEFAULT '',
    Flag          TEXT NOT NULL DEFAULT '',
    NormalValues  TEXT NOT NULL DEFAULT '',
    Unit          TEXT NOT NULL DEFAULT '',
    ColumnA       TEXT NOT NULL DEFAULT '',
    ColumnB       TEXT NOT NULL DEFAULT '',
    EnteredBy     TEXT NOT NULL,
    EnteredDate   TEXT NOT NULL,
    EditedBy      TEXT,
    EditedDate    TEXT
);
CREATE UNIQUE INDEX ixLabResultLine ON tbLabResult (RequestNum, LineNo);
CREATE INDEX ixLabResultExam ON tbLabResult (ExamID, RequestNum);

-- What happened to the results, never deleted: "E" entered, "C" a value
-- changed (its old and new text), "V" verified, "D" deleted as wrong (the
-- value deleted).
CREATE TABLE tbLabResultLog (
    LogID       INTEGER PRIMARY KEY AUTOINCREMENT,
    RequestNum  INTEGER NOT NULL,
    Action      TEXT NOT NULL CHECK (Action IN ('E', 'C', 'V', 'D')),
    LineNo      INTEGER,
    OldResult   TEXT,
    NewResult   TEXT,
    UserID      TEXT NOT NULL,
    LogDate     TEXT NOT NULL
);
CREATE INDEX ixLabResultLogRequest ON tbLabResultLog (RequestNum, LogID);
