-- An exam's normal values by the patient's age, and its interpretation
-- texts. Age is written as the laboratory writes it ("0-30 DAYS",
-- "1-12 YEARS", "60 YEARS AND ABOVE"); the values and units are free text.
-- Both are numbered by the highest code plus one. ExamCode is the exam's
-- LabExamID in Build_File (another database: the procedures check it).
CREATE TABLE tbLab_BuildAgeNValues (
    AgeCode     INTEGER PRIMARY KEY CHECK (AgeCode >= 1),
    ExamCode    INTEGER NOT NULL,
    Age         TEXT NOT NULL DEFAULT '',
    MinValue    TEXT NOT NULL DEFAULT '',
    MaxValue    TEXT NOT NULL DEFAULT '',
    Unit        TEXT NOT NULL DEFAULT '',
    Status      INTEGER NOT NULL DEFAULT 1,
    UpdatedDate TEXT
);
CREATE INDEX ixLabBuildAgeNValuesExam ON tbLab_BuildAgeNValues (ExamCode, AgeCode);

CREATE TABLE tbLab_BuildInterpretations (
    Code           INTEGER PRIMARY KEY CHECK (Code >= 1),
    ExamCode       INTEGER NOT NULL,
    Interpretation TEXT NOT NULL DEFAULT '',
    Status         INTEGER NOT NULL DEFAULT 1,
    UpdatedDate    TEXT
);
CREATE INDEX ixLabBuildInterpretationsExam ON tbLab_BuildInterpretations (ExamCode, Code);
