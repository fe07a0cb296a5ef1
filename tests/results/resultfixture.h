#pragma once

// Request lines of the demo hospital to enter results for.

#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

#include <QDateTime>
#include <QString>

namespace testsupport {

struct Patient {
    QString idNum;
    QString hospNum;
    QString lastName;
    QString firstName;
    QString sex;
};

// An admitted patient of the demo hospital whose sex is given.
inline Patient admittedPatient(db::Connection &c, const QString &sex = QStringLiteral("M"))
{
    const db::Recordset rs = c.query(QStringLiteral("SELECT a.IdNum, a.HospNum, m.LastName, m.FirstName, m.Sex "
                                                    "FROM Patient_Data..tbPatient a "
                                                    "JOIN Patient_Data..tbMaster m ON m.HospNum = a.HospNum "
                                                    "WHERE m.Sex = ? ORDER BY a.IdNum LIMIT 1"),
                                     {sex});
    return {rs.text(0), rs.text(1), rs.text(2), rs.text(3), rs.text(4)};
}

// Posts one request line of the exam for the patient, as the charging
// screens do, and gives its request number.
inline QString postLine(db::Connection &c, const Patient &p, const QString &exam, const QString &stat = QStringLiteral("N"),
                        const QString &orNum = QString())
{
    c.call(QStringLiteral("lab_appendlabmaster"),
           {p.hospNum, p.idNum, exam, 100, QStringLiteral("E0103"), QStringLiteral("I"), QStringLiteral("409"), QString(),
            stat, QStringLiteral("C990001L"), 1, dates::stored(QDateTime::currentDateTime().addSecs(-3600)), QString(), 0,
            0, QString(), QString(), QString(), QString(), 0, QString(), QString(), QString(), 0, orNum});
    return c.query(QStringLiteral("SELECT MAX(RequestNum) FROM Laboratory..tbLabMaster")).text(0);
}

// An exam in a format of the given pair with the reference fields given.
inline void setFormat(db::Connection &c, const QString &exam, const QString &formType, const QString &valueType)
{
    c.execute(QStringLiteral("UPDATE Build_File..tbCoLabExam SET FormType = ?, ValueType = ? WHERE LabExamID = ?"),
              {formType, valueType, exam.toLongLong()});
}

inline QString statusOf(db::Connection &c, const QString &requestNum)
{
    return c.query(QStringLiteral("SELECT Status FROM Laboratory..tbLabMaster WHERE RequestNum = ?"),
                   {requestNum.toLongLong()})
        .text(0);
}

} // namespace testsupport
