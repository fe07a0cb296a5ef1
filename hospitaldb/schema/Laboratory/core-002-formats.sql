-- Result form formats: the kind of result sheet an exam's results take. An
-- exam names its format by the pair (FormType, ValueType); FormCode numbers
-- the pair (the highest code plus one for a new format) and picks the entry
-- layout of the exam's reference values.
CREATE TABLE IF NOT EXISTS tbLab_BuildFormFormats (
    FormCode    INTEGER PRIMARY KEY CHECK (FormCode BETWEEN 0 AND 32767),
    Description TEXT NOT NULL CHECK (Description <> ''),
    FormType    TEXT NOT NULL DEFAULT '',
    ValueType   TEXT NOT NULL DEFAULT '',
    Active      INTEGER NOT NULL DEFAULT 1,
    EmployeeID  TEXT,
    UpdatedDate TEXT
);
CREATE INDEX IF NOT EXISTS ixLabBuildFormFormatsPair ON tbLab_BuildFormFormats (FormType, ValueType);
CREATE INDEX IF NOT EXISTS ixLabBuildFormFormatsName ON tbLab_BuildFormFormats (UPPER(Description), FormCode);
