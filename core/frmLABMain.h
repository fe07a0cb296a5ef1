#pragma once

#include "platform/db/recordset.h"
#include "platform/ui/screen.h"
#include "platform/ui/screenhost.h"

#include <QDateTime>
#include <QHash>

#include <array>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolButton;

namespace core {

// The hub of the application: five groups of work as a side panel and as a
// menu bar, each item dispatched after a test of the user's right letters;
// the lock, the polls for nursing requests and discharge notices, and the
// exit question.
class frmLABMain : public ui::MainScreen {
    Q_OBJECT
public:
    explicit frmLABMain(QWidget *parent = nullptr);
    ~frmLABMain() override;

    // The one main window while it exists.
    static frmLABMain *current();

    enum Group { DataEntry = 0, FileMaintenance = 1, Results = 2, Reports = 3, BuildFiles = 4 };
    static constexpr int GroupCount = 5;
    static constexpr int LabelCount = 21;

    void Form_Load() override;
    // Closing asks the exit question; Yes ends the application.
    void Form_Unload(bool &Cancel) override;
    // Activation: after load, and each time a screen opened from here closes
    // (the lock screen too), once; never on a mere window-system activation.
    void Form_Activate();

    // The group switch (Click of a group button).
    void cmdMainMenu_Click(int group);
    void DispatchMenuItem(int item);
    void PickSectionAndRun(int kind);
    void DenyAccess();
    // The nursing-request list: the toolbar button and results item 3.
    void ShowPendingRequests();
    void OpenResultVerification();
    // A menu-bar item: switch to its group, then dispatch it.
    void RunMenuItem(int group, int item);
    void mnuLock_Click();
    void DeleteWrongResult(const QString &rightCode);
    void AddLaboratoryRights();

    void tmrComm_Timer();
    void tmrNotice_Timer();
    void tmrButton_Timer();
    void tmrText_Timer();
    void tmrNoticeBtn_Timer();
    void cmdCommunication_Click();
    void btnNotice_Click();

    int currentGroup() const { return m_group; }
    int hoveredLabel() const { return m_hovered; }
    bool bloodBankMode() const { return m_bloodBank; }
    // The STAT flag of the turnaround and census reports.
    bool statFlag() const { return m_statFlag; }
    void setStatFlag(bool stat) { m_statFlag = stat; }
    QDateTime lastActivity() const { return m_lastActivity; }
    QAction *menuAction(const QString &objectName) const;
    // Whether the toolbar shows the flashing buttons and the message.
    bool communicationShown() const;
    bool communicationTextShown() const;
    bool noticeShown() const;

signals:
    // The activation has run: the settings, the saying and the polls are
    // read again.
    void activated();

public:
    // Controls.
    QWidget *picMainMenu;
    std::array<QPushButton *, GroupCount> cmdMainMenu{};
    std::array<QLabel *, LabelCount> lblSubMenus{};
    QLabel *shpHighlight;
    QLabel *lblTitle;
    QLabel *imgTitle;
    QLabel *lblNotice;
    QLabel *lblSaying;
    QLabel *lblVerse;
    QLabel *lblCompany;
    QToolButton *cmdCommunication;
    QLineEdit *txtComm;
    QToolButton *btnNotice;
    QStatusBar *sBarLabMain;
    QLabel *sBarPanel1;
    QTimer *tmrComm;
    QTimer *tmrNotice;
    QTimer *tmrButton;
    QTimer *tmrText;
    QTimer *tmrNoticeBtn;
    QTimer *tmrIdle;

    static const QString PendingMessage;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Row {
        std::function<bool()> rights;
        std::function<void()> action;
        bool denyShows = false; // a refusal says "Access denied!"
    };
    void buildSidePanel();
    void layoutArea();
    void buildMenus();
    void buildReportMenus(QMenuBar *bar);
    void buildTable();
    void arrangeGroupButtons(int group);
    void fillSidePanel(int group);
    void highlightLabel(int index);
    void setStatusText();
    void readSaying();
    // Shows a working screen modally; its closing activates this window. The
    // caption of the item that opens it names it when this build lacks it.
    ui::ScreenResult runModal(const QString &caption, const QString &name, const ui::ScreenProperties &properties = {});
    bool anyRight(const QString &letters) const;
    bool sessionUsable() const;
    void randomResultEntry(int mode);
    void showToolbarItem(QWidget *widget, bool visible);
    QAction *addMenuItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &key,
                         std::function<void()> action);

    int m_group = BuildFiles;
    int m_hovered = -1;
    bool m_bloodBank = false;
    bool m_statFlag = false;
    bool m_activatedOnce = false;
    int m_typing = 0;
    int m_buttonPhase = 0;
    int m_noticePhase = 0;
    QDateTime m_lastActivity;
    QHash<int, Row> m_table;
    db::Recordset m_pending;
    QAction *m_communicationAction = nullptr;
    QAction *m_commTextAction = nullptr;
    QAction *m_noticeAction = nullptr;
};

// Captions and tooltips of the side-panel items, by group.
struct SidePanelItem {
    const char *caption;
    const char *tooltip;
};
const QList<SidePanelItem> &sidePanelItems(int group);

} // namespace core
