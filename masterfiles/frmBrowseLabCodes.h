#pragma once

#include "platform/ui/screen.h"

class QPushButton;

namespace ui {
class FlexGrid;
}

namespace masterfiles {

// Lists one code table, chosen by BrowseCodeType (labcodes.h), and starts
// the work on it: Add and Edit hand a new or a listed code to the tab of the
// code-tables screen that opened the browser, Delete takes a code off the
// table after asking.
class frmBrowseLabCodes : public ui::Screen {
    Q_OBJECT
    // What the code-tables screen puts into its tab once the browser has
    // closed: EntryMode 1 a new code (EntryCode the next free code), 2 the
    // row chosen, 0 nothing.
    Q_PROPERTY(int EntryMode READ EntryMode)
    Q_PROPERTY(QString EntryCode READ EntryCode)
    Q_PROPERTY(QString EntryDescription READ EntryDescription)
    Q_PROPERTY(QString EntryClassification READ EntryClassification)
    Q_PROPERTY(QString EntryStatus READ EntryStatus)

public:
    explicit frmBrowseLabCodes(QWidget *parent = nullptr);

    int EntryMode() const { return m_entryMode; }
    QString EntryCode() const { return m_entryCode; }
    QString EntryDescription() const { return m_entryDescription; }
    QString EntryClassification() const { return m_entryClassification; }
    QString EntryStatus() const { return m_entryStatus; }

    void Form_Load() override;
    // Each time the browser becomes the active window: the list read again.
    void Form_Activate();

    void Show_Details(int codeType);
    // Mode 1: the tab's fields emptied for a new code; 2: the selected row.
    // Types other than 1 to 3 give the tab nothing.
    void FillCodeEntryFields(int codeType, int mode);

    void cmdADD_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();

    ui::FlexGrid *gridLab;
    QPushButton *cmdADD;
    QPushButton *cmdEdit;
    QPushButton *cmdDelete;
    QPushButton *cmdCancel;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QString selected(int visibleColumn) const;

    int m_entryMode = 0;
    QString m_entryCode;
    QString m_entryDescription;
    QString m_entryClassification;
    QString m_entryStatus;
};

} // namespace masterfiles
