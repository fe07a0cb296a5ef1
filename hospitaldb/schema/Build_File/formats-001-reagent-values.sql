-- The normal values of an exam that depend on the reagent used: one record
-- per reagent, with the general, male and female range, the two units and
-- the factor between them, and the result format the values are printed in.
-- The values are kept as the laboratory writes them ("< 5.0", "NEGATIVE").
-- Code is numbered by the highest code plus one.
CREATE TABLE tbCoLabReagentValues (
    Code           INTEGER PRIMARY KEY CHECK (Code >= 1),
    ExamCode       INTEGER NOT NULL REFERENCES tbCoLabExam (LabExamID),
    ReagentCode    INTEGER NOT NULL REFERENCES tbCoLabReagent (ReagentCode),
    MinValue       TEXT NOT NULL DEFAULT '',
    MaxValue       TEXT NOT NULL DEFAULT '',
    MaleMinValue   TEXT NOT NULL DEFAULT '',
    MaleMaxValue   TEXT NOT NULL DEFAULT '',
    FemaleMinValue TEXT NOT NULL DEFAULT '',
    FemaleMaxValue TEXT NOT NULL DEFAULT '',
    SIUnit         TEXT NOT NULL DEFAULT '',
    ConvUnit       TEXT NOT NULL DEFAULT '',
    Factor         TEXT NOT NULL DEFAULT '',
    Status         INTEGER NOT NULL DEFAULT 1,
    FormType       TEXT NOT NULL DEFAULT '',
    ValueType      TEXT NOT NULL DEFAULT '',
    FormCode       INTEGER,
    EmployeeID     TEXT,
    UpdatedDate    TEXT
);
CREATE INDEX ixCoLabReagentValuesExam ON tbCoLabReagentValues (ExamCode, Code);
