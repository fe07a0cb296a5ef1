-- The histopathology requests: cytology examinations, surgical pathology
-- consultations and renal biopsy consultations, each under the control
-- number issued for its kind. IdNum is the admission, visit, walk-in or
-- regular-patient number the request was entered for; dates are stored in
-- the fixed form "yyyy-mm-dd" (with " hh:mm:ss" where a time is kept).

-- The last control number issued per kind: "0" cytology, "1" surgical,
-- "2" renal.
CREATE TABLE tbLabHistopathNumber (
    Kind TEXT NOT NULL PRIMARY KEY,
    LastNumber INTEGER NOT NULL DEFAULT 0
);
INSERT INTO tbLabHistopathNumber (Kind, LastNumber) VALUES ('0', 0);
INSERT INTO tbLabHistopathNumber (Kind, LastNumber) VALUES ('1', 0);
INSERT INTO tbLabHistopathNumber (Kind, LastNumber) VALUES ('2', 0);

CREATE TABLE tbLabCytologyRequest (
    ControlNum TEXT NOT NULL PRIMARY KEY,
    IdNum TEXT NOT NULL,
    HospNum TEXT NOT NULL DEFAULT '',
    RoomID TEXT,
    Specimen TEXT,
    ClincalHistory TEXT,
    XrayFindings TEXT,
    ClinicalImpression TEXT,
    Remarks TEXT,
    PrevCytology INTEGER,
    PrevCDate TEXT,
    RequestDate TEXT NOT NULL
);
CREATE INDEX ixLabCytologyRequestPatient ON tbLabCytologyRequest (IdNum);

CREATE TABLE tbLabSurgicalRequest (
    ControlNum TEXT NOT NULL PRIMARY KEY,
    IdNum TEXT NOT NULL,
    HospNum TEXT NOT NULL DEFAULT '',
    RoomID TEXT,
    SourceOfTissue TEXT,
    TypeOfOperation TEXT,
    FindingsOfOperation TEXT,
    PreviousOperation TEXT,
    PreviousRadiation TEXT,
    MenstrualHistory TEXT,
    PertinentClinicalData TEXT,
    ClinicalDiagnosis TEXT,
    Questions TEXT,
    OperationDate TEXT,
    RequestDate TEXT NOT NULL
);
CREATE INDEX ixLabSurgicalRequestPatient ON tbLabSurgicalRequest (IdNum);

CREATE TABLE tbLabRenalRequest (
    RenalNum TEXT NOT NULL PRIMARY KEY,
    IdNum TEXT NOT NULL,
    HospNum TEXT NOT NULL DEFAULT '',
    Room TEXT,
    DonorAge TEXT,
    DonorRelationship TEXT,
    CYALevel TEXT,
    ReasonForBiopsy TEXT,
    RenalQuestions TEXT,
    DateOfOperation TEXT,
    DateOfTransplant TEXT,
    RenalOperationFindings TEXT,
    RenalOperationType TEXT,
    RenalPreOperation TEXT,
    RenalTissue TEXT,
    ClinicalHistory TEXT,
    ClinicalImpression TEXT,
    Hypertensive TEXT,
    HypertensiveDuration TEXT,
    Diabetic TEXT,
    DiabeticDuration TEXT,
    OtherPastIllnesses TEXT,
    UrinalysisResult TEXT,
    SerumCrea TEXT,
    UrineProtein TEXT,
    AsoTiter TEXT,
    ANA TEXT,
    HepBsAg TEXT,
    HCV TEXT,
    OtherLabs TEXT,
    PresentMedications TEXT,
    PreviousBiopsies TEXT,
    DonorName TEXT,
    RequestDate TEXT NOT NULL
);
CREATE INDEX ixLabRenalRequestPatient ON tbLabRenalRequest (IdNum);
