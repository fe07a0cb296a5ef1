#pragma once

#include "core/masterfile.h"
#include "core/screenhelpers.h"
#include "platform/ui/screen.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace masterfiles {

// The laboratory's sections, each a one-character code with its name, head
// and active flag: listed, and added or edited one at a time.
class frmBuildLabSection : public ui::Screen {
    Q_OBJECT
public:
    explicit frmBuildLabSection(QWidget *parent = nullptr);

    static const core::MasterFile Sections;

    // Every showing starts browsing the list.
    void Form_Load() override;
    // Each time the screen becomes the active window: the list read again.
    void Form_Activate();

    void FillSectionCodeList();
    void LoadSectionList();
    void EnableSectionEntry(bool enabled);
    void ClearSectionEntry();

    void grdFormats_Click();
    void cmdAddFormat_Click();
    void cmdEditFormat_Click();
    void cmdSaveFormat_Click();
    void cmdCancelFormat_Click();

    bool AddingSection() const { return m_addingSection; }

    core::LabelArray lblHeader;
    ui::FlexGrid *grdFormats;
    QGroupBox *fraFormat;
    QComboBox *cboSectionCode;
    QCheckBox *chkActive;
    QLineEdit *txtSectionName;
    QLineEdit *txtSectionHead;
    QPushButton *cmdEditFormat;
    QPushButton *cmdAddFormat;
    QPushButton *cmdSaveFormat;
    QPushButton *cmdCancelFormat;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showSelectedRow();
    void selectCode(const QString &code);

    bool m_addingSection = false;
    QString m_editedCode; // the code of the section that Edit Section opened
};

} // namespace masterfiles
