-- Discounts of the hospital's patients, kept by the radiology department
-- and read by the other departments.
--   DiscType  "SM" senior citizen, "QF" medical social service, "GE"/"GD"
--             government employee and dependent, "KE"/"KD" VARO employee and
--             dependent
-- A stay (IdNum) may carry its own type; an empty IdNum is the patient's
-- standing type.
CREATE TABLE IF NOT EXISTS tbDiscountPatient (
    HospNum  TEXT NOT NULL,
    IdNum    TEXT NOT NULL DEFAULT '',
    DiscType TEXT NOT NULL,
    PRIMARY KEY (HospNum, IdNum)
);

-- The rate of a discount type on a kind of charge ("LB", "MD", "XR", ...),
-- with the social-service classification ("" for any).
CREATE TABLE IF NOT EXISTS tbDiscountRate (
    DiscType          TEXT NOT NULL,
    RevenueID         TEXT NOT NULL,
    MSSClassification TEXT NOT NULL DEFAULT '',
    Percentage        NUMERIC(5,2) NOT NULL,
    PRIMARY KEY (DiscType, RevenueID, MSSClassification)
);
