#pragma once

#include "core/screenhelpers.h"
#include "platform/ui/screen.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class DatePicker;
}

namespace patients {

// Registers a walk-in (cash) patient under a hospital number it gives
// itself from the walk-in counter (GetNextWalkInNumber), counter and patient
// saved in one transaction. After a save it writes the new number into the
// hospital-number label of out-patient request entry when that screen is
// open (its lblRequestEntry(4), through LookupOpener), and NewEntry reads
// True. No screen of this build opens it.
class frmAddWalkIn : public ui::Screen {
    Q_OBJECT
    // Read when the window has closed: True after a save; False after Exit.
    Q_PROPERTY(bool NewEntry READ NewEntry)
    // Set before the window shows; kept, not used. Reading gives nothing.
    Q_PROPERTY(QString PatOrNum READ PatOrNum WRITE setPatOrNum)
    Q_PROPERTY(double PatAmount READ PatAmount WRITE setPatAmount)

public:
    explicit frmAddWalkIn(QWidget *parent = nullptr);

    bool NewEntry() const { return m_newEntry; }
    QString PatOrNum() const { return QString(); }
    void setPatOrNum(const QString &text) { m_patOrNum = text; }
    double PatAmount() const { return 0; }
    void setPatAmount(double amount) { m_patAmount = amount; }

    void Form_Load() override;
    void Form_QueryUnload(bool &Cancel, ui::UnloadMode UnloadMode) override;

    void cmdSave_Click();
    void cmdIgnore_Click();
    void cmdExit_Click();
    void cmdTown_Click();
    void mskBdate_Enter();
    void mskBdate_Validate(bool &Cancel);
    void txtTown_LostFocus();
    void txtZipCode_Enter();

    core::LabelArray lblHeader;
    QLineEdit *txtLastName;
    QLineEdit *txtFirstName;
    QLineEdit *txtMiddleName;
    std::array<QRadioButton *, 2> optSex{};
    ui::DatePicker *mskBdate;
    QLineEdit *txtAge;
    std::array<QRadioButton *, 6> optCivil{};
    QLineEdit *txtHouse;
    QLineEdit *txtBarangay;
    QLineEdit *txtZipCode;
    QPushButton *cmdTown;
    QLineEdit *txtTown;
    QPushButton *cmdSave;
    QPushButton *cmdIgnore;
    QPushButton *cmdExit;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The address list from the criteria; on a choice both boxes are filled.
    bool chooseTown(const QString &criteria);
    void computeAge();

    bool m_newEntry = false;
    bool m_saved = false; // the closing that follows a save asks nothing
    QString m_patOrNum;
    double m_patAmount = 0;
};

} // namespace patients
