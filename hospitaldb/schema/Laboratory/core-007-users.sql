-- The laboratory's users: which employees work in the laboratory module,
-- with which rights code, whether they are active and, for a code with a
-- time window, the hours in which the right holds ("HH:MM" as typed).
CREATE TABLE IF NOT EXISTS tbLabUser (
    EmployeeID  TEXT PRIMARY KEY,
    RightsCode  INTEGER NOT NULL,
    Active      INTEGER NOT NULL DEFAULT 1,
    TimeStart   TEXT NOT NULL DEFAULT '',
    TimeExpire  TEXT NOT NULL DEFAULT '',
    UpdatedBy   TEXT,
    UpdatedDate TEXT
);

-- What each rights code grants; TimeWindow 1 when the code holds only
-- between the user's start and expiry times.
CREATE TABLE IF NOT EXISTS tbLabRights (
    RightsCode INTEGER PRIMARY KEY,
    Rights     TEXT NOT NULL,
    TimeWindow INTEGER NOT NULL DEFAULT 0
);
