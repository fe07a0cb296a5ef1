#pragma once

#include "core/screenhelpers.h"
#include "platform/db/recordset.h"
#include "platform/ui/screen.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace nursing {

// "Nurse Pending Requests": the patients with requests that the nursing
// stations filed for the laboratory or the blood bank and that are still
// pending. The main window runs the query and hands its result over
// (rstPending, which stays the main window's); Select hands the chosen
// patient to the take-up screen (frmCommunication, or frmCommBBK for the
// blood bank), and the list re-runs its query when that screen closes,
// closing itself with "No Pending Request!" when nothing is left. It reads
// only.
class frmPendingList : public ui::Screen {
    Q_OBJECT
    Q_PROPERTY(db::Recordset rstPending READ rstPending WRITE setRstPending)
    Q_PROPERTY(bool BBKPending READ BBKPending WRITE setBBKPending)

public:
    explicit frmPendingList(QWidget *parent = nullptr);

    db::Recordset rstPending() const { return m_pending; }
    void setRstPending(const db::Recordset &rs) { m_pending = rs; }
    bool BBKPending() const { return m_bloodBank; }
    void setBBKPending(bool on) { m_bloodBank = on; }

    void Form_Load() override;
    void Form_QueryUnload(bool &Cancel, ui::UnloadMode UnloadMode) override;

    void BindPendingList();
    void RequeryPendingList();
    void cmdSearch_Click();
    void cmdPending_Click(int Index);
    void cmdClose_Click();
    void grdPendingList_EnterCell();
    void grdPendingList_KeyPress(int &KeyAscii);

    core::LabelArray lblHeader;
    QGroupBox *fraSearch;
    QLineEdit *txtSearch;
    QPushButton *cmdSearch;
    ui::FlexGrid *grdPendingList;
    std::array<QPushButton *, 1> cmdPending{};
    QPushButton *cmdClose;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void activated();

    db::Recordset m_pending;
    bool m_bloodBank = false;
    // Set by Exit (and Esc on a control): the close then asks.
    bool m_confirmClose = false;
};

} // namespace nursing
