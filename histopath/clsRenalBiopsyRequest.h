#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace histopath {

// One request for renal biopsy consultation as thirty-three texts, and its
// save and retrieval:
//
//     histopath::clsRenalBiopsyRequest &renal = ...;
//     renal.setIdNum(txtIdNum->text());
//     ...
//     if (!renal.Save_Renal())
//         return false; // the user was told
//
// A setter stores the text as given, a getter returns it; all are empty
// until set. Save_Renal sends the thirty-three values to
// Lab_RequestForm_Renal_SaveRequest on LabConnection in the save order
// (SaveOrder(): the interface order with RenalNum and RoomID third and
// fourth), inside the caller's transaction when one is open; a failure shows
// "Error: " and the provider's text (OK, no icon, the application's title)
// and answers False, the values kept. Get_Renal reads the request under the
// number exactly as given (a blank around it finds nothing) into every
// field, Null giving empty text; it answers False and changes nothing when
// none is found. A failing read (db::DbError) reaches the caller.
class clsRenalBiopsyRequest {
public:
    enum Field {
        IdNum_,
        HospNum_,
        DonorAge_,
        DonorRelationship_,
        CYALevel_,
        ReasonForBiopsy_,
        RenalQuestions_,
        DateOfOperation_,
        DateOfTransplant_,
        RenalNum_,
        RoomID_,
        RenalOperationFindings_,
        RenalOperationType_,
        RenalPreOperation_,
        RenalTissue_,
        ClinicalHistory_,
        ClinicalImpression_,
        Hypertensive_,
        HypertensiveDuration_,
        Diabetic_,
        DiabeticDuration_,
        OtherPastIllnesses_,
        UrinalysisResult_,
        SerumCrea_,
        UrineProtein_,
        AsoTiter_,
        ANA_,
        HepBsAg_,
        HCV_,
        OtherLabs_,
        PresentMedications_,
        PreviousBiopsies_,
        DonorName_,
        FieldCount
    };

    QString IdNum() const { return m_fields[IdNum_]; }
    void setIdNum(const QString &value) { m_fields[IdNum_] = value; }
    QString HospNum() const { return m_fields[HospNum_]; }
    void setHospNum(const QString &value) { m_fields[HospNum_] = value; }
    QString DonorAge() const { return m_fields[DonorAge_]; }
    void setDonorAge(const QString &value) { m_fields[DonorAge_] = value; }
    QString DonorRelationship() const { return m_fields[DonorRelationship_]; }
    void setDonorRelationship(const QString &value) { m_fields[DonorRelationship_] = value; }
    QString CYALevel() const { return m_fields[CYALevel_]; }
    void setCYALevel(const QString &value) { m_fields[CYALevel_] = value; }
    QString ReasonForBiopsy() const { return m_fields[ReasonForBiopsy_]; }
    void setReasonForBiopsy(const QString &value) { m_fields[ReasonForBiopsy_] = value; }
    QString RenalQuestions() const { return m_fields[RenalQuestions_]; }
    void setRenalQuestions(const QString &value) { m_fields[RenalQuestions_] = value; }
    QString DateOfOperation() const { return m_fields[DateOfOperation_]; }
    void setDateOfOperation(const QString &value) { m_fields[DateOfOperation_] = value; }
    QString DateOfTransplant() const { return m_fields[DateOfTransplant_]; }
    void setDateOfTransplant(const QString &value) { m_fields[DateOfTransplant_] = value; }
    QString RenalNum() const { return m_fields[RenalNum_]; }
    void setRenalNum(const QString &value) { m_fields[RenalNum_] = value; }
    QString RoomID() const { return m_fields[RoomID_]; }
    void setRoomID(const QString &value) { m_fields[RoomID_] = value; }
    QString RenalOperationFindings() const { return m_fields[RenalOperationFindings_]; }
    void setRenalOperationFindings(const QString &value) { m_fields[RenalOperationFindings_] = value; }
    QString RenalOperationType() const { return m_fields[RenalOperationType_]; }
    void setRenalOperationType(const QString &value) { m_fields[RenalOperationType_] = value; }
    QString RenalPreOperation() const { return m_fields[RenalPreOperation_]; }
    void setRenalPreOperation(const QString &value) { m_fields[RenalPreOperation_] = value; }
    QString RenalTissue() const { return m_fields[RenalTissue_]; }
    void setRenalTissue(const QString &value) { m_fields[RenalTissue_] = value; }
    QString ClinicalHistory() const { return m_fields[ClinicalHistory_]; }
    void setClinicalHistory(const QString &value) { m_fields[ClinicalHistory_] = value; }
    QString ClinicalImpression() const { return m_fields[ClinicalImpression_]; }
    void setClinicalImpression(const QString &value) { m_fields[ClinicalImpression_] = value; }
    QString Hypertensive() const { return m_fields[Hypertensive_]; }
    void setHypertensive(const QString &value) { m_fields[Hypertensive_] = value; }
    QString HypertensiveDuration() const { return m_fields[HypertensiveDuration_]; }
    void setHypertensiveDuration(const QString &value) { m_fields[HypertensiveDuration_] = value; }
    QString Diabetic() const { return m_fields[Diabetic_]; }
    void setDiabetic(const QString &value) { m_fields[Diabetic_] = value; }
    QString DiabeticDuration() const { return m_fields[DiabeticDuration_]; }
    void setDiabeticDuration(const QString &value) { m_fields[DiabeticDuration_] = value; }
    QString OtherPastIllnesses() const { return m_fields[OtherPastIllnesses_]; }
    void setOtherPastIllnesses(const QString &value) { m_fields[OtherPastIllnesses_] = value; }
    QString UrinalysisResult() const { return m_fields[UrinalysisResult_]; }
    void setUrinalysisResult(const QString &value) { m_fields[UrinalysisResult_] = value; }
    QString SerumCrea() const { return m_fields[SerumCrea_]; }
    void setSerumCrea(const QString &value) { m_fields[SerumCrea_] = value; }
    QString UrineProtein() const { return m_fields[UrineProtein_]; }
    void setUrineProtein(const QString &value) { m_fields[UrineProtein_] = value; }
    QString AsoTiter() const { return m_fields[AsoTiter_]; }
    void setAsoTiter(const QString &value) { m_fields[AsoTiter_] = value; }
    QString ANA() const { return m_fields[ANA_]; }
    void setANA(const QString &value) { m_fields[ANA_] = value; }
    QString HepBsAg() const { return m_fields[HepBsAg_]; }
    void setHepBsAg(const QString &value) { m_fields[HepBsAg_] = value; }
    QString HCV() const { return m_fields[HCV_]; }
    void setHCV(const QString &value) { m_fields[HCV_] = value; }
    QString OtherLabs() const { return m_fields[OtherLabs_]; }
    void setOtherLabs(const QString &value) { m_fields[OtherLabs_] = value; }
    QString PresentMedications() const { return m_fields[PresentMedications_]; }
    void setPresentMedications(const QString &value) { m_fields[PresentMedications_] = value; }
    QString PreviousBiopsies() const { return m_fields[PreviousBiopsies_]; }
    void setPreviousBiopsies(const QString &value) { m_fields[PreviousBiopsies_] = value; }
    QString DonorName() const { return m_fields[DonorName_]; }
    void setDonorName(const QString &value) { m_fields[DonorName_] = value; }

    bool Save_Renal();
    bool Get_Renal(const QString &ControlNumber);

    // The property names in the order of the save call's parameters.
    static const QStringList &SaveOrder();
    // The property names in interface order.
    static const QStringList &FieldNames();

    QString field(Field f) const { return m_fields[f]; }
    void setField(Field f, const QString &value) { m_fields[f] = value; }

private:
    std::array<QString, FieldCount> m_fields;
};

} // namespace histopath
