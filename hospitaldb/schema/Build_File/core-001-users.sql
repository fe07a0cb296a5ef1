-- Departments (modules) of the hospital system that users log in to.
CREATE TABLE IF NOT EXISTS tbCoDepartment (
    DeptCode   TEXT PRIMARY KEY,
    Department TEXT NOT NULL
);

-- Employees of the hospital.
CREATE TABLE IF NOT EXISTS tbCoEmployee (
    EmployeeID   TEXT PRIMARY KEY,
    LastName     TEXT NOT NULL,
    FirstName    TEXT NOT NULL,
    MiddleName   TEXT,
    Initial      TEXT,
    Position     TEXT,
    DepartmentID TEXT,
    Active       INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX IF NOT EXISTS ixCoEmployeeName ON tbCoEmployee (LastName, FirstName);

-- Logins. Passwords are kept as Argon2id hashes only.
CREATE TABLE IF NOT EXISTS tbCoUserLogin (
    UserID       TEXT PRIMARY KEY,
    EmployeeID   TEXT NOT NULL REFERENCES tbCoEmployee (EmployeeID),
    PasswordHash TEXT NOT NULL,
    Active       INTEGER NOT NULL DEFAULT 1,
    CreatedDate  TEXT
);

-- Which modules a login may enter, from which station, with which right
-- letters. Station "3" or "ALL" is a laboratory station.
CREATE TABLE IF NOT EXISTS tbCoUserDepartment (
    UserID   TEXT NOT NULL REFERENCES tbCoUserLogin (UserID),
    DeptCode TEXT NOT NULL REFERENCES tbCoDepartment (DeptCode),
    Station  TEXT NOT NULL,
    Rights   TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (UserID, DeptCode)
);

-- Second-level rights, asked by the password prompt: the password of any
-- active holder of the department and right code passes.
CREATE TABLE IF NOT EXISTS tbCoUserRightCode (
    UserID    TEXT NOT NULL REFERENCES tbCoUserLogin (UserID),
    DeptCode  TEXT NOT NULL REFERENCES tbCoDepartment (DeptCode),
    RightCode TEXT NOT NULL,
    PRIMARY KEY (UserID, DeptCode, RightCode)
);
