#pragma once

#include "platform/ui/screen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace backlog {

// The day's cash-patient assessments, narrowed to a patient name on request
// and sorted by a column on a double click on its heading. Its reprint of
// an assessment slip and its cancellation of an assessment stay hidden.
class frmListAssessment : public ui::Screen {
    Q_OBJECT

public:
    explicit frmListAssessment(QWidget *parent = nullptr);

    void Form_Load() override;

    // Sorts the data rows ascending by the column, numbers as numbers.
    void DoColumnSort(qint16 column);

    void cmdSearch_Click();
    void mfgrdPatient_DblClick();
    void cmdPrint_Click();
    void cmdRevoke_Click();
    void cmdCancel_Click();

    QLabel *Label1;
    QLineEdit *txtAssesNo;
    QPushButton *cmdSearch;
    ui::FlexGrid *mfgrdPatient;
    QLabel *Label2;
    QPushButton *cmdPrint;
    QPushButton *cmdRevoke;
    QPushButton *cmdCancel;

private:
    bool showRows(const QString &procedure, const QVariantList &args);
};

} // namespace backlog
