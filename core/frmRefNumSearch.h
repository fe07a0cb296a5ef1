#pragma once

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/screen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace core {

// The list of the charge slips whose patient matches a name, for the
// charge-slip number search. It works on a connection of its own, opened
// when it loads and closed when it closes. Its answer is SelectedRefNum.
class frmRefNumSearch : public ui::Screen {
    Q_OBJECT
    Q_PROPERTY(QString mTrans READ mTrans WRITE setmTrans)
    Q_PROPERTY(QString mSearchVal READ mSearchVal WRITE setmSearchVal)
    Q_PROPERTY(QString mSectionid READ mSectionid WRITE setmSectionid)

public:
    explicit frmRefNumSearch(QWidget *parent = nullptr);
    ~frmRefNumSearch() override;

    QString mTrans() const { return m_trans; }
    void setmTrans(const QString &v) { m_trans = v; }
    QString mSearchVal() const { return m_searchVal; }
    void setmSearchVal(const QString &v) { m_searchVal = v; }
    QString mSectionid() const { return m_section; }
    void setmSectionid(const QString &v) { m_section = v; }

    void Form_Load() override;
    // The dialog's own connection ends as it closes.
    void Form_Unload(bool &Cancel) override;
    // Runs a search; false when it closed the dialog.
    bool Search(const QString &trans, const QString &value, const QString &section);
    void cmdSelect_Click();
    void cmdCancel_Click();

    ui::FlexGrid *grdRefNum;
    QLineEdit *txtName;
    QPushButton *cmdSelect;
    QPushButton *cmdCancel;
    QLabel *lblStatus;

protected:
    void reject() override;

private:
    void takeName();
    void showCount();
    void finish(const QString &answer);
    void failed(const db::DbError &error);
    void txtName_KeyDown(int &KeyCode, int Shift);
    int nameColumn() const;

    QString m_trans;
    QString m_searchVal;
    QString m_section;
    db::ConnectionPtr m_connection;
    db::Recordset m_result;
    bool m_finished = false;
};

} // namespace core
