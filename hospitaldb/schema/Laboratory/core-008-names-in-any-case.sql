-- Name searches find letters beyond ASCII in any case ("Zuñiga" by "ZUÑIGA").
-- UPPER() in a statement is the connection's own, which changes every
-- letter; the indexes made with SQLite's ASCII-only UPPER are made again
-- with it, so that the searches stay on them.
DROP INDEX IF EXISTS ixLabBuildFormFormatsName;
CREATE INDEX ixLabBuildFormFormatsName ON tbLab_BuildFormFormats (UPPER(Description), FormCode);
DROP INDEX IF EXISTS ixLabAssessmentName;
CREATE INDEX ixLabAssessmentName ON tbLabAssessment (UPPER(PatientName), AssessmentNum);
