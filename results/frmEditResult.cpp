/*
 * Lists the exams of the patient whose number the opener has put in the hospital number box, and
 * hands the chosen row's laboratory number to the entry screen in edit mode. Each activation, by a
 * first show or by a return to this screen, sets up the columns with the list disabled and then
 * reads the rows; a read that brings rows enables it again. That enabled state is the gate for
 * choosing, whether by click, Enter or button. The boxes are themselves the storage of the patient
 * properties, so the number must be written before the screen is shown.
 */
#include "results/frmEditResult.h"

#include "results/resultlists.h"

#include "core/screenhelpers.h"
#include "core/screenparts.h"
#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/screenhost.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>

namespace results {

using namespace core::parts;

namespace {

const QString Title = QStringLiteral("Result Editing");

// The order matters beyond display: LoadPatientExams blanks the text at index 3, the verified
// date, and LabColumn takes the request number from index 5. A column inserted ahead of them means
// changing those indexes too.
const QList<ListColumn> EditColumns = {
    {QStringLiteral("Code"), 800, QStringLiteral("Code")},
    {QStringLiteral("Examination"), 3000, QStringLiteral("Examination")},
    {QStringLiteral("Date Requested"), 2100, QStringLiteral("Date Requested"), true},
    {QStringLiteral("Date Verified"), 2100, QStringLiteral("Date Verified"), true},
    {QStringLiteral("Verified By"), 1800, QStringLiteral("Verified By")},
    {QStringLiteral("Lab. #"), 1800, QStringLiteral("Lab. #")},
};
constexpr int LabColumn = 5;

} // namespace

frmEditResult::frmEditResult(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    setWindowTitle(Title);
    setFixedSize(820, 560);
    lblHeader = {title(this, QStringLiteral("List of Exams With Result"), 10, 6, 800, 34, 16)};

    fraPatient = placed(new QGroupBox(QStringLiteral("&Patient Info"), this), QStringLiteral("fraPatient"), 10, 44, 800,
                        92);
    caption(fraPatient, QStringLiteral("Name :"), 12, 26, 80, 22);
    txtPatientName = textBox(fraPatient, QStringLiteral("txtPatientName"), 96, 24, 380, 24);
    caption(fraPatient, QStringLiteral("Hosp. #:"), 500, 26, 80, 22);
    txtHospNum = textBox(fraPatient, QStringLiteral("txtHospNum"), 584, 24, 200, 24);
    caption(fraPatient, QStringLiteral("Age :"), 12, 58, 80, 22);
    txtAge = textBox(fraPatient, QStringLiteral("txtAge"), 96, 56, 80, 24);
    caption(fraPatient, QStringLiteral("Sex :"), 200, 58, 40, 22);
    txtSex = textBox(fraPatient, QStringLiteral("txtSex"), 244, 56, 80, 24);
    caption(fraPatient, QStringLiteral("Account # :"), 500, 58, 80, 22);
    txtAccountNum = textBox(fraPatient, QStringLiteral("txtAccountNum"), 584, 56, 200, 24);
    for (QLineEdit *box : {txtPatientName, txtHospNum, txtAge, txtSex, txtAccountNum})
        lock(box, true);

    fraList = placed(new QGroupBox(QStringLiteral("&List of Exams"), this), QStringLiteral("fraList"), 10, 142, 800, 320);
    grdResults = placed(new QTreeWidget(fraList), QStringLiteral("grdResults"), 10, 24, 780, 286);
    grdResults->setRootIsDecorated(false);
    grdResults->setAllColumnsShowFocus(true);

    auto *legend = placed(new QGroupBox(QStringLiteral("Legend"), this), QStringLiteral("fraLegend"), 10, 468, 500, 80);
    auto *red = placed(new QLabel(legend), QStringLiteral("imgVerified"), 14, 24, 16, 16);
    red->setPixmap(listIcon(VerifiedIcon).pixmap(16, 16));
    caption(legend, QStringLiteral("Verified Results"), 36, 22, 200, 20);
    auto *blue = placed(new QLabel(legend), QStringLiteral("imgNotVerified"), 14, 50, 16, 16);
    blue->setPixmap(listIcon(NotVerifiedIcon).pixmap(16, 16));
    caption(legend, QStringLiteral("Results not yet Verified "), 36, 48, 200, 20);

    cmdEditResult = button(this, QStringLiteral("cmdEditResult"), QStringLiteral("&Edit Result"), 540, 500, 130);
    cmdCancel = button(this, QStringLiteral("cmdCancel"), QStringLiteral("&Exit"), 680, 500, 130);

    // A click on a row opens it at once; so do Enter and the button.
    connect(grdResults, &QTreeWidget::itemClicked, this, [this] { grdResults_Choose(); });
    onListEnter(grdResults, [this] { grdResults_Choose(); });
    connect(cmdEditResult, &QPushButton::clicked, this, &frmEditResult::grdResults_Choose);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEditResult::cmdCancel_Click);
    setCancelButton(cmdCancel);
}

QString frmEditResult::HospNum() const { return txtHospNum->text(); }
void frmEditResult::setHospNum(const QString &number) { txtHospNum->setText(number); }
QString frmEditResult::PatientName() const { return txtPatientName->text(); }
void frmEditResult::setPatientName(const QString &name) { txtPatientName->setText(name); }
QString frmEditResult::Age() const { return txtAge->text(); }
void frmEditResult::setAge(const QString &age) { txtAge->setText(age); }
QString frmEditResult::Sex() const { return txtSex->text(); }
void frmEditResult::setSex(const QString &sex) { txtSex->setText(sex); }

void frmEditResult::Form_Load() { core::MakeShadowHeader(this); }

// Exams may have changed while another screen was up, so a return reads them again. The event ends
// here; other types go on to the base class.
bool frmEditResult::event(QEvent *event)
{
    if (event->type() == ui::screenReturnEvent()) {
        Form_Activate();
        return true;
    }
    return ui::Screen::event(event);
}

// A spontaneous show comes from the window system, as when a minimised window is restored. It
// skips the reload, which would move the user back to the first row.
void frmEditResult::showEvent(QShowEvent *event)
{
    ui::Screen::showEvent(event);
    if (!event->spontaneous())
        Form_Activate();
}

void frmEditResult::Form_Activate()
{
    InitEditColumns();
    LoadPatientExams();
}

// Leaves the list disabled. If the read that follows fails or finds nothing, it stays so, and
// grdResults_Choose then does nothing.
void frmEditResult::InitEditColumns()
{
    setListColumns(grdResults, EditColumns);
    grdResults->setEnabled(false);
}

void frmEditResult::LoadPatientExams()
{
    db::Recordset rs;
    if (!ui::tryDb(QStringLiteral("Unable to read the patient's exams: "), Title, [&] {
            ui::Hourglass wait;
            rs = core::labConnection().call(QStringLiteral("LAB_ResultEditing_GetPatientExams"), {txtHospNum->text()});
        }))
        return;
    if (rs.isEmpty())
        return;
    // Enabled before the focus is given below, since a disabled widget cannot take it.
    grdResults->setEnabled(true);
    grdResults->clear();
    for (int i = 0; i < rs.recordCount(); ++i) {
        QStringList texts = listRow(rs, i, EditColumns);
        // Fetched as a QVariant, which can tell a Null from empty text; the two are treated
        // differently just below.
        const QVariant verifiedBy = rs.valueAt(i, rs.fieldNames().indexOf(QStringLiteral("Verified By")));
        // An empty name shows no date; a Null one shows the date as returned.
        if (!verifiedBy.isNull() && verifiedBy.toString().isEmpty())
            texts[3].clear();
        auto *item = new QTreeWidgetItem(grdResults, texts);
        // toString turns a Null into empty text, so Null and empty both get the not-verified icon.
        // A row with a Null name can therefore show a date and still be marked as not verified.
        item->setIcon(0, listIcon(verifiedBy.toString().isEmpty() ? NotVerifiedIcon : VerifiedIcon));
    }
    // The first row becomes current, so Enter or the button works without a click beforehand.
    grdResults->setCurrentItem(grdResults->topLevelItem(0));
    grdResults->setFocus();
    rs.close();
}

// Click, Enter and the button all end here, so the guards stand here once: a viewing-only screen
// or a disabled list opens nothing.
void frmEditResult::grdResults_Choose()
{
    if (m_viewing || !grdResults->isEnabled())
        return;
    const QTreeWidgetItem *item = grdResults->currentItem();
    if (!item)
        return;
    // The button's text is a copy, so removing the ampersand leaves the button unchanged: "&Edit
    // Result" is passed on as "Edit Result". The laboratory number is copied into the arguments
    // before the dialog opens, because a later reload clears the list and deletes the item.
    if (ui::inBuild(QStringLiteral("frmResultEntry"), cmdEditResult->text().remove(QLatin1Char('&'))))
        ui::screens().showModal(QStringLiteral("frmResultEntry"), {{QStringLiteral("RequestNum"), item->text(LabColumn)},
                                                                   {QStringLiteral("EditMode"), true}});
}

void frmEditResult::cmdCancel_Click() { Unload(); }

} // namespace results
