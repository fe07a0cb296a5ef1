/*
 * Looks up admissions and patients and keeps the last one loaded in the object, where callers read
 * it by reference. ValidateAdmission and openadmission both end in loadAdmission, which fills
 * m_admission; LoadPatient fills m_patient on its own, and readPatient copies the columns that
 * both queries share. Each lookup empties its record before it queries. Database errors end in
 * failed, which drops the connection so that the next lookup opens a new one.
 */
#include "platform/hospital/patientsearch.h"

#include "platform/dates/dates.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"
#include "platform/hospital/searchdialog.h"
#include "platform/ui/messages.h"

namespace MasterSearch {

using hospital::ListSearch;
using hospital::ListSpec;

namespace {

const char *const kTitle = "Admissions";

QString birthText(const QVariant &stored)
{
    return dates::mdy(db::toDate(stored));
}

// Without a last name the result is empty whatever else is given, which covers an admission whose
// doctor was not found by the left join. "Dr.", "First", "Middle" and "Last" give "Dr. First M.
// Last".
QString completeName(const QString &title, const QString &first, const QString &middle, const QString &last)
{
    if (last.isEmpty())
        return {};
    QStringList parts;
    if (!title.isEmpty())
        parts << title;
    if (!first.isEmpty())
        parts << first;
    if (!middle.isEmpty())
        parts << middle.left(1) + QLatin1Char('.');
    parts << last;
    return parts.join(QLatin1Char(' '));
}

// The patient fields that the admission and the patient master share, from
// the columns of admissionQuery and patientQuery.
void readPatient(const db::Recordset &rs, hospital::PatientRecord &p)
{
    p.HospitalNumber = rs.text(QStringLiteral("HospNum"));
    p.LastName = rs.text(QStringLiteral("LastName"));
    p.FirstName = rs.text(QStringLiteral("FirstName"));
    p.MiddleName = rs.text(QStringLiteral("MiddleName"));
    p.Sex = rs.text(QStringLiteral("Sex"));
    p.BirthDate = birthText(rs.value(QStringLiteral("BirthDate")));
    // A blank status counts as code 1, so the record holds both the code "1" and its word
    // "Single".
    QString civil = rs.text(QStringLiteral("CivilStatus")).trimmed();
    if (civil.isEmpty())
        civil = QStringLiteral("1");
    p.CivilStatus = {civil, clsPatientSearch::civilStatusWord(civil)};
    p.BloodType = rs.text(QStringLiteral("BloodType"));
    // Worked out for the day the record is read; it is not refreshed while the record is kept.
    p.Age = clsPatientSearch::ageText(db::toDate(rs.value(QStringLiteral("BirthDate"))), QDate::currentDate());
    p.Address.HouseStreet = rs.text(QStringLiteral("HouseStreet"));
    p.Address.Barangay = rs.text(QStringLiteral("Barangay"));
    p.Address.Town = rs.text(QStringLiteral("Town"));
    p.Address.Province = rs.text(QStringLiteral("Province"));
    p.Address.ZipCode = rs.text(QStringLiteral("ZipCode"));
}

} // namespace

// Nothing is opened here: the reset makes the next lookup connect with the new string, so a wrong
// string shows up only then. mtsServer is stored and not written back.
void clsPatientSearch::InitConnection(const QString &connectionString, QString &mtsServer)
{
    m_connectionString = connectionString;
    m_mtsServer = mtsServer;
    m_connection.reset();
}

// The reference returned is good only until failed or InitConnection resets m_connection, so ask
// for it again at each use instead of keeping it.
db::Connection &clsPatientSearch::connection()
{
    if (!m_connection || !m_connection->isOpen()) {
        // A copy, because the shared configuration is const and belongs to others too. Only the
        // connection settings are replaced, and only when a connection string was handed over.
        hospital::HospitalSystemConfig config = *m_config;
        if (!m_connectionString.trimmed().isEmpty())
            config.connection = db::ConnectionSettings::fromConnectionString(m_connectionString);
        m_connection = hospital::openComponentConnection(config);
    }
    return *m_connection;
}

void clsPatientSearch::failed(const QString &what, const QString &providerText)
{
    m_connection.reset();
    ui::critical(what + QLatin1Char('\n') + providerText, QString::fromLatin1(kTitle));
}

ListSpec clsPatientSearch::admissionList()
{
    ListSpec s;
    s.title = QString::fromLatin1(kTitle);
    s.noun = QStringLiteral("admission");
    // IdNum has to stay first and keep its name: ValidateAdmission reads it as column 0 of a page
    // row and by name from the dialog's choice.
    s.fields = {{"IdNum", "a.IdNum", "Admission No.", 100},
                {"HospNum", "a.HospNum", "Hospital No.", 90},
                {"PatientName", "m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName", "Patient", 260},
                {"AdmDate", "a.AdmDate", "Admitted", 140},
                {"DcrDate", "a.DcrDate", "Discharged", 140},
                {"RoomID", "a.RoomID", "Room", 70}};
    s.from = QStringLiteral("Patient_Data..tbPatient a JOIN Patient_Data..tbMaster m ON m.HospNum = a.HospNum");
    s.codeExpr = QStringLiteral("a.IdNum");
    s.codeOrder = {{"a.IdNum"}};
    // A patient's latest admission first.
    s.nameOrder = {{"UPPER(m.LastName)"}, {"UPPER(m.FirstName)"}, {"m.HospNum"}, {"a.IdNum", true}};
    // Last and first name, the first two keys above, are the parts of a typed "LAST, FIRST".
    s.nameParts = 2;
    return s;
}

// The doctor's name columns get aliases because the patient's have the same names. The left joins
// keep an admission that has no known account, doctor or address, while a missing master row means
// that no admission is found.
QString clsPatientSearch::admissionQuery()
{
    return QStringLiteral(
        "SELECT a.IdNum, a.HospNum, a.AdmDate, a.DcrDate, a.BillingDate, a.OkeyLab, a.RoomID, a.RoomClass, "
        "a.AccountNum, k.Company, a.AttendingDoctor, d.Title AS DoctorTitle, d.FirstName AS DoctorFirstName, "
        "d.MiddleName AS DoctorMiddleName, d.LastName AS DoctorLastName, m.LastName, m.FirstName, m.MiddleName, "
        "m.Sex, m.BirthDate, m.CivilStatus, m.BloodType, m.HouseStreet, m.Barangay, m.ZipCode, z.Town, z.Province "
        "FROM Patient_Data..tbPatient a "
        "JOIN Patient_Data..tbMaster m ON m.HospNum = a.HospNum "
        "LEFT JOIN Build_File..tbCoCompany k ON k.AccountNum = a.AccountNum "
        "LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = a.AttendingDoctor "
        "LEFT JOIN Build_File..tbCoAddress z ON z.ZipCode = m.ZipCode "
        "WHERE a.IdNum = ?");
}

// The patient columns must carry the same names as in admissionQuery, since readPatient reads both
// results. The account here is the one in the patient master, not that of an admission.
QString clsPatientSearch::patientQuery()
{
    return QStringLiteral(
        "SELECT m.HospNum, m.LastName, m.FirstName, m.MiddleName, m.Sex, m.BirthDate, m.CivilStatus, m.BloodType, "
        "m.HouseStreet, m.Barangay, m.ZipCode, z.Town, z.Province, m.AccountNum, k.Company "
        "FROM Patient_Data..tbMaster m "
        "LEFT JOIN Build_File..tbCoAddress z ON z.ZipCode = m.ZipCode "
        "LEFT JOIN Build_File..tbCoCompany k ON k.AccountNum = m.AccountNum "
        "WHERE m.HospNum = ?");
}

// "2" gives "Married" and a blank code "Single". An unknown code such as "7" comes back as it is,
// and so does "02", which toInt would accept but the length test keeps out.
QString clsPatientSearch::civilStatusWord(const QString &code)
{
    static const char *const words[] = {"Child", "Single", "Married", "Widow", "Separated", "Divorced"};
    const QString c = code.trimmed().isEmpty() ? QStringLiteral("1") : code.trimmed();
    bool ok = false;
    const int i = c.toInt(&ok);
    return ok && c.size() == 1 && i >= 0 && i <= 5 ? QString::fromLatin1(words[i]) : c;
}

QString clsPatientSearch::ageText(const QDate &birth, const QDate &today)
{
    if (!birth.isValid() || birth > today)
        return {};
    int years = today.year() - birth.year();
    // This year's birthday is counted from the first of the month, because 29 February does not
    // exist in each year. Born on 29 February 2020 and seen on 28 February 2023, the birthday
    // falls on 1 March, still ahead, so 3 years become 2.
    if (QDate(today.year(), birth.month(), 1).addDays(birth.day() - 1) > today)
        --years;
    if (years >= 1)
        return QString::number(years);
    // Born on 20 November 2024 and seen on 10 March 2025: 12 + 3 - 11 = 4 months, less one because
    // day 10 is before day 20, gives "3M".
    int months = (today.year() - birth.year()) * 12 + today.month() - birth.month();
    if (today.day() < birth.day())
        --months;
    if (months >= 1)
        return QString::number(months) + QLatin1Char('M');
    // Reached only below one full month; a child born today is "0D".
    return QString::number(birth.daysTo(today)) + QLatin1Char('D');
}

// An unknown number returns false, while a database failure throws DbError for the caller to
// report.
bool clsPatientSearch::loadAdmission(const QString &number)
{
    m_admission = {};
    const db::Recordset rs = connection().query(admissionQuery(), {number});
    if (rs.isEmpty())
        return false;
    // Filled as a local and assigned only at the end, so an exception halfway leaves m_admission
    // empty and not half filled.
    hospital::AdmissionRecord a;
    a.HospitalNumber = rs.text(QStringLiteral("HospNum"));
    a.IDNumber = rs.text(QStringLiteral("IdNum"));
    a.AdmissionDate = db::toDateTime(rs.value(QStringLiteral("AdmDate")));
    a.DischargeDate = db::toDateTime(rs.value(QStringLiteral("DcrDate")));
    a.BillingDate = db::toDateTime(rs.value(QStringLiteral("BillingDate")));
    a.OkeyLab = db::nzBool(rs.value(QStringLiteral("OkeyLab")));
    a.Room.RoomID = rs.text(QStringLiteral("RoomID"));
    a.Room.Text = a.Room.RoomID;
    a.Room.RoomClassID = rs.text(QStringLiteral("RoomClass"));
    a.Account.AccountNumber = rs.text(QStringLiteral("AccountNum"));
    a.Account.Company = rs.text(QStringLiteral("Company"));
    a.AttendingDoctor1.Code = rs.text(QStringLiteral("AttendingDoctor"));
    a.AttendingDoctor1.CompleteName =
        completeName(rs.text(QStringLiteral("DoctorTitle")), rs.text(QStringLiteral("DoctorFirstName")),
                     rs.text(QStringLiteral("DoctorMiddleName")), rs.text(QStringLiteral("DoctorLastName")));
    readPatient(rs, a.Patient);
    // The patient inside an admission gets the admission's account, which may differ from the one
    // LoadPatient reads from the master.
    a.Patient.Account = a.Account;
    m_admission = a;
    return true;
}

bool clsPatientSearch::ValidateAdmission(const QString &text)
{
    m_admission = {};
    const QString criteria = ListSearch::normalise(text);
    const ListSpec def = admissionList();
    const ListSearch search(def);
    QString number;
    try {
        switch (ListSearch::modeOf(criteria)) {
        case ListSearch::Mode::Code:
            // A code that names no admission is not an error: it falls through to the list, opened
            // from the same text.
            if (loadAdmission(criteria))
                return true;
            break;
        case ListSearch::Mode::Name: {
            // A page of one row with its more mark is enough to tell a unique name from several,
            // without reading the whole list.
            const hospital::ListPage first = search.page(connection(), criteria, {}, 1);
            if (first.rows.size() == 1 && !first.more)
                return loadAdmission(db::nzText(first.rows.first().value(0)));
            break;
        }
        case ListSearch::Mode::All:
            break;
        }
        const QVariantMap chosen = hospital::pickFromList(connection(), def, criteria);
        number = db::nzText(chosen.value(QStringLiteral("IdNum")));
        // If the user chooses nothing, number is empty and the call returns false with m_admission
        // still empty.
        return !number.isEmpty() && loadAdmission(number);
    } catch (const db::DbError &e) {
        failed(QStringLiteral("The admission could not be looked up."), e.providerText());
        m_admission = {};
        return false;
    }
}

// Opens by number alone and never shows the list: an unknown number just returns false.
bool clsPatientSearch::openadmission(const QString &admissionNumber)
{
    try {
        return loadAdmission(admissionNumber.trimmed());
    } catch (const db::DbError &e) {
        failed(QStringLiteral("The admission could not be opened."), e.providerText());
        m_admission = {};
        return false;
    }
}

// Leaves m_admission as it was, so the two records may belong to different patients.
bool clsPatientSearch::LoadPatient(const QString &hospitalNumber)
{
    m_patient = {};
    try {
        const db::Recordset rs = connection().query(patientQuery(), {hospitalNumber.trimmed()});
        if (rs.isEmpty())
            return false;
        hospital::PatientRecord p;
        readPatient(rs, p);
        p.Account = {rs.text(QStringLiteral("AccountNum")), rs.text(QStringLiteral("Company"))};
        m_patient = p;
        return true;
    } catch (const db::DbError &e) {
        failed(QStringLiteral("The patient could not be loaded."), e.providerText());
        return false;
    }
}

} // namespace MasterSearch
