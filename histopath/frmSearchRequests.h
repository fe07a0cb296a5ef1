#pragma once

#include "core/screenhelpers.h"
#include "platform/db/recordset.h"
#include "platform/ui/screen.h"

class QLineEdit;
class QPushButton;
class QWidget;

namespace ui {
class FlexGrid;
}

namespace histopath {

// "Histopath Request": the saved requests of one kind for one patient, with
// a search box that moves to the first control number beginning with what
// is typed. A choice ("&Select", Enter in the list, a double click) leaves
// its control number in SelectedControlNumber (clsSearchRequests.h); every
// showing starts without one, so a closing without a choice leaves it empty.
class frmSearchRequests : public ui::Screen {
    Q_OBJECT
    // Set by the opener before the picker shows.
    Q_PROPERTY(QString FormType READ FormType WRITE setFormType)
    Q_PROPERTY(QString IdNum READ IdNum WRITE setIdNum)

public:
    explicit frmSearchRequests(QWidget *parent = nullptr);

    QString FormType() const { return m_formType; }
    void setFormType(const QString &formType) { m_formType = formType; }
    QString IdNum() const { return m_idNum; }
    void setIdNum(const QString &idNum) { m_idNum = idNum; }

    void Form_Load() override;
    void Form_Unload(bool &Cancel) override;

    void InitRequestColumns();
    void FindRequestRow();

    void txtSearch_KeyDown(int &KeyCode, int Shift);
    void txtSearch_Change();
    void grdTable_KeyDown(int &KeyCode, int Shift);
    void cmdSelect_Click();
    void cmdClose_Click();

    core::LabelArray lblHeader;
    QWidget *picHeader;
    QLineEdit *txtSearch;
    ui::FlexGrid *grdTable;
    QPushButton *cmdSelect;
    QPushButton *cmdClose;

private:
    QString m_formType;
    QString m_idNum;
    db::Recordset m_rs;
};

} // namespace histopath
