#pragma once

#include "platform/ui/screen.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace patients {

// The in-patient information inquiry: finds an admission through the
// patient master search, shows the patient's personal and hospital
// information and prints a short information sheet of what it shows.
class frmPatientInfo : public ui::Screen {
    Q_OBJECT

public:
    explicit frmPatientInfo(QWidget *parent = nullptr);

    void Form_Load() override;

    void cmdSearch_Click();
    void cmdPrint_Click();

    // The sheet of what the screen shows: six lines, each ended by CR LF.
    QString sheetText() const;

    QLabel *lblPatientName;
    QLineEdit *txtSearchCriteria;
    QPushButton *cmdSearch;
    // 0 last, 1 first, 2 middle name, 3 hospital #, 4 admission #, 5 age,
    // 6 sex, 7 civil status, 8 blood type, 9 admission date, 10 discharge
    // date, 11 room, 12 attending doctor.
    std::array<QLineEdit *, 13> txtInfo{};
    QPushButton *cmdPrint;
    QPushButton *cmdClose;
    QTextEdit *rtfInfos;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace patients
