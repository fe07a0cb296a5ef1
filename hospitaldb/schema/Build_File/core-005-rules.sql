-- The calendar and surcharge rules of charging.

-- Holidays. A yearly holiday (Yearly 1) falls on the month and day of its
-- HolidayDate every year; any other falls on that date only. HolidayGreeting
-- is shown as the greeting of the day; when it is NULL or empty the
-- greeting is "Today is " and the holiday's name.
CREATE TABLE IF NOT EXISTS tbCoHoliday (
    HolidayDate     TEXT PRIMARY KEY CHECK (length(HolidayDate) = 10),
    HolidayName     TEXT NOT NULL,
    HolidayGreeting TEXT,
    Yearly          INTEGER NOT NULL DEFAULT 0 CHECK (Yearly IN (0, 1))
);

-- Exams that carry a surcharge for a patient type ("P" pay, "S" service).
-- WithSurcharge "Y" means the surcharge applies.
CREATE TABLE IF NOT EXISTS tbCoLabSurcharge (
    ExamID        INTEGER NOT NULL REFERENCES tbCoLabExam (LabExamID),
    PatientType   TEXT NOT NULL,
    WithSurcharge TEXT NOT NULL DEFAULT 'Y',
    PRIMARY KEY (ExamID, PatientType)
);
