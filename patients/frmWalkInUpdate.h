#pragma once

#include "platform/ui/screen.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ui {
class DatePicker;
class FlexGrid;
} // namespace ui

namespace patients {

// The walk-in master file: finds a walk-in (cash) patient by last name and
// corrects the record (names, birth date, age, sex, civil status, address).
// It neither adds nor removes patients. Save stays off until a record is
// loaded; a sex or civil status that is none of the lists' shows as unknown
// and is kept as it is unless the user chooses one.
class frmWalkInUpdate : public ui::Screen {
    Q_OBJECT

public:
    explicit frmWalkInUpdate(QWidget *parent = nullptr);

    void Form_Load() override;

    void txtSearch_Enter();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdZipCode_Click();
    void dtpBirthDate_LostFocus();
    // Fills the edit tab from the walk-in's record; false when none came
    // back (the tab keeps what it held).
    bool LoadWalkInRecord(const QString &hospNum);
    void ClearWalkInFields();

    QLabel *lblTitle;
    QTabWidget *ssWalkIn;
    QComboBox *cmbSearchBy;
    QLineEdit *txtSearch;
    ui::FlexGrid *grdTable;
    QPushButton *cmdEdit;
    QLineEdit *txtHospNum;
    QLineEdit *txtLastName;
    QLineEdit *txtFirstName;
    QLineEdit *txtMiddleName;
    ui::DatePicker *dtpBirthDate;
    QLineEdit *txtAge;
    QComboBox *cmbSex;
    QComboBox *cmbCivil;
    QLineEdit *txtAddress1;
    QLineEdit *txtAddress2;
    QLineEdit *txtZipCode;
    QPushButton *cmdZipCode;
    QLineEdit *txtAddress3;
    QPushButton *cmdSave;
    QPushButton *cmdClose;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void search();
    void zipLookup(const QString &criteria);
    // Sets a list to the item of the code, or to none (shown as unknown).
    static void showCode(QComboBox *list, int index);

    // The sex and civil status codes of the record as loaded: sent back
    // unchanged while their list shows none.
    QString m_loadedSex;
    QString m_loadedCivil;
};

} // namespace patients
