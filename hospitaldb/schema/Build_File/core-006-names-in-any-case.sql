-- Name searches find letters beyond ASCII in any case ("Zuñiga" by "ZUÑIGA").
-- UPPER() in a statement is the connection's own, which changes every
-- letter; the indexes made with SQLite's ASCII-only UPPER are made again
-- with it, so that the searches stay on them.
DROP INDEX IF EXISTS ixCoAddressTown;
CREATE INDEX ixCoAddressTown ON tbCoAddress (UPPER(Town), ZipCode);
DROP INDEX IF EXISTS ixCoDoctorName;
CREATE INDEX ixCoDoctorName ON tbCoDoctor (UPPER(LastName), UPPER(FirstName), DoctorID);
DROP INDEX IF EXISTS ixCoCompanyName;
CREATE INDEX ixCoCompanyName ON tbCoCompany (UPPER(Company), AccountNum);
DROP INDEX IF EXISTS ixCoCompanyType;
CREATE INDEX ixCoCompanyType ON tbCoCompany (AccountType, UPPER(Company), AccountNum);
DROP INDEX IF EXISTS ixCoLabSectionName;
CREATE INDEX ixCoLabSectionName ON tbCoLabSection (UPPER(LabSection), LabSectionID);
DROP INDEX IF EXISTS ixCoLabExamName;
CREATE INDEX ixCoLabExamName ON tbCoLabExam (UPPER(LabExam), LabExamID);
DROP INDEX IF EXISTS ixCoLabSpecimenName;
CREATE INDEX ixCoLabSpecimenName ON tbCoLabSpecimen (UPPER(Specimen), SpecimenID);
DROP INDEX IF EXISTS ixCoLabReagentName;
CREATE INDEX ixCoLabReagentName ON tbCoLabReagent (UPPER(Reagent), ReagentCode);
