-- Name searches find letters beyond ASCII in any case ("Zuñiga" by "ZUÑIGA").
-- UPPER() in a statement is the connection's own, which changes every
-- letter; the indexes made with SQLite's ASCII-only UPPER are made again
-- with it, so that the searches stay on them.
DROP INDEX IF EXISTS ixMasterName;
CREATE INDEX ixMasterName ON tbMaster (UPPER(LastName), UPPER(FirstName), HospNum);
DROP INDEX IF EXISTS ixCashPatientName;
CREATE INDEX ixCashPatientName ON tbCashPatient (UPPER(LastName), UPPER(FirstName), HospNum);
