/*
 * Searches patients by one of several categories, lists the matches and opens something for the
 * chosen one. m_searchType, which must be set before loading, steers it all: "A" searches for and
 * prints the LRA logbook, "B" the crossmatch logbook, and other values lead to the patient's
 * results or, in exam mode, to result editing. SearchPatients checks the boxes and LoadPatientList
 * fills the list, whose enabled state then tells chosenRow whether anything was found. The layout
 * hangs on one number, m_listLeft, held in twips and applied by SizeControls after a resize or a
 * splitter drag.
 */
#include "results/frmPatientResultInquiry.h"

#include "results/resultlists.h"

#include "core/reportengine.h"
#include "core/reportprompts.h"
#include "core/screenparts.h"
#include "core/session.h"
#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/hospital/components.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTreeWidget>

#include <algorithm>
#include <optional>

namespace results {

using namespace core::parts;

namespace {

const QString DesignCaption = QStringLiteral("Patient's Result Inquiry");
const QString FillIn = QStringLiteral("Please fill in one of the Search Categories first!");
const QString Message = QStringLiteral("Message");
// Index into txtSearchCategory and lblSearchCategory. The order must match the labels in the
// constructor, which creates the boxes by running number.
enum Box { LastName, HospNumBox, AdmNum, CSNum, ORNum };

// InitInquiryColumns and LoadPatientList both build their columns here with the same condition, so
// headers and row texts stay in step. Other methods read the cells by position: 0 admission
// number, 1 hospital number, 2 to 4 the name, and 5 the request number, which exists in mode "B"
// alone.
QList<ListColumn> inquiryColumns(bool withRequestNum)
{
    QList<ListColumn> c = {
        {QStringLiteral("Adm. #"), 1100, QStringLiteral("Adm. #")},
        {QStringLiteral("Hosp. #"), 1100, QStringLiteral("Hosp. #")},
        {QStringLiteral("Last Name"), 1800, QStringLiteral("Last Name")},
        {QStringLiteral("First Name"), 1800, QStringLiteral("First Name")},
        {QStringLiteral("Middle Name"), 1800, QStringLiteral("Middle Name")},
    };
    if (withRequestNum)
        c << ListColumn{QStringLiteral("RequestNum"), 1800, QStringLiteral("RequestNum")};
    return c;
}

// The small pictures of the image list, drawn by key.
QIcon imageListIcon(const QString &key)
{
    // A new pixmap has undefined content, hence the transparent fill. A key that matches no
    // branch, such as "Blank", keeps that empty picture and so serves to take an arrow off a
    // header.
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (key == QLatin1String("ArrowUp") || key == QLatin1String("ArrowDown")) {
        painter.setBrush(QColor(60, 60, 60));
        const bool up = key == QLatin1String("ArrowUp");
        // Pixel y grows downwards: the up arrow has its base at y 11 and its tip at 4, the down
        // arrow its base at 5 and its tip at 12.
        const QPolygon tri = up ? QPolygon({QPoint(3, 11), QPoint(13, 11), QPoint(8, 4)})
                                : QPolygon({QPoint(3, 5), QPoint(13, 5), QPoint(8, 12)});
        painter.drawPolygon(tri);
    } else if (key == QLatin1String("In")) {
        painter.setBrush(QColor(0, 128, 0));
        painter.drawRect(2, 2, 12, 12);
    } else if (key == QLatin1String("Out")) {
        painter.setBrush(QColor(0, 60, 200));
        painter.drawEllipse(2, 2, 12, 12);
    } else if (key == QLatin1String("Cash")) {
        painter.setBrush(QColor(200, 140, 0));
        painter.drawPolygon(QPolygon({QPoint(8, 1), QPoint(15, 8), QPoint(8, 15), QPoint(1, 8)}));
    }
    return QIcon(p);
}

} // namespace

frmPatientResultInquiry::frmPatientResultInquiry(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Sizable)
{
    setWindowTitle(DesignCaption);
    resize(1000, 680);

    Frame2 = placed(new QGroupBox(this), QStringLiteral("Frame2"), 4, 4, 236, 44);
    title(Frame2, QStringLiteral("Patient Searching"), 8, 10, 220, 28, 12);
    Frame3 = placed(new QGroupBox(QStringLiteral("Patient Type"), this), QStringLiteral("Frame3"), 4, 52, 236, 96);
    const QStringList types = {QStringLiteral("&In Patient"), QStringLiteral("&Regular Patient"),
                               QStringLiteral("&Cash Patient")};
    for (int i = 0; i < 3; ++i) {
        optPatientType[i] = placed(new QRadioButton(types.at(i), Frame3), QStringLiteral("optPatientType_%1").arg(i), 12,
                                   20 + 24 * i, 140, 22);
        // The clicked signal comes from the user's action and not from setChecked, so Form_Load
        // can preselect a type without setting off the clearing and the message of
        // optPatientType_Click.
        connect(optPatientType[i], &QRadioButton::clicked, this, [this, i] { optPatientType_Click(i); });
    }

    Picture1 = placed(new QWidget(this), QStringLiteral("Picture1"), 0, 152, 240, 480);
    title(Picture1, QStringLiteral("Search Category"), 8, 0, 220, 24, 10);
    const QStringList labels = {QStringLiteral(" &Lastname :"), QStringLiteral("&Hospital Number :"),
                                QStringLiteral("&Admission Number :"), QStringLiteral("Charge Slip &Number:"),
                                QStringLiteral("O&R Number")};
    for (int i = 0; i < 5; ++i) {
        lblSearchCategory[i] = caption(Picture1, labels.at(i), 8, 30 + 52 * i, 200, 20);
        txtSearchCategory[i] = textBox(Picture1, QStringLiteral("txtSearchCategory_%1").arg(i), 8, 50 + 52 * i, 190, 24);
        lblSearchCategory[i]->setBuddy(txtSearchCategory[i]);
        // The filter sees FocusIn on each box and empties them all, which keeps the categories
        // exclusive.
        txtSearchCategory[i]->installEventFilter(this);
        ui::typing(txtSearchCategory[i]).upperCase().onEnter([this] {
            m_hospNum.clear();
            m_admissionNumber.clear();
            SearchPatients();
        });
    }
    lblSearchCategory[ORNum]->setObjectName(QStringLiteral("lblORNum"));
    // The fifth row falls at y 258 (50 + 52 * 4), where the Search button, placed at 250, already
    // stands; its label and box start hidden.
    lblSearchCategory[ORNum]->hide();
    txtSearchCategory[ORNum]->hide();
    cmdSearch = button(Picture1, QStringLiteral("cmdSearch"), QStringLiteral("&Search"), 8, 250, 120);
    pbLoading = placed(new QProgressBar(Picture1), QStringLiteral("pbLoading"), 8, 290, 224, 18);
    pbLoading->hide();
    fraLegend = placed(new QGroupBox(QStringLiteral("LEGEND :"), Picture1), QStringLiteral("fraLegend"), 8, 320, 190, 96);
    const QList<std::pair<QString, QString>> legend = {{QStringLiteral("In"), QStringLiteral("In-Patient")},
                                                       {QStringLiteral("Out"), QStringLiteral("Out-Patient")},
                                                       {QStringLiteral("Cash"), QStringLiteral("Cash Patient")}};
    for (int i = 0; i < legend.size(); ++i) {
        auto *icon = placed(new QLabel(fraLegend), QStringLiteral("imgLegend_%1").arg(i), 12, 22 + 24 * i, 16, 16);
        icon->setPixmap(imageListIcon(legend.at(i).first).pixmap(16, 16));
        caption(fraLegend, legend.at(i).second, 36, 20 + 24 * i, 140, 20);
    }

    // The hidden search strip; nothing shows it.
    cboSearch = comboBox(this, QStringLiteral("cboSearch"), 250, 4, 120, 24);
    cboSearch->addItems({QStringLiteral("Last Name"), QStringLiteral("Hospital #")});
    txtSearch = textBox(this, QStringLiteral("txtSearch"), 374, 4, 200, 24);
    cmdFind = button(this, QStringLiteral("cmdFind"), QStringLiteral("Search"), 580, 4, 80);
    for (QWidget *w : {static_cast<QWidget *>(cboSearch), static_cast<QWidget *>(txtSearch), static_cast<QWidget *>(cmdFind)})
        w->hide();
    ui::typing(txtSearch).upperCase().onEnter([this] {
        if (!txtSearch->text().trimmed().isEmpty())
            SearchPatients();
    });
    connect(cmdFind, &QPushButton::clicked, this, &frmPatientResultInquiry::SearchPatients);

    imgSplitter = placed(new QWidget(this), QStringLiteral("imgSplitter"), 240, 4, 5, 628);
    imgSplitter->setCursor(Qt::SizeHorCursor);
    imgSplitter->installEventFilter(this);
    picSplitter = placed(new QFrame(this), QStringLiteral("picSplitter"), 240, 4, 3, 620);
    picSplitter->setStyleSheet(QStringLiteral("background: #404040;"));
    picSplitter->hide();

    Frame5 = placed(new QGroupBox(this), QStringLiteral("Frame5"), 246, 4, 746, 628);
    lvwLookUp = placed(new QTreeWidget(Frame5), QStringLiteral("lvwLookUp"), 5, 10, 736, 612);
    lvwLookUp->setRootIsDecorated(false);
    lvwLookUp->setAllColumnsShowFocus(true);
    lvwLookUp->setContextMenuPolicy(Qt::CustomContextMenu);
    // The header sends sectionClicked for clickable sections, which lvwLookUp_ColumnClick depends
    // on. The built-in sort indicator stays off because that method draws its own arrows as header
    // icons.
    lvwLookUp->header()->setSectionsClickable(true);
    lvwLookUp->header()->setSortIndicatorShown(false);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    mnuPrint = new QMenu(QStringLiteral("&Print"), this);
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    QAction *mnuRequestForm = mnuPrint->addAction(QStringLiteral("&Request Form"));
    mnuRequestForm->setObjectName(QStringLiteral("mnuRequestForm"));
    connect(mnuRequestForm, &QAction::triggered, this, &frmPatientResultInquiry::ShowRequestForm);

    connect(cmdSearch, &QPushButton::clicked, this, &frmPatientResultInquiry::SearchPatients);
    connect(lvwLookUp, &QTreeWidget::itemDoubleClicked, this, [this] { lvwLookUp_Choose(); });
    onListEnter(lvwLookUp, [this] { lvwLookUp_Choose(); });
    connect(lvwLookUp->header(), &QHeaderView::sectionClicked, this, &frmPatientResultInquiry::lvwLookUp_ColumnClick);
    // The position arrives in viewport coordinates, so it is mapped from the viewport; mapping
    // from the list itself would put the menu off by the header's height. Outside mode "A" a right
    // click does nothing.
    connect(lvwLookUp, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (m_searchType == QLatin1String("A"))
            mnuPrint->popup(lvwLookUp->viewport()->mapToGlobal(pos));
    });
    Frame5->installEventFilter(this);
    setExitQuestion();
}

// A filled charge slip box overrides the radio buttons: with "Regular Patient" chosen the code is
// 1, but once a slip number is typed it becomes 3.
int frmPatientResultInquiry::patientTypeCode() const
{
    return txtSearchCategory[CSNum]->text().isEmpty() ? m_patientType : 3;
}

void frmPatientResultInquiry::Form_Load()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    optPatientType[0]->setChecked(true);
    // Set by hand because checking the button above does not run optPatientType_Click.
    m_patientType = 0;
    InitInquiryColumns();
}

void frmPatientResultInquiry::Form_Unload(bool &)
{
    // A confirmed closing: the next opening that sets nothing is the plain
    // inquiry, with the design caption.
    m_searchType.clear();
    setWindowTitle(DesignCaption);
}

// Runs once at loading, so m_searchType must have its value by then: mode "B" adds the sixth
// column. The list starts disabled, which counts as "nothing found" until a search fills it.
void frmPatientResultInquiry::InitInquiryColumns()
{
    setListColumns(lvwLookUp, inquiryColumns(m_searchType == QLatin1String("B")));
    for (int c = 0; c < lvwLookUp->columnCount(); ++c)
        lvwLookUp->headerItem()->setIcon(c, imageListIcon(QStringLiteral("Blank")));
    lvwLookUp->setEnabled(false);
}

void frmPatientResultInquiry::SearchPatients()
{
    // The hidden txtSearch counts too: text in it alone is enough to get past this check.
    bool allEmpty = txtSearch->text().isEmpty();
    for (QLineEdit *box : txtSearchCategory)
        allEmpty = allEmpty && box->text().isEmpty();
    if (allEmpty) {
        ui::warn(FillIn, Message);
        // Mode "A" starts from the charge slip, the others from the last name. Giving the focus
        // also empties all category boxes through eventFilter, which costs nothing here as they
        // are empty already. The visibility test avoids focusing a box that is not on screen.
        QLineEdit *box = m_searchType == QLatin1String("A") ? txtSearchCategory[CSNum] : txtSearchCategory[LastName];
        if (box->isVisible())
            box->setFocus();
        return;
    }
    // The patient chosen earlier is forgotten before a new search; ShowPatientResults and
    // ShowRequestForm set both numbers again from the row.
    m_hospNum.clear();
    m_admissionNumber.clear();
    LoadPatientList(txtSearchCategory[LastName]->text().trimmed(), txtSearchCategory[HospNumBox]->text().trimmed(),
                    txtSearchCategory[AdmNum]->text().trimmed(), txtSearchCategory[CSNum]->text(),
                    txtSearchCategory[ORNum]->text());
}

void frmPatientResultInquiry::LoadPatientList(const QString &lastName, const QString &hospNum, const QString &admNum,
                                              const QString &csNum, const QString &orNum)
{
    ui::Hourglass wait;
    pbLoading->show();
    lvwLookUp->setEnabled(true);
    const QString type = QString::number(patientTypeCode());
    db::Recordset rs;
    // Arguments go by position and the procedures differ: the logbook one takes the charge slip
    // and orNum first, while the other two take the slip last and no orNum. The type is sent as
    // text, "0" to "3".
    const bool read = ui::tryDb(QStringLiteral("Unable to search the patients: "), windowTitle(), [&] {
        if (m_searchType == QLatin1String("A"))
            rs = core::labConnection().call(QStringLiteral("Laboratory..sp_LabLoadPatients_Logbook"),
                                            {csNum.trimmed(), orNum.trimmed(), lastName, hospNum, admNum, type});
        else
            rs = core::labConnection().call(m_searchType == QLatin1String("B")
                                                ? QStringLiteral("Laboratory..sp_LabLoadPatients_WithCrossmatch")
                                                : QStringLiteral("Laboratory..sp_LabLoadPatients_WithExam2"),
                                            {lastName, hospNum, admNum, type, csNum.trimmed()});
    });
    if (!read) {
        // The list stays as it was.
        pbLoading->setValue(0);
        pbLoading->hide();
        return;
    }
    // At least 1, because a progress bar whose minimum and maximum are both 0 turns into a busy
    // indicator.
    pbLoading->setMaximum(rs.isEmpty() ? 1 : rs.recordCount());
    const QList<ListColumn> columns = inquiryColumns(m_searchType == QLatin1String("B"));
    if (rs.isEmpty()) {
        lvwLookUp->clear();
        // The disabled state records that the search found nothing; chosenRow reads it to pick its
        // message.
        lvwLookUp->setEnabled(false);
    } else {
        // Must come before setFocus below, as a disabled list cannot take the focus.
        lvwLookUp->setEnabled(true);
        lvwLookUp->clear();
        for (int i = 0; i < rs.recordCount(); ++i) {
            pbLoading->setValue(i + 1);
            const QStringList texts = listRow(rs, i, columns);
            auto *item = new QTreeWidgetItem(lvwLookUp, texts);
            // The kind of patient is worked out from the first two texts, so the admission and
            // hospital numbers must stay the first two columns.
            item->setIcon(0, imageListIcon(iconKeyFor(texts.at(0), texts.at(1))));
        }
        // Makes the first match current, so that Enter opens it straight away.
        lvwLookUp->setCurrentItem(lvwLookUp->topLevelItem(0));
        lvwLookUp->setFocus();
    }
    rs.close();
    pbLoading->setValue(0);
    pbLoading->hide();
}

// The admission number is tested first: one that reads as a number, such as "20145", gives "In"
// whatever the hospital number is. Otherwise a T in either case, as in "T1024", gives "Cash", and
// the rest are "Out". An empty admission number is not numeric, so it moves on to the second test.
QString frmPatientResultInquiry::iconKeyFor(const QString &admissionNumber, const QString &hospNum)
{
    const QString adm = admissionNumber.trimmed();
    bool numeric = false;
    adm.toDouble(&numeric);
    if (numeric)
        return QStringLiteral("In");
    if (hospNum.trimmed().contains(QLatin1Char('T'), Qt::CaseInsensitive))
        return QStringLiteral("Cash");
    return QStringLiteral("Out");
}

// Common gate for opening a row and for the request form. It explains a refusal itself, so callers
// just return. After true, currentItem is not null and they use it without a test.
bool frmPatientResultInquiry::chosenRow()
{
    if (!lvwLookUp->isEnabled()) {
        ui::inform(QStringLiteral("No records found!\nSorry you can't proceed!"), QString());
        return false;
    }
    // An item can be current without being selected, for instance after the selection is cleared;
    // such a row does not count as chosen. A list emptied but still enabled ends here too.
    if (!lvwLookUp->currentItem() || !lvwLookUp->currentItem()->isSelected()) {
        ui::warn(QStringLiteral("Please choose a patient from the list first."), Message);
        return false;
    }
    return true;
}

// Double-click and Enter both arrive here. The logbook gets the hospital number from column 1,
// while the other two methods read the current row themselves.
void frmPatientResultInquiry::lvwLookUp_Choose()
{
    if (!chosenRow())
        return;
    if (m_searchType == QLatin1String("A"))
        PrintLRALogbook(lvwLookUp->currentItem()->text(1));
    else if (m_searchType == QLatin1String("B"))
        PrintCrossmatchLogbook();
    else
        ShowPatientResults();
}

void frmPatientResultInquiry::ShowPatientResults()
{
    // Held in an optional so that the wait cursor can be dropped before a modal window opens;
    // otherwise it would last as long as that window. On the early return the destructor restores
    // it.
    std::optional<ui::Hourglass> wait(std::in_place);
    const QTreeWidgetItem *row = lvwLookUp->currentItem();
    m_hospNum = row->text(1);
    m_admissionNumber = row->text(0);
    // Gives "LAST, FIRST MIDDLE" from columns 2 to 4. It is used for the editing screen, while the
    // request form takes the name from the details read.
    const QString name = row->text(2) + QStringLiteral(", ") + row->text(3) + QLatin1Char(' ') + row->text(4);
    // The row supplies just the numbers and the name; age, sex and civil status come from this
    // read. If it fails, m_valid is not set here and nothing opens.
    if (!LoadInquiryPatientInfo())
        return;
    m_valid = true;
    if (m_examMode) {
        wait.reset();
        if (ui::inBuild(QStringLiteral("frmEditResult"), windowTitle()))
            ui::screens().showModal(QStringLiteral("frmEditResult"), {{QStringLiteral("HospNum"), m_hospNum},
                                                                      {QStringLiteral("PatientName"), name},
                                                                      {QStringLiteral("Age"), m_details.Age},
                                                                      {QStringLiteral("Sex"), m_details.Sex},
                                                                      {QStringLiteral("Status"), m_details.CivilStatus}});
        return;
    }
    std::shared_ptr<hospital::IResultViewer> viewer = hospital::components().createResultViewer();
    viewer->setIDNumber(m_admissionNumber);
    // Without a logged-in user the viewer gets an empty id instead of a null pointer being
    // followed.
    viewer->setUserId(core::session().CurrentUser ? core::session().CurrentUser->EmployeeCode() : QString());
    viewer->setCSNumber(txtSearchCategory[CSNum]->text());
    // The department decides the viewer's mode: "BBK" gives "2", every other code "0".
    viewer->setViewMode(core::session().DepartmentCode == QLatin1String("BBK") ? QStringLiteral("2")
                                                                                : QStringLiteral("0"));
    wait.reset();
    viewer->Show_Results();
}

// Works from m_admissionNumber, which callers must set first. True means that the read succeeded,
// not that a row came back: an unknown patient also returns true, with all details empty.
bool frmPatientResultInquiry::LoadInquiryPatientInfo()
{
    db::Recordset rs;
    if (!ui::tryDb(QStringLiteral("Unable to read the patient's details: "), windowTitle(), [&] {
            rs = core::labConnection().call(QStringLiteral("Lab_Get_PatientInfo"), {m_admissionNumber});
        }))
        return false;
    // A patient without details keeps none of the one before.
    m_details = Details();
    if (!rs.isEmpty()) {
        const auto t = [&](const char *name) {
            // A column absent from the result gives empty text rather than a read at index -1.
            const int c = int(rs.fieldNames().indexOf(QLatin1String(name)));
            return c < 0 ? QString() : rs.valueAt(0, c).toString();
        };
        // The values go into Details by position, so a field added or moved there needs the same
        // change in this list.
        m_details = {t("PatientName"), t("Sex"),     t("Age"),      t("CivilStatus"), t("RoomID"),
                     t("RoomClass"),   t("HouseStreet"), t("Barangay"), t("ZipCode"),  t("Province"),
                     t("Physician"),   t("RefNum"),  t("ORNum")};
    }
    rs.close();
    return true;
}

void frmPatientResultInquiry::PrintLRALogbook(const QString &hospNum)
{
    // The modal date screen leaves its answer in the shared report prompt, so the prompt is
    // examined only after it closes. A start date equal to ReportCancelled means that the user
    // backed out, and no report is prepared.
    ui::screens().showModal(QStringLiteral("frmDateEntry"), {{QStringLiteral("Title"), QStringLiteral("LRA Logbook")}});
    const core::ReportPromptResults &p = core::reportPrompt();
    if (p.ReportDateFrom == core::ReportCancelled)
        return;
    // Report parameters go by position: hospital address, hospital number, then the start and end
    // dates as text.
    core::PrepareReport(core::ReportPath(QStringLiteral("\\LRA_Logbook_PerPatient.RPT")), QStringLiteral("LABORATORY"),
                        {core::session().HospitalAddress, hospNum, dates::mdy(core::ReadReportDate(p.ReportDateFrom)),
                         dates::mdy(core::ReadReportDate(p.ReportDateTo))});
    core::ShowReport(false, QStringLiteral("LRA Logbook"), false);
}

// Column 5, the request number, exists in mode "B" alone, so this must not be called in another
// mode. lvwLookUp_Choose keeps that rule and has already checked the row.
void frmPatientResultInquiry::PrintCrossmatchLogbook()
{
    core::PrepareReport(core::ReportPath(QStringLiteral("\\Lab_LogbookCrossmatch.RPT")), QStringLiteral("LABORATORY"),
                        {lvwLookUp->currentItem()->text(5), core::session().HospitalAddress});
    core::ShowReport(false, QStringLiteral("LRA Logbook"), false);
}

// Reached from the context menu, which bypasses lvwLookUp_Choose, so it checks the row itself.
void frmPatientResultInquiry::ShowRequestForm()
{
    if (!chosenRow())
        return;
    m_hospNum = lvwLookUp->currentItem()->text(1);
    m_admissionNumber = lvwLookUp->currentItem()->text(0);
    if (!LoadInquiryPatientInfo())
        return;
    // A slip number typed for the search wins; if the search was by another category, the one from
    // the patient's details is used. That is why the details are read first.
    const QString csNumber =
        txtSearchCategory[CSNum]->text().isEmpty() ? m_details.RefNum : txtSearchCategory[CSNum]->text();
    // The request form's own properties first, then its boxes.
    ui::screens().showModal(QStringLiteral("frmRequestForm"),
                            {{QStringLiteral("IDNumber"), m_admissionNumber},
                             {QStringLiteral("CSNumber"), csNumber},
                             {QStringLiteral("txtRefNum"), m_details.ORNum},
                             {QStringLiteral("txtHospNum"), m_hospNum},
                             {QStringLiteral("txtPatientName"), m_details.PatientName},
                             {QStringLiteral("txtAge"), m_details.Age},
                             {QStringLiteral("txtSex"), m_details.Sex},
                             {QStringLiteral("txtRoomNum"), m_details.RoomID},
                             {QStringLiteral("txtRoomClass"), m_details.RoomClass},
                             {QStringLiteral("txtAdmNum"), m_admissionNumber},
                             {QStringLiteral("txtHouse"), m_details.HouseStreet},
                             {QStringLiteral("txtBarangay"), m_details.Barangay},
                             {QStringLiteral("txtZipCode"), m_details.ZipCode},
                             {QStringLiteral("txtTown"), m_details.Province},
                             {QStringLiteral("txtPhysician"), m_details.Physician}});
}

// A new patient type starts the search over: the remembered patient, all boxes and the list are
// cleared, then the user is asked for a category.
void frmPatientResultInquiry::optPatientType_Click(int index)
{
    m_admissionNumber.clear();
    m_hospNum.clear();
    m_patientType = index;
    for (QLineEdit *box : txtSearchCategory)
        box->clear();
    lvwLookUp->clear();
    ui::warn(FillIn, Message);
    if (txtSearchCategory[LastName]->isVisible())
        txtSearchCategory[LastName]->setFocus();
    // In mode "A" this second call moves the focus on from the last name to the charge slip, so it
    // has to come last.
    if (m_searchType == QLatin1String("A") && txtSearchCategory[CSNum]->isVisible())
        txtSearchCategory[CSNum]->setFocus();
}

// One direction flag serves all columns and flips at every click, so after an ascending sort of
// one column, a click on another sorts that one descending. Cells hold text and compare as text:
// "10" comes before "9".
void frmPatientResultInquiry::lvwLookUp_ColumnClick(int column)
{
    m_ascending = !m_ascending;
    lvwLookUp->sortItems(column, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    for (int c = 0; c < lvwLookUp->columnCount(); ++c)
        lvwLookUp->headerItem()->setIcon(
            c, imageListIcon(c != column ? QStringLiteral("Blank")
                                         : m_ascending ? QStringLiteral("ArrowUp") : QStringLiteral("ArrowDown")));
}

// Lays out both sides from x, the left edge of the list in twips. Order counts: Frame5 takes its
// width from the resized Picture1, and the list its own from the resized Frame5. With x 3600 in a
// window of 15000, the panel is 3600 wide and Frame5 starts at 3680 with 15000 - 3600 - 240 =
// 11160.
void frmPatientResultInquiry::SizeControls(float x)
{
    const float width = float(ui::pixelsToTwips(this->width()));
    // The inner max keeps the upper bound from falling below the lower, which std::clamp requires:
    // a width of 1200 would give 450, so both become 750 and x is 750.
    x = std::clamp(x, 750.0f, std::max(750.0f, width - 750));
    // The clamped value is what is kept. A list edge at 5000 in a window narrowed to 4000 becomes
    // 3250 and stays there when the window is widened again.
    m_listLeft = x;
    const int px = ui::twipsToPixels(int(x));
    Frame2->resize(ui::twipsToPixels(int(x - 60)), Frame2->height());
    Frame3->resize(ui::twipsToPixels(int(x - 60)), Frame3->height());
    fraLegend->resize(ui::twipsToPixels(int(x - 750)), fraLegend->height());
    for (int i : {LastName, HospNumBox, AdmNum})
        txtSearchCategory[i]->resize(ui::twipsToPixels(int(x - 750)), txtSearchCategory[i]->height());
    Picture1->resize(px, height() - Picture1->y() - StatusBar1->height());
    imgSplitter->move(px, imgSplitter->y());
    imgSplitter->resize(imgSplitter->width(), height() - imgSplitter->y() - StatusBar1->height() - 4);
    // The floor of 10 pixels here and for the list keeps a very narrow window from giving them a
    // zero or negative width.
    Frame5->setGeometry(ui::twipsToPixels(int(x + 80)), Frame5->y(),
                        std::max(10, ui::twipsToPixels(int(width - ui::pixelsToTwips(Picture1->width()) - 240))),
                        height() - Frame5->y() - StatusBar1->height() - 4);
    lvwLookUp->setGeometry(5, 10, std::max(10, Frame5->width() - ui::twipsToPixels(150)), Frame5->height() - 16);
}

void frmPatientResultInquiry::resizeEvent(QResizeEvent *event)
{
    ui::Screen::resizeEvent(event);
    // The status bar gets its 22 pixels first, because SizeControls subtracts its height from the
    // panels.
    StatusBar1->setGeometry(0, height() - 22, width(), 22);
    SizeControls(m_listLeft);
}

bool frmPatientResultInquiry::eventFilter(QObject *watched, QEvent *event)
{
    // Clears the box gaining the focus as well as the others, so returning to a box starts it
    // empty. The event is not swallowed: it goes on to the base class below and the box gets its
    // focus as usual.
    if (event->type() == QEvent::FocusIn) {
        // A search uses the one box typed into last.
        for (QLineEdit *box : txtSearchCategory)
            if (box == watched) {
                for (QLineEdit *other : txtSearchCategory)
                    other->clear();
                break;
            }
    } else if (watched == imgSplitter) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const int widthTwips = ui::pixelsToTwips(width());
        if (event->type() == QEvent::MouseButtonPress) {
            // Dragging moves this thin bar alone; the panels are laid out once, on release.
            picSplitter->setGeometry(imgSplitter->x(), imgSplitter->y(), std::max(1, imgSplitter->width() / 2),
                                     std::max(1, imgSplitter->height() - ui::twipsToPixels(20)));
            picSplitter->show();
            picSplitter->raise();
            m_dragging = true;
            return true;
        }
        if (event->type() == QEvent::MouseMove && m_dragging) {
            // The mouse position is relative to imgSplitter, which stays put during the drag, so
            // adding its x gives a position on the form. The bar stops 500 twips from either edge,
            // again with a guard for narrow windows.
            const int left = std::clamp(ui::pixelsToTwips(imgSplitter->x() + int(mouse->position().x())), 500,
                                        std::max(500, widthTwips - 500));
            picSplitter->move(ui::twipsToPixels(left), picSplitter->y());
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && m_dragging) {
            // SizeControls clamps again with its wider margin of 750: a bar dropped at 600 puts
            // the list edge at 750.
            SizeControls(float(ui::pixelsToTwips(picSplitter->x())));
            picSplitter->hide();
            m_dragging = false;
            return true;
        }
    } else if (watched == Frame5 && event->type() == QEvent::MouseButtonDblClick && !lvwLookUp->isEnabled()) {
        // The disabled list passes its double-click to its frame.
        chosenRow();
        // chosenRow is called for its message alone; its answer is not needed.
        return true;
    }
    return ui::Screen::eventFilter(watched, event);
}

} // namespace results
