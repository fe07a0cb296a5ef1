/*
 * Runs the laboratory's main window: a side panel of five groups, a menu bar, toolbar alerts and
 * the timers behind them. Panel labels, and the menu items that mirror them, end in
 * DispatchMenuItem, which finds a row of m_table by group and item, tests the rights and runs the
 * action. m_group is shared by both ways, so the group has to be switched first. Form_Load starts
 * the timers; Form_Activate reads the workstation's settings at the first showing and after a
 * screen closes. Polls run only when sessionUsable() agrees.
 */
#include "core/frmLABMain.h"

#include "core/reportlaunchers.h"
#include "core/reportprompts.h"
#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"
#include "platform/settings/workstation.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace core {

namespace {

using ui::twipsToPixels;

// The window built last; current() hands it out, and it is null before the first window and after
// that window is destroyed.
frmLABMain *g_current = nullptr;

// Key presses and mouse movement anywhere over the window count as activity.
// A filter of its own, on the application: the window's filter on the side
// panel's labels must see each event once.
class ActivityWatch : public QObject {
public:
    // Being a child of the window, the filter is deleted with it, and Qt then drops it from the
    // application; m_window therefore outlives its use here.
    ActivityWatch(frmLABMain *window, std::function<void()> touched)
        : QObject(window), m_window(window), m_touched(std::move(touched))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseMove) {
            // On the application the filter sees events for objects of every window. Other
            // top-level windows, such as dialogs, have another window() and do not count as
            // activity here.
            if (auto *w = qobject_cast<QWidget *>(watched); w && w->window() == m_window)
                m_touched();
        }
        // Returning true would swallow the event for the whole application.
        return false;
    }

private:
    frmLABMain *m_window;
    std::function<void()> m_touched;
};

// A title that shows the group's caption as the group button does: the "&"
// marks the access key, it is not printed.
class MnemonicLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Draws the text itself, because a QLabel without a buddy shows the ampersand: "&Data Entry"
    // appears as Data Entry with D as the access key. text() still returns the string with its
    // "&".
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        style()->drawItemText(&p, contentsRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(),
                              isEnabled(), text(), foregroundRole());
    }
};

// The position is the group number, the same one that sidePanelItems(), groupPicture() and
// buildTable() use, so these lists have to change together.
const char *const groupCaptions[frmLABMain::GroupCount] = {
    "&Data Entry", "&File Maintenance", "&Results", "Re&ports", "Laboratory &Build Files",
};

// The colours of one round of the flashing buttons, by phase.
const QColor communicationPhases[12] = {
    {255, 255, 192}, {255, 255, 128}, {255, 255, 0}, {192, 192, 0}, {128, 128, 0}, {64, 64, 0},
    {64, 64, 0},     {128, 128, 0},   {192, 192, 0}, {255, 255, 0}, {255, 255, 128}, {255, 255, 192},
};
// Six steps from light to dark, played twice in a round, while the colours above go down and come
// back up. Both tables need twelve entries because the timer methods wrap after index 11.
const QColor noticePhases[12] = {
    {255, 192, 192}, {255, 128, 128}, {255, 0, 0}, {192, 0, 0}, {128, 0, 0}, {64, 0, 0},
    {255, 192, 192}, {255, 128, 128}, {255, 0, 0}, {192, 0, 0}, {128, 0, 0}, {64, 0, 0},
};

// Replaces the button's whole style sheet at each call. The colour is also kept as a property, so
// it can be read back without taking the style text apart.
void setBackground(QWidget *w, const QColor &c)
{
    w->setStyleSheet(QStringLiteral("QToolButton { background-color: %1; border: 1px solid #404000; }").arg(c.name()));
    w->setProperty("backgroundColour", c);
}

// The pictures of the side panel: drawn, so that the program needs no files.
QPixmap groupPicture(int group, const QSize &size)
{
    static const QStyle::StandardPixmap icons[frmLABMain::GroupCount] = {
        QStyle::SP_FileDialogNewFolder, QStyle::SP_FileDialogDetailedView, QStyle::SP_DialogApplyButton,
        QStyle::SP_FileDialogContentsView, QStyle::SP_DriveHDIcon,
    };
    // There is no range check here; arrangeGroupButtons() passes a group that its callers have
    // already limited.
    return QApplication::style()->standardIcon(icons[group]).pixmap(size);
}

} // namespace

// Besides the message itself, this is the source that tmrText_Timer() spells out letter by letter.
const QString frmLABMain::PendingMessage = QStringLiteral("There are pending requests.");

// An item's position is its number in RunMenuItem() and buildTable(). Putting a caption in the
// middle moves the later ones onto other actions unless the rows and menu calls are renumbered
// too. The second text is just a tooltip: the keys are assigned in buildMenus() and
// buildReportMenus(), and an empty one means the item has no key to show.
const QList<SidePanelItem> &sidePanelItems(int group)
{
    static const QList<SidePanelItem> groups[frmLABMain::GroupCount] = {
        {
            {"IN-PATIENT Request Entry", "F4"},
            {"CHARGE PATIENTS", "F5"},
            {"CASH PATIENTS", "F6"},
            {"Request Form", "F7"},
            {"Random Result Entry(per Batch)", "Ctrl + H"},
            {"Random Result Entry(per Exam)", "F11"},
        },
        {
            {"Result Editing/Verification", "F12"},
            {"Charge Slip(Duplicate)", "Ctrl + D"},
            {"Verification", "Ctrl + F"},
            {"List of Items/Exams", ""},
            {"Patients Ledger", "Ctrl + G"},
            {"Request Cancellation/Reprint Chargeslip", "F8"},
            {"In-Patient Census", "Ctrl + J"},
            {"Change Exam Specimen", "Ctrl + F9"},
            {"Walk-In Master File", "Ctrl + W"},
        },
        {
            {"Results Inquiry", "Ctrl + I"},
            {"Results Verification", "Ctrl + V"},
            {"Urinalysis Daily Report", "Ctrl + U"},
            {"Communication File", "Ctrl + C"},
            {"Machine Interface", "Ctrl + M"},
        },
        {
            {"Daily Transaction Report", "Ctrl + O"},
            {"List of Exams and Specimen", "Ctrl + Q"},
            {"Daily Statistical Report", "Ctrl + R"},
            {"Doctors Contribution", "Ctrl + T"},
            {"List of Pending Results", "Ctrl + X"},
            {"List of Finished Results", "Ctrl + Y"},
            {"Pending Requests from Nursing", "Ctrl + F5"},
            {"Processed Requests From Nursing", "Ctrl + F6"},
            {"Monthly Statistical Report", "Ctrl + Z"},
            {"Profile Exams Report", "Ctrl + F2"},
            {"List of Assessment", "Ctrl + F3"},
            {"Processed Requests From Communication", "Ctrl + F4"},
        },
        {
            {"Build Laboratory Form Formats", "Ctrl + N"},
            {"Laboratory Profile", "Ctrl + P"},
            {"List of Antibiotics (C/S)", "Ctrl + B"},
            {"Build Specimen", "Ctrl + S"},
            {"Build Laboratory Exams", "Shift + F8"},
            {"Build Reagent Normal Values", ""},
            {"Build Laboratory Sections", ""},
            {"Manual Backlog Entry (For Result Purposes Only)", ""},
        },
    };
    // A group out of range is drawn to the nearest end: -1 gives the first list and 9 the last.
    return groups[qBound(0, group, frmLABMain::GroupCount - 1)];
}

frmLABMain::frmLABMain(QWidget *parent) : ui::MainScreen(parent)
{
    g_current = this;
    setWindowTitle(QStringLiteral("LABORATORY Department"));
    setMinimumSize(900, 620);
    setExitQuestion();

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("mainArea"));
    central->setStyleSheet(QStringLiteral("QWidget#mainArea { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                                          "stop:0 #f4f8fc, stop:1 #d6e6f4); }"));
    setCentralWidget(central);
    // Sends the area's own resize to eventFilter(), which places the panel and the labels again.
    central->installEventFilter(this);

    buildSidePanel();

    // The title, the notice label in its place, the hospital's name, and the
    // saying and verse of the day, to the right of the panel.
    imgTitle = new QLabel(central);
    imgTitle->setObjectName(QStringLiteral("imgTitle"));
    imgTitle->setFixedSize(40, 40);
    lblTitle = new MnemonicLabel(central);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont(QStringLiteral("Arial"), 16, QFont::Bold);
    lblTitle->setFont(titleFont);
    lblTitle->setTextFormat(Qt::PlainText);
    lblNotice = new QLabel(QStringLiteral("Discharge Notice"), central);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    QFont noticeFont(QStringLiteral("Arial"), 12, QFont::Bold);
    noticeFont.setItalic(true);
    lblNotice->setFont(noticeFont);
    lblNotice->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    // The notice takes the title's exact place, so tmrNotice_Timer() shows one and hides the
    // other.
    lblNotice->hide();
    lblCompany = new QLabel(central);
    lblCompany->setObjectName(QStringLiteral("lblCompany"));
    lblCompany->setFont(QFont(QStringLiteral("Arial"), 20, QFont::Bold));
    lblCompany->setStyleSheet(QStringLiteral("color: #0b4f8a;"));
    lblCompany->setAlignment(Qt::AlignCenter);
    lblSaying = new QLabel(central);
    lblSaying->setObjectName(QStringLiteral("lblSaying"));
    lblSaying->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    lblSaying->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128); background: transparent;"));
    lblSaying->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblSaying->setWordWrap(true);
    lblSaying->hide();
    lblVerse = new QLabel(central);
    lblVerse->setObjectName(QStringLiteral("lblVerse"));
    QFont verseFont(QStringLiteral("Arial"), 9);
    verseFont.setItalic(true);
    lblVerse->setFont(verseFont);
    lblVerse->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0); background: transparent;"));
    lblVerse->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVerse->hide();

    // The toolbar with the flashing buttons.
    auto *toolbar = addToolBar(QStringLiteral("Communication"));
    toolbar->setObjectName(QStringLiteral("tbLabMain"));
    toolbar->setMovable(false);
    toolbar->setIconSize(QSize(32, 32));
    cmdCommunication = new QToolButton(this);
    cmdCommunication->setObjectName(QStringLiteral("cmdCommunication"));
    cmdCommunication->setToolTip(QStringLiteral("Communication File"));
    cmdCommunication->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    cmdCommunication->setIconSize(QSize(32, 32));
    setBackground(cmdCommunication, QColor(64, 64, 0));
    txtComm = new QLineEdit(this);
    txtComm->setObjectName(QStringLiteral("txtComm"));
    txtComm->setFrame(false);
    txtComm->setReadOnly(true);
    txtComm->setFocusPolicy(Qt::NoFocus);
    txtComm->setFont(QFont(QStringLiteral("Tahoma"), 9));
    txtComm->setText(PendingMessage);
    txtComm->setFixedWidth(220);
    txtComm->setStyleSheet(QStringLiteral("background: transparent; color: #800000;"));
    btnNotice = new QToolButton(this);
    btnNotice->setObjectName(QStringLiteral("btnNotice"));
    btnNotice->setToolTip(QStringLiteral("Discharge Notice"));
    btnNotice->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    btnNotice->setIconSize(QSize(32, 32));
    setBackground(btnNotice, QColor(255, 192, 192));
    // The actions are kept because a widget on a toolbar is shown and hidden through the action
    // that addWidget() returns, not through the widget itself.
    m_communicationAction = toolbar->addWidget(cmdCommunication);
    m_commTextAction = toolbar->addWidget(txtComm);
    toolbar->addSeparator();
    m_noticeAction = toolbar->addWidget(btnNotice);
    // The three stay out of sight until a poll finds something to report.
    showToolbarItem(cmdCommunication, false);
    showToolbarItem(txtComm, false);
    showToolbarItem(btnNotice, false);

    sBarLabMain = new QStatusBar(this);
    sBarLabMain->setObjectName(QStringLiteral("sBarLabMain"));
    sBarPanel1 = new QLabel(this);
    sBarPanel1->setObjectName(QStringLiteral("sBarPanel1"));
    sBarLabMain->addWidget(sBarPanel1, 1);
    setStatusBar(sBarLabMain);

    tmrComm = new QTimer(this);
    tmrComm->setObjectName(QStringLiteral("tmrComm"));
    // Intervals are in milliseconds: the polls run every 30 and 60 seconds, the animations every
    // 50 or 100 milliseconds. A twelve-colour round thus takes 600 milliseconds on
    // cmdCommunication and 1200 on btnNotice. Nothing runs yet; Form_Load() starts these timers,
    // and tmrIdle waits for Form_Activate().
    tmrComm->setInterval(30000);
    tmrNotice = new QTimer(this);
    tmrNotice->setObjectName(QStringLiteral("tmrNotice"));
    tmrNotice->setInterval(60000);
    tmrButton = new QTimer(this);
    tmrButton->setObjectName(QStringLiteral("tmrButton"));
    tmrButton->setInterval(50);
    tmrText = new QTimer(this);
    tmrText->setObjectName(QStringLiteral("tmrText"));
    tmrText->setInterval(50);
    tmrNoticeBtn = new QTimer(this);
    tmrNoticeBtn->setObjectName(QStringLiteral("tmrNoticeBtn"));
    tmrNoticeBtn->setInterval(100);
    tmrIdle = new QTimer(this);
    tmrIdle->setObjectName(QStringLiteral("tmrIdle"));
    tmrIdle->setInterval(1000);
    connect(tmrComm, &QTimer::timeout, this, &frmLABMain::tmrComm_Timer);
    connect(tmrNotice, &QTimer::timeout, this, &frmLABMain::tmrNotice_Timer);
    connect(tmrButton, &QTimer::timeout, this, &frmLABMain::tmrButton_Timer);
    connect(tmrText, &QTimer::timeout, this, &frmLABMain::tmrText_Timer);
    connect(tmrNoticeBtn, &QTimer::timeout, this, &frmLABMain::tmrNoticeBtn_Timer);
    connect(cmdCommunication, &QToolButton::clicked, this, &frmLABMain::cmdCommunication_Click);
    connect(btnNotice, &QToolButton::clicked, this, &frmLABMain::btnNotice_Click);

    buildMenus();
    buildTable();
    // Each touch just stamps the time, which keeps the filter cheap although it sees every event
    // of the application.
    qApp->installEventFilter(new ActivityWatch(this, [this] { m_lastActivity = QDateTime::currentDateTime(); }));
}

frmLABMain::~frmLABMain()
{
    // The test matters when a newer window has already taken the place; clearing it then would
    // lose the live one.
    if (g_current == this)
        g_current = nullptr;
}

frmLABMain *frmLABMain::current() { return g_current; }

// Any widget other than cmdCommunication and txtComm is taken for the notice button.
void frmLABMain::showToolbarItem(QWidget *widget, bool visible)
{
    QAction *a = widget == cmdCommunication ? m_communicationAction
        : widget == txtComm                 ? m_commTextAction
                                            : m_noticeAction;
    a->setVisible(visible);
}

// Creates the buttons and labels but leaves their heights in the panel open: arrangeGroupButtons()
// places the buttons and fillSidePanel() the labels, depending on the open group.
void frmLABMain::buildSidePanel()
{
    picMainMenu = new QWidget(centralWidget());
    picMainMenu->setObjectName(QStringLiteral("picMainMenu"));
    picMainMenu->setFixedWidth(twipsToPixels(3195));
    picMainMenu->setAutoFillBackground(true);
    picMainMenu->setStyleSheet(QStringLiteral("QWidget#picMainMenu { background: qlineargradient(x1:0, y1:0, x2:1, "
                                              "y2:0, stop:0 #e8eef6, stop:1 #c9d8ea); border-right: 1px solid #8aa; }"));
    for (int g = 0; g < GroupCount; ++g) {
        auto *b = new QPushButton(QString::fromLatin1(groupCaptions[g]), picMainMenu);
        b->setObjectName(QStringLiteral("cmdMainMenu_%1").arg(g));
        b->setFont(QFont(QStringLiteral("Arial"), 8));
        b->setFixedSize(twipsToPixels(3135), twipsToPixels(300));
        // A group button can be reached with Tab, but a mouse click leaves the keyboard focus
        // where it was.
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this, [this, g] { cmdMainMenu_Click(g); });
        cmdMainMenu[g] = b;
    }
    const QColor highlight = palette().color(QPalette::Highlight);
    // One fixed set of labels serves all groups, refilled at each change. LabelCount has to cover
    // the longest list, as fillSidePanel() shows no item beyond it.
    for (int i = 0; i < LabelCount; ++i) {
        auto *l = new QLabel(picMainMenu);
        l->setObjectName(QStringLiteral("lblSubMenus_%1").arg(i));
        QFont f(QStringLiteral("MS Sans Serif"), 9, QFont::Bold);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(highlight.name()));
        l->setCursor(Qt::PointingHandCursor);
        l->setAttribute(Qt::WA_Hover);
        // Without tracking, a move would be reported just while a button is held down, and
        // eventFilter() relies on moves to highlight.
        l->setMouseTracking(true);
        l->setWordWrap(true);
        l->setGeometry(twipsToPixels(210), 0, twipsToPixels(2865), twipsToPixels(405));
        // A QLabel has no clicked signal, so the window's filter turns a mouse release on it into
        // the item's action.
        l->installEventFilter(this);
        l->hide();
        lblSubMenus[i] = l;
    }
    shpHighlight = new QLabel(picMainMenu);
    shpHighlight->setObjectName(QStringLiteral("shpHighlight"));
    shpHighlight->setGeometry(0, 0, twipsToPixels(255), twipsToPixels(225));
    shpHighlight->setPixmap(style()->standardIcon(QStyle::SP_ArrowRight).pixmap(shpHighlight->size()));
}

// Creates one action, on a menu or, with a null menu, on the window alone. An empty key leaves the
// action without a shortcut. The object name is what menuAction() later searches for, so it has to
// be unique within the window.
QAction *frmLABMain::addMenuItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &key,
                                 std::function<void()> action)
{
    QAction *a = menu ? menu->addAction(caption) : new QAction(caption, this);
    a->setObjectName(name);
    if (!key.isEmpty())
        a->setShortcut(key);
    // The key works while this window is the active one, not while another screen is in front.
    a->setShortcutContext(Qt::WindowShortcut);
    // The function is moved into the connection and lives as long as it does; the lambda also
    // drops the checked flag that triggered() sends.
    connect(a, &QAction::triggered, this, [action = std::move(action)] { action(); });
    if (!menu)
        addAction(a); // never shown, but its key works
    return a;
}

void frmLABMain::buildMenus()
{
    QMenuBar *bar = menuBar();
    // Gives back a closure with its own copies of group and item, since it runs long after this
    // method has returned.
    const auto run = [this](int g, int i) { return [this, g, i] { RunMenuItem(g, i); }; };

    QMenu *file = bar->addMenu(QStringLiteral("F&ile"));
    file->setObjectName(QStringLiteral("mnuFile"));
    addMenuItem(file, QStringLiteral("mnuPatientInfo"), QStringLiteral("Print Patient's Information"),
                QKeySequence(Qt::Key_F3),
                [this] { runModal(QStringLiteral("Print Patient's Information"), QStringLiteral("frmPatientInfo")); });
    file->addSeparator();
    addMenuItem(file, QStringLiteral("mnuHelp"), QStringLiteral("&Help"), QKeySequence(Qt::Key_F1), [] {});
    addMenuItem(file, QStringLiteral("mnuAbout"), QStringLiteral("&About"), QKeySequence(Qt::CTRL | Qt::Key_A), [] {});
    addMenuItem(file, QStringLiteral("mnuLock"), QStringLiteral("Lock"), QKeySequence(Qt::CTRL | Qt::Key_L),
                [this] { mnuLock_Click(); });
    // The hidden item: not on the menu, only its key.
    addMenuItem(nullptr, QStringLiteral("mnuDeleteResult"), QStringLiteral("--"),
                QKeySequence(Qt::ALT | Qt::Key_Backspace), [this] { DeleteWrongResult(QStringLiteral("6")); });

    QMenu *entry = bar->addMenu(QStringLiteral("Data &Entry"));
    entry->setObjectName(QStringLiteral("mnuDataEntry"));
    QMenu *requests = entry->addMenu(QStringLiteral("&Request Entry"));
    addMenuItem(requests, QStringLiteral("mnuPackageRequests"), QStringLiteral("&Package Requests"),
                QKeySequence(Qt::Key_F9), run(0, 0));
    addMenuItem(requests, QStringLiteral("mnuInpatientRequests"), QStringLiteral("&In-Patient Requests"),
                QKeySequence(Qt::Key_F4), run(0, 0));
    addMenuItem(requests, QStringLiteral("mnuChargeRequests"), QStringLiteral("&Charge Patient Requests"),
                QKeySequence(Qt::Key_F5), run(0, 1));
    addMenuItem(requests, QStringLiteral("mnuCashRequests"), QStringLiteral("C&ash Patient Requests"),
                QKeySequence(Qt::Key_F6), run(0, 2));
    addMenuItem(entry, QStringLiteral("mnuRequestForm"), QStringLiteral("Request &Form"), QKeySequence(Qt::Key_F7),
                run(0, 3));
    QMenu *results = entry->addMenu(QStringLiteral("R&esult Entry"));
    addMenuItem(results, QStringLiteral("mnuResultPerBatch"), QStringLiteral("Per &Batch"),
                QKeySequence(Qt::CTRL | Qt::Key_H), run(0, 4));
    addMenuItem(results, QStringLiteral("mnuResultPerExam"), QStringLiteral("per &Exam"), QKeySequence(Qt::Key_F11),
                run(0, 5));

    QMenu *maint = bar->addMenu(QStringLiteral("File &Maintenance"));
    maint->setObjectName(QStringLiteral("mnuFileMaintenance"));
    addMenuItem(maint, QStringLiteral("mnuResultEditing"), QStringLiteral("&Result Editing/Verification"),
                QKeySequence(Qt::Key_F12), run(1, 0));
    addMenuItem(maint, QStringLiteral("mnuChargeSlipDuplicate"), QStringLiteral("Charge Slip &Duplicate"),
                QKeySequence(Qt::CTRL | Qt::Key_D), run(1, 1));
    addMenuItem(maint, QStringLiteral("mnuVerification"), QStringLiteral("&Verification"),
                QKeySequence(Qt::CTRL | Qt::Key_F), run(1, 2));
    addMenuItem(maint, QStringLiteral("mnuItemsExams"), QStringLiteral("&List of Items/Exams"), QKeySequence(),
                run(1, 3));
    addMenuItem(maint, QStringLiteral("mnuPatientsLedger"), QStringLiteral("P&atients Ledger"),
                QKeySequence(Qt::CTRL | Qt::Key_G), run(1, 4));
    addMenuItem(maint, QStringLiteral("mnuCancellation"), QStringLiteral("Request &Cancellation"),
                QKeySequence(Qt::Key_F8), run(1, 5));
    addMenuItem(maint, QStringLiteral("mnuCensus"), QStringLiteral("&In-Patient Census"),
                QKeySequence(Qt::CTRL | Qt::Key_J), run(1, 6));
    addMenuItem(maint, QStringLiteral("mnuChangeSpecimen"), QStringLiteral("Change Specimen"),
                QKeySequence(Qt::CTRL | Qt::Key_F9), run(1, 7));
    addMenuItem(maint, QStringLiteral("mnuWalkIn"), QStringLiteral("&Walk-In Master File"),
                QKeySequence(Qt::CTRL | Qt::Key_W), run(1, 8));

    QMenu *res = bar->addMenu(QStringLiteral("Re&sults"));
    res->setObjectName(QStringLiteral("mnuResults"));
    addMenuItem(res, QStringLiteral("mnuResultsInquiry"), QStringLiteral("Results &Inquiry"),
                QKeySequence(Qt::CTRL | Qt::Key_I), run(2, 0));
    addMenuItem(res, QStringLiteral("mnuResultsVerification"), QStringLiteral("Results &Verification"),
                QKeySequence(Qt::CTRL | Qt::Key_V), run(2, 1));
    addMenuItem(res, QStringLiteral("mnuUrinalysis"), QStringLiteral("&Urinalysis Daily Report"),
                QKeySequence(Qt::CTRL | Qt::Key_U), run(2, 2));
    addMenuItem(res, QStringLiteral("mnuCommunicationFile"), QStringLiteral("&Communication File"),
                QKeySequence(Qt::CTRL | Qt::Key_C), run(2, 3));
    addMenuItem(res, QStringLiteral("mnuMachineInterface"), QStringLiteral("&Machine Interface"),
                QKeySequence(Qt::CTRL | Qt::Key_M), run(2, 4));

    buildReportMenus(bar);

    QMenu *logbook = bar->addMenu(QStringLiteral("Laboratory Result Logbook"));
    logbook->setObjectName(QStringLiteral("mnuResultLogbook"));
    addMenuItem(logbook, QStringLiteral("mnuCrossmatchingLogbook"), QStringLiteral("Crossmatching Result Logbook"),
                QKeySequence(), [this] {
                    // Opened directly and not through DispatchMenuItem(), so no row of the table
                    // is consulted and the open group of the side panel stays as it is.
                    runModal(QStringLiteral("Crossmatching Result Logbook"), QStringLiteral("frmPatientResultInquiry"),
                             {{QStringLiteral("SearchType"), QStringLiteral("B")},
                              {QStringLiteral("Caption"), QStringLiteral("Patient's Crossmatching Results Logbook")}});
                });

    // Menu and side panel are matched by number, not by wording: "Normal Values Entry" here and
    // "Build Laboratory Form Formats" on the panel are both item 0 of group 4. The first of these
    // items chosen from another group brings up the password prompt.
    QMenu *build = bar->addMenu(QStringLiteral("Laboratory &Build File"));
    build->setObjectName(QStringLiteral("mnuBuildFile"));
    addMenuItem(build, QStringLiteral("mnuNormalValues"), QStringLiteral("&Normal Values Entry"),
                QKeySequence(Qt::CTRL | Qt::Key_N), run(4, 0));
    addMenuItem(build, QStringLiteral("mnuProfileEntry"), QStringLiteral("&Profile Entry"),
                QKeySequence(Qt::CTRL | Qt::Key_P), run(4, 1));
    addMenuItem(build, QStringLiteral("mnuCodeBuildFiles"), QStringLiteral("&Code Build Files"),
                QKeySequence(Qt::CTRL | Qt::Key_B), run(4, 2));
    addMenuItem(build, QStringLiteral("mnuBuildSpecimen"), QStringLiteral("&Build Specimen"),
                QKeySequence(Qt::CTRL | Qt::Key_S), run(4, 3));
    addMenuItem(build, QStringLiteral("mnuBuildExams"), QStringLiteral("Build Laboratory Exams"),
                QKeySequence(Qt::SHIFT | Qt::Key_F8), run(4, 4));

    // The window's own keys.
    auto *deletion = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F2), this);
    connect(deletion, &QShortcut::activated, this, [this] { DeleteWrongResult(QStringLiteral("1")); });
    // Two key combinations, with and without Shift, lead to the same prompt, so each gets a
    // shortcut object of its own.
    for (const QKeySequence &k : {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F3),
                                  QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F3)}) {
        auto *users = new QShortcut(k, this);
        connect(users, &QShortcut::activated, this, &frmLABMain::AddLaboratoryRights);
    }
    // Goes through close(), the same way out as the window's close box, so whatever guards the
    // closing also applies to Escape.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void frmLABMain::buildReportMenus(QMenuBar *bar)
{
    const auto run = [this](int g, int i) { return [this, g, i] { RunMenuItem(g, i); }; };
    // The items outside the side panel run their launcher at once.
    const auto launch = [](const QString &report, const QString &caption) {
        return [report, caption] { ReportLaunchers::instance().run(report, caption); };
    };
    // The flag is set when the item is chosen, not when the menu is built, and before the section
    // is asked for, so that it is in place when the report starts. Kind 3 leads to the turnaround
    // report and 4 to the census.
    const auto pickAndRun = [this](bool stat, int kind) {
        return [this, stat, kind] {
            setStatFlag(stat);
            PickSectionAndRun(kind);
        };
    };
    const auto key = [](QKeyCombination k) { return QKeySequence(k); };

    QMenu *rep = bar->addMenu(QStringLiteral("Repor&ts"));
    rep->setObjectName(QStringLiteral("mnuReports"));
    addMenuItem(rep, QStringLiteral("mnuDailyTransaction"), QStringLiteral("Daily &Transaction Report"),
                key(Qt::CTRL | Qt::Key_O), run(3, 0));
    addMenuItem(rep, QStringLiteral("mnuExamsSpecimen"), QStringLiteral("&List of Exams and Specimen"),
                key(Qt::CTRL | Qt::Key_Q), run(3, 1));
    QMenu *statistical = rep->addMenu(QStringLiteral("&Statistical Report"));
    statistical->setObjectName(QStringLiteral("mnuStatistical"));
    addMenuItem(statistical, QStringLiteral("mnuStatisticalDaily"), QStringLiteral("&Daily"), key(Qt::CTRL | Qt::Key_R),
                run(3, 2));
    // Item 8, although it stands next to item 2 in this menu: the numbers follow the side panel's
    // list and not the menu's order.
    addMenuItem(statistical, QStringLiteral("mnuStatisticalMonthly"), QStringLiteral("&Monthly"),
                key(Qt::CTRL | Qt::Key_Z), run(3, 8));
    addMenuItem(rep, QStringLiteral("mnuDoctorsContribution"), QStringLiteral("Doctors &Contribution"),
                key(Qt::CTRL | Qt::Key_T), run(3, 3));
    addMenuItem(rep, QStringLiteral("mnuPendingResults"), QStringLiteral("List of &Pending Results"),
                key(Qt::CTRL | Qt::Key_X), run(3, 4));
    addMenuItem(rep, QStringLiteral("mnuFinishedResults"), QStringLiteral("List of &Finished Results"),
                key(Qt::CTRL | Qt::Key_Y), run(3, 5));
    QMenu *nursing = rep->addMenu(QStringLiteral("Requests from &Nursing"));
    nursing->setObjectName(QStringLiteral("mnuNursingRequests"));
    addMenuItem(nursing, QStringLiteral("mnuNursingPending"), QStringLiteral("&Pending Requests"),
                key(Qt::CTRL | Qt::Key_F5), run(3, 6));
    addMenuItem(nursing, QStringLiteral("mnuNursingProcessed"), QStringLiteral("P&rocessed Requests"),
                key(Qt::CTRL | Qt::Key_F6), run(3, 7));
    addMenuItem(rep, QStringLiteral("mnuProfileExams"), QStringLiteral("Profile &Exams Report"),
                key(Qt::CTRL | Qt::Key_F2), run(3, 9));
    addMenuItem(rep, QStringLiteral("mnuListAssessment"), QStringLiteral("List of &Assessment"),
                key(Qt::CTRL | Qt::Key_F3), run(3, 10));
    addMenuItem(rep, QStringLiteral("mnuProcessedCommunication"), QStringLiteral("Processed Re&quests From Communication"),
                key(Qt::CTRL | Qt::Key_F4), run(3, 11));
    QMenu *tat = rep->addMenu(QStringLiteral("Turnaround Time"));
    tat->setObjectName(QStringLiteral("mnuTurnaroundTime"));
    addMenuItem(tat, QStringLiteral("mnuTurnaroundStat"), QStringLiteral("STAT Procedures"), key(Qt::CTRL | Qt::Key_F11),
                pickAndRun(true, 3));
    addMenuItem(tat, QStringLiteral("mnuTurnaroundRoutine"), QStringLiteral("ROUTINE Procedure"),
                key(Qt::SHIFT | Qt::Key_F12), pickAndRun(false, 3));
    QMenu *census = rep->addMenu(QStringLiteral("Census Report"));
    census->setObjectName(QStringLiteral("mnuCensusReport"));
    addMenuItem(census, QStringLiteral("mnuCensusStat"), QStringLiteral("STAT Procedures"), key(Qt::SHIFT | Qt::Key_F1),
                pickAndRun(true, 4));
    addMenuItem(census, QStringLiteral("mnuCensusRoutine"), QStringLiteral("ROUTINE Procedures"),
                key(Qt::SHIFT | Qt::Key_F2), pickAndRun(false, 4));
    QMenu *detailed = rep->addMenu(QStringLiteral("LRA Logbook Detailed"));
    detailed->setObjectName(QStringLiteral("mnuLRADetailed"));
    addMenuItem(detailed, QStringLiteral("mnuLRAInPatients"), QStringLiteral("In-Patients"), key(Qt::SHIFT | Qt::Key_F3),
                launch(reports::LRALogbookIn, QStringLiteral("In-Patients")));
    addMenuItem(detailed, QStringLiteral("mnuLRAOutPatients"), QStringLiteral("Out-Patients"),
                key(Qt::SHIFT | Qt::Key_F4), launch(reports::LRALogbookOut, QStringLiteral("Out-Patients")));
    // The same screen as the crossmatching logbook, told apart by SearchType "A" instead of "B"
    // and by its caption.
    addMenuItem(detailed, QStringLiteral("mnuLRAPerPatient"), QStringLiteral("Per Patient Search"),
                key(Qt::SHIFT | Qt::Key_F5), [this] {
                    runModal(QStringLiteral("Per Patient Search"), QStringLiteral("frmPatientResultInquiry"),
                             {{QStringLiteral("SearchType"), QStringLiteral("A")},
                              {QStringLiteral("Caption"), QStringLiteral("Patient's Laboratory Requests Inquiry (LRA Logbook)")}});
                });
    QMenu *summary = rep->addMenu(QStringLiteral("LRA Logbook Summary"));
    summary->setObjectName(QStringLiteral("mnuLRASummary"));
    addMenuItem(summary, QStringLiteral("mnuLRASummaryIn"), QStringLiteral("In-Patient"),
                key(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), launch(reports::LRASummaryIn, QStringLiteral("In-Patient")));
    addMenuItem(summary, QStringLiteral("mnuLRASummaryOut"), QStringLiteral("Out-Patient"), key(Qt::SHIFT | Qt::Key_F7),
                launch(reports::LRASummaryOut, QStringLiteral("Out-Patient")));
    addMenuItem(rep, QStringLiteral("mnuPriceList"), QStringLiteral("Laboratory Price List"), {},
                launch(reports::PriceList, QStringLiteral("Laboratory Price List")));
    addMenuItem(rep, QStringLiteral("mnuAuditReport"), QStringLiteral("Audit Report"), {},
                launch(reports::Audit, QStringLiteral("Audit Report")));
    addMenuItem(rep, QStringLiteral("mnuDailyAssessment"), QStringLiteral("Daily Assessment Report"), {},
                launch(reports::LaboratoryAssessment, QStringLiteral("Daily Assessment Report")));
    addMenuItem(rep, QStringLiteral("mnuHistopathIncome"), QStringLiteral("Histopath Income Report"), {},
                launch(reports::HistopathIncome, QStringLiteral("Histopath Income Report")));

    // The yearly statistics: on the menu bar but never shown, its items
    // without keys.
    QMenu *lab = bar->addMenu(QStringLiteral("Laboratory Reports"));
    lab->setObjectName(QStringLiteral("mnuLabReports"));
    lab->menuAction()->setVisible(false);
    // Here the caption serves twice, as the menu text and as the name handed to the launcher.
    // Holding launch by reference is sound because item is used just within this method; the
    // closure that launch returns has its own copies.
    const auto item = [this, &launch](QMenu *menu, const QString &name, const QString &caption, const QString &file) {
        addMenuItem(menu, name, caption, {}, launch(file, caption));
    };
    QMenu *comparative = lab->addMenu(QStringLiteral("Comparative Report On Workload and Income"));
    comparative->setObjectName(QStringLiteral("mnuComparative"));
    item(comparative, QStringLiteral("mnuComparativeMonth"), QStringLiteral("Grouped by Month"),
         QStringLiteral("ComparativeReportOnWorkloadAndIncome_Month.rpt"));
    item(comparative, QStringLiteral("mnuComparativeMonthPatient"), QStringLiteral("Grouped by Month, Patient Type"),
         QStringLiteral("ComparativeReportOnWorkloadAndIncome_MonthPatientType.rpt"));
    item(comparative, QStringLiteral("mnuComparativeSectionMonth"), QStringLiteral("Grouped by Section, Month"),
         QStringLiteral("ComparativeReportOnWorkloadAndIncome_SectionMonth.rpt"));
    item(comparative, QStringLiteral("mnuComparativeSectionPatient"), QStringLiteral("Grouped by Section, Patient Type"),
         QStringLiteral("ComparativeReportOnWorkloadAndIncome_SectionPatientType.rpt"));
    item(lab, QStringLiteral("mnuComparativeStatistics"), QStringLiteral("Comparative Statistics"),
         QStringLiteral("ComparativeStatistics.rpt"));
    // The blank after the underscore is part of the report name given to the launcher; it recurs
    // in three more names below.
    item(lab, QStringLiteral("mnuIncomeReport"), QStringLiteral("Income Report"),
         QStringLiteral("IncomeReport10Years_ MonthYear.rpt"));
    item(lab, QStringLiteral("mnuWorkloadReport"), QStringLiteral("Workload Report"),
         QStringLiteral("WorkLoadReport10Years_ MonthYear.rpt"));
    QMenu *services = lab->addMenu(QStringLiteral("Statistical Report On Professional Services"));
    services->setObjectName(QStringLiteral("mnuProfessionalServices"));
    item(services, QStringLiteral("mnuServicesSectionExam"), QStringLiteral("Grouped by Section, Examination"),
         QStringLiteral("StatisticalReportOnProfessionalServices_SectionExamName.rpt"));
    item(services, QStringLiteral("mnuServicesSectionPatient"), QStringLiteral("Grouped by Section, Patient Type"),
         QStringLiteral("StatisticalReportOnProfessionalServices_SectionPatientType.rpt"));
    QMenu *measurement = lab->addMenu(QStringLiteral("Performance Measurement"));
    measurement->setObjectName(QStringLiteral("mnuPerformanceMeasurement"));
    item(measurement, QStringLiteral("mnuMeasurementDeptAnnual"), QStringLiteral("Department - Annual"),
         QStringLiteral("PerformanceMeasurement_AnnualDept.rpt"));
    item(measurement, QStringLiteral("mnuMeasurementDivisionAnnual"), QStringLiteral("Division - Annual"),
         QStringLiteral("PerformanceMeasurement_AnnualDivision.rpt"));
    addMenuItem(measurement, QStringLiteral("mnuMeasurementDeptSemester"), QStringLiteral("Department - Semester"), {},
                [] {});
    QMenu *divisionSemester = measurement->addMenu(QStringLiteral("Division - Semester"));
    divisionSemester->setObjectName(QStringLiteral("mnuMeasurementDivisionSemester"));
    item(divisionSemester, QStringLiteral("mnuMeasurementFirstSemester"), QStringLiteral("First Semester"),
         reports::SemesterDivision1);
    item(divisionSemester, QStringLiteral("mnuMeasurementSecondSemester"), QStringLiteral("Second Semester"),
         reports::SemesterDivision2);
    item(lab, QStringLiteral("mnuPerformanceTarget"), QStringLiteral("Performance Target"),
         QStringLiteral("PerformanceTarget_AnnualDivision.rpt"));
    QMenu *examinations = lab->addMenu(QStringLiteral("Graph - Annual Examinations"));
    examinations->setObjectName(QStringLiteral("mnuGraphExaminations"));
    item(examinations, QStringLiteral("mnuGraphExaminationsDept"), QStringLiteral("Department"),
         QStringLiteral("GraphAnnualExaminations_Dept.rpt"));
    item(examinations, QStringLiteral("mnuGraphExaminationsDivision"), QStringLiteral("Division"),
         QStringLiteral("GraphAnnualExaminations_DivSec.rpt"));
    item(lab, QStringLiteral("mnuGraphAnnualIncome"), QStringLiteral("Graph - Annual Income"),
         QStringLiteral("GraphAnnualIncome_Dept.rpt"));
    QMenu *target = lab->addMenu(QStringLiteral("Graph - Performance Target"));
    target->setObjectName(QStringLiteral("mnuGraphTarget"));
    item(target, QStringLiteral("mnuGraphTargetExaminations"), QStringLiteral("Examinations"),
         QStringLiteral("GraphExamPerformanceTarget_Department.rpt"));
    item(target, QStringLiteral("mnuGraphTargetIncome"), QStringLiteral("Income"),
         QStringLiteral("GraphIncomePerformanceTarget_Department.rpt"));
    item(lab, QStringLiteral("mnuGraphIncomeReport"), QStringLiteral("Graph - Income Report"),
         QStringLiteral("GraphIncomeReport10Years_ MonthYear.rpt"));
    item(lab, QStringLiteral("mnuGraphWorkloadReport"), QStringLiteral("Graph - Workload Report"),
         QStringLiteral("GraphWorkLoadReport10Years_ MonthYear.rpt"));
    item(lab, QStringLiteral("mnuSampleReport"), QStringLiteral("Sample Report"), reports::SampleReport);
}

// True when the current user holds at least one of the letters. Without a user, or with no
// letters, the answer is false.
bool frmLABMain::anyRight(const QString &letters) const
{
    const auto &user = session().CurrentUser;
    if (!user)
        return false;
    // For "AEJ" and a user holding just E, the value goes false, true, true. The call stands left
    // of the "||" so that a right already found does not skip the rest.
    bool any = false;
    for (const QChar c : letters)
        any = user->Have_Rights(QString(c)) || any; // every letter is asked
    return any;
}

// Fills m_table, the one place where an item gets its rights test and its action. The closures run
// at the time of the click, so they see the session's user of that moment and not the one present
// when the window was built.
void frmLABMain::buildTable()
{
    const auto rights = [this](const QString &letters) { return [this, letters] { return anyRight(letters); }; };
    // For rows that test nothing here. Item 3 of the results group still makes its own check
    // inside ShowPendingRequests().
    const auto none = [] { return true; };
    // Screens and reports go by their item's caption, which names them when
    // this build does not hold them.
    const auto screen = [this](const QString &name, ui::ScreenProperties props = {}) {
        // The properties are copied into the closure, so each click opens the screen with the same
        // values as the first.
        return [this, name, props](const QString &caption) { runModal(caption, name, props); };
    };
    const auto report = [](const QString &name) {
        return [name](const QString &caption) { ReportLaunchers::instance().run(name, caption); };
    };
    // The deny flag decides what a refusal looks like: with it DispatchMenuItem() shows a message,
    // without it the click has no effect.
    const auto add = [this](int g, int i, std::function<bool()> r, std::function<void(const QString &)> a,
                            bool deny = false) {
        // Taken from the side panel's list, so rewording an item there also changes the text its
        // action receives.
        const QString caption = QString::fromLatin1(sidePanelItems(g).value(i).caption);
        // The key is group times 100 plus item: group 3, item 11 is stored under 311.
        // DispatchMenuItem() builds the same number, and it stays unique while a group has fewer
        // than 100 items.
        m_table.insert(g * 100 + i, Row{std::move(r), [a = std::move(a), caption] { a(caption); }, deny});
    };
    // Adapts an action that has no use for the caption to the signature a row expects.
    const auto plain = [](std::function<void()> a) { return [a = std::move(a)](const QString &) { a(); }; };

    // Data entry.
    add(0, 0, rights(QStringLiteral("AEJ")), screen(QStringLiteral("frmInpatientRequestEntry")));
    add(0, 1, rights(QStringLiteral("AEJ")),
        screen(QStringLiteral("frmOutpatientRequestEntry"), {{QStringLiteral("mode"), 1}}));
    add(0, 2, rights(QStringLiteral("AEJBG")), screen(QStringLiteral("frmAssessmentEntry")));
    add(0, 3, rights(QStringLiteral("AEJ")), screen(QStringLiteral("frmSearchRequestForm")));
    add(0, 4, rights(QStringLiteral("AEJ")), plain([this] { PickSectionAndRun(0); }));
    add(0, 5, rights(QStringLiteral("AEJ")), plain([this] { PickSectionAndRun(1); }));

    // File maintenance.
    add(1, 0, rights(QStringLiteral("AEJD")),
        screen(QStringLiteral("frmPatientResultInquiry"),
               {{QStringLiteral("ExamMode"), true}, {QStringLiteral("Caption"), QStringLiteral("Result Editing")}}));
    add(1, 1, rights(QStringLiteral("AEDJ")), screen(QStringLiteral("frmRePrinting")));
    add(1, 2, rights(QStringLiteral("AEDJ")), screen(QStringLiteral("frmVerification")));
    add(1, 3, rights(QStringLiteral("AEDJ")), screen(QStringLiteral("frmItemsExams")));
    add(1, 4, rights(QStringLiteral("AEDJ")),
        screen(QStringLiteral("frmProcPosted"), {{QStringLiteral("ChargeSlipMode"), false}}));
    add(1, 5, rights(QStringLiteral("AEDJ")), [this](const QString &caption) {
        // Has to be set inside the action: DispatchMenuItem() clears the mode before it runs any
        // row, so an earlier setting would be lost.
        session().CancellationMode = true;
        runModal(caption, QStringLiteral("frmCancellation"));
    });
    // Modeless: its closing comes back here through the screen host.
    add(1, 6, rights(QStringLiteral("AEDJ")), [](const QString &caption) {
        // runModal() would block until the census closes, so its check for the screen is repeated
        // here before the modeless opening.
        if (ui::inBuild(QStringLiteral("frmInPatientCensus"), caption))
            ui::screens().showModeless(QStringLiteral("frmInPatientCensus"));
    });
    add(1, 7, rights(QStringLiteral("AEJ")), screen(QStringLiteral("frmChangeSpecimen")));
    add(1, 8, none, screen(QStringLiteral("frmWalkInUpdate")));

    // Results.
    add(2, 0, rights(QStringLiteral("AEGBJ")),
        screen(QStringLiteral("frmPatientResultInquiry"), {{QStringLiteral("ExamMode"), false}}));
    // J alone is enough. Otherwise one of A, E or D is needed and F must be absent: A by itself
    // passes, A with F does not, A with F and J passes again. The five answers are fetched first,
    // so the user object is asked for each of them.
    add(2, 1,
        [this] {
            const auto &u = session().CurrentUser;
            if (!u)
                return false;
            const bool j = u->Have_Rights(QStringLiteral("J"));
            const bool a = u->Have_Rights(QStringLiteral("A"));
            const bool e = u->Have_Rights(QStringLiteral("E"));
            const bool d = u->Have_Rights(QStringLiteral("D"));
            const bool f = u->Have_Rights(QStringLiteral("F"));
            return j || ((a || e || d) && !f);
        },
        plain([this] { OpenResultVerification(); }));
    add(2, 2, rights(QStringLiteral("AEDJ")), report(reports::UrinalysisLogbook));
    add(2, 3, none, plain([this] { ShowPendingRequests(); }));
    add(2, 4, none, plain([] {}));

    // Reports.
    const QString reportRights = QStringLiteral("AEBGJ");
    add(3, 0, rights(reportRights), report(reports::DailyTransactions));
    add(3, 1, rights(reportRights), report(reports::ExamsWithSpecimen));
    add(3, 2, rights(QStringLiteral("S")), report(reports::Statistical));
    add(3, 3, rights(reportRights), report(reports::DoctorsContribution));
    add(3, 4, rights(reportRights), report(reports::PendingResults));
    add(3, 5, rights(reportRights), report(reports::FinishedResults));
    add(3, 6, rights(reportRights), report(reports::CommunicationPending));
    add(3, 7, rights(reportRights), report(reports::CommunicationProcessed));
    // Runs the same launcher as item 2; the two differ in the caption passed along and in the
    // rights, "S" for the daily one and the common letters here.
    add(3, 8, rights(reportRights), report(reports::Statistical));
    add(3, 9, rights(reportRights), report(reports::ProfileExams));
    add(3, 10, rights(reportRights), screen(QStringLiteral("frmListAssessment")));
    add(3, 11, rights(reportRights), report(reports::InpatientProcessed));

    // Build files.
    add(4, 0, rights(QStringLiteral("AJ")), screen(QStringLiteral("frmBuildLabForms")), true);
    add(4, 1, rights(QStringLiteral("AJ")), screen(QStringLiteral("frmBuildLabProfile")), true);
    // The exception in this group: it accepts E and D as well, and a refusal stays silent where
    // the neighbouring rows show a message.
    add(4, 2, rights(QStringLiteral("AEDJ")), screen(QStringLiteral("frmBuildAntibiotic")), false);
    add(4, 3, rights(QStringLiteral("AJ")), screen(QStringLiteral("frmBuildSpecimenExam")), true);
    add(4, 4, rights(QStringLiteral("AJ")), screen(QStringLiteral("frmBuildLabExams")), true);
    add(4, 5, rights(QStringLiteral("AJ")), screen(QStringLiteral("frmBuildReagentValues")), true);
    add(4, 6, rights(QStringLiteral("AJ")), screen(QStringLiteral("frmBuildLabSection")), true);
    add(4, 7, rights(QStringLiteral("AJ")), screen(QStringLiteral("frmBackLogEntry")), true);
}

// Searches the window's children at any depth by the name given in addMenuItem(); an unknown name
// gives null.
QAction *frmLABMain::menuAction(const QString &objectName) const { return findChild<QAction *>(objectName); }

// Asks the toolbar action, the counterpart of showToolbarItem(), so the answer does not depend on
// whether the window itself is on the screen.
bool frmLABMain::communicationShown() const { return m_communicationAction->isVisible(); }
bool frmLABMain::communicationTextShown() const { return m_commTextAction->isVisible(); }
bool frmLABMain::noticeShown() const { return m_noticeAction->isVisible(); }

// Prepares the window for the user in the session and starts the timers. It does not read the
// workstation's settings; that follows in Form_Activate(), which showEvent() calls at the first
// showing.
void frmLABMain::Form_Load()
{
    Session &s = session();
    // True for a user with right F or J, false without a user; the pointer is tested first.
    s.ClerkMode = s.CurrentUser && (s.CurrentUser->Have_Rights(QStringLiteral("F"))
                                    || s.CurrentUser->Have_Rights(QStringLiteral("J")));
    s.DisplayerForLedger = false;
    setStatusText();
    lblCompany->setText(s.HospitalCompany);
    m_hovered = -1;
    // A preset and not a real change of group: cmdMainMenu_Click() returns at once when the group
    // is already open, so m_group must differ from DataEntry for the panel to be filled. Going to
    // DataEntry asks for no password.
    m_group = BuildFiles;
    cmdMainMenu_Click(DataEntry);
    tmrComm->start();
    tmrNotice->start();
    tmrButton->start();
    tmrText->start();
    tmrNoticeBtn->start();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
}

void frmLABMain::setStatusText()
{
    const auto &u = session().CurrentUser;
    // Without a user the bar shows just the hint for F3.
    sBarPanel1->setText((u ? u->Initial() : QString()) + QStringLiteral("   F3 - Print/View Patient's Info"));
}

// The order of the tests matters: both pointers are checked before they are used, and the
// transaction is asked about last, on a connection known to be open.
bool frmLABMain::sessionUsable() const
{
    const Session &s = session();
    // No statement of a poll may run inside another screen's open save, nor
    // on a user without a connection.
    return s.CurrentUser && s.CurrentUser->Connected() && s.LabConnection && s.LabConnection->isOpen()
        && !s.LabConnection->inTransaction();
}

// Reads what the workstation is set up for and adjusts department and polls to it. An unusable
// session or an empty login row skips that part, yet the status text, the idle timer and the
// activated() signal follow in each case.
void frmLABMain::Form_Activate()
{
    Session &s = session();
    // Stored in the session because the notice poll passes it to the server too, so it has to be
    // set before tmrNotice_Timer() runs.
    s.WorkstationUserName = settings::workstationUserName();
    if (sessionUsable()) {
        try {
            db::Recordset login = s.LabConnection->call(QStringLiteral("Lab_GetUserLogin"), {s.WorkstationUserName});
            if (!login.isEmpty()) {
                login.moveFirst();
                const QVariant reception = login.value(QStringLiteral("Reception"));
                const QVariant charging = login.value(QStringLiteral("Charging"));
                // The default for the cases below; just Reception "B" replaces it.
                s.DepartmentCode = QStringLiteral("LB");
                // Reception "N" stops the request poll. "B" makes this a blood bank station, with
                // department "BBK" and its own requests. Any other value, a null included, counts
                // as the laboratory.
                if (!reception.isNull() && reception.toString() == QLatin1String("N")) {
                    tmrComm->stop();
                    m_bloodBank = false;
                } else {
                    if (!reception.isNull() && reception.toString() == QLatin1String("B")) {
                        s.DepartmentCode = QStringLiteral("BBK");
                        m_bloodBank = true;
                    } else {
                        m_bloodBank = false;
                    }
                    // Polls at once, so the toolbar is right on return and does not wait up to 30
                    // seconds. m_bloodBank has to be settled by now, since the poll chooses its
                    // department from it.
                    tmrComm_Timer();
                }
                // Charging "Y" polls the notices at once, and that method restarts its own timer
                // at the end. Any other value, or a null, switches the notice poll off.
                if (!charging.isNull() && charging.toString() == QLatin1String("Y"))
                    tmrNotice_Timer();
                else
                    tmrNotice->stop();
            }
            readSaying();
        } catch (const db::DbError &e) {
            // Logged without a message box, and the lines after the block still run, so a failed
            // read does not keep the window from being used.
            qWarning("Main window activation: %s", qPrintable(e.providerText()));
        }
    }
    setStatusText();
    // Stamped before the timer starts, so time spent in another screen is not counted as idle time
    // in this one.
    m_lastActivity = QDateTime::currentDateTime();
    tmrIdle->start();
    emit activated();
}

void frmLABMain::readSaying()
{
    // Month and day without the year, so 5 March looks for "03/05" and finds the same row in any
    // year.
    const QString key = QDate::currentDate().toString(QStringLiteral("MM/dd"));
    db::Recordset rs = session().LabConnection->query(
        QStringLiteral("SELECT saying, verse FROM Build_File..tbCosaying WHERE mday = ?"), {key});
    // Without a row for the day the labels keep what they had; at the start that means they stay
    // hidden.
    if (rs.isEmpty())
        return;
    rs.moveFirst();
    QString saying = rs.text(QStringLiteral("saying"));
    saying.remove(QChar(0x00EC));
    // In the saying a carriage return becomes a blank, so the words on either side of it do not
    // run together.
    saying.replace(QLatin1Char('\r'), QLatin1Char(' '));
    QString verse = rs.text(QStringLiteral("verse"));
    verse.remove(QChar(0x00EC));
    lblSaying->setText(saying);
    lblVerse->setText(verse);
    lblSaying->setVisible(true);
    lblVerse->setVisible(true);
}

// Opens a group of the side panel, unless the number is out of range or the group is open already.
// m_group changes after the password check has passed, so a refusal leaves the old group open;
// RunMenuItem() relies on this to see that it was refused.
void frmLABMain::cmdMainMenu_Click(int group)
{
    if (group < 0 || group >= GroupCount || group == m_group)
        return;
    if (group == BuildFiles) {
        auto &prompt = session().UserRightsPrompt;
        // Starts as refused, so a session without a prompt object cannot open the build files.
        bool valid = false;
        if (prompt) {
            prompt->setPasswordDeptCode(QStringLiteral("3"));
            prompt->setPasswordRightCode(QStringLiteral("3"));
            prompt->setPasswordtitle(QStringLiteral("Build File Access Check"));
            prompt->ShowMain();
            valid = prompt->Valid();
        }
        if (!valid) {
            ui::inform(QStringLiteral("Access denied!"), QStringLiteral("Unauthorized user"), ui::Icon::Information);
            return;
        }
    }
    m_group = group;
    // The buttons have to move first, because fillSidePanel() starts its labels below the place of
    // the open group's button.
    arrangeGroupButtons(group);
    fillSidePanel(group);
}

// Stacks the buttons up to the open group from the top and the others from the bottom, which
// leaves room between them for the labels. With group 1 open, buttons 0 and 1 stand at 0 and h,
// while 4, 3 and 2 are placed upwards from the lower edge.
void frmLABMain::arrangeGroupButtons(int group)
{
    shpHighlight->move(0, 0);
    const int h = cmdMainMenu[GroupCount - 1]->height();
    for (int i = 0; i <= group; ++i)
        cmdMainMenu[i]->move(0, i * h);
    // The last button ends 60 twips above the lower edge of the panel; each one before it then
    // goes one button height higher.
    int top = picMainMenu->height() - twipsToPixels(60) - h;
    for (int i = GroupCount - 1; i > group; --i) {
        cmdMainMenu[i]->move(0, top);
        top -= h;
    }
    lblTitle->setText(QStringLiteral("  ") + QString::fromLatin1(groupCaptions[group]));
    imgTitle->setPixmap(groupPicture(group, imgTitle->size()));
}

// Writes the group's captions into the shared labels and stacks them under its button. It has to
// run after arrangeGroupButtons(), and again after a change of size or font, since the wrapping is
// measured here.
void frmLABMain::fillSidePanel(int group)
{
    const QList<SidePanelItem> &items = sidePanelItems(group);
    // The first label supplies the left edge and the width for the whole column.
    const QLabel *first = lblSubMenus[0];
    // Items stand 450 twips apart. A caption that wraps in this font takes
    // more than its 405 twips: it pushes the items below down by its extra
    // lines, so that every item keeps the same space to its neighbours.
    int top = cmdMainMenu[group]->y() + twipsToPixels(600);
    for (int i = 0; i < LabelCount; ++i) {
        QLabel *l = lblSubMenus[i];
        if (i < items.size()) {
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            QFont f = l->font();
            f.setFamily(QStringLiteral("MS Sans Serif"));
            l->setFont(f);
            l->setText(QString::fromLatin1(items.at(i).caption));
            l->setToolTip(QString::fromLatin1(items.at(i).tooltip));
            const int line = l->fontMetrics().lineSpacing();
            // The wrapped height divided by the line height, rounded, and at least one. With a
            // line of 15 pixels and a height of 30, that makes two lines and 15 extra pixels, by
            // which this label grows and the next one moves down.
            const int lines = qMax(1, qRound(double(l->heightForWidth(first->width())) / line));
            const int extra = (lines - 1) * line;
            l->setGeometry(first->x(), top, first->width(), twipsToPixels(405) + extra);
            top += twipsToPixels(450) + extra;
            l->setVisible(true);
        } else {
            // Labels the group does not need are hidden, so none keeps a caption of the previous
            // group on show.
            l->move(l->x(), 0);
            l->hide();
        }
    }
}

// Underlines one label and moves the arrow beside it. The early return matters, as mouse moves
// arrive in quick succession and each would otherwise set every font again. The index must be that
// of an existing label.
void frmLABMain::highlightLabel(int index)
{
    if (index == m_hovered)
        return;
    m_hovered = index;
    for (int i = 0; i < LabelCount; ++i) {
        QFont f = lblSubMenus[i]->font();
        f.setUnderline(i == index);
        lblSubMenus[i]->setFont(f);
    }
    shpHighlight->move(0, lblSubMenus[index]->y());
}

// The way in for menus and keys. DispatchMenuItem() looks at m_group and not at an argument, so
// the group is opened first, which also turns the side panel to it. If the build files are already
// open, cmdMainMenu_Click() returns early and the password is not asked again.
void frmLABMain::RunMenuItem(int group, int item)
{
    cmdMainMenu_Click(group);
    if (group == BuildFiles && m_group != BuildFiles)
        return; // the password was refused
    DispatchMenuItem(item);
}

// Runs an item of the group that is open now, for the side panel and the menus alike. Label 5 in
// group 1 leads to key 105, the cancellation. A number without a row has no effect.
void frmLABMain::DispatchMenuItem(int item)
{
    // Switches off what an earlier cancellation item may have left on; that item's own action sets
    // it again.
    session().CancellationMode = false;
    const auto it = m_table.constFind(m_group * 100 + item);
    if (it == m_table.constEnd())
        return;
    // Works on a copy, so the row's functions stay alive for as long as the action takes.
    const Row row = it.value();
    if (!row.rights()) {
        if (row.denyShows)
            DenyAccess();
        return;
    }
    row.action();
}

void frmLABMain::DenyAccess()
{
    ui::critical(QStringLiteral("Access denied!"), QStringLiteral("Security Check"));
}

// The caption is for the check that the screen exists and is not passed on to it; a heading for
// the screen has to go in through the properties. When the check fails, the caller gets a default
// result and nothing opens.
ui::ScreenResult frmLABMain::runModal(const QString &caption, const QString &name, const ui::ScreenProperties &properties)
{
    if (!ui::inBuild(name, caption))
        return {};
    return ui::screens().showModal(name, properties);
}

// Settles the section, then starts what kind asks for: 3 is the turnaround report, 4 the census,
// and anything else goes to randomResultEntry() as its mode. A laboratory station picks the
// section from a list, and leaving that list without a choice runs nothing. Other stations use the
// section code already held in the session.
void frmLABMain::PickSectionAndRun(int kind)
{
    setCursor(Qt::WaitCursor);
    Session &s = session();
    // A flag instead of an early return, so that the cursor is put back at the end on a cancelled
    // choice too.
    bool run = true;
    if (isLaboratoryStation(s.CurrentUser ? s.CurrentUser->station() : QString())) {
        s.CodeLookup->setSearchMode(true);
        if (s.CodeLookup->SearchListing(QString(), hospital::ICodeSearch::LaboratorySections))
            s.CurrentSectionCode = s.CodeLookup->LABSectionRecord().ResultCode;
        else
            run = false;
    } else {
        s.CurrentSectionCode = s.MenuSectionCode;
    }
    if (run) {
        if (kind == 3)
            ReportLaunchers::instance().run(reports::TurnaroundTime, QStringLiteral("Turnaround Time"));
        else if (kind == 4)
            ReportLaunchers::instance().run(reports::Census, QStringLiteral("Census Report"));
        else
            randomResultEntry(kind);
    }
    unsetCursor();
}

// The mode goes to the screen and also picks the caption: 0 takes item 4, per batch, and 1 takes
// item 5, per exam. CurrentSectionCode has to be set before the call, as PickSectionAndRun() does.
void frmLABMain::randomResultEntry(int mode)
{
    Session &s = session();
    runModal(QString::fromLatin1(sidePanelItems(DataEntry).value(mode == 0 ? 4 : 5).caption), QStringLiteral("frmRandomEntry"),
             {{QStringLiteral("SectionID"), s.CurrentSectionCode},
              {QStringLiteral("mode"), mode},
              {QStringLiteral("SectionHeading"), s.CodeLookup->LABSectionRecord().LabSection + QStringLiteral("    ")}});
}

// Takes the period from frmDateEntry, then the section, and opens the verification screen when the
// server finds entries for both.
void frmLABMain::OpenResultVerification()
{
    Session &s = session();
    // Given no properties, the date screen comes up with its own title and a plain start and end
    // date. Its answer is read from reportPrompt() and not from the result of runModal().
    runModal(QStringLiteral("Results Verification"), QStringLiteral("frmDateEntry"));
    const ReportPromptResults &prompt = reportPrompt();
    // The mark is written by the Cancel button, Escape and the close box alike, so this one test
    // covers the three ways out.
    if (prompt.ReportDateFrom == QLatin1String("CANCEL"))
        return;
    if (isLaboratoryStation(s.CurrentUser ? s.CurrentUser->station() : QString())) {
        s.CodeLookup->setSearchMode(true);
        if (s.CodeLookup->SearchListing(QString(), hospital::ICodeSearch::LaboratorySections))
            s.CurrentSectionCode = s.CodeLookup->LABSectionRecord().ResultCode;
    } else {
        s.CurrentSectionCode = s.MenuSectionCode;
    }
    // Declared outside the try block because it is tested and closed after it.
    db::Recordset entries;
    try {
        entries = s.LabConnection->call(QStringLiteral("Lab_ResultEntryDLL_Verification"),
                                        {prompt.ReportDateFrom, prompt.ReportDateTo, s.CurrentSectionCode});
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the result entries: "), QStringLiteral("Results Verification"));
        return;
    }
    // The rows serve to see whether there is anything to verify; the screen is opened without
    // being handed them.
    if (entries.isEmpty())
        ui::inform(QStringLiteral("No Result Entries Found!"), QStringLiteral("Results Verification"));
    else
        runModal(QStringLiteral("Results Verification"), QStringLiteral("frmResultVerification"));
    entries.close();
}

void frmLABMain::cmdCommunication_Click()
{
    setCursor(Qt::WaitCursor);
    ShowPendingRequests();
    unsetCursor();
}

// Reached from the toolbar button and from the results group, whose row lets everyone through, so
// the rights are tested here. Without one of the four letters it returns silently.
void frmLABMain::ShowPendingRequests()
{
    if (!anyRight(QStringLiteral("AEFC")))
        return;
    Session &s = session();
    try {
        // The first argument follows the station: "2" for the blood bank and "1" for the
        // laboratory, as Form_Activate() set it.
        m_pending = s.LabConnection->call(QStringLiteral("LAB_Get_NursingRequests"),
                                          {m_bloodBank ? QStringLiteral("2") : QStringLiteral("1"), QString()});
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the nursing requests: "), QStringLiteral("Nursing Communication"));
        return;
    }
    if (m_pending.isEmpty()) {
        ui::warn(QStringLiteral("No Pending Request!"), QStringLiteral("Nursing Communication"));
    } else {
        runModal(QStringLiteral("Communication File"), QStringLiteral("frmPendingList"), {{QStringLiteral("BBKPending"), m_bloodBank},
                                                    {QStringLiteral("rstPending"), QVariant::fromValue(m_pending)}});
    }
    // Not before runModal() has returned, because the list screen works with the recordset it was
    // handed. The empty one assigned afterwards keeps the member from holding on to the result
    // between uses.
    m_pending.close();
    m_pending = db::Recordset();
}

// Shows the lock screen and, once it has closed, looks at the station of the user then in the
// session. A station outside the laboratory gets frmLabMenu as well. If the lock screen could not
// be opened, nothing else happens.
void frmLABMain::mnuLock_Click()
{
    const ui::ScreenResult r = ui::screens().showModal(QStringLiteral("frmStandBy"));
    if (!r.opened)
        return;
    Session &s = session();
    // Read after the lock screen has returned, so it belongs to the user present at that time;
    // without a user the text is empty.
    const QString station = s.CurrentUser ? s.CurrentUser->station() : QString();
    // The lock screen's closing has run the activation.
    if (!isLaboratoryStation(station)) {
        s.UserStationCode = station;
        ui::screens().showModeless(QStringLiteral("frmLabMenu"));
    }
}

// Asks for a password with the given right code and opens the request number screen if it is
// accepted. The codes and the title must be set before ShowMain(), and Valid() is meaningful after
// it.
void frmLABMain::DeleteWrongResult(const QString &rightCode)
{
    auto &prompt = session().UserRightsPrompt;
    prompt->setPasswordDeptCode(QStringLiteral("00"));
    prompt->setPasswordRightCode(rightCode);
    prompt->setPasswordtitle(QStringLiteral("Administrator Rights Only"));
    prompt->ShowMain();
    if (prompt->Valid())
        runModal(QStringLiteral("Request Form Entry"), QStringLiteral("frmRequestNumEntry"));
    else
        ui::inform(QStringLiteral("Access denied!"), QStringLiteral("Unauthorized user"), ui::Icon::Information);
}

// Follows the same steps as DeleteWrongResult(), with right code "3" and the screen for laboratory
// users.
void frmLABMain::AddLaboratoryRights()
{
    auto &prompt = session().UserRightsPrompt;
    prompt->setPasswordDeptCode(QStringLiteral("00"));
    prompt->setPasswordRightCode(QStringLiteral("3"));
    prompt->setPasswordtitle(QStringLiteral("Add Laboratory Rights"));
    prompt->ShowMain();
    if (prompt->Valid())
        runModal(QStringLiteral("Add/Edit Laboratory User"), QStringLiteral("frmAddLabUser"));
    else
        ui::inform(QStringLiteral("Access denied!"), QStringLiteral("Unauthorized user"), ui::Icon::Information);
}

// Asks the server how many requests wait for this station and shows or hides the flashing button
// and its text. Form_Activate() also calls it directly. An unusable session leaves the toolbar as
// the last poll set it.
void frmLABMain::tmrComm_Timer()
{
    if (!sessionUsable())
        return;
    db::Recordset rs;
    try {
        rs = session().LabConnection->call(QStringLiteral("Lab_CheckCommRequests"),
                                           {m_bloodBank ? QStringLiteral("BBK") : QStringLiteral("LB"), QString()});
    } catch (const db::DbError &e) {
        // Just logged: a message box at each failed poll could come up every 30 seconds. The
        // toolbar keeps its last state.
        qWarning("Request poll: %s", qPrintable(e.providerText()));
        return;
    }
    // No row counts as no requests.
    const double total = rs.isEmpty() ? 0 : rs.number(QStringLiteral("TotalRequests"));
    if (total > 0) {
        showToolbarItem(cmdCommunication, true);
        showToolbarItem(txtComm, true);
        tmrText->start();
        tmrButton->start();
    } else {
        showToolbarItem(txtComm, false);
        // The animations stop while their controls are hidden; otherwise two timers would go on
        // repainting at 50 milliseconds for nothing.
        tmrText->stop();
        tmrButton->stop();
        showToolbarItem(cmdCommunication, false);
    }
}

// Stops its timer first and starts it again at the end, after an error too, so the next poll comes
// a full interval after this one is done. A direct call therefore also revives a stopped timer,
// which Form_Activate() and btnNotice_Click() make use of.
void frmLABMain::tmrNotice_Timer()
{
    tmrNotice->stop();
    if (sessionUsable()) {
        try {
            const Session &s = session();
            // Runs on the user's own connection, not on LabConnection; sessionUsable() has
            // confirmed that there is a connected user.
            db::Recordset rs =
                s.CurrentUser->SQLConnection()->call(QStringLiteral("Lab_LoadDischargeNoticeCount"), {s.WorkstationUserName});
            const double count = rs.isEmpty() ? 0 : rs.number(QStringLiteral("recCount"));
            // Button, flashing and label change together, and the notice replaces the group's
            // title until a poll returns zero.
            if (count > 0) {
                tmrNoticeBtn->start();
                showToolbarItem(btnNotice, true);
                lblNotice->setVisible(true);
                lblTitle->setVisible(false);
            } else {
                tmrNoticeBtn->stop();
                showToolbarItem(btnNotice, false);
                lblNotice->setVisible(false);
                lblTitle->setVisible(true);
            }
            rs.close();
        } catch (const db::DbError &e) {
            qWarning("Notice poll: %s", qPrintable(e.providerText()));
        }
    }
    tmrNotice->start();
}

void frmLABMain::tmrButton_Timer()
{
    setBackground(cmdCommunication, communicationPhases[m_buttonPhase]);
    // Steps through the twelve colours and starts over: 10 is followed by 11, and 11 by 0. The
    // index must stay within communicationPhases.
    m_buttonPhase = m_buttonPhase >= 11 ? 0 : m_buttonPhase + 1;
}

// Spells the message out, one letter more at each tick. It has 27 characters, so ticks 1 to 27
// show it growing and the 28th just resets the count, leaving the full text up one tick longer. At
// 50 milliseconds a round takes 1.4 seconds.
void frmLABMain::tmrText_Timer()
{
    const int length = int(PendingMessage.size());
    if (m_typing > length) {
        m_typing = 1;
        return;
    }
    txtComm->setText(PendingMessage.left(m_typing));
    ++m_typing;
}

void frmLABMain::tmrNoticeBtn_Timer()
{
    setBackground(btnNotice, noticePhases[m_noticePhase]);
    // Steps like tmrButton_Timer() but with its own index, so the two buttons flash independently
    // of each other.
    m_noticePhase = m_noticePhase >= 11 ? 0 : m_noticePhase + 1;
}

// The poll rests while the notices are open. The direct call afterwards counts them afresh, so the
// button goes away at once if none is left, and it starts the timer again.
void frmLABMain::btnNotice_Click()
{
    tmrNotice->stop();
    runModal(QStringLiteral("Discharge Notice"), QStringLiteral("frmDischargeNotice"));
    tmrNotice_Timer();
}

// The polls stop before the application is ended, so none starts during the shutdown. Cancel is
// left as it came in: this method does not hold up the closing.
void frmLABMain::Form_Unload(bool &Cancel)
{
    tmrComm->stop();
    tmrNotice->stop();
    EndApplication();
}

void frmLABMain::resizeEvent(QResizeEvent *event)
{
    ui::MainScreen::resizeEvent(event);
    layoutArea();
}

// Places everything in the central area from its present size. It runs on a resize of the window
// and of the area, so it must give the same result however often it is called.
void frmLABMain::layoutArea()
{
    QWidget *area = centralWidget();
    picMainMenu->setGeometry(0, 0, picMainMenu->width(), area->height());
    const int left = picMainMenu->width() + 16;
    imgTitle->move(left, 12);
    // The title starts 48 pixels right of the picture's edge, which is 40 wide, and ends 12 pixels
    // before the area's right edge.
    lblTitle->setGeometry(left + 48, 12, area->width() - left - 60, 40);
    lblNotice->setGeometry(lblTitle->geometry());
    // The lower edge of the hospital's name lies on the middle of the area.
    lblCompany->setGeometry(left, area->height() / 2 - 60, area->width() - left - 16, 60);
    // Measured from the bottom: the saying ends 36 pixels above it, the verse starts at 34 and
    // ends at 10, so the two never overlap.
    lblSaying->setGeometry(left, area->height() - 76, area->width() - left - 16, 40);
    lblVerse->setGeometry(left, area->height() - 34, area->width() - left - 16, 24);
    // A resize can come before Form_Load() has chosen a group, so the number is limited before it
    // is used as an index. Buttons come before labels here as well.
    arrangeGroupButtons(qBound(0, m_group, GroupCount - 1));
    fillSidePanel(qBound(0, m_group, GroupCount - 1));
}

// Serves the central area and the side panel's labels. The label's index is also the item's number
// in the open group. Leaving a label is not handled, so the last one touched keeps its underline
// until another takes over.
bool frmLABMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        layoutArea(); // the central area gets its size after the window's
    for (int i = 0; i < LabelCount; ++i) {
        if (watched != lblSubMenus[i])
            continue;
        // Enter alone is not enough: when a change of group puts another label under a resting
        // mouse, the next move brings the highlight there.
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
            highlightLabel(i);
        else if (event->type() == QEvent::MouseButtonRelease)
            DispatchMenuItem(i);
        break;
    }
    // The base class still gets the event, so the labels and the area handle it in the usual way
    // too.
    return ui::MainScreen::eventFilter(watched, event);
}

bool frmLABMain::event(QEvent *event)
{
    // A screen opened from here has closed and the keyboard is back: the
    // window's activation. Qt's own activation also follows message boxes
    // and other programs, which must not re-read the settings.
    if (event->type() == ui::screenReturnEvent()) {
        Form_Activate();
        return true;
    }
    return ui::MainScreen::event(event);
}

// The flag keeps later showings, such as a return from being hidden, from running the first
// activation again.
void frmLABMain::showEvent(QShowEvent *event)
{
    ui::MainScreen::showEvent(event);
    if (!m_activatedOnce) {
        m_activatedOnce = true;
        activateWindow();
        Form_Activate(); // the first activation follows the load
    }
}

// Stops the idle timer when the window loses the activation. Becoming active again does not
// restart it here; Form_Activate() does that, with a fresh time stamp.
void frmLABMain::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        tmrIdle->stop();
    ui::MainScreen::changeEvent(event);
}

} // namespace core
