#pragma once

#include "platform/hospital/hospitalsystem.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace hospital {

// The areas on which the results of a format are entered: a grid of one row
// per result line (also for an exam without a format), the two text columns,
// or a patient value against a cut-off value.
enum class ResultLayout { Lines, Grid, TwoColumns, CutOff };

// How an exam's results are entered: the area of its format, and the key of
// the result sheet its format prints (empty for none), by which the lines of
// a form sheet (urinalysis, crossmatch ...) are its items.
struct ResultForm {
    ResultLayout layout = ResultLayout::Lines;
    QString sheet;
};

// The entry of a format code (as the format table numbers it) and the
// exam's pair of format codes. The result formats install their rule at
// start; until then every format is entered in lines.
using ResultLayoutRule =
    std::function<ResultForm(const QString &formCode, const QString &formType, const QString &valueType)>;
void setResultLayoutRule(ResultLayoutRule rule);
ResultForm resultFormOf(const QString &formCode, const QString &formType, const QString &valueType);

// A result line's normal values for the patient, as entry shows them beside
// the value and judges the value by them.
struct NormalRange {
    QString text;               // beside the value: "70 - 105", "NEGATIVE"
    QString unit;               // the unit of the range, when it has one of its own
    std::optional<double> low;  // a value below is marked "L"
    std::optional<double> high; // a value above is marked "H"
    QStringList readings;       // every reference value of the exam, one per line
    QStringList interpretations;
};

// "H" above the range, "L" below it, "" within it, without a range or for a
// value that is no number.
QString resultFlag(const QString &value, const NormalRange &range);

// One result line of a request as the entry holds it.
struct ResultLine {
    int lineNo = 0;
    QString examId;
    QString item; // the form sheet's item; empty for a line
    QString exam;
    QString cuUnit;
    QString siUnit;
    double factor = 0;
    QString conversionOperator; // "/" divides by the factor; anything else multiplies
    double maleMin = 0, maleMax = 0, femaleMin = 0, femaleMax = 0;
    QString descriptiveMin, descriptiveMax;
    QString promptData, promptData2; // the templates of the two text columns
    QString cutOff;
    // What was saved.
    bool saved = false;
    QString result, siResult, flag, normalValues, columnA, columnB;
    QString enteredBy, enteredDate, editedBy, editedDate;

    NormalRange range;
    // The SI value of a result, when the line converts (factor and an SI unit
    // of its own); empty otherwise or for a value that is no number.
    QString siValueOf(const QString &value) const;
    bool converts() const;
};

// The window of the result entry for one request line.
class ResultEntryDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Entry, Editing, Verification };

    struct Request {
        QString requestNum; // as the caller gave it
        QString patientName, hospNum, age, sex, exam, section, stat;
        QString formCode, formType, valueType;
        QString resultBy, resultDate, editedBy, editedDate, verifiedBy, verifiedDate, remarks;
    };

    ResultEntryDialog(Mode mode, Request request, QList<ResultLine> lines, ResultLayout layout,
                      QString medTechName, QWidget *parent = nullptr);

    // The values as the user left them, for the save.
    QList<ResultLine> enteredLines() const;
    QString remarks() const;

    QLabel *lblPatient;
    QLabel *lblExam;
    QLabel *lblState;
    QTableWidget *grdResults;
    QWidget *fraColumns;
    QPlainTextEdit *txtColumnA;
    QPlainTextEdit *txtColumnB;
    QWidget *fraCutOff;
    QLabel *lblRateNote;
    QLineEdit *txtPatientValue;
    QLabel *lblCutOffValue;
    QLabel *lblCutOffFlag;
    QListWidget *lstReference;
    QLineEdit *txtRemarks;
    QLabel *lblMedTech;
    QPushButton *cmdSave;
    QPushButton *cmdVerify;
    QPushButton *cmdCancel;

signals:
    void saveRequested();
    void verifyRequested();

protected:
    void reject() override;

private:
    void fillGrid();
    void showReference(int line);
    void judgeRow(int row);
    void judgeCutOff();
    bool changed() const;

    Mode m_mode;
    Request m_request;
    QList<ResultLine> m_lines;
    ResultLayout m_layout;
    bool m_withSI = false;
    QList<ResultLine> m_original;
    QString m_originalRemarks;
};

} // namespace hospital

namespace LabResultEntry {

// The laboratory's result entry: reads the request line and its exam's
// format, reference values and saved results on a connection of its own,
// shows them in the format's layout with the normal values beside each
// value, and saves the results (who and when with each), a change of them
// (keeping who entered them) or their verification. A clerk does not
// verify. Entry per batch goes on, after each save, to the next request of
// the same charge document, patient and section that waits for its result,
// until none is left or the user cancels; entry per exam stops after one.
// Every refusal and failure is told in its own message.
class clsResultEntry : public hospital::IResultEntry {
public:
    explicit clsResultEntry(std::shared_ptr<const hospital::HospitalSystemConfig> config) : m_config(std::move(config)) {}

    void setEmployeeCode(const QString &code) override { m_employeeCode = code; }
    void setEmployeeName(const QString &name) override { m_employeeName = name; }
    void setEditMode(bool editing) override { m_editMode = editing; }
    void setEntryMode(int mode) override { m_entryMode = mode; }
    void setClerk(bool clerk) override { m_clerk = clerk; }
    void setVerifyMode(bool verifying) override { m_verifyMode = verifying; }
    void Show_ResultEntry(const QString &requestNum) override;

private:
    // One request's window; true when its results were saved.
    bool showOne(const QString &requestNum);
    bool save(db::Connection &c, const hospital::ResultEntryDialog &dialog, const QString &requestNum);
    bool verify(db::Connection &c, const QString &requestNum);

    std::shared_ptr<const hospital::HospitalSystemConfig> m_config;
    QString m_employeeCode;
    QString m_employeeName;
    bool m_editMode = false;
    int m_entryMode = 0;
    bool m_clerk = false;
    bool m_verifyMode = false;
};

// The normal values of a line for a patient of that sex and age: the exam's
// reference values by reagent and by age where it has them, else its own
// ranges or descriptive values.
hospital::NormalRange readNormalRange(db::Connection &c, const hospital::ResultLine &line, const QString &sex,
                                      const QString &age);

} // namespace LabResultEntry
