#pragma once

#include "platform/ui/screen.h"

#include <array>

class QLabel;
class QPushButton;
class QRadioButton;

namespace masterfiles {

// Previews the list of the laboratory's exams: the active ones only, or all.
class frmItemsExams : public ui::Screen {
    Q_OBJECT
public:
    explicit frmItemsExams(QWidget *parent = nullptr);

    // Every showing starts with the active exams chosen.
    void Form_Load() override;

    // "A" for the active exams only, "B" for all of them.
    QString ModeLetter() const;

    void optItem_Click(int Index);
    void cmdLabExams_Click(int Index);

    QLabel *Label1;
    std::array<QRadioButton *, 2> optItem{};
    std::array<QLabel *, 2> lblLabExams{};
    std::array<QPushButton *, 2> cmdLabExams{};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace masterfiles
