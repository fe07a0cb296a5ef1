/*
 * Finds the patient behind a request's visit number, and the reader's fee for his room class. The
 * form of the number decides the source: digits alone go to the admission search, anything else to
 * the out-patient table. Both ways need the session's patient search, without which nothing is
 * returned.
 */
#include "nursing/commpatient.h"

#include "core/clsLoadExam.h"
#include "core/modLab.h"
#include "core/session.h"
#include "platform/db/connection.h"

#include <stdexcept>

namespace nursing {

namespace {

QString ageOf(const QString &birthDate)
{
    try {
        // A birth date that ComputeAge rejects as an invalid argument leaves the age empty instead
        // of ending the whole load.
        return core::ComputeAge(birthDate);
    } catch (const std::invalid_argument &) {
        return QString();
    }
}

QString fullName(const hospital::PatientRecord &p)
{
    return p.LastName + QStringLiteral(", ") + p.FirstName + QLatin1Char(' ') + p.MiddleName;
}

} // namespace

bool IsAdmissionNumber(const QString &idNum)
{
    const QString t = idNum.trimmed();
    if (t.isEmpty())
        return false;
    for (const QChar ch : t)
        if (!ch.isDigit())
            return false;
    return true;
}

std::optional<CommPatient> LoadCommPatientRecord(const QString &idNum)
{
    const auto &search = core::session().PatientMasterSearch;
    if (!search)
        return std::nullopt;
    CommPatient p;
    p.admission = IsAdmissionNumber(idNum);
    if (p.admission) {
        if (!search->openadmission(idNum.trimmed()))
            return std::nullopt;
        const hospital::AdmissionRecord &a = search->Admission();
        p.idNum = a.IDNumber;
        p.hospNum = a.HospitalNumber;
        p.name = fullName(a.Patient);
        p.age = ageOf(a.Patient.BirthDate);
        p.sex = a.Patient.Sex;
        p.civilStatus = a.Patient.CivilStatus.Description;
        p.account = a.Account.AccountNumber;
        p.room = a.Room.Text;
        p.roomClass = a.Room.RoomClassID;
        return p;
    }
    const db::Recordset visit = core::labConnection().query(
        QStringLiteral("SELECT IdNum, HospNum, AccountNum FROM Patient_Data..tbOutPatient WHERE IdNum = ?"),
        {idNum.trimmed()});
    if (visit.isEmpty())
        return std::nullopt;
    p.idNum = visit.text(QStringLiteral("IdNum"));
    p.hospNum = visit.text(QStringLiteral("HospNum"));
    p.account = visit.text(QStringLiteral("AccountNum"));
    p.room = QStringLiteral("OPD");
    // A visit whose master record cannot be loaded is still returned, with name, age, sex and
    // civil status empty.
    if (search->LoadPatient(p.hospNum)) {
        const hospital::PatientRecord &m = search->PatientMaster();
        p.name = fullName(m);
        p.age = ageOf(m.BirthDate);
        p.sex = m.Sex;
        p.civilStatus = m.CivilStatus.Description;
    }
    return p;
}

core::Money ReaderFeeOfClass(const core::clsLoadExam &exam, const QString &roomClass)
{
    const QString c = roomClass.trimmed().toUpper();
    const QList<core::Money> fees{exam.ProfFeeAAmount(), exam.ProfFeeBAmount(), exam.ProfFeeCAmount(),
                                  exam.ProfFeeDAmount(), exam.ProfFeeEAmount()};
    // The length test matters: indexOf finds an empty text at 0, which would give class A's fee,
    // and it would find "AB" at 0 too. " b " becomes "B", index 1, the second fee; "F" gives -1
    // and a default Money.
    const qsizetype i = c.size() == 1 ? QStringLiteral("ABCDE").indexOf(c) : -1;
    return i < 0 ? core::Money() : fees.at(i);
}

} // namespace nursing
