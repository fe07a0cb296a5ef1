#pragma once

#include "platform/db/recordset.h"
#include "platform/ui/screen.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace core {

// Which employees work in the laboratory module, with which rights code,
// active or not, and, for a code with a time window, when the right holds.
class frmAddLabUser : public ui::Screen {
    Q_OBJECT
public:
    explicit frmAddLabUser(QWidget *parent = nullptr);

    // Every showing starts with empty boxes and the list read afresh.
    void Form_Load() override;
    // True when no character of the text is a digit: a name, not a code.
    static bool IsLastName(const QString &text);

    void txtEmployeeCode_Change();
    void txtEmployeeCode_Enter();
    void gridSearch_Pick();
    void gridLabUsers_Pick();
    void txtRightscode_Change();
    void txtRightscode_Enter();
    void cmdSave_Click();
    void cmdClose_Click();

    QLabel *lblTitle;
    QFrame *Frame2;
    QFrame *Frame3;
    QFrame *Frame4;
    QLineEdit *txtEmployeeCode;
    QLineEdit *txtEmployeeName;
    QLineEdit *txtRightscode;
    QLineEdit *txtRights;
    QLineEdit *txtTimestart;
    QLineEdit *txtTimeExpire;
    QCheckBox *chkActive;
    QPushButton *cmdSave;
    QPushButton *cmdClose;
    ui::FlexGrid *gridLabUsers;
    ui::FlexGrid *gridSearch;

protected:
    void reject() override;

private:
    void listUsers();
    void setFramesEnabled(bool enabled);
    void setCode(const QString &code, bool pick);
    bool lookUpRights();

    db::Recordset m_users;
    bool m_picking = false;
};

} // namespace core
