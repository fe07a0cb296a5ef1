#pragma once

#include "patients/picklist_p.h"

class QCheckBox;

namespace patients {

// The pick list of patients that the walk-in and regular-patient searches
// open (clsCashPatientSearch, clsRegularPatientSearch). The caller gives the
// caption, the list procedure (called with the current flag, the search
// type and the text), the caption of the current-only box (empty hides it)
// and the text to search first; the choice is the first column of the row,
// the hospital number (ResultCode, when Valid). "Add Walk-In Patient" opens
// the walk-in registration, which on closing writes the last name typed
// there into txtSearch and calls ShowList with it, so that the patient just
// registered can be chosen at once.
class frmPatientList : public detail::PickList {
    Q_OBJECT
    // Read when the window has closed.
    Q_PROPERTY(QString ResultCode READ ResultCode)
    Q_PROPERTY(bool Valid READ Valid)
    // Set before the window shows: the text its search box starts with.
    // Reading it gives empty text.
    Q_PROPERTY(QString PatientRecord READ PatientRecord WRITE setPatientRecord)
    // Set before the window shows; they stay until set again.
    Q_PROPERTY(QString ListCaption READ ListCaption WRITE setListCaption)
    Q_PROPERTY(QString PatientQuery READ PatientQuery WRITE setPatientQuery)
    Q_PROPERTY(QString CurrentCaption READ CurrentCaption WRITE setCurrentCaption)
    // True before a showing hides Add Walk-In Patient for that showing only
    // (the regular-patient list); every other showing shows it.
    Q_PROPERTY(bool HideAddWalkIn READ HideAddWalkIn WRITE setHideAddWalkIn)

public:
    explicit frmPatientList(QWidget *parent = nullptr);

    QString ResultCode() const { return m_resultCode; }
    bool Valid() const { return m_valid; }
    QString PatientRecord() const { return QString(); }
    void setPatientRecord(const QString &text) { m_patientRecord = text; }
    QString ListCaption() const { return m_listCaption; }
    void setListCaption(const QString &caption) { m_listCaption = caption; }
    QString PatientQuery() const { return m_patientQuery; }
    void setPatientQuery(const QString &procedure) { m_patientQuery = procedure; }
    QString CurrentCaption() const { return m_currentCaption; }
    void setCurrentCaption(const QString &caption) { m_currentCaption = caption; }
    bool HideAddWalkIn() const { return m_hideAddWalkIn; }
    void setHideAddWalkIn(bool hide) { m_hideAddWalkIn = hide; }

    // Lists the patients for the text with the window's current settings.
    void ShowList(const QString &strSearch);
    // The call of PatientQuery with these three values, on the current
    // user's connection.
    db::Recordset spPatientList(const QString &strCurrent, const QString &strType, const QString &strCriteria) const;

    void Form_Load() override;
    void txtSearch_KeyDown(int &KeyCode, int Shift);
    void chkCurrent_Click();
    void cmdSelect_Click();
    void cmdAddWalkIn_Click();

    QLabel *lblHelp;
    QLabel *lblExample;
    QCheckBox *chkCurrent;
    QPushButton *cmdAddWalkIn;

protected:
    void formatGrid() override;

private:
    QString m_patientRecord;
    QString m_listCaption;
    QString m_patientQuery;
    QString m_currentCaption;
    bool m_hideAddWalkIn = false;
};

} // namespace patients
