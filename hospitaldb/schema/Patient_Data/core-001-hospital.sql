-- The hospital's identity, printed on slips and reports. One row.
CREATE TABLE IF NOT EXISTS tbHospitalInfo (
    HospitalID    INTEGER PRIMARY KEY,
    Company       TEXT,
    address1      TEXT,
    address2      TEXT,
    Title         TEXT,
    TinNo         TEXT,
    TelNo         TEXT,
    mtsservername TEXT
);
