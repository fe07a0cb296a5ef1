#pragma once

#include "core/money.h"
#include "platform/db/connection.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace core {

// The master record of one laboratory exam, loaded by exam code: prices and
// readers' fees for rate classes A to E, the charging flags, the profile
// kind, units and reference values. It holds the exam loaded last and
// nothing else.
//
// A code that is not found leaves Found false and clears what a charging
// screen prices a line with (rates, fees and their reader, the charging
// flags, the markup, the quantity limit and the profile kind), so that an
// unknown code can never be charged at the price of the exam loaded before;
// the descriptive fields keep the earlier exam.
class clsLoadExam {
public:
    // Every load runs on this connection, the one that stood when the record
    // was made; it stays open while the record holds it.
    explicit clsLoadExam(db::ConnectionPtr connection);

    // Runs sp_LabLoadExamEntry with the code as given (not trimmed, case
    // kept). Throws db::DbError when the call fails.
    void LoadExam(const QString &ExamID);

    bool Found() const { return m_found; }

    QString DefaultValue() const { return m_defaultValue; }
    // Stored and used nowhere.
    void setRevenueID(const QString &id) { m_revenueId = id; }
    QString ExamID() const { return m_examId; }
    QString Exam() const { return m_exam; }
    QString SectionID() const { return m_sectionId; }
    QString Section() const { return m_section; }
    // The price of rate classes A to E; toDouble() gives the number.
    Money RateA() const { return m_rate[0]; }
    Money RateB() const { return m_rate[1]; }
    Money RateC() const { return m_rate[2]; }
    Money RateD() const { return m_rate[3]; }
    Money RateE() const { return m_rate[4]; }
    QString Status() const { return m_status; }
    QString Classification() const { return m_classification; }
    bool WithPF() const { return m_withPf; }
    // The reader's fee of classes A to E as plain text ("150", "12.5"), and
    // the same fee as money.
    QString ProfFeeA() const { return m_profFee[0].toPlainText(); }
    QString ProfFeeB() const { return m_profFee[1].toPlainText(); }
    QString ProfFeeC() const { return m_profFee[2].toPlainText(); }
    QString ProfFeeD() const { return m_profFee[3].toPlainText(); }
    QString ProfFeeE() const { return m_profFee[4].toPlainText(); }
    Money ProfFeeAAmount() const { return m_profFee[0]; }
    Money ProfFeeBAmount() const { return m_profFee[1]; }
    Money ProfFeeCAmount() const { return m_profFee[2]; }
    Money ProfFeeDAmount() const { return m_profFee[3]; }
    Money ProfFeeEAmount() const { return m_profFee[4]; }
    bool OpenQuantity() const { return m_openQuantity; }
    bool OpenProfFee() const { return m_openProfFee; }
    bool FixRate() const { return m_fixRate; }
    bool IsProcedure() const { return m_isProcedure; }
    QString ProfID1() const { return m_profId1; }
    QString ShortName() const { return m_shortName; }
    QString DivisionCode() const { return m_divisionCode; }
    QString Division() const { return m_division; }
    QString ProcedureType() const { return m_procedureType; }
    bool AutoMarkUp() const { return m_autoMarkUp; }
    QString Form() const { return m_form; }
    QString LabGroup() const { return m_labGroup; }
    bool Common() const { return m_common; }
    bool Confidential() const { return m_confidential; }
    QString MedicareType() const { return m_medicareType; }
    QString ISOFormCode() const { return m_isoFormCode; }
    bool HolidayMarkup() const { return m_holidayMarkup; }
    QString SupExam() const { return m_supExam; }
    QString SupExamID() const { return m_supExamId; }
    double ConversionFactor() const { return m_conversionFactor; }
    QString cuUnit() const { return m_cuUnit; }
    QString siUnit() const { return m_siUnit; }
    QString DescriptiveMaxValue() const { return m_descriptiveMaxValue; }
    QString DescriptiveMinValue() const { return m_descriptiveMinValue; }
    QString AdditionalDescription() const { return m_additionalDescription; }
    double MaleMinValue() const { return m_maleMinValue; }
    double MaleMaxValue() const { return m_maleMaxValue; }
    double FeMaleMinValue() const { return m_femaleMinValue; }
    double FeMaleMaxValue() const { return m_femaleMaxValue; }
    QString PromptData() const { return m_promptData; }
    QString PromptData2() const { return m_promptData2; }
    QString Remarks() const { return m_remarks; }
    QString FormType() const { return m_formType; }
    QString ValueType() const { return m_valueType; }
    QString ResultName() const { return m_resultName; }
    bool WithReagent() const { return m_withReagent; }
    // "Breakdown In Detailed Summary Report", from the exam's Detail column.
    bool Detail() const { return m_detail; }
    double MarkupPercentage() const { return m_markupPercentage; }
    QString Operator() const { return m_operator; }
    // The largest quantity of one line, as its decimal text ("5").
    QString MaxQty() const { return QString::number(m_maxQty); }

    db::ConnectionPtr connection() const { return m_connection; }

private:
    void clearPricing();

    db::ConnectionPtr m_connection;
    bool m_found = false;
    // Where each column of the exam record stands in the procedure's result.
    QStringList m_columnNames;
    QList<int> m_columnAt;

    QString m_defaultValue;
    QString m_revenueId;
    QString m_examId;
    QString m_exam;
    QString m_sectionId;
    QString m_section;
    Money m_rate[5];
    QString m_status;
    QString m_classification;
    bool m_withPf = false;
    Money m_profFee[5];
    bool m_openQuantity = false;
    bool m_openProfFee = false;
    bool m_fixRate = false;
    bool m_isProcedure = false;
    QString m_profId1;
    QString m_shortName;
    QString m_divisionCode;
    QString m_division;
    QString m_procedureType;
    bool m_autoMarkUp = false;
    QString m_form;
    QString m_labGroup;
    bool m_common = false;
    bool m_confidential = false;
    QString m_medicareType;
    QString m_isoFormCode;
    bool m_holidayMarkup = false;
    QString m_supExam;
    QString m_supExamId;
    double m_conversionFactor = 0;
    QString m_cuUnit;
    QString m_siUnit;
    QString m_descriptiveMaxValue;
    QString m_descriptiveMinValue;
    QString m_additionalDescription;
    double m_maleMinValue = 0;
    double m_maleMaxValue = 0;
    double m_femaleMinValue = 0;
    double m_femaleMaxValue = 0;
    QString m_promptData;
    QString m_promptData2;
    QString m_remarks;
    QString m_formType;
    QString m_valueType;
    QString m_resultName;
    bool m_withReagent = false;
    bool m_detail = false;
    double m_markupPercentage = 0;
    QString m_operator;
    qint64 m_maxQty = 0;
};

// The one shared exam record, made on first use with the session's
// LabConnection of that moment.
clsLoadExam &ExamLoader();
// Lets the shared record go (the request-entry screens do when they close);
// the next use makes a fresh, empty one.
void ReleaseExamLoader();

} // namespace core
