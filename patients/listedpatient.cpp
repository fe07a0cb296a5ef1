/*
 * Runs the walk-in and the regular-patient searches through one shared routine and keeps the
 * patient found as text. Each ValidatePatient passes its ListedKind, which holds the procedure,
 * captions and messages, to detail::searchListed. That routine packs the database reads and the
 * optional pick list into LookupSteps, lets findOne choose the row and has fillPatient copy it.
 * The target is cleared first, so it holds either the patient of this search or nothing.
 */
#include "patients/listedpatient.h"

#include "core/session.h"
#include "patients/clsCashPatientSearch.h"
#include "patients/clsRegularPatientSearch.h"
#include "patients/listedpatient_p.h"
#include "patients/lookup_p.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/screenhost.h"

namespace patients {

namespace {

// The current user's own connection, on which these searches run.
db::Connection &userConnection()
{
    const auto &user = core::session().CurrentUser;
    const db::ConnectionPtr c = user ? user->SQLConnection() : nullptr;
    // A missing user and a user without a connection end in the same DbError, which searchListed
    // catches and reports like a failure of the database.
    if (!c)
        throw db::DbError(QStringLiteral("No user is logged in."));
    return *c;
}

const detail::ListedKind &walkInKind()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. The values follow the order of ListedKind's members.
    static const detail::ListedKind kind{
        QStringLiteral("Lab_SearchCashPatients"),
        QStringLiteral("Walk In Patients"),
        true,
        QString(),
        QString(),
        QStringLiteral("Unable to search the walk-in patients: "),
        QStringLiteral("Walk-in patient %1 is no longer on file.\nPlease search for the patient again.")};
    return kind;
}

const detail::ListedKind &regularKind()
{
    static const detail::ListedKind kind{
        QStringLiteral("Laboratory..spGlobal_RegularPatients"),
        QStringLiteral("Regular Patients"),
        false,
        QStringLiteral("T"),
        QStringLiteral("C"),
        QStringLiteral("Unable to search the patients: "),
        QStringLiteral("Patient %1 is no longer on file.\nPlease search for the patient again.")};
    return kind;
}

} // namespace

QString ListedPatient::civilStatusWord(const QString &code)
{
    static const QStringList words = {QStringLiteral("Child"),     QStringLiteral("Single"),
                                      QStringLiteral("Married"),   QStringLiteral("Widow"),
                                      QStringLiteral("Separated"), QStringLiteral("Divorced")};
    const QString c = code.isEmpty() ? QStringLiteral("1") : code;
    bool ok = false;
    const int i = c.toInt(&ok);
    // Only a single digit within the list is translated: "2" gives "Married". "7" is out of range
    // and "02" is too long, so both come back unchanged.
    return ok && c.size() == 1 && i >= 0 && i < words.size() ? words.at(i) : c;
}

void ListedPatient::fillPatient(const db::Recordset &rs, const QString &idNumber)
{
    detail::readTexts(rs, {{&m_HospitalNumber, "HospNum"},
                           {&m_LastName, "LastName"},
                           {&m_FirstName, "FirstName"},
                           {&m_MiddleName, "MiddleName"},
                           {&m_Sex, "Sex"},
                           {&m_BirthDate, "BirthDate"},
                           {&m_Age, "Age"},
                           {&m_HouseStreet, "HouseStreet"},
                           {&m_Barangay, "Barangay"},
                           {&m_Town, "Town"},
                           {&m_Province, "Province"}});
    // Read apart from the other columns because the code has to be turned into its word.
    m_CivilStatus = civilStatusWord(rs.text(QStringLiteral("CivilStatus")));
    m_IDNumber = idNumber;
}

namespace detail {

bool searchListed(ListedPatient &target, const ListedKind &kind, const QString &searchType, const QString &typed,
                  bool viewList)
{
    target.clearPatient();
    // The first argument tells the two reads apart: empty for the typed text, "0" for a number
    // chosen in the list. Capturing by reference works because the steps are used only during this
    // call.
    const auto read = [&kind, &searchType](const QString &current, const QString &text) {
        return userConnection().call(kind.procedure, {current, searchType, text});
    };
    LookupSteps steps;
    steps.first = [&read](const QString &text) { return read(QString(), text); };
    steps.reread = [&read](const QString &chosen) { return read(QStringLiteral("0"), chosen); };
    steps.numberColumn = QStringLiteral("HospNum");
    steps.goneText = kind.goneText;
    // Without a list, pick stays an empty function, which findOne tests for before it would call
    // it.
    if (viewList) {
        steps.pick = [&kind](const QString &text) {
            ui::ScreenProperties properties = {{QStringLiteral("ListCaption"), kind.caption},
                                               {QStringLiteral("CurrentCaption"), QString()},
                                               {QStringLiteral("PatientRecord"), text},
                                               {QStringLiteral("PatientQuery"), kind.procedure}};
            if (!kind.addWalkIn)
                properties.append({QStringLiteral("HideAddWalkIn"), true});
            const ui::ScreenResult r = ui::screens().showModal(QStringLiteral("frmPatientList"), properties);
            // A list that did not open or was left without a valid choice gives empty text, which
            // findOne takes as nobody chosen.
            if (!r.opened || !r.value(QStringLiteral("Valid")).toBool())
                return QString();
            return r.value(QStringLiteral("ResultCode")).toString();
        };
    }
    try {
        const std::optional<db::Recordset> row = findOne(steps, typed);
        if (!row)
            return false;
        const QString hospNum = row->text(QStringLiteral("HospNum"));
        target.fillPatient(*row, kind.idPrefix + hospNum + kind.idSuffix);
        return true;
    } catch (const db::DbError &e) {
        // The failure may come while the row is being copied, when some members are already
        // filled, so the target is cleared a second time.
        target.clearPatient();
        ui::showDbError(e, kind.failPrefix, QStringLiteral("Message"));
        return false;
    }
}

} // namespace detail

bool clsCashPatientSearch::ValidatePatient(const QString &AdmNum, bool ViewList)
{
    // The walk-in search has a fixed search type of "1", while the regular search below takes its
    // type from the caller.
    return detail::searchListed(*this, walkInKind(), QStringLiteral("1"), AdmNum, ViewList);
}

bool clsRegularPatientSearch::ValidatePatient(const QString &strSearchType, const QString &AdmNum, bool ViewList)
{
    return detail::searchListed(*this, regularKind(), strSearchType, AdmNum, ViewList);
}

} // namespace patients
