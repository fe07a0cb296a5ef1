#pragma once

#include "patients/picklist_p.h"

#include <QPixmap>

class QCheckBox;

namespace patients {

// The pick list of registered out-patient and emergency-room visits that
// clsOutpatientSearch opens when a typed number names no single visit. It
// lists current registrations by last name or admission number, the
// emergency-room visits marked with their icon; the choice is the visit
// number (ResultCode, when Valid).
class frmRegisteredOPD : public detail::PickList {
    Q_OBJECT
    // Read when the window has closed. Writing either changes nothing.
    Q_PROPERTY(QString ResultCode READ ResultCode WRITE setResultCode)
    Q_PROPERTY(bool Valid READ Valid WRITE setValid)
    // Set before the window shows: the text its search box starts with.
    // Reading it gives empty text.
    Q_PROPERTY(QString PatientRecord READ PatientRecord WRITE setPatientRecord)

public:
    explicit frmRegisteredOPD(QWidget *parent = nullptr);

    QString ResultCode() const { return m_resultCode; }
    void setResultCode(const QString &) {}
    bool Valid() const { return m_valid; }
    void setValid(bool) {}
    QString PatientRecord() const { return QString(); }
    void setPatientRecord(const QString &text) { m_patientRecord = text; }

    // The registered visits, or the emergency-room visits only: current
    // flag ("1" current registrations only), search type ("0" last name,
    // "1" admission number), the text.
    static db::Recordset spOutpatient(const QString &strCurrent, const QString &strType, const QString &strCriteria);
    static db::Recordset spERpatient(const QString &strCurrent, const QString &strType, const QString &strCriteria);

    void Form_Load() override;
    void txtSearch_KeyDown(int &KeyCode, int Shift);
    void chkER_Click();
    void chkCurrent_Click();
    void cmdSelect_Click();

    QCheckBox *chkCurrent;
    QCheckBox *chkER;
    QLabel *imgER;
    QLabel *lblER;

    // The emergency-room icon of the grid and the legend.
    static QPixmap emergencyIcon();

protected:
    void formatGrid() override;

private:
    void loadOutpatients();
    void loadEmergencyPatients();
    void markEmergencyRows(int firstRow, int lastRow);

    QString m_patientRecord;
};

} // namespace patients
