#pragma once

#include "formats/examvaluesscreen.h"

class QTextEdit;

namespace formats {

// The interpretation texts of one exam, each with its active flag.
class frmBuildInterpretation : public ExamValuesScreen {
    Q_OBJECT
public:
    explicit frmBuildInterpretation(QWidget *parent = nullptr);

    static const core::MasterFile Interpretations;

    void ClearEntry() override;

    QGroupBox *fraEntry;
    QTextEdit *rtfInterpretation;

protected:
    void openEntry(bool open) override;
    void focusEntry() override;
    void loadRow(int row) override;
    QVariantList saveValues() const override;
};

} // namespace formats
