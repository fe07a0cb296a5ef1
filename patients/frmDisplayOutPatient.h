#pragma once

#include "platform/db/recordset.h"
#include "platform/ui/screen.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace patients {

class LookupOpener;

// The patient lookup window ("Displayer Window"): a list that follows the
// search box as it is typed, and a choice that is written into the screen
// that opened the window as the window closes. How openers use it:
// patients/lookupwindow.h.
class frmDisplayOutPatient : public ui::Screen {
    Q_OBJECT
    // Set by the opener; both keep their value until set again.
    Q_PROPERTY(bool PrintMode READ PrintMode WRITE setPrintMode)
    Q_PROPERTY(int mode READ mode WRITE setMode)
    // The search box: setting it runs the search, as typing does.
    Q_PROPERTY(QString txtSearchStr READ searchText WRITE setSearchText)

public:
    explicit frmDisplayOutPatient(QWidget *parent = nullptr);

    bool PrintMode() const { return m_printMode; }
    void setPrintMode(bool bPrint);
    int mode() const { return m_mode; }
    void setMode(int SearchMode);
    QString searchText() const;
    void setSearchText(const QString &text);

    // The window loaded afresh, once for each opening: the first thing an
    // opener does to it loads it (SetupDisplayWindow, a property).
    void prepare();

    // Runs the search of the current mode with the trimmed search text and
    // lists its rows.
    void Data_Displayer();
    // Copies column 0 of the current row into the search box, without a
    // search.
    void WriteToBox();
    // Enter in the search box.
    void HitSelect();
    // Colours every cell of the row cyan (true) or white (false).
    void HighLight_DisplayRow(int intRow, bool IsHighlight);
    // The whole current row selected.
    void Highlight_SelectedRow();

    void Form_Load() override;
    void Form_Unload(bool &Cancel) override;

    void txtSearchStr_Change();
    void txtSearchStr_KeyDown(int &KeyCode, int Shift);
    void grdDispWindow_GotFocus();
    void grdDispWindow_RowColChange();
    void grdDispWindow_KeyPress(int &KeyAscii);
    void grdDispWindow_DblClick();
    void chkAutoSearch_Click();
    void cmdSearch_Click();

    QLabel *lblTitle;
    QLabel *lblSTitle;
    QLabel *imgTitle;
    QLabel *Label1;
    QLineEdit *txtSearchStr;
    QPushButton *cmdSearch;
    QGroupBox *fraDispWinFrame;
    ui::FlexGrid *grdDispWindow;
    QLabel *lblTotalCap;
    QLabel *lblTotal;
    QCheckBox *chkAutoSearch;
    QLabel *imgHelpTip;
    QLabel *lblHelpTip;

private:
    bool hasDataRow() const;
    void pick();
    // Writes the chosen row into the target; false when nothing was written.
    bool writeBack();
    bool writeVisit(const QString &key);
    bool writeCashPatient(const QString &key);
    bool writeCashLink();

    bool m_printMode = false;
    int m_mode = 0;
    bool m_prepared = false;
    db::Recordset m_rs;
};

// The target of a write-back: the application-wide instance of the screen
// of that class name, when it is made and implements LookupOpener.
LookupOpener *lookupOpener(const QString &screenName);

} // namespace patients
