-- The catalogue of the embedded server: which demo steps were loaded.
CREATE TABLE IF NOT EXISTS tbSetupStep (
    StepName    TEXT PRIMARY KEY,
    AppliedDate TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS tbSetupInfo (
    InfoKey   TEXT PRIMARY KEY,
    InfoValue TEXT
);
