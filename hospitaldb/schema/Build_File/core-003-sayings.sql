-- The saying and verse of the day, keyed by the day "MM/dd".
CREATE TABLE IF NOT EXISTS tbCosaying (
    mday   TEXT PRIMARY KEY,
    saying TEXT,
    verse  TEXT
);
