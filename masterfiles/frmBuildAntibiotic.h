#pragma once

#include "core/masterfile.h"
#include "core/screenhelpers.h"
#include "platform/ui/screen.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace masterfiles {

// The laboratory's antibiotics, as the culture and sensitivity results name
// them: listed, added under the next code, and renamed or made inactive.
// Antibiotics are never deleted here.
class frmBuildAntibiotic : public ui::Screen {
    Q_OBJECT
public:
    explicit frmBuildAntibiotic(QWidget *parent = nullptr);

    static const core::MasterFile Antibiotics;

    // Every showing starts listing.
    void Form_Load() override;

    void LoadAntibioticList();
    void ClearAntibioticFields();
    void ProposeAntibioticCode();

    void grdFormats_Click();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdExit_Click();

    bool IsEditing() const { return m_isEditing; }
    // Between Add and the save that ends it (or the next Edit).
    bool Adding() const { return m_adding; }

    core::LabelArray lblHeader;
    ui::FlexGrid *grdFormats;
    QGroupBox *fraInfo;
    QLineEdit *txtCode;
    QLineEdit *txtDescription;
    QCheckBox *chkStatus;
    QPushButton *cmdEdit;
    QPushButton *cmdAdd;
    QPushButton *cmdSave;
    QPushButton *cmdExit;

private:
    void showListing();
    void showEntry();

    bool m_isEditing = false;
    bool m_adding = false;
};

} // namespace masterfiles
