#pragma once

#include "formats/examvaluesscreen.h"

namespace prjGridEntry {
class GridEntry;
}

namespace formats {

// The normal values of one exam by the reagent used: for each reagent the
// general, male and female range, the SI and conventional units with the
// factor between them, and the result format the values print in.
class frmBuildReagentValues : public ExamValuesScreen {
    Q_OBJECT
public:
    explicit frmBuildReagentValues(QWidget *parent = nullptr);

    static const core::MasterFile ReagentValues;
    static constexpr int Columns = 17;

    void LayoutGrids() override;
    void ClearEntry() override;
    void LookUpReagent(const QString &code);
    void LookUpFormat(const QString &code);

    void txtReagentID_Change();
    // An empty reagent keeps the focus (but for Edit, Cancel and Exit).
    void txtReagent_Validate(bool &Cancel);
    // Leaves the entry unsaved: the record is shown again as listed.
    void cmdCancel_Click();

    QGroupBox *fraEntry;
    prjGridEntry::GridEntry *grdEntry;
    QGroupBox *fraReagent;
    QLineEdit *txtReagentID;
    QLineEdit *txtReagent;
    QLineEdit *txtFormCode;
    QLineEdit *txtDescription;
    QLineEdit *txtFormType;
    QLineEdit *txtValuetype;
    QPushButton *cmdCancel;

protected:
    void openEntry(bool open) override;
    void focusEntry() override;
    void rowLoading() override;
    void loadRow(int row) override;
    QVariantList saveValues() const override;
    bool readyToSave() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void warnNoReagent();
};

} // namespace formats
