-- Result form formats for the sheets that the first catalogue had none for
-- (stone analysis, lupus, the two HLA antibody sheets, and a format kept
-- without a printout), and exams that use them, so that every sheet can be
-- assigned and its sample printed.

INSERT INTO Laboratory.tbLab_BuildFormFormats (FormCode, Description, FormType, ValueType, Active) VALUES
    (23, 'STONE ANALYSIS', 'H', 'C', 1),
    (24, 'LUPUS ANTICOAGULANT', 'H', 'L', 1),
    (25, 'HLA ANTIBODY SCREENING', 'E', '1', 1),
    (26, 'HLA ANTIBODY IDENTIFICATION', 'E', '2', 1),
    (27, 'RESULT KEPT WITHOUT A PRINTOUT', 'U', '', 1);

INSERT INTO Build_File.tbCoLabExam (LabExamID, LabExam, ResultName, ShortName, SectionID, DivisionCode, Status, Classification, RateA, RateB, RateC, RateD, RateE, RateF, RateG, MarkupPercentage, FormType, ValueType, MaleMinValue, MaleMaxValue, FeMaleMinValue, FeMaleMaxValue, cuUnit, siUnit, ConversionFactor, DescriptiveMinValue, DescriptiveMaxValue, Operator, Remarks) VALUES
    (114, 'LUPUS ANTICOAGULANT (DRVVT)', 'LUPUS ANTICOAGULANT (DRVVT)', 'LA-DRVVT', '1', 'CP', 'A', 'C', 1950, 1800, 1650, 1500, 1350, 1800, 1125, 25, 'H', 'L', 0, 0, 0, 0, 'ratio', '', 0, '', '', '', ''),
    (225, 'TOTAL CALCIUM', 'TOTAL CALCIUM', 'CA', '2', 'CP', 'A', 'C', 325, 300, 275, 250, 225, 300, 190, 30, 'P', '8', 8.6, 10.3, 8.6, 10.3, 'mg/dL', 'mmol/L', 0.2495, '8.6', '10.3', 'x', ''),
    (414, 'HLA ANTIBODY SCREENING (PRA)', 'HLA ANTIBODY SCREENING (PRA)', 'HLA PRA', '4', 'CP', 'A', 'C', 9750, 9000, 8250, 7500, 6750, 9000, 5625, 0, 'E', '1', 0, 0, 0, 0, '%', '', 0, '', '', '', ''),
    (415, 'HLA SINGLE ANTIGEN ANTIBODY IDENTIFICATION', 'HLA SINGLE ANTIGEN ANTIBODY IDENTIFICATION', 'HLA SAB', '4', 'CP', 'A', 'C', 22100, 20400, 18700, 17000, 15300, 20400, 12750, 0, 'E', '2', 0, 0, 0, 0, 'MFI', '', 0, '', '', '', ''),
    (416, 'CD4/CD8 LYMPHOCYTE SUBSETS (FLOW CYTOMETRY)', 'CD4/CD8 LYMPHOCYTE SUBSETS (FLOW CYTOMETRY)', 'CD4/CD8', '4', 'CP', 'A', 'C', 3250, 3000, 2750, 2500, 2250, 3000, 1875, 0, 'F', '', 0, 0, 0, 0, 'cells/uL', '', 0, '', '', '', ''),
    (507, 'URINARY STONE ANALYSIS', 'URINARY STONE ANALYSIS', 'STONE', '5', 'CP', 'A', 'C', 1300, 1200, 1100, 1000, 900, 1200, 750, 0, 'H', 'C', 0, 0, 0, 0, '', '', 0, '', '', '', '');

INSERT INTO Build_File.tbCoLabSpecimen (SpecimenID, Specimen, Class, ReportGroup, Active) VALUES
    (24, 'URINARY CALCULUS (STONE)', 'A', 'CALCULI', 1);

INSERT INTO Build_File.tbCoLabExamSpecimen (ExamID, SpecimenID) VALUES
    (114, 3),
    (225, 2),
    (414, 2),
    (415, 2),
    (416, 1),
    (507, 24);

-- Reference fields of the two-column and cut-off exams, as the format
-- assignment keeps them.
UPDATE Build_File.tbCoLabExam SET PromptData = 'Clotting time (capillary): 2 - 8 minutes',
    PromptData2 = 'Bleeding time (Duke): 1 - 3 minutes' WHERE LabExamID = 109;
UPDATE Build_File.tbCoLabExam SET PromptData = 'pH 7.35 - 7.45; pCO2 35 - 45 mmHg',
    PromptData2 = 'pO2 80 - 100 mmHg; HCO3 22 - 26 mmol/L' WHERE LabExamID = 223;
UPDATE Build_File.tbCoLabExam SET cuUnit = 'S/CO', DefaultValue = '1.00' WHERE LabExamID IN (401, 403);
UPDATE Build_File.tbCoLabExam SET cuUnit = 'mIU/mL', DefaultValue = '10' WHERE LabExamID = 402;
