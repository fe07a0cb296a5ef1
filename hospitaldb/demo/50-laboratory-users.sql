-- The rights codes of the laboratory module and who holds them.
INSERT INTO Laboratory.tbLabRights (RightsCode, Rights, TimeWindow) VALUES
    (1, 'FULL ACCESS', 0),
    (2, 'FULL ACCESS DURING DUTY HOURS', 1),
    (3, 'RESULT ENTRY AND VERIFICATION', 0),
    (4, 'CHARGING AND PRINTING', 0),
    (5, 'INQUIRY ONLY', 0);

INSERT INTO Laboratory.tbLabUser (EmployeeID, RightsCode, Active, TimeStart, TimeExpire) VALUES
    ('E0102', 1, 1, '', ''),
    ('E0103', 4, 1, '', ''),
    ('E0104', 3, 1, '', ''),
    ('E0105', 3, 1, '', ''),
    ('E0106', 1, 1, '', ''),
    ('E0107', 2, 1, '06:00', '14:00'),
    ('E0108', 2, 1, '22:00', '06:00'),
    ('E0109', 4, 0, '', '');

-- The discounts that the radiology department keeps for the hospital.
INSERT INTO Radiology.tbDiscountRate (DiscType, RevenueID, MSSClassification, Percentage) VALUES
    ('SM', 'LB', '', 20),
    ('SM', 'MD', '', 20),
    ('QF', 'LB', 'C1', 50),
    ('QF', 'LB', 'C2', 25),
    ('QF', 'LB', '', 10),
    ('GE', 'LB', '', 15),
    ('GD', 'LB', '', 10),
    ('KE', 'LB', '', 30),
    ('KD', 'LB', '', 20);

INSERT INTO Billing.tbAssessmentNum (AssessmentNum) VALUES (5200);
