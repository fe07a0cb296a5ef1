/*
 * Looks up an admitted patient by last name, shows the record in read-only boxes and prints it as
 * a one-page style text sheet. The search goes through the session's PatientMasterSearch, and
 * cmdSearch_Click spreads the result over txtInfo. The index in txtInfo is the link between the
 * parts: the constructor gives each index its caption, the search fills it and sheetText reads it
 * back. Printing thus uses what the window shows and does not query again, so a changed index has
 * to be changed in all three places.
 */
#include "patients/frmPatientInfo.h"

#include "core/modLab.h"
#include "core/session.h"
#include "platform/dates/dates.h"
#include "platform/db/dberror.h"
#include "platform/reports/render.h"
#include "platform/reports/reporterror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

#include <stdexcept>

namespace patients {

namespace {

const QString kBanner = QStringLiteral("PATIENT NAME");
const QString kSheetJob = QStringLiteral("Patient's Information");

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// The age of the birth date; none when the patient's is not known.
QString ageOf(const QString &birthDate)
{
    // All failures end in an empty age, so the search can go on filling the other boxes. A blank
    // or invalid date is passed over silently, since it only means the age is not known; a
    // database error is shown to the user first.
    if (birthDate.trimmed().isEmpty())
        return {};
    try {
        return core::ComputeAge(birthDate);
    } catch (const std::invalid_argument &) {
        return {};
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to compute the patient's age: "));
        return {};
    }
}

} // namespace

frmPatientInfo::frmPatientInfo(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    setWindowTitle(QStringLiteral("Patient's Information"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFixedSize(ui::twipsSize(8400, 7200));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    auto *banner = new QLabel(QStringLiteral("IN - PATIENT INFORMATION INQUIRY"), this);
    banner->setObjectName(QStringLiteral("lblTitle"));
    banner->setAlignment(Qt::AlignCenter);
    banner->setMinimumHeight(ui::twipsToPixels(540));
    banner->setStyleSheet(QStringLiteral("background: #000080; color: #c0ffff; font: bold italic 14pt;"));
    layout->addWidget(banner);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 0);
    layout->addLayout(body, 1);

    auto *fraSearch = new QGroupBox(QStringLiteral("Search Patient"), this);
    fraSearch->setObjectName(QStringLiteral("fraSearch"));
    auto *searchRow = new QHBoxLayout(fraSearch);
    searchRow->addWidget(new QLabel(QStringLiteral("LAST NAME"), fraSearch));
    txtSearchCriteria = new QLineEdit(fraSearch);
    txtSearchCriteria->setObjectName(QStringLiteral("txtSearchCriteria"));
    cmdSearch = new QPushButton(fraSearch);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdSearch->setToolTip(QStringLiteral("Search"));
    searchRow->addWidget(txtSearchCriteria, 1);
    searchRow->addWidget(cmdSearch);
    body->addWidget(fraSearch);

    lblPatientName = new QLabel(kBanner, this);
    lblPatientName->setObjectName(QStringLiteral("lblPatientName"));
    lblPatientName->setAlignment(Qt::AlignCenter);
    lblPatientName->setStyleSheet(QStringLiteral("color: #000080; font: bold 14pt;"));
    body->addWidget(lblPatientName);

    // All boxes are made before any is placed, because the groups below take them by index and not
    // in order. Adding one to a group's grid also moves it from the window to that group box.
    for (int i = 0; i < int(txtInfo.size()); ++i) {
        txtInfo[i] = new QLineEdit(this);
        txtInfo[i]->setObjectName(QStringLiteral("txtInfo_%1").arg(i));
        txtInfo[i]->setReadOnly(true);
    }
    txtInfo[8]->setAlignment(Qt::AlignCenter);
    QFont blood = txtInfo[8]->font();
    blood.setPointSize(12);
    blood.setBold(true);
    txtInfo[8]->setFont(blood);

    // Puts the caption in the given column and the box in the next, so pairs start at columns 0
    // and 2. For example, row 1, column 2 with box 6 puts "Sex :" in column 2 and txtInfo[6] in
    // column 3. The grid must already belong to its group box, as the caption takes its parent
    // from there.
    const auto field = [this](QGridLayout *grid, int row, int col, const QString &caption, int box) {
        auto *l = new QLabel(caption, grid->parentWidget());
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, row, col);
        grid->addWidget(txtInfo[box], row, col + 1);
    };
    auto *fraPersonal = new QGroupBox(QStringLiteral("Patient's Personal Information"), this);
    auto *personal = new QGridLayout(fraPersonal);
    field(personal, 0, 0, QStringLiteral("Last Name :"), 0);
    field(personal, 1, 0, QStringLiteral("First Name :"), 1);
    field(personal, 2, 0, QStringLiteral("Middle Name :"), 2);
    field(personal, 0, 2, QStringLiteral("Age :"), 5);
    field(personal, 1, 2, QStringLiteral("Sex :"), 6);
    field(personal, 2, 2, QStringLiteral("Civil Status :"), 7);
    field(personal, 3, 0, QStringLiteral("BLOOD TYPE :"), 8);
    field(personal, 3, 2, QStringLiteral("Room :"), 11);
    body->addWidget(fraPersonal);

    auto *fraHospital = new QGroupBox(QStringLiteral("Patient's Hospital Information"), this);
    auto *hospital = new QGridLayout(fraHospital);
    field(hospital, 0, 0, QStringLiteral("Hospital # :"), 3);
    field(hospital, 0, 2, QStringLiteral("Admission # :"), 4);
    field(hospital, 1, 0, QStringLiteral("Admission Date :"), 9);
    field(hospital, 1, 2, QStringLiteral("Discharge Date :"), 10);
    hospital->addWidget(new QLabel(QStringLiteral("Attending Doctor :"), fraHospital), 2, 0);
    // Placed by hand rather than through the helper because the doctor's name spans three columns,
    // 1 to 3, and so ends level with the right-hand boxes.
    hospital->addWidget(txtInfo[12], 2, 1, 1, 3);
    body->addWidget(fraHospital);
    body->addStretch(1);

    // The sheet is composed here before it prints; never shown.
    rtfInfos = new QTextEdit(this);
    rtfInfos->setObjectName(QStringLiteral("rtfInfos"));
    rtfInfos->setVisible(false);

    auto *buttons = new QHBoxLayout;
    cmdPrint = new QPushButton(QStringLiteral("&Print Patient's Info"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = new QPushButton(QStringLiteral("&Close Window"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addStretch(1);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    body->addLayout(buttons);

    // Enter in the box and the button run the same search.
    ui::typing(txtSearchCriteria).upperCase().onEnter([this] { cmdSearch_Click(); });
    connect(cmdSearch, &QPushButton::clicked, this, &frmPatientInfo::cmdSearch_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmPatientInfo::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    setExitQuestion();
}

void frmPatientInfo::Form_Load()
{
    // As a window made afresh: the banner's first text, nothing found.
    txtSearchCriteria->clear();
    lblPatientName->setText(kBanner);
    // Clearing matters for printing too, since sheetText takes its values from these boxes.
    for (QLineEdit *box : txtInfo)
        box->clear();
}

void frmPatientInfo::showEvent(QShowEvent *event)
{
    ui::Screen::showEvent(event);
    // Done at each showing, so the user can type a last name straight away.
    txtSearchCriteria->setFocus();
}

void frmPatientInfo::cmdSearch_Click()
{
    const auto &search = core::session().PatientMasterSearch;
    // Without a search service, or when the search settles on no admission, the window keeps the
    // patient it was showing.
    if (!search || !search->ValidateAdmission(txtSearchCriteria->text()))
        return;
    const hospital::AdmissionRecord &a = search->Admission();
    // A closed account is only announced; the record is still shown below and can be printed.
    if (!a.OkeyLab)
        ui::inform(QStringLiteral("Patient`s account has been closed! Please coordinate with BILLING."),
                   QStringLiteral("CLOSED ACCOUNT"));
    const hospital::PatientRecord &p = a.Patient;
    lblPatientName->setText(p.LastName + QStringLiteral(", ") + p.FirstName);
    txtInfo[0]->setText(p.LastName);
    txtInfo[1]->setText(p.FirstName);
    txtInfo[2]->setText(p.MiddleName);
    txtInfo[3]->setText(a.HospitalNumber);
    txtInfo[4]->setText(a.IDNumber);
    // May show an error message of its own, but returns in any case, so the boxes after it are
    // filled as well.
    txtInfo[5]->setText(ageOf(p.BirthDate));
    txtInfo[6]->setText(p.Sex);
    txtInfo[7]->setText(p.CivilStatus.Description);
    txtInfo[8]->setText(p.BloodType);
    txtInfo[9]->setText(dates::general(a.AdmissionDate));
    txtInfo[10]->setText(dates::general(a.DischargeDate));
    txtInfo[11]->setText(a.Room.Text);
    txtInfo[12]->setText(a.AttendingDoctor1.CompleteName);
    // A text wider than its box shows from its beginning.
    for (QLineEdit *box : txtInfo)
        box->setCursorPosition(0);
}

// Builds six lines, the second and fifth of them blank: name and blood type, then the numbers and
// room, then sex, age and status, then the doctor. The gaps are fixed counts of blanks after each
// value, not columns, so a longer value pushes the rest of its line to the right. The name comes
// from the banner label, already joined as last name, first name. The admission and discharge
// dates are on the window but not on the sheet.
QString frmPatientInfo::sheetText() const
{
    const QString end = QStringLiteral("\r\n");
    return blanks(5) + QStringLiteral("NAME: ") + lblPatientName->text() + blanks(10) + QStringLiteral("BLOOD TYPE : ")
        + txtInfo[8]->text() + end                                                                            //
        + end                                                                                                 //
        + blanks(5) + QStringLiteral("HOSP. # : ") + txtInfo[3]->text() + blanks(15) + QStringLiteral("ROOM : ")
        + txtInfo[11]->text() + blanks(15) + QStringLiteral("ADM. # : ") + txtInfo[4]->text() + end          //
        + blanks(5) + QStringLiteral("SEX : ") + txtInfo[6]->text() + blanks(15) + QStringLiteral("AGE : ")
        + txtInfo[5]->text() + blanks(15) + QStringLiteral("STATUS : ") + txtInfo[7]->text() + end           //
        + end                                                                                                 //
        + blanks(5) + QStringLiteral("DOCTOR : ") + txtInfo[12]->text() + end;
}

void frmPatientInfo::cmdPrint_Click()
{
    // Plain 10-point black type; a face of fixed pitch, so that the blanks
    // between the values line them up on paper as they do here.
    QFont face = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    face.setPointSize(10);
    face.setBold(false);
    face.setItalic(false);
    // Font and colour are set on the emptied editor before the text goes in, so that the text
    // takes them on; the default font covers whatever carries no font of its own.
    rtfInfos->clear();
    rtfInfos->setCurrentFont(face);
    rtfInfos->setTextColor(Qt::black);
    rtfInfos->document()->setDefaultFont(face);
    // sheetText ends its lines with a carriage return and line feed; the editor is given plain
    // line feeds.
    rtfInfos->setPlainText(QString(sheetText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    reports::PrintOutcome out;
    try {
        // Lives inside the try block, so the wait cursor is gone before either the error message
        // or the PDF message appears.
        ui::Hourglass wait;
        out = reports::printToDefaultPrinter(reports::textDocument(kSheetJob, *rtfInfos->document()), kSheetJob);
    } catch (const reports::ReportError &e) {
        ui::critical(QStringLiteral("The patient's information sheet could not be printed: %1.").arg(e.cause()),
                     QStringLiteral("Message"));
        // Leaves here because no outcome was returned and there is nothing further to report.
        return;
    }
    // The job can end as a PDF file instead of on paper; the user is then told where it was saved.
    // After an ordinary print nothing is shown.
    if (out.savedAsPdf())
        ui::inform(reports::savedAsPdfMessage(out.pdfPath), QStringLiteral("Message"));
}

} // namespace patients
