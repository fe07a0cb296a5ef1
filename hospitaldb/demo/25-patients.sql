-- A few patients of the demo hospital that the walkthrough starts from: one
-- in-patient of each kind of account, an out-patient and an emergency-room
-- visit, and two walk-ins. The generated patients follow in the next step.
INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, BirthPlace, CivilStatus,
                                   BloodType, Religion, Occupation, HouseStreet, Barangay, ZipCode, TelNo, AccountNum,
                                   MSSClassification, RegisteredDate, EmployeeID) VALUES
    ('100001', 'DELA CRUZ', 'JUAN', 'SANTOS', 'M', '1968-03-14', 'MANILA', '2', 'O+', 'ROMAN CATHOLIC', 'JEEPNEY DRIVER',
     '1456 MAGDALENA ST.', 'BRGY. 310', '1003', '0917-555-0101', '1000', 'C1', '2015-06-02 09:12:00', 'E0103'),
    ('100002', 'SANTOS', 'MARIA CLARA', 'REYES', 'F', '1990-11-02', 'QUEZON CITY', '2', 'A+', 'ROMAN CATHOLIC', 'TEACHER',
     '22 SCOUT RALLOS ST.', 'LAGING HANDA', '1100', '0918-555-0102', '5001', '', '2018-01-20 14:30:00', 'E0103'),
    ('100003', 'GARCIA', 'PEDRO', 'MACARAEG', 'M', '1952-07-29', 'PAMPANGA', '3', 'B+', 'IGLESIA NI CRISTO', 'RETIRED',
     '908 ASUNCION ST.', 'BRGY. 271', '1006', NULL, '6102', 'C2', '2010-09-11 08:05:00', 'E0103'),
    ('100004', 'BAUTISTA', 'ANGELICA', 'FLORES', 'F', '2019-04-18', 'MANILA', '0', 'O+', 'ROMAN CATHOLIC', NULL,
     '55-B TAYUMAN ST.', 'BRGY. 201', '1012', '0927-555-0104', '1000', '', '2019-04-18 06:40:00', 'E0103'),
    ('100005', 'TAN', 'WILLIAM', 'GO', 'M', '1975-12-05', 'BINONDO, MANILA', '2', 'AB+', 'BUDDHIST', 'BUSINESSMAN',
     '312 ONGPIN ST.', 'BRGY. 293', '1006', '0917-555-0105', '5002', '', '2012-02-14 10:00:00', 'E0103'),
    ('100006', 'MENDOZA', 'ROSALINDA', 'PASCUAL', 'F', '1983-08-21', 'BATANGAS CITY', '1', 'A-', 'ROMAN CATHOLIC', 'NURSE',
     '1701 DIMASALANG ST.', 'BRGY. 512', '1008', '0939-555-0106', '6001', '', '2020-10-05 16:20:00', 'E0103');

INSERT INTO Patient_Data.tbPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, RoomID, RoomClass, AttendingDoctor,
                                    AccountNum, PatientType, OkeyLab, PackageID, AdmDiagnosis, EmployeeID) VALUES
    ('2500101', '100001', '2025-11-28 21:15:00', NULL, NULL, '409', 'E', '1010', '1000', 'P', 1, '',
     'COMMUNITY-ACQUIRED PNEUMONIA', 'E0103'),
    ('2500102', '100002', '2025-11-30 08:45:00', NULL, NULL, '303', 'A', '1030', '5001', 'P', 1, '908',
     'EXECUTIVE CHECK-UP', 'E0103'),
    ('2500103', '100003', '2025-11-20 13:05:00', NULL, '2025-12-01 10:00:00', '205', 'C', '1013', '6102', 'P', 1, '',
     'CHRONIC KIDNEY DISEASE', 'E0103'),
    ('2500104', '100004', '2025-12-01 02:30:00', NULL, NULL, '505', 'G', '1020', '1000', 'S', 0, '',
     'DENGUE FEVER WITH WARNING SIGNS', 'E0103'),
    ('2500105', '100005', '2025-12-02 11:10:00', NULL, NULL, 'ICU-2', 'F', '1012', '5002', 'P', 1, '',
     'ACUTE CORONARY SYNDROME', 'E0103'),
    ('2400987', '100001', '2024-05-03 10:00:00', '2024-05-09 15:30:00', '2024-05-09 14:00:00', '411', 'E', '1010',
     '1000', 'P', 1, '', 'ACUTE GASTROENTERITIS', 'E0103');

INSERT INTO Patient_Data.tbOutPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, ERVisit, CurrentVisit,
                                       AttendingDoctor, AccountNum, PatientType, PackageID, ChiefComplaint, EmployeeID) VALUES
    ('O2500201', '100006', '2025-12-02 09:00:00', NULL, NULL, 0, 1, '1050', '6001', 'P', '', 'ANNUAL CHECK-UP', 'E0103'),
    ('E2500301', '100002', '2025-11-29 23:40:00', '2025-11-30 08:30:00', NULL, 1, 0, '1052', '5001', 'P', '',
     'ABDOMINAL PAIN', 'E0103');

INSERT INTO Patient_Data.tbCashPatient (HospNum, LastName, FirstName, MiddleName, HouseStreet, Purok, Barangay, ZipCode,
                                        BirthDate, Age, Sex, CivilStatus, AccountNum, RegisteredDate, EmployeeID) VALUES
    ('W1001', 'AQUINO', 'RAMON', 'TORRES', '14 JUAN LUNA ST.', '', 'BRGY. 287', '1006', '1979-02-10', '', 'M', '2',
     '1000', '2025-11-15 10:20:00', 'E0103'),
    ('W1002', 'LIM', 'CRISTINA', 'SY', '88 MASANGKAY ST.', '', 'BRGY. 295', '1010', NULL, '34', 'F', '1', '1000',
     '2025-11-18 15:05:00', 'E0103');

INSERT INTO Patient_Data.tbLastWalkInNum (lastopd, transnum) VALUES ('W1002', 1002);
