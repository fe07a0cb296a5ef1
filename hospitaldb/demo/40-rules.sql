-- The demo hospital's holidays, the names its technologists sign with, and
-- the exams that carry a surcharge for pay patients.

INSERT INTO Build_File.tbCoHoliday (HolidayDate, HolidayName, HolidayGreeting, Yearly) VALUES
    ('2000-01-01', 'NEW YEAR''S DAY', 'Happy New Year!', 1),
    ('2000-04-09', 'ARAW NG KAGITINGAN', NULL, 1),
    ('2000-05-01', 'LABOR DAY', NULL, 1),
    ('2000-06-12', 'INDEPENDENCE DAY', 'Happy Independence Day!', 1),
    ('2000-11-01', 'ALL SAINTS'' DAY', '', 1),
    ('2000-11-30', 'BONIFACIO DAY', NULL, 1),
    ('2000-12-08', 'FEAST OF THE IMMACULATE CONCEPTION', NULL, 1),
    ('2000-12-25', 'CHRISTMAS DAY', 'Merry Christmas!', 1),
    ('2000-12-30', 'RIZAL DAY', NULL, 1),
    ('2026-04-02', 'MAUNDY THURSDAY', 'A blessed Holy Week!', 0),
    ('2026-04-03', 'GOOD FRIDAY', 'A blessed Holy Week!', 0),
    ('2026-08-31', 'NATIONAL HEROES DAY', NULL, 0),
    ('2027-03-25', 'MAUNDY THURSDAY', 'A blessed Holy Week!', 0),
    ('2027-03-26', 'GOOD FRIDAY', 'A blessed Holy Week!', 0),
    ('2027-08-30', 'NATIONAL HEROES DAY', NULL, 0);

INSERT INTO Laboratory.tbLabMedTech (EmployeeID, MedTech, LicenseNo, Active) VALUES
    ('E0102', 'MARIA CRISTINA L. SANTOS, RMT', '0031452', 1),
    ('E0104', 'ANNA LIZA M. GARCIA, RMT', '0045518', 1),
    ('E0105', 'PAOLO R. BAUTISTA, RMT', '0052207', 1),
    ('E0106', 'GRACE T. VILLANUEVA, MD, FPSP', '0098731', 1),
    ('E0107', 'ROBERTO C. MENDOZA, RMT', '0061129', 1),
    ('E0108', 'LIZA N. FLORES, RMT', '0063390', 1),
    ('E0109', 'EDGAR P. CASTILLO, RMT', '0040077', 0);

INSERT INTO Build_File.tbCoLabSurcharge (ExamID, PatientType, WithSurcharge) VALUES
    (223, 'P', 'Y'),
    (223, 'S', 'N'),
    (705, 'P', 'Y'),
    (309, 'P', 'Y');
