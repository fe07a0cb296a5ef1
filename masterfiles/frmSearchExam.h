#pragma once

#include "platform/ui/screen.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace masterfiles {

// "Search Laboratory Exams": lists exams, or the specimens of an exam, and
// hands the row chosen to the screen that the mode names
// (masterfiles/examsearch.h).
class frmSearchExam : public ui::Screen {
    Q_OBJECT
    // Set by the opener before the dialog shows, in this order.
    Q_PROPERTY(QString ExamCode READ ExamCode WRITE setExamCode)
    Q_PROPERTY(QString SpecimenID READ SpecimenID WRITE setSpecimenID)
    Q_PROPERTY(QString mode READ mode WRITE setMode)

public:
    explicit frmSearchExam(QWidget *parent = nullptr);

    QString ExamCode() const { return m_examCode; }
    void setExamCode(const QString &code) { m_examCode = code; }
    QString SpecimenID() const { return m_specimenId; }
    void setSpecimenID(const QString &code) { m_specimenId = code; }
    QString mode() const { return m_mode; }
    void setMode(const QString &mode) { m_mode = mode; }

    // Every showing starts empty and searches ExamCode.
    void Form_Load() override;
    // Closed without a choice (the close box): the opener is told Cancelled.
    void Form_Unload(bool &Cancel) override;

    void InitExamColumns();
    void SearchExams(const QString &text);

    void txtSearchCriteria_KeyDown(int &KeyCode, int Shift);
    void lvwExams_KeyPress(int &KeyAscii);
    void cmdSelect_Click();
    void cmdCancel_Click();

    QLabel *lblHeader;
    QGroupBox *fraSearch;
    QLineEdit *txtSearchCriteria;
    QGroupBox *fraList;
    QTreeWidget *lvwExams;
    QPushButton *cmdSelect;
    QPushButton *cmdCancel;

private:
    void answer(bool chosen, const QString &description = {}, const QString &code = {});

    QString m_examCode;
    QString m_specimenId;
    QString m_mode;
    bool m_answered = false; // the opener was written this showing
};

} // namespace masterfiles
