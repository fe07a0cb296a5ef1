-- The medical technologists of the laboratory: the name under which each
-- employee signs charge slips, request forms and results.
CREATE TABLE IF NOT EXISTS tbLabMedTech (
    EmployeeID TEXT PRIMARY KEY,
    MedTech    TEXT NOT NULL,
    LicenseNo  TEXT,
    Active     INTEGER NOT NULL DEFAULT 1 CHECK (Active IN (0, 1))
);
