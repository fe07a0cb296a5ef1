-- The demo laboratory's histopathology requests, one of each kind, to open
-- again in edit mode: a cytology request for the out-patient visit
-- O2900001, a surgical pathology request for the regular patient 100901
-- (T100901C) and a renal biopsy request for the walk-in W1001.

UPDATE Laboratory.tbLabHistopathNumber SET LastNumber = 1;

INSERT INTO Laboratory.tbLabCytologyRequest (ControlNum, IdNum, HospNum, RoomID, Specimen, ClincalHistory,
    XrayFindings, ClinicalImpression, Remarks, PrevCytology, PrevCDate, RequestDate) VALUES
    ('C0000001', 'O2900001', '100901', '', 'CERVICOVAGINAL SMEAR (PAP SMEAR), 2 SLIDES FIXED IN 95% ALCOHOL',
     'G3P3, LMP 3 WEEKS AGO. POSTCOITAL SPOTTING FOR 2 MONTHS.', 'NONE', 'TO CONSIDER CERVICITIS; RULE OUT DYSPLASIA',
     'FOR ANNUAL SCREENING', 1, '2025-11-14', '2026-12-20 09:15:00');

INSERT INTO Laboratory.tbLabSurgicalRequest (ControlNum, IdNum, HospNum, RoomID, SourceOfTissue, TypeOfOperation,
    FindingsOfOperation, PreviousOperation, PreviousRadiation, MenstrualHistory, PertinentClinicalData,
    ClinicalDiagnosis, Questions, OperationDate, RequestDate) VALUES
    ('S0000001', 'T100901C', '100901', '', 'BREAST MASS, LEFT, UPPER OUTER QUADRANT', 'EXCISION BIOPSY',
     '2.5 CM FIRM, WELL-CIRCUMSCRIBED MASS', 'NONE', 'NONE', 'REGULAR, LMP 12/01/2026',
     'PALPABLE MASS NOTED 3 MONTHS AGO, NON-TENDER', 'FIBROADENOMA, LEFT BREAST', 'RULE OUT MALIGNANCY',
     '2026-12-19 14:30:00', '2026-12-19 15:05:00');

INSERT INTO Laboratory.tbLabRenalRequest (RenalNum, IdNum, HospNum, Room, DonorAge, DonorRelationship, CYALevel,
    ReasonForBiopsy, RenalQuestions, DateOfOperation, DateOfTransplant, RenalOperationFindings, RenalOperationType,
    RenalPreOperation, RenalTissue, ClinicalHistory, ClinicalImpression, Hypertensive, HypertensiveDuration, Diabetic,
    DiabeticDuration, OtherPastIllnesses, UrinalysisResult, SerumCrea, UrineProtein, AsoTiter, ANA, HepBsAg, HCV,
    OtherLabs, PresentMedications, PreviousBiopsies, DonorName, RequestDate) VALUES
    ('R0000001', 'W1001', 'W1001', 'OPD', '', '', '', '', 'NATURE AND ACTIVITY OF THE GLOMERULAR DISEASE?',
     '2026-12-18', NULL, 'TWO CORES OBTAINED, 1.5 CM EACH', 'PERCUTANEOUS RENAL BIOPSY, ULTRASOUND-GUIDED', 'NONE',
     'KIDNEY, LEFT, LOWER POLE', 'BIPEDAL EDEMA AND FROTHY URINE FOR 2 MONTHS', 'NEPHROTIC SYNDROME', 'YES',
     '1 YEAR', 'NO', '', 'NONE', 'PROTEIN +++, RBC 5-8/HPF', '1.4 MG/DL', '4.2 G/24 HRS', 'NORMAL', 'NEGATIVE',
     'NON-REACTIVE', 'NON-REACTIVE', 'SERUM ALBUMIN 2.1 G/DL', 'PREDNISONE 60 MG/DAY, LOSARTAN 50 MG/DAY', 'NONE',
     '', '2026-12-18 11:40:00');
