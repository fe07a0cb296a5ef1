#pragma once

#include "platform/db/recordset.h"
#include "platform/ui/screen.h"

#include <QString>

#include <functional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace ui {
class FlexGrid;
}

namespace patients::detail {

// What the two patient pick lists share (frmRegisteredOPD, frmPatientList):
// a title band, the search frame with its drop-down list of search kinds and
// its box, the list frame with the grid, Select and Close; the list loaded
// under the hourglass, a choice that closes the window, and Close or Esc
// that close it without one. The pick lists set their own properties; this
// class declares none, so that the screen host reads only theirs.
class PickList : public ui::Screen {
    Q_OBJECT

public:
    QLabel *lblTitle;
    QGroupBox *fraSearch;
    QLabel *lblSearch;
    QComboBox *cmbSearch;
    QLineEdit *txtSearch;
    QGroupBox *fraList;
    ui::FlexGrid *grdTable;
    QPushButton *cmdSelect;
    QPushButton *cmdClose;

    void cmdClose_Click();
    void grdTable_DblClick();
    void grdTable_KeyPress(int &KeyAscii);

protected:
    // numberItem: the second search kind ("Admission #", "Hospital #").
    PickList(const QString &numberItem, QWidget *parent = nullptr);

    // Where a pick list adds its own controls: below the search box, below
    // the grid, and on the left of the buttons.
    QVBoxLayout *searchArea() const { return m_searchArea; }
    QVBoxLayout *listArea() const { return m_listArea; }
    QBoxLayout *buttonRow() const { return m_buttonRow; }

    // At every load: no choice, "Last Name" shown.
    void startLoad();
    void setTitle(const QString &caption); // the title band: the caption and four blanks
    QString searchText() const;             // trimmed
    QString searchType() const;             // "0" last name, "1" number
    static QString flag(const QCheckBox *box);

    // Shows a list: under the hourglass, runs read and binds its rows, or
    // leaves a header row and one empty row when it has none; formats the
    // grid either way; Select is enabled only when there are rows. A
    // database failure is told and leaves the list empty.
    void loadList(const std::function<db::Recordset()> &read);
    virtual void formatGrid() = 0;

    // Chooses the current row: its text in column becomes ResultCode.
    void choose(int column);

    bool m_valid = false;
    QString m_resultCode;

    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QVBoxLayout *m_searchArea;
    QVBoxLayout *m_listArea;
    QBoxLayout *m_buttonRow;
};

} // namespace patients::detail
