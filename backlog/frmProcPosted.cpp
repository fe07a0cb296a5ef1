/*
 * Previews the laboratory ledger of one patient, found by admission number or by out-patient
 * visit. Choosing a patient type unlocks the number box, and Enter there runs the in-patient or
 * the out-patient path. The in-patient path takes its values from the session's patient search,
 * while the out-patient path also reads the boxes that the lookup window fills through
 * setLookupEntryText and setLookupLabel. Both paths build the same list of values with
 * ledgerValues and end in showLedger. Loading and unloading the form switch a session flag on and
 * off around its use.
 */
#include "backlog/frmProcPosted.h"

#include "backlog/patienttype.h"
#include "backlog/registeredopd.h"

#include "core/reportengine.h"
#include "core/session.h"
#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/hospital/components.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace backlog {

namespace {

const QString Title = QStringLiteral("Patient's Laboratory Ledger");

// The hospital's tax-number line of the ledger's heading.
QString taxLine() { return QStringLiteral("VAT Reg. TIN: %1").arg(core::session().HospitalTin); }

// An invalid date becomes an empty text, so an admission without a valid discharge date prints a
// blank there.
QString stamp(const QDateTime &when) { return when.isValid() ? dates::mdyTime(when) : QString(); }

// Builds the report's values for both kinds of patient. The report reads them by position, so the
// order here must stay in step with it. The name comes out as "Last, First Middle"; an empty
// middle name leaves a trailing space.
QVariantList ledgerValues(const QString &patientClass, const QString &idNumber, const hospital::PatientRecord &p,
                          const hospital::AccountRecord &account, const QString &hospitalNumber,
                          const QString &admitted, const QString &discharged, const QString &room)
{
    const core::Session &s = core::session();
    return {patientClass,
            idNumber,
            s.HospitalCompany,
            s.HospitalAddress,
            taxLine(),
            p.LastName + QStringLiteral(", ") + p.FirstName + QLatin1Char(' ') + p.MiddleName,
            p.Address.HouseStreet + QLatin1Char(' ') + p.Address.Barangay,
            p.Address.Town + QLatin1Char(' ') + p.Address.Province,
            account.AccountNumber,
            account.Company,
            hospitalNumber,
            admitted,
            discharged,
            room};
}

} // namespace

frmProcPosted::frmProcPosted(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    using ui::twipsRect;
    setWindowTitle(Title);
    setFixedSize(ui::twipsSize(7200, 4500));

    lblHeader = {core::TitleLabel(this, Title, twipsRect(120, 120, 6960, 500))};
    core::MakeShadowHeader(this);

    const QStringList captions = {QStringLiteral("Patient Type"), QStringLiteral("Admission #"),
                                  QStringLiteral("Hospital #"),   QStringLiteral("Station"),
                                  QStringLiteral("Discharged"),   QStringLiteral("Admitted"),
                                  QStringLiteral("Doctor")};
    for (int i = 0; i < captions.size(); ++i)
        core::CaptionLabel(this, captions.at(i), twipsRect(360, 840 + i * 420, 1500, 285));
    cboPatientType = core::Placed(new QComboBox(this), QStringLiteral("cboPatientType"), twipsRect(1980, 810, 2400, 315));
    cboPatientType->addItems({QStringLiteral("Inpatient"), QStringLiteral("Outpatient")});
    txtRequestEntry = core::Placed(new QLineEdit(this), QStringLiteral("txtRequestEntry"), twipsRect(1980, 1230, 2400, 315));
    // The boxes start at the third caption: box 0 at 1650 stands beside caption 2 at 840 + 2 * 420
    // = 1680. So 0 is the hospital number, 1 the station, 2 the discharge, 3 the admission and 4
    // the doctor.
    for (int i = 0; i < int(lblRequestEntry.size()); ++i)
        lblRequestEntry[i] = core::ValueBox(this, QStringLiteral("lblRequestEntry_%1").arg(i),
                                            twipsRect(1980, 1650 + i * 420, 4800, 315));

    cmdRequestEntry[0] = core::Placed(new QPushButton(QStringLiteral("E&xit"), this), QStringLiteral("cmdRequestEntry_0"),
                                      twipsRect(5580, 3900, 1300, 420));
    cmdRequestEntry[1] = core::Placed(new QPushButton(QStringLiteral("&Ignore"), this),
                                      QStringLiteral("cmdRequestEntry_1"), twipsRect(4140, 3900, 1300, 420));

    onPatientTypeChosen(cboPatientType, [this] { BeginPatientEntry(); });
    ui::typing(txtRequestEntry).upperCase().onEnter([this] { txtRequestEntry_Enter(); });
    connect(cmdRequestEntry[0], &QPushButton::clicked, this, [this] { cmdRequestEntry_Click(0); });
    connect(cmdRequestEntry[1], &QPushButton::clicked, this, [this] { cmdRequestEntry_Click(1); });
    setExitQuestion();
}

// Changes the heading labels but not the window title. While the mode is on, Enter in the number
// box prints no ledger.
void frmProcPosted::setChargeSlipMode(bool on)
{
    m_chargeSlipMode = on;
    const QString heading = on ? QStringLiteral("Charge Slip(Duplicate)   ") : Title;
    for (QLabel *label : lblHeader)
        label->setText(heading);
}

void frmProcPosted::Form_Load()
{
    txtRequestEntry->clear();
    for (QLabel *label : lblRequestEntry)
        label->clear();
    cboPatientType->setEnabled(true);
    cboPatientType->setCurrentIndex(0);
    BeginPatientEntry();
    // Enabled again because BeginPatientEntry has just locked it.
    cboPatientType->setEnabled(true);
    cboPatientType->setFocus(); // the type is chosen first
    // Set while the window is open and taken back in Form_Unload, so the two must stay paired.
    core::session().DisplayerForLedger = true;
}

void frmProcPosted::Form_Unload(bool &) { core::session().DisplayerForLedger = false; }

// Locks the type and opens the number box, so the type cannot change under a number being entered;
// the Ignore button unlocks it again.
void frmProcPosted::BeginPatientEntry()
{
    cboPatientType->setEnabled(false);
    txtRequestEntry->setEnabled(true);
    // Once the key that chose the type is done with, so that it does not
    // reach the number box as well.
    if (!isLoading())
        QMetaObject::invokeMethod(txtRequestEntry, [box = txtRequestEntry] { box->setFocus(); }, Qt::QueuedConnection);
}

void frmProcPosted::txtRequestEntry_Enter()
{
    if (m_chargeSlipMode)
        return;
    // Index 0 is "Inpatient", the first item added in the constructor; reordering the items would
    // swap the two paths.
    if (cboPatientType->currentIndex() == 0)
        printInpatient();
    else
        printOutpatient();
}

// Uses the admission record alone and none of the boxes, which is why it can be static.
QVariantList frmProcPosted::inpatientValues(const hospital::AdmissionRecord &a)
{
    return ledgerValues(QStringLiteral("I"), a.IDNumber, a.Patient, a.Account, a.HospitalNumber,
                        stamp(a.AdmissionDate), stamp(a.DischargeDate), a.Room.RoomID);
}

// Reads the visit number and both dates from the boxes, so it must run before they are cleared.
QVariantList frmProcPosted::outpatientValues(const hospital::PatientRecord &p, const QString &room) const
{
    // The admission and discharge in the same places as an in-patient's.
    return ledgerValues(QStringLiteral("O"), txtRequestEntry->text(), p, p.Account, p.HospitalNumber,
                        lblRequestEntry[3]->text(), lblRequestEntry[2]->text(), room);
}

void frmProcPosted::printInpatient()
{
    // A number that is not validated stays in the box for correction. Once validated it is
    // cleared, and the admission is opened by the ID number in the search's own record, not by the
    // typed text.
    const auto &master = core::session().PatientMasterSearch;
    if (!master || !master->ValidateAdmission(txtRequestEntry->text()))
        return;
    txtRequestEntry->clear();
    if (!master->openadmission(master->Admission().IDNumber))
        return;
    showLedger(inpatientValues(master->Admission()));
}

void frmProcPosted::printOutpatient()
{
    // The search returns false both when no visit is found and when it could not run.
    // m_searchFailed tells them apart, so a failure already reported does not also bring up the
    // "Not Found" message.
    if (!Search_RegisteredOPD()) {
        if (m_searchFailed)
            return;
        ui::messages().show({QStringLiteral("OPD Patient Not Found!"), QString(), ui::Icon::None});
        return;
    }
    db::Recordset visit;
    // By now the number box is expected to hold the chosen visit. This read supplies the room,
    // which the patient record used below is not asked for.
    if (!ui::tryDb(QStringLiteral("Unable to read the out-patient visit: "), Title, [&] {
            visit = core::labConnection().call(QStringLiteral("laboratory..sp_getoutpatient"), {txtRequestEntry->text()});
        }))
        return;
    if (visit.isEmpty())
        return;
    const QString room = visit.text(QStringLiteral("Room"));
    // The room has been copied out, so the visit's rows are let go before the patient is loaded.
    visit = db::Recordset();
    const auto &master = core::session().PatientMasterSearch;
    // Box 0 holds the hospital number written by the lookup, and the patient is loaded by it.
    if (!master || !master->LoadPatient(lblRequestEntry[0]->text()))
        return;
    showLedger(outpatientValues(master->PatientMaster(), room));
    // Cleared only after the ledger is shown, since outpatientValues takes its values from these
    // boxes.
    txtRequestEntry->clear();
    for (int i : {0, 2, 3})
        lblRequestEntry[i]->clear();
}

void frmProcPosted::showLedger(const QVariantList &values)
{
    core::PrepareReport(core::ReportPath(QStringLiteral("\\PatientLedger.RPT")), QStringLiteral("Laboratory"), values);
    core::ShowReport(false, QStringLiteral("Patient Ledger"), false);
}

// Keeps the failure in m_searchFailed beside the plain result; each search overwrites it, so it
// speaks only for the latest one.
bool frmProcPosted::Search_RegisteredOPD()
{
    const OpdSearch search = ShowRegisteredOpd(txtRequestEntry->text(), false, Title);
    m_searchFailed = search == OpdSearch::Failed;
    return search == OpdSearch::Shown;
}

// Index 0 closes the window; any other index starts over, with the number box locked until a
// patient type is chosen again.
void frmProcPosted::cmdRequestEntry_Click(int index)
{
    if (index == 0) {
        close();
        return;
    }
    txtRequestEntry->clear();
    txtRequestEntry->setEnabled(false);
    for (QLabel *label : lblRequestEntry)
        label->clear();
    cboPatientType->setEnabled(true);
    cboPatientType->setFocus();
}

void frmProcPosted::setLookupEntryText(int index, const QString &text)
{
    if (index == 0)
        txtRequestEntry->setText(text);
}

void frmProcPosted::setLookupLabel(int index, const QString &caption)
{
    // The index comes from the lookup window, so one outside the five boxes, such as 5, is
    // ignored.
    if (index >= 0 && index < int(lblRequestEntry.size()))
        lblRequestEntry[index]->setText(caption);
}

} // namespace backlog
