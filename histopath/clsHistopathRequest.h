#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace histopath {

// One saved cytology examination request or surgical pathology
// consultation request, read by its control number for the request entry
// screen:
//
//     histopath::clsHistopathRequest &request = ...;
//     if (request.GetRequest_Cytology(txtControlNum->text()))
//         txtSpecimen->setPlainText(request.Specimen());
//
// GetRequest_Cytology and GetRequest_Surgical trim the number, read the
// first row of Lab_RequestForm_Cytology_RetrieveRequest or
// Lab_RequestForm_Surgical_RetrieveRequest on LabConnection and answer True
// when a request was found. A cytology read sets IDNumber, RequestDate and
// the cytology fields, a surgical read IDNumber, RequestDate and the
// surgical fields; the other kind's fields keep what an earlier read left.
// A read that finds nothing changes nothing. Null texts read empty, a Null
// previous-cytology flag false, a Null date as no date (invalid). A failing
// call (db::DbError) reaches the caller.
class clsHistopathRequest {
public:
    bool GetRequest_Cytology(const QString &ControlNumber);
    bool GetRequest_Surgical(const QString &ControlNumber);

    QString IDNumber() const { return m_IDNumber; }
    QString Specimen() const { return m_Specimen; }
    QString ClincalHistory() const { return m_ClincalHistory; }
    QString XrayFindings() const { return m_XrayFindings; }
    QString ClinicalImpression() const { return m_ClinicalImpression; }
    QString Remarks() const { return m_Remarks; }
    QString RequestDate() const { return m_RequestDate; }
    QString SourceOfTissue() const { return m_SourceOfTissue; }
    QString TypeOfOperation() const { return m_TypeOfOperation; }
    QString FindingsOfOperation() const { return m_FindingsOfOperation; }
    QString PreviousOperation() const { return m_PreviousOperation; }
    QString PreviousRadiation() const { return m_PreviousRadiation; }
    QString MenstrualHistory() const { return m_MenstrualHistory; }
    QString PertinentClinicalData() const { return m_PertinentClinicalData; }
    QString ClinicalDiagnosis() const { return m_ClinicalDiagnosis; }
    QString Questions() const { return m_Questions; }
    QDateTime OperationDate() const { return m_OperationDate; }
    bool PreCytology() const { return m_PreCytology; }
    QDate PreCytologyDate() const { return m_PreCytologyDate; }

private:
    QString m_IDNumber, m_Specimen, m_ClincalHistory, m_XrayFindings, m_ClinicalImpression, m_Remarks, m_RequestDate;
    QString m_SourceOfTissue, m_TypeOfOperation, m_FindingsOfOperation, m_PreviousOperation, m_PreviousRadiation;
    QString m_MenstrualHistory, m_PertinentClinicalData, m_ClinicalDiagnosis, m_Questions;
    QDateTime m_OperationDate;
    bool m_PreCytology = false;
    QDate m_PreCytologyDate;
};

} // namespace histopath
