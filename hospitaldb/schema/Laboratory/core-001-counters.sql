-- The charge-slip counter: one row; ChargeSlip holds the last number given.
CREATE TABLE IF NOT EXISTS tbLabSlip (
    ChargeSlip INTEGER NOT NULL DEFAULT 0,
    RequestNum INTEGER NOT NULL DEFAULT 0
);
