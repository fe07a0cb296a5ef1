#pragma once

#include "patients/lookupwindow.h"
#include "platform/ui/screen.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace backlog {

// The charge slips of one patient: an in-patient found by admission or a
// charge patient by out-patient visit. Its Re-Print button, which would
// print a duplicate of the selected slip, stays disabled, so the screen only
// lists. The type chosen stays until the window closes.
class frmRePrinting : public ui::Screen, public patients::LookupOpener {
    Q_OBJECT

public:
    explicit frmRePrinting(QWidget *parent = nullptr);

    void Form_Load() override;
    void Form_Unload(bool &Cancel) override;

    void BeginPatientEntry();
    void LoadPatientChargeSlips(const QString &text);
    // The registered out-patients for the number box, in the lookup window,
    // whose choice comes back into the box; false when none matches.
    bool Search_RegisteredOPD();

    void cmdRePrint_Click();
    void cmdCancel_Click();

    void setLookupEntryText(int index, const QString &text) override;
    void setLookupLabel(int index, const QString &caption) override;

    // What the reprint prints beside the list: sex, age, civil status word.
    QString keptSex() const { return m_sex; }
    QString keptAge() const { return m_age; }
    QString keptCivilStatus() const { return m_civilStatus; }

    QComboBox *cboPatientType;
    std::array<QLineEdit *, 1> txtRequestEntry{};
    std::array<QLabel *, 7> lblRequestEntry{}; // 0, 4, 5 and 6 are shown
    QPushButton *cmdBrowse;
    ui::FlexGrid *grdInput;
    QPushButton *cmdRePrint;
    QPushButton *cmdCancel;

private:
    void listChargeSlips(const QString &number);
    void clearPatient();

    QString m_sex, m_age, m_civilStatus;
};

} // namespace backlog
