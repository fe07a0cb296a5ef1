/*
 * Reprints a patient's laboratory charge slip as a duplicate copy. The patient type decides how
 * LoadPatientChargeSlips finds the patient: through the session's admission search or through the
 * out-patient visit search. Either way it fills the boxes, keeps sex, age and civil status in
 * members, and lists the slips in the grid. cmdRePrint_Click then reads the selected slip's lines,
 * writes them as print rows under a key, commits, and opens the report with that key. The report
 * mixes values from the slip with those kept from the patient lookup, so the patient must be
 * loaded before printing.
 */
#include "backlog/frmRePrinting.h"

#include "backlog/patienttype.h"
#include "backlog/registeredopd.h"

#include "charging/printrows.h"
#include "core/modLab.h"
#include "core/reportengine.h"
#include "core/screenhelpers.h"
#include "core/session.h"
#include "patients/clsOutpatientSearch.h"
#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"
#include "platform/hospital/components.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

namespace backlog {

namespace {

const QString Title = QStringLiteral("Re-Printing of ChargeSlip");
// Widths by column position, applied as far as both this list and the grid's columns reach.
const QList<int> SlipWidths = {2000, 1500, 800, 3100, 1000, 1200};

// Turns a one-digit code into its word by position: "0" gives "Child" and " 2 " gives "Married".
// Anything else returns the previous text, including an empty code, "7", which is past the last
// word, and "02", which is a number but two characters long.
QString civilStatusWord(const QString &code, const QString &previous)
{
    static const QStringList words = {QStringLiteral("Child"),   QStringLiteral("Single"),
                                      QStringLiteral("Married"), QStringLiteral("Widow"),
                                      QStringLiteral("Separated"), QStringLiteral("Divorced")};
    bool isNumber = false;
    const int at = code.trimmed().toInt(&isNumber);
    return isNumber && at >= 0 && at < words.size() && code.trimmed().size() == 1 ? words.at(at) : previous;
}

void plain(const QString &text) { ui::messages().show({text, QStringLiteral("Message"), ui::Icon::None}); }

} // namespace

frmRePrinting::frmRePrinting(QWidget *parent) : ui::Screen(parent, ui::WindowKind::ToolWindow)
{
    using ui::twipsRect;
    setWindowTitle(Title);
    setFixedSize(ui::twipsSize(9900, 6300));

    core::CaptionLabel(this, QStringLiteral("Patient Type"), twipsRect(240, 270, 1500, 285));
    cboPatientType = core::Placed(new QComboBox(this), QStringLiteral("cboPatientType"), twipsRect(1800, 240, 2400, 315));
    // LoadPatientChargeSlips compares these texts literally, so a changed wording here must be
    // changed there too.
    cboPatientType->addItems({QStringLiteral("Inpatient"), QStringLiteral("Charge Patients"), QStringLiteral("Cash Patients")});
    core::CaptionLabel(this, QStringLiteral("Admission No."), twipsRect(240, 720, 1500, 285));
    txtRequestEntry[0] = core::Placed(new QLineEdit(this), QStringLiteral("txtRequestEntry_0"), twipsRect(1800, 690, 2400, 315));
    cmdBrowse = core::Placed(new QPushButton(QStringLiteral("..."), this), QStringLiteral("cmdBrowse"),
                             twipsRect(4260, 690, 420, 315));

    core::CaptionLabel(this, QStringLiteral("Patient Name :"), twipsRect(240, 1170, 1500, 285));
    // The box numbers are not in sequence: this window creates 0, 4, 5 and 6 only. Code that walks
    // the array must therefore allow for places without a label.
    lblRequestEntry[5] = core::ValueBox(this, QStringLiteral("lblRequestEntry_5"), twipsRect(1800, 1140, 5400, 315));
    core::CaptionLabel(this, QStringLiteral("Hospital No. :"), twipsRect(240, 1590, 1500, 285));
    lblRequestEntry[0] = core::ValueBox(this, QStringLiteral("lblRequestEntry_0"), twipsRect(1800, 1560, 2400, 315));
    core::CaptionLabel(this, QStringLiteral("Room"), twipsRect(4500, 1590, 800, 285));
    lblRequestEntry[4] = core::ValueBox(this, QStringLiteral("lblRequestEntry_4"), twipsRect(5300, 1560, 1900, 315));
    core::CaptionLabel(this, QStringLiteral("Account No. :"), twipsRect(240, 2010, 1500, 285));
    lblRequestEntry[6] = core::ValueBox(this, QStringLiteral("lblRequestEntry_6"), twipsRect(1800, 1980, 5400, 315));

    grdInput = core::Placed(new ui::FlexGrid(this), QStringLiteral("grdInput"), twipsRect(240, 2460, 9420, 3060));
    grdInput->setFixedCols(0);

    cmdRePrint = core::Placed(new QPushButton(QStringLiteral("&Re-Print"), this), QStringLiteral("cmdRePrint"),
                              twipsRect(6600, 5670, 1400, 450));
    cmdRePrint->setEnabled(false);
    cmdCancel = core::Placed(new QPushButton(QStringLiteral("&Cancel"), this), QStringLiteral("cmdCancel"),
                             twipsRect(8160, 5670, 1400, 450));

    onPatientTypeChosen(cboPatientType, [this] { BeginPatientEntry(); });
    // Enter in the number box and the browse button do the same thing: both load the patient from
    // the text in the box.
    ui::typing(txtRequestEntry[0]).upperCase().onEnter([this] { LoadPatientChargeSlips(txtRequestEntry[0]->text()); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { LoadPatientChargeSlips(txtRequestEntry[0]->text()); });
    connect(cmdRePrint, &QPushButton::clicked, this, &frmRePrinting::cmdRePrint_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmRePrinting::cmdCancel_Click);
    setCancelButton(cmdCancel);
    setExitQuestion();
}

void frmRePrinting::Form_Load()
{
    move(ui::twipsPoint(2000, 900));
    clearPatient();
    txtRequestEntry[0]->clear();
    grdInput->setDataSource(db::Recordset());
    // These three go to the report but are shown in no box, so they are emptied separately. An
    // empty civil status also gives civilStatusWord an empty text to fall back on.
    m_sex.clear();
    m_age.clear();
    m_civilStatus.clear();
    cboPatientType->setEnabled(true);
    cboPatientType->setCurrentIndex(0);
    BeginPatientEntry();
    // BeginPatientEntry has just locked the type box, so it is opened again for the first choice.
    cboPatientType->setEnabled(true);
    cboPatientType->setFocus(); // the type is chosen first
}

void frmRePrinting::Form_Unload(bool &)
{
    // The next use of the visit search starts from a fresh one.
    patients::ReleaseOutpatientLookup();
}

// Moves the entry on from the type to the number. While the form is loading no focus is queued,
// because it would arrive after Form_Load has put the focus on the type box and take it away.
void frmRePrinting::BeginPatientEntry()
{
    cboPatientType->setEnabled(false);
    txtRequestEntry[0]->setEnabled(true);
    // Once the key that chose the type is done with, so that it does not
    // reach the number box as well.
    if (!isLoading())
        QMetaObject::invokeMethod(txtRequestEntry[0], [box = txtRequestEntry[0]] { box->setFocus(); }, Qt::QueuedConnection);
}

void frmRePrinting::clearPatient()
{
    for (QLabel *label : lblRequestEntry) {
        // Places without a label are skipped.
        if (label)
            label->clear();
    }
}

// Finds the patient by the chosen type, fills the boxes and lists the charge slips. A patient who
// is not found ends the method before the boxes or the list are touched.
void frmRePrinting::LoadPatientChargeSlips(const QString &text)
{
    const QString type = cboPatientType->currentText();
    if (type == QLatin1String("Inpatient")) {
        const auto &master = core::session().PatientMasterSearch;
        if (!master || !master->ValidateAdmission(text))
            return;
        // Kept as a copy because it serves twice: to open the admission and to list the slips. The
        // slips are listed even when the admission cannot be opened.
        const QString idNumber = master->Admission().IDNumber;
        if (master->openadmission(idNumber)) {
            const hospital::AdmissionRecord &a = master->Admission();
            lblRequestEntry[0]->setText(a.HospitalNumber);
            txtRequestEntry[0]->setText(a.IDNumber);
            lblRequestEntry[4]->setText(a.Room.Text);
            lblRequestEntry[5]->setText(a.Patient.LastName + QStringLiteral(", ") + a.Patient.FirstName);
            lblRequestEntry[6]->setText(a.Account.AccountNumber);
            m_sex = a.Patient.Sex;
            // The recorded age is set first as the fallback. A readable birth date then replaces
            // it with a computed age; a blank one skips the attempt, and one that fails to convert
            // throws before the assignment, so the recorded age remains.
            m_age = a.Patient.Age;
            if (!a.Patient.BirthDate.trimmed().isEmpty()) {
                try {
                    m_age = core::ComputeAge(dates::mdy(dates::readDate(a.Patient.BirthDate)));
                } catch (const db::DbError &) {
                    // The age of the admission record stands.
                } catch (const std::invalid_argument &) {
                }
            }
            m_civilStatus = a.Patient.CivilStatus.Description;
        }
        listChargeSlips(idNumber);
    } else if (type == QLatin1String("Charge Patients")) {
        patients::clsOutpatientSearch &visit = patients::OutpatientLookup();
        if (!visit.ValidatePatient(text.trimmed())) {
            plain(QStringLiteral("No Patient Found."));
            return;
        }
        QString today;
        // The date comes from the server because it is compared with the visit's billing date; if
        // it cannot be read, nothing is loaded.
        if (!ui::tryDb(QStringLiteral("Unable to read the server's date: "), Title,
                       [&] { today = core::GetServerDate(); }))
            return;
        // Both dates are compared as texts, so they must be in the same format. A billing date
        // equal to today's brings the closed-bill warning and leaves the boxes unfilled; an empty
        // or different one lets the patient load.
        if (!visit.BillingDate().isEmpty() && visit.BillingDate() == today) {
            ui::warn(QStringLiteral("Cannot post charges because the patient's account has already been closed. \n"
                                    "Please contact BILLING DEPARTMENT for further instructions."),
                     QStringLiteral("Closed Bill"));
        } else {
            // The visit's own number replaces what was typed, and the listing below reads it back
            // from the box.
            txtRequestEntry[0]->setText(visit.IDNumber());
            lblRequestEntry[6]->setText(visit.AccountNum());
            lblRequestEntry[4]->setText(QStringLiteral("OPD"));
            lblRequestEntry[5]->setText(visit.LastName() + QStringLiteral(", ") + visit.FirstName() + QLatin1Char(' ') +
                                        visit.MiddleName());
            lblRequestEntry[0]->setText(visit.HospitalNumber());
            m_sex = visit.Sex();
            m_age = visit.Age();
            // Here the civil status arrives as a code and is turned into a word, whereas the
            // admission record already brings a description.
            m_civilStatus = civilStatusWord(visit.CivilStatus(), m_civilStatus);
        }
        // Runs after the closed-bill warning too, then with the number as it was typed.
        listChargeSlips(txtRequestEntry[0]->text().trimmed());
    }
    // Cash patients have no charge slips here.
}

// Fills the grid with the slips of one admission or visit number. After a database error the boxes
// and the grid stay as they were, so the same number can be tried again.
void frmRePrinting::listChargeSlips(const QString &number)
{
    db::Recordset slips;
    try {
        ui::Hourglass wait;
        slips = core::labConnection().call(QStringLiteral("laboratory..lab_getchargeslip"), {number});
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the charge slips of this patient: "), Title);
        return;
    }
    if (slips.isEmpty()) {
        // Without slips the number and the patient boxes are emptied and the focus returns to the
        // number box, ready for another patient.
        plain(QStringLiteral("No Charges."));
        txtRequestEntry[0]->clear();
        txtRequestEntry[0]->setFocus();
        for (int i : {0, 4, 5, 6})
            lblRequestEntry[i]->clear();
        return;
    }
    grdInput->setRedraw(false);
    grdInput->setDataSource(slips);
    // Set after the data source, because the new rows determine how many columns there are.
    for (int c = 0; c < SlipWidths.size() && c < grdInput->Cols(); ++c)
        grdInput->setColWidth(c, SlipWidths.at(c));
    grdInput->setRedraw(true);
}

// Copies the selected slip's lines to the print rows and opens the report on them. The heading
// values are collected in the same loop that writes the rows.
void frmRePrinting::cmdRePrint_Click()
{
    const int row = grdInput->Row();
    if (row < grdInput->FixedRows() || row >= grdInput->Rows())
        return;
    const QString key = charging::printRowsKey();
    QString slipDate, slipTime, slip, room, hospNum, idNum, doctor;
    try {
        ui::Hourglass wait;
        db::Connection &c = core::labConnection();
        db::Transaction transaction(c);
        // Rows from an earlier print under this key go first, in the same transaction, so that
        // they do not appear on this slip.
        charging::ClearChargeSlipRows(c, key);
        // The grid's second column identifies the slip to the procedure, so the list procedure
        // must keep it in that place.
        const db::Recordset lines =
            c.call(QStringLiteral("laboratory..lab_getchargeslipbyrefnum2"), {grdInput->TextMatrix(row, 1)});
        // Leaves before the commit and before the report, so a slip without lines opens no
        // preview.
        if (lines.isEmpty())
            return;
        for (int i = 0; i < lines.recordCount(); ++i) {
            // The names must match the procedure's column names exactly, including the spaces and
            // full stops in "trans. date" and "charge slip no.".
            const auto field = [&](const char *name) { return lines.valueAt(i, lines.fieldIndex(QString::fromLatin1(name))); };
            charging::SaveChargeSlipRow(c,
                                        {db::nzText(field("Code")), db::nzText(field("Examination")),
                                         db::nzNumber(field("Quantity")),
                                         core::Money::fromDouble(db::nzNumber(field("Amount"))),
                                         db::nzText(field("Remarks"))},
                                        key);
            // From here on each line overwrites the heading values, so the last line's are
            // printed. The date and time are those of the original transaction, not of the
            // reprint.
            const QDateTime when = db::toDateTime(field("trans. date"));
            slipDate = dates::mdy(when.date());
            slipTime = dates::time12(when.time());
            slip = db::nzText(field("charge slip no."));
            room = db::nzText(field("Room"));
            hospNum = db::nzText(field("HospNum"));
            idNum = db::nzText(field("IdNum"));
            doctor = db::nzText(field("Doctor"));
        }
        // The report is opened only after this commit; a database error before it ends the method
        // with a message.
        transaction.commit();
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to write the charge slip, nothing was printed: "), Title);
        return;
    }
    QString medTech;
    // The name is not essential: a failed read is reported, and the slip prints with it empty.
    ui::tryDb(QStringLiteral("Unable to read the medical technologist's name: "), Title,
              [&] { medTech = core::GetMedTechName(); });
    const core::Session &s = core::session();
    // Values go by position, so the empty strings must keep their places. The name, account, age,
    // sex and civil status come from the patient lookup, the rest of the patient and slip data
    // from the lines just read.
    core::PrepareReport(core::ReportPath(QStringLiteral("\\LabChargeSlip.RPT")), QStringLiteral("Laboratory"),
                        {lblRequestEntry[5]->text(), lblRequestEntry[6]->text(), hospNum, slip, room, doctor, m_age,
                         idNum, medTech, slipDate, s.HospitalTitle, s.HospitalAddress, QStringLiteral("Duplicate Copy"),
                         m_sex, m_civilStatus, slipTime, QString(), QString(), key, s.HospitalTin, QString()});
    core::ShowReport(false, QStringLiteral("List of Laboratory Exams"), false);
}

// True only when the lookup was shown; a search without a match and one that could not run both
// give false.
bool frmRePrinting::Search_RegisteredOPD()
{
    return ShowRegisteredOpd(txtRequestEntry[0]->text(), true, Title) == OpdSearch::Shown;
}

void frmRePrinting::setLookupEntryText(int index, const QString &text)
{
    // Only index 0 is accepted, the one number box that this window creates.
    if (index == 0)
        txtRequestEntry[0]->setText(text);
}

void frmRePrinting::setLookupLabel(int index, const QString &caption)
{
    // Checks the place as well as the range: index 1 lies within the array but has no label here,
    // so its caption is dropped.
    if (index >= 0 && index < int(lblRequestEntry.size()) && lblRequestEntry[index])
        lblRequestEntry[index]->setText(caption);
}

void frmRePrinting::cmdCancel_Click() { close(); }

} // namespace backlog
