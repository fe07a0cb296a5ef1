-- The demo hospital.
INSERT INTO Patient_Data.tbHospitalInfo (HospitalID, Company, address1, address2, Title, TinNo, TelNo, mtsservername)
VALUES (1, 'OUR LADY OF MERCY GENERAL HOSPITAL', '1204 Rizal Avenue, Sta. Cruz, Manila', 'Metro Manila 1003',
        'DEPARTMENT OF LABORATORY MEDICINE', '000-123-456-000', '(02) 8711-2345', NULL);

INSERT INTO Build_File.tbCoDepartment (DeptCode, Department) VALUES ('00', 'ADMINISTRATION');
INSERT INTO Build_File.tbCoDepartment (DeptCode, Department) VALUES ('1', 'ADMITTING');
INSERT INTO Build_File.tbCoDepartment (DeptCode, Department) VALUES ('2', 'BILLING');
INSERT INTO Build_File.tbCoDepartment (DeptCode, Department) VALUES ('3', 'LABORATORY');
INSERT INTO Build_File.tbCoDepartment (DeptCode, Department) VALUES ('4', 'NURSING SERVICE');
INSERT INTO Build_File.tbCoDepartment (DeptCode, Department) VALUES ('5', 'RADIOLOGY');

INSERT INTO Laboratory.tbLabSlip (ChargeSlip, RequestNum) VALUES (12345, 0);
