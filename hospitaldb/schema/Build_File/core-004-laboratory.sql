-- The laboratory's catalogue: divisions and sections, exams with their rates
-- and professional fees, specimens and the specimens of each exam, profiles
-- and packages with their members, and reagents.
--
-- Flags keep the encodings that the master-file screens save: "Y"/"N" for
-- FixRate, AutoMarkUp, Common and Confidential; "A"/"I" for Status; 1/0 for
-- the other flags. Codes that are numbered by the highest code plus one are
-- INTEGER, so that the highest code is the highest number.

CREATE TABLE IF NOT EXISTS tbCoLabDivision (
    DivisionCode TEXT PRIMARY KEY,
    Division     TEXT NOT NULL
);

-- Sections: a one-character code ("0" to "9", "A" to "Z"). GroupAccess is
-- the laboratory group whose staff work in the section ("LRA" or "BBK").
CREATE TABLE IF NOT EXISTS tbCoLabSection (
    LabSectionID TEXT PRIMARY KEY CHECK (length(LabSectionID) = 1),
    LabSection   TEXT NOT NULL,
    SectionHead  TEXT,
    GroupAccess  TEXT,
    DivisionCode TEXT REFERENCES tbCoLabDivision (DivisionCode),
    Active       INTEGER NOT NULL DEFAULT 1,
    EmployeeID   TEXT,
    UpdatedDate  TEXT
);
CREATE INDEX IF NOT EXISTS ixCoLabSectionName ON tbCoLabSection (UPPER(LabSection), LabSectionID);

-- The exam master. Column names are those of the exam record, except the
-- key and the name (LabExamID, LabExam), which the record reads as ExamID
-- and Exam.
--   Status          "A" active, "I" inactive
--   Classification  "C" charging, "R" result entry, "L" laboratory charging only
--   Form            "" single exam, "P" result-entry profile, "K" executive
--                   package, "C" charging profile
--   ProcedureType   "Y" always STAT, "N" never STAT, "" STAT or routine
--   MedicareType    "1" to "4", or "N"
--   LabGrp          "LRA" laboratory, "BBK" blood bank
--   RateA..RateG    the price for room classes A to G (F and G: the
--                   hospital's suite and ward rates)
--   ProfFeeA..E     the reader's fee for classes A to E
CREATE TABLE IF NOT EXISTS tbCoLabExam (
    LabExamID             INTEGER PRIMARY KEY,
    LabExam               TEXT NOT NULL,
    ResultName            TEXT NOT NULL DEFAULT '',
    ShortName             TEXT NOT NULL DEFAULT '',
    SectionID             TEXT REFERENCES tbCoLabSection (LabSectionID),
    DivisionCode          TEXT REFERENCES tbCoLabDivision (DivisionCode),
    Status                TEXT NOT NULL DEFAULT 'A',
    Classification        TEXT,
    Form                  TEXT NOT NULL DEFAULT '',
    ProcedureType         TEXT NOT NULL DEFAULT '',
    MedicareType          TEXT NOT NULL DEFAULT 'N',
    LabGrp                TEXT NOT NULL DEFAULT 'LRA',
    ISOCode               TEXT NOT NULL DEFAULT '',
    -- The default reader and the exam whose report this one supplements;
    -- NULL when there is none.
    ProfID1               TEXT REFERENCES tbCoDoctor (DoctorID),
    SupplementalExamID    INTEGER REFERENCES tbCoLabExam (LabExamID),
    RateA                 NUMERIC(12,2) NOT NULL DEFAULT 0,
    RateB                 NUMERIC(12,2) NOT NULL DEFAULT 0,
    RateC                 NUMERIC(12,2) NOT NULL DEFAULT 0,
    RateD                 NUMERIC(12,2) NOT NULL DEFAULT 0,
    RateE                 NUMERIC(12,2) NOT NULL DEFAULT 0,
    RateF                 NUMERIC(12,2) NOT NULL DEFAULT 0,
    RateG                 NUMERIC(12,2) NOT NULL DEFAULT 0,
    ProfFeeA              NUMERIC(12,2) NOT NULL DEFAULT 0,
    ProfFeeB              NUMERIC(12,2) NOT NULL DEFAULT 0,
    ProfFeeC              NUMERIC(12,2) NOT NULL DEFAULT 0,
    ProfFeeD              NUMERIC(12,2) NOT NULL DEFAULT 0,
    ProfFeeE              NUMERIC(12,2) NOT NULL DEFAULT 0,
    WithPF                INTEGER NOT NULL DEFAULT 0,
    OpenProfFee           INTEGER NOT NULL DEFAULT 0,
    OpenQuantity          INTEGER NOT NULL DEFAULT 0,
    FixRate               TEXT NOT NULL DEFAULT 'Y',
    IsProcedure           INTEGER NOT NULL DEFAULT 0,
    AutoMarkUp            TEXT NOT NULL DEFAULT 'N',
    Common                TEXT NOT NULL DEFAULT 'N',
    Confidential          TEXT NOT NULL DEFAULT 'N',
    HolidayMarkup         INTEGER NOT NULL DEFAULT 0,
    WithReagent           INTEGER NOT NULL DEFAULT 0,
    Detail                INTEGER NOT NULL DEFAULT 0,
    MarkupPercentage      INTEGER NOT NULL DEFAULT 0,
    MaxQty                INTEGER NOT NULL DEFAULT 1,
    -- The result format and the reference values (written by the format
    -- assignment, never by the exam's own save).
    FormType              TEXT NOT NULL DEFAULT '',
    ValueType             TEXT NOT NULL DEFAULT '',
    DescriptiveMinValue   TEXT NOT NULL DEFAULT '',
    DescriptiveMaxValue   TEXT NOT NULL DEFAULT '',
    AdditionalDescription TEXT NOT NULL DEFAULT '',
    MaleMinValue          NUMERIC(12,4) NOT NULL DEFAULT 0,
    MaleMaxValue          NUMERIC(12,4) NOT NULL DEFAULT 0,
    FeMaleMinValue        NUMERIC(12,4) NOT NULL DEFAULT 0,
    FeMaleMaxValue        NUMERIC(12,4) NOT NULL DEFAULT 0,
    cuUnit                TEXT NOT NULL DEFAULT '',
    siUnit                TEXT NOT NULL DEFAULT '',
    ConversionFactor      NUMERIC(12,4) NOT NULL DEFAULT 0,
    PromptData            TEXT NOT NULL DEFAULT '',
    PromptData2           TEXT NOT NULL DEFAULT '',
    Remarks               TEXT NOT NULL DEFAULT '',
    DefaultValue          TEXT NOT NULL DEFAULT '',
    Operator              TEXT NOT NULL DEFAULT '',
    EmployeeID            TEXT,
    UpdatedDate           TEXT
);
CREATE INDEX IF NOT EXISTS ixCoLabExamName ON tbCoLabExam (UPPER(LabExam), LabExamID);
CREATE INDEX IF NOT EXISTS ixCoLabExamSection ON tbCoLabExam (SectionID, LabExamID);

-- Specimens. Class: "A" human specimen, "B" machineries, "C" food.
CREATE TABLE IF NOT EXISTS tbCoLabSpecimen (
    SpecimenID  INTEGER PRIMARY KEY,
    Specimen    TEXT NOT NULL,
    Class       TEXT NOT NULL DEFAULT 'A',
    ReportGroup TEXT NOT NULL DEFAULT '',
    Active      INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX IF NOT EXISTS ixCoLabSpecimenName ON tbCoLabSpecimen (UPPER(Specimen), SpecimenID);

-- The specimens on which each exam may be run.
CREATE TABLE IF NOT EXISTS tbCoLabExamSpecimen (
    ExamID     INTEGER NOT NULL REFERENCES tbCoLabExam (LabExamID),
    SpecimenID INTEGER NOT NULL REFERENCES tbCoLabSpecimen (SpecimenID),
    PRIMARY KEY (ExamID, SpecimenID)
);
CREATE INDEX IF NOT EXISTS ixCoLabExamSpecimenSpecimen ON tbCoLabExamSpecimen (SpecimenID, ExamID);

-- Profiles and packages: an exam (the header's ExamID) that stands for its
-- member exams. Classification: "C" charging profile, "P" result-entry
-- profile, "K" package. SpecimenID is the profile's own specimen; NULL when
-- it has none.
CREATE TABLE IF NOT EXISTS tbCoLabProfile (
    ExamID         INTEGER PRIMARY KEY REFERENCES tbCoLabExam (LabExamID),
    SpecimenID     INTEGER REFERENCES tbCoLabSpecimen (SpecimenID),
    Classification TEXT NOT NULL DEFAULT 'C',
    Active         INTEGER NOT NULL DEFAULT 1
);

-- The members of a profile, in Counter order, each with its specimen (NULL
-- when none is set). FixedSpecimen "1" means the member is always run on
-- that specimen.
CREATE TABLE IF NOT EXISTS tbCoLabProfileDetail (
    ProfileID     INTEGER NOT NULL REFERENCES tbCoLabProfile (ExamID),
    Counter       INTEGER NOT NULL,
    ExamID        INTEGER NOT NULL REFERENCES tbCoLabExam (LabExamID),
    SpecimenID    INTEGER REFERENCES tbCoLabSpecimen (SpecimenID),
    FixedSpecimen TEXT NOT NULL DEFAULT '',
    EmployeeID    TEXT,
    PRIMARY KEY (ProfileID, Counter)
);
CREATE INDEX IF NOT EXISTS ixCoLabProfileDetailExam ON tbCoLabProfileDetail (ExamID);

-- Reagents whose normal values an exam may carry.
CREATE TABLE IF NOT EXISTS tbCoLabReagent (
    ReagentCode  INTEGER PRIMARY KEY,
    Reagent      TEXT NOT NULL,
    Manufacturer TEXT,
    Active       INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX IF NOT EXISTS ixCoLabReagentName ON tbCoLabReagent (UPPER(Reagent), ReagentCode);
