#include "core/modLab.h"

#include "core/clsLoadExam.h"
#include "core/session.h"
#include "platform/dates/dates.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"

#include <QDate>
#include <QDateTime>

#include <cmath>
#include <stdexcept>

namespace core {

namespace {

// The current user's own connection: the same object as LabConnection.
db::Connection &userConnection()
{
    const auto &user = session().CurrentUser;
    const db::ConnectionPtr c = user ? user->SQLConnection() : nullptr;
    if (!c)
        throw db::DbError(QStringLiteral("The current user has no database connection."));
    return *c;
}

} // namespace

// The server's clock through the connection, the same on either database.
QString GetServerDate()
{
    return dates::mdy(userConnection().serverNow().date());
}

bool IsServerSunday()
{
    // The server's default week numbering counts Sunday as day 1.
    return userConnection().serverNow().date().dayOfWeek() == Qt::Sunday;
}

QString GetHolidayGreeting()
{
    db::Recordset rs = userConnection().call(QStringLiteral("Build_File..global_VerifyHoliday"));
    if (rs.isEmpty()) {
        rs.close();
        return IsServerSunday() ? QStringLiteral("Today is Sunday.") : QString();
    }
    QString greeting = db::nzText(rs.value(QStringLiteral("HolidayGreeting")));
    if (greeting.isEmpty())
        greeting = QStringLiteral("Today is ") + db::nzText(rs.value(QStringLiteral("HolidayName")))
            + QLatin1Char('.');
    rs.close();
    return greeting;
}

double RoundAmount(const QString &examCode, double amount, const QString &patientType)
{
    Q_UNUSED(examCode)
    Q_UNUSED(patientType)
    HolidayRateFlag = false;
    // Beyond what centavos can count a double has no decimals left to round.
    if (!std::isfinite(amount) || std::fabs(amount) >= 1e15)
        return amount;
    return Money::fromDouble(amount).toDouble();
}

QString GetLabFormatCode(const QString &valueType, const QString &formType)
{
    // A server function in its own dialect; here a procedure of the same
    // name answers with one row whose Code column is the function's value.
    db::Recordset rs = labConnection().call(QStringLiteral("Laboratory.dbo.fn_LabGetFormatCode"), {valueType, formType});
    QString code;
    if (!rs.isEmpty()) {
        const QVariant v = rs.value(QStringLiteral("Code"));
        if (!v.isNull() && db::nzNumber(v) != 0.0)
            code = db::nzText(v);
    }
    rs.close();
    return code;
}

QString FalseText(const QString &hospNum, const QString &examCode)
{
    Q_UNUSED(hospNum)
    Q_UNUSED(examCode)
    return QStringLiteral("False");
}

QString ComputeAge(const QString &birthDate)
{
    const QDateTime now = QDateTime::currentDateTime();
    // No birth date: the age of someone born today. The caller's text stays
    // empty, so that a screen that saves it never stores today as a birth
    // date.
    const QDate born = birthDate.trimmed().isEmpty() ? now.date() : dates::readDate(birthDate);
    if (!born.isValid())
        throw std::invalid_argument(QStringLiteral("\"%1\" is not a date.").arg(birthDate).toStdString());
    // A server function in its own dialect; here a procedure of the same
    // name answers with one row whose Age column is the function's value.
    db::Recordset rs = labConnection().call(QStringLiteral("Laboratory.dbo.fn_LabComputeAge"), {born, now});
    const QString age = rs.isEmpty() ? QStringLiteral("0") : db::nzText(rs.value(QStringLiteral("Age")));
    rs.close();
    return age;
}

QString GetMedTechName()
{
    const auto &user = session().CurrentUser;
    db::Recordset rs = labConnection().call(QStringLiteral("Laboratory..Lab_GetMedTech"),
                                            {user ? user->EmployeeCode() : QString()});
    const QString name = rs.isEmpty() ? QString() : db::nzText(rs.value(QStringLiteral("Medtech")));
    rs.close();
    return name;
}

bool CheckClearance(const QString &idNum)
{
    db::Recordset rs = labConnection().call(QStringLiteral("Lab_CheckClearance"), {idNum, session().DepartmentCode});
    const bool closed = !rs.isEmpty();
    rs.close();
    return closed;
}

hospital::CodeRecord SearchLabCode(int kind, const QString &code, const QString &filter)
{
    LabCodeFound = true;
    const auto &search = session().LabCodeSearch;
    const hospital::CodeRecord record = search ? search->showSearchForm(kind, code, filter) : hospital::CodeRecord();
    QString keyField;
    switch (kind) {
    case 1: keyField = QStringLiteral("LabExam"); break;
    case 2: keyField = QStringLiteral("Specimen"); break;
    case 3: keyField = QStringLiteral("Company"); break;
    case 5: keyField = QStringLiteral("ExamSpecimen"); break;
    case 7: keyField = QStringLiteral("Description"); break;
    case 8: keyField = QStringLiteral("Reagent"); break;
    default: break;
    }
    if (keyField.isEmpty() || record.text(keyField).isEmpty()) {
        LabCodeFound = false;
        return {};
    }
    return record;
}

bool HasPendingRequests(const QString &idNum)
{
    db::Recordset rs = labConnection().call(QStringLiteral("LABORATORY..Lab_CheckWithPending"),
                                            {idNum.trimmed(), QStringLiteral("LB")});
    const bool pending = !rs.isEmpty() && db::nzNumber(rs.value(QStringLiteral("Total"))) > 0;
    rs.close();
    return pending;
}

Money markedUpPrice(Money price, double markupPercentage)
{
    // Both in whole numbers, halves to the even number; the centavos of the
    // price are dropped before the markup. 64 bits hold any price.
    const qint64 percent = static_cast<qint64>(std::nearbyint(markupPercentage));
    const qint64 pesos = price.wholePesosHalfEven();
    // pesos * percent / 100 + pesos, in centavos: exact.
    return Money::fromCentavos(pesos * percent + pesos * 100);
}

Money ApplyMarkup(Money price, const QString &examCode)
{
    clsLoadExam &exam = ExamLoader();
    exam.LoadExam(examCode);
    return markedUpPrice(price, exam.MarkupPercentage());
}

double ApplyMarkup(double price, const QString &examCode)
{
    return ApplyMarkup(Money::fromDouble(price), examCode).toDouble();
}

} // namespace core
