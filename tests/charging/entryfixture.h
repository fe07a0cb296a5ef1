#pragma once

// What the tests of the charging entry screens script alike: the exam and
// doctor searches answering, a confined patient's admission, and prints that
// reach no printer of the machine but PDF files of a folder.

#include "platform/db/connection.h"
#include "platform/settings/settings.h"
#include "tests/support/app/session.h"

#include <QPrinterInfo>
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

// The rows of a query as texts, their values apart by blanks: a number as
// its value (195, not the server's "195.00"), a Null as "-".
inline QStringList rowTexts(db::Connection &c, const QString &sql, const QVariantList &args)
{
    const db::Recordset rs = c.query(sql, args);
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r) {
        QStringList values;
        for (int col = 0; col < rs.fieldCount(); ++col) {
            const QVariant v = rs.valueAt(r, col);
            const bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong
                || v.typeId() == QMetaType::Int;
            values << (v.isNull() ? QStringLiteral("-") : number ? QString::number(v.toDouble()) : v.toString());
        }
        out << values.join(QLatin1Char(' '));
    }
    return out;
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

// No print may reach a printer of the machine that runs the tests (once,
// before the first test).
inline bool noPrinterHere()
{
    qputenv("CUPS_SERVER", "/nonexistent/laboratory-tests/cups.sock");
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    return QPrinterInfo::defaultPrinter().isNull();
}

// The report files of the source tree; a print becomes a PDF in folder.
inline void printInto(const QString &folder)
{
    settings::setValue(settings::laboratoryApplication(), QStringLiteral("Reports"), QStringLiteral("Folder"),
                       qEnvironmentVariable("LAB_SOURCE_DIR") + QStringLiteral("/reports"));
    settings::setValue(settings::laboratoryApplication(), QStringLiteral("Printing"), QStringLiteral("OutputFolder"),
                       folder);
}

} // namespace entryfixture
