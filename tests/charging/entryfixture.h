#pragma once

// What the tests of the charging entry screens script alike: the exam and
// doctor searches answering, and a confined patient's admission.

#include "platform/db/connection.h"
#include "tests/support/app/session.h"

#include <QTest>

namespace entryfixture {

inline hospital::DoctorEntry doctor(const char *code, const char *last, const char *first)
{
    return {QString::fromLatin1(code), QString::fromLatin1(last), QString::fromLatin1(first)};
}

// The exam search finds the exam of the code as the laboratory code search
// returns it.
inline void examSearchFinds(testsupport::LoggedInSession &session, const QString &code)
{
    const db::Recordset e = session.connection->query(
        QStringLiteral("SELECT LabExamID, LabExam, SectionID, RateA, RateB, RateC, RateD, RateE, RateF, RateG "
                       "FROM Build_File..tbCoLabExam WHERE LabExamID = ?"),
        {code.toLongLong()});
    QVariantMap fields;
    for (int c = 0; c < e.fieldCount(); ++c)
        fields.insert(e.fieldName(c), c == 0 ? QVariant(e.text(c)) : e.value(c));
    session.components.labExamSearch->records.enqueue(hospital::CodeRecord(fields));
}

inline void doctorIsChosen(testsupport::LoggedInSession &session, const hospital::DoctorEntry &d)
{
    testsupport::FakeCodeSearch::Answer a;
    a.chosen = true;
    a.doctor = d;
    session.components.codeSearch->answers.enqueue(a);
}

// Patient 100002 confined in a room of the class, as the patient master
// search loads the admission.
inline hospital::AdmissionRecord admission(const QString &number, const QString &roomClass)
{
    hospital::AdmissionRecord a;
    a.HospitalNumber = QStringLiteral("100002");
    a.IDNumber = number;
    a.OkeyLab = true;
    a.Room.RoomClassID = roomClass;
    a.Room.RoomID = QStringLiteral("301");
    a.Patient.HospitalNumber = a.HospitalNumber;
    a.Patient.LastName = QStringLiteral("SANTOS");
    a.Patient.FirstName = QStringLiteral("MARIA CLARA");
    a.Patient.MiddleName = QStringLiteral("REYES");
    a.Patient.Sex = QStringLiteral("F");
    a.Patient.BirthDate = QStringLiteral("01/15/1991");
    a.Patient.CivilStatus = {QStringLiteral("2"), QStringLiteral("Married")};
    return a;
}

} // namespace entryfixture
