-- The demo laboratory's reference values: normal values of the chemistry
-- and immunoassay exams by the reagent in use (one older lot kept
-- inactive), normal values by age of the blood counts and of creatinine,
-- and interpretation texts of the exams whose results need a reading.

INSERT INTO Build_File.tbCoLabReagentValues (Code, ExamCode, ReagentCode, MinValue, MaxValue, MaleMinValue, MaleMaxValue, FemaleMinValue, FemaleMaxValue, SIUnit, ConvUnit, Factor, Status, FormType, ValueType, FormCode, EmployeeID) VALUES
    (1, 201, 1, '70', '110', '', '', '', '', 'mmol/L', 'mg/dL', '0.0555', 1, 'P', '8', 8, 'E0102'),
    (2, 201, 2, '74', '106', '', '', '', '', 'mmol/L', 'mg/dL', '0.0555', 1, 'P', '8', 8, 'E0102'),
    (3, 201, 17, '65', '110', '', '', '', '', 'mmol/L', 'mg/dL', '0.0555', 0, 'P', '8', 8, 'E0102'),
    (4, 205, 3, '', '', '0.7', '1.3', '0.6', '1.1', 'umol/L', 'mg/dL', '88.4', 1, 'P', '7', 7, 'E0102'),
    (5, 205, 4, '', '', '0.66', '1.25', '0.51', '0.95', 'umol/L', 'mg/dL', '88.4', 1, 'P', '7', 7, 'E0102'),
    (6, 207, 5, '', '200', '', '', '', '', 'mmol/L', 'mg/dL', '0.0259', 1, 'P', '8', 8, 'E0102'),
    (7, 208, 6, '', '150', '', '', '', '', 'mmol/L', 'mg/dL', '0.0113', 1, 'P', '8', 8, 'E0102'),
    (8, 211, 7, '', '', '0', '41', '0', '33', 'ukat/L', 'U/L', '0.0167', 1, 'P', '7', 7, 'E0102'),
    (9, 212, 8, '', '', '0', '40', '0', '32', 'ukat/L', 'U/L', '0.0167', 1, 'P', '7', 7, 'E0102'),
    (10, 206, 10, '', '', '3.4', '7.0', '2.4', '5.7', 'umol/L', 'mg/dL', '59.48', 1, 'P', '7', 7, 'E0102'),
    (11, 204, 11, '7', '20', '', '', '', '', 'mmol/L', 'mg/dL', '0.357', 1, 'P', '8', 8, 'E0102'),
    (12, 203, 14, '4.0', '5.6', '', '', '', '', 'mmol/mol', '%', '10.93', 1, 'P', '1', 1, 'E0102'),
    (13, 801, 15, '0.27', '4.2', '', '', '', '', 'mIU/L', 'uIU/mL', '1', 1, 'P', '1', 1, 'E0102'),
    (14, 804, 16, '', '< 0.04', '', '', '', '', 'ug/L', 'ng/mL', '1', 1, 'P', '1', 1, 'E0102');

INSERT INTO Laboratory.tbLab_BuildAgeNValues (AgeCode, ExamCode, Age, MinValue, MaxValue, Unit, Status) VALUES
    (1, 102, '0-30 DAYS', '150', '450', 'x10^9/L', 1),
    (2, 102, '1 MO - 17 YRS', '150', '450', 'x10^9/L', 1),
    (3, 102, '18 YEARS AND ABOVE', '150', '400', 'x10^9/L', 1),
    (4, 106, '0-7 DAYS', '2.5', '6.5', '%', 1),
    (5, 106, '8 DAYS - 17 YEARS', '0.5', '2.0', '%', 1),
    (6, 106, 'ADULT', '0.5', '2.5', '%', 1),
    (7, 205, '0-11 MONTHS', '0.2', '0.4', 'mg/dL', 1),
    (8, 205, '1-12 YEARS', '0.3', '0.7', 'mg/dL', 1),
    (9, 205, '13-17 YEARS', '0.5', '1.0', 'mg/dL', 1),
    (10, 205, '60 YEARS AND ABOVE', '0.6', '1.4', 'mg/dL', 1),
    (11, 205, '< 1 YEAR', '0.1', '0.4', 'mg/dL', 0);

INSERT INTO Laboratory.tbLab_BuildInterpretations (Code, ExamCode, Interpretation, Status) VALUES
    (1, 203, 'Below 5.7%: normal. 5.7% to 6.4%: increased risk of diabetes (prediabetes). 6.5% and above: consistent with diabetes mellitus; confirm with a repeat test.', 1),
    (2, 201, 'Fasting plasma glucose of 126 mg/dL or more on two occasions is consistent with diabetes mellitus. 100 to 125 mg/dL: impaired fasting glucose.', 1),
    (3, 207, 'Desirable: below 200 mg/dL. Borderline high: 200 to 239 mg/dL. High: 240 mg/dL and above.', 1),
    (4, 804, 'A value above the 99th percentile of the reference population (0.04 ng/mL) with a rise or fall on serial testing supports myocardial injury; interpret with the clinical findings and the ECG.', 1),
    (5, 801, 'Interpret together with free T4. Values may be low in the first trimester of pregnancy.', 1),
    (6, 207, 'Old cut-offs (superseded): below 220 mg/dL.', 0);
