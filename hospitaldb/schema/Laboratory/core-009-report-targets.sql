-- What the laboratory means to do in a year: the examinations and the income
-- that each section is set for the year, against which the performance
-- reports measure what was done.
CREATE TABLE tbLabPerformanceTarget (
    TargetYear   INTEGER NOT NULL,
    SectionID    TEXT NOT NULL,
    Examinations INTEGER NOT NULL DEFAULT 0,
    Income       NUMERIC(14,2) NOT NULL DEFAULT 0,
    UserID       TEXT,
    UpdatedDate  TEXT,
    PRIMARY KEY (TargetYear, SectionID)
);

-- The reports count the request lines of a range of days.
CREATE INDEX ixLabMasterRequestDate ON tbLabMaster (RequestDate);
