#pragma once

#include "formats/examvaluesscreen.h"

namespace prjGridEntry {
class GridEntry;
}

namespace formats {

// The normal values of one exam by the patient's age: for each age its
// minimum and maximum value and their unit.
class frmBuildNormalValues : public ExamValuesScreen {
    Q_OBJECT
public:
    explicit frmBuildNormalValues(QWidget *parent = nullptr);

    static const core::MasterFile AgeValues;

    void ClearEntry() override;

    QGroupBox *fraEntry;
    prjGridEntry::GridEntry *grdEntry;

protected:
    void openEntry(bool open) override;
    void focusEntry() override;
    void loadRow(int row) override;
    QVariantList saveValues() const override;
};

} // namespace formats
