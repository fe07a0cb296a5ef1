#pragma once

#include "platform/ui/screen.h"

#include <QPointer>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace patients {

class frmPatientList;

// Registers a new walk-in (cash) patient with what the laboratory needs:
// name, address, birth date or age, sex and civil status; the server gives
// the hospital number (LAB_AddNewCashPatient). The walk-in pick list opens it
// with its Add Walk-In Patient button, out-patient request entry with F1.
// Whoever opens it may read DialogAccepted (core::session()) once it has
// closed: True after a save that succeeded. Opened from the pick list, each
// closing writes the last name typed here into the list's search box and
// lists the patients by it, so that the new patient can be chosen there.
class frmRegisterOPD : public ui::Screen {
    Q_OBJECT

public:
    explicit frmRegisterOPD(QWidget *parent = nullptr);

    void Form_Load() override;
    void Form_QueryUnload(bool &Cancel, ui::UnloadMode UnloadMode) override;

    void txtOPD_KeyPress(int Index, int &KeyAscii);
    void txtBirth_KeyPress(int &KeyAscii);
    void cmdTown_Click();
    void cmdOPD_Click(int Index);
    void SaveWalkInPatient();

    QLabel *lblRequestTitle;
    // 0 last, 1 first, 2 middle name, 3 house and street, 4 purok, 5 the
    // town chosen, 6 age.
    std::array<QLineEdit *, 7> txtOPD{};
    QPushButton *cmdTown;
    QLineEdit *txtBirth;
    QComboBox *cboSex;
    QComboBox *cboCivilStatus;
    std::array<QLabel *, 2> Label1{};
    QLabel *Label2;
    // 0 Save Entry, 1 Exit.
    std::array<QPushButton *, 2> cmdOPD{};

protected:
    bool event(QEvent *event) override;

private:
    // The town chosen through the code search: its text and zip code.
    bool searchTown(const QString &criteria);
    void handBackToList();

    bool m_askOnExit = false;
    QString m_zipCode; // chosen on this screen since it opened; empty: none
    QPointer<frmPatientList> m_list;
};

} // namespace patients
