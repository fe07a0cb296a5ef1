-- The registrations that are still current: the pick lists of out-patient
-- and emergency-room visits list only these, by patient (walked in the
-- patients' name order) or by visit number.
CREATE INDEX ixOutPatientCurrent ON tbOutPatient (HospNum, IdNum) WHERE CurrentVisit = 1;
CREATE INDEX ixOutPatientCurrentNumber ON tbOutPatient (IdNum) WHERE CurrentVisit = 1;
