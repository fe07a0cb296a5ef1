#pragma once

#include "core/screenhelpers.h"
#include "platform/ui/screen.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace patients {

// One discharge notice, and its clearance: Save records that the laboratory
// clears the patient for discharge, refused while any of the admission's
// laboratory requests is pending. A notice cleared already shows read-only.
class frmClearPatient : public ui::Screen {
    Q_OBJECT
    // The admission number of the notice to show; set before the screen
    // shows. Reading gives empty text.
    Q_PROPERTY(QString IdNum READ IdNum WRITE setIdNum)

public:
    explicit frmClearPatient(QWidget *parent = nullptr);

    QString IdNum() const { return QString(); }
    void setIdNum(const QString &idNum) { m_idNum = idNum; }

    static constexpr int RemarksLength = 30;

    void Form_Load() override;
    void cmdSave_Click();
    void cmdIgnore_Click();

    core::LabelArray lblHeader;
    QLineEdit *txtSname;
    QLineEdit *txtFname;
    QLineEdit *txtMname;
    QLineEdit *txtHospNo;
    QLineEdit *txtAdmNo;
    QLineEdit *txtAdmDate;
    QLineEdit *txtRoomNo;
    QLineEdit *txtDoctor;
    QLineEdit *txtNoticeDate;
    QLineEdit *txtOrderDate;
    QLineEdit *txtDischargeNurse;
    QLineEdit *txtRemarks;
    QLineEdit *txtClearedBy;
    QLineEdit *txtClearDate;
    QPlainTextEdit *txtClearRemarks;
    QPushButton *cmdSave;
    QPushButton *cmdIgnore;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_idNum;
};

} // namespace patients
