#pragma once

#include "platform/ui/screen.h"

#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace core {

// The in-patient census of today, by station or by name, previewed. The one
// working screen that the main window opens modeless.
class frmInPatientCensus : public ui::Screen {
    Q_OBJECT
public:
    explicit frmInPatientCensus(QWidget *parent = nullptr);

    // Every showing starts by station.
    void Form_Load() override;

    void cmdDate_Click(int index);
    // Today as the census procedures take it: "yyyy/mm/dd" with the
    // workstation's date separator.
    static QString censusDate(const QDate &day);

    QRadioButton *optByStation;
    QRadioButton *optByName;
    std::array<QPushButton *, 2> cmdDate{};
};

// Checks a laboratory document number and previews its cost-centre slip.
class frmVerification : public ui::Screen {
    Q_OBJECT
public:
    explicit frmVerification(QWidget *parent = nullptr);

    // Every showing starts with an empty number.
    void Form_Load() override;

    void cmdView_Click(int index);

    QLineEdit *txtDocNumber;
    std::array<QPushButton *, 2> cmdView{};
};

} // namespace core
