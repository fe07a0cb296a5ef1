#pragma once

#include "platform/ui/screen.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace results {

// "Result Editing": the exams of one patient that have a result, red when
// verified and blue when not; the exam chosen goes to the result-entry
// hand-off to be changed. The list is read again at every activation.
class frmEditResult : public ui::Screen {
    Q_OBJECT
    // The patient, written into the locked boxes by the opener.
    Q_PROPERTY(QString HospNum READ HospNum WRITE setHospNum)
    Q_PROPERTY(QString PatientName READ PatientName WRITE setPatientName)
    Q_PROPERTY(QString Age READ Age WRITE setAge)
    Q_PROPERTY(QString Sex READ Sex WRITE setSex)
    Q_PROPERTY(QString Status READ Status WRITE setStatus)
    Q_PROPERTY(bool Viewing READ Viewing WRITE setViewing)

public:
    explicit frmEditResult(QWidget *parent = nullptr);

    QString HospNum() const;
    void setHospNum(const QString &number);
    QString PatientName() const;
    void setPatientName(const QString &name);
    QString Age() const;
    void setAge(const QString &age);
    QString Sex() const;
    void setSex(const QString &sex);
    QString Status() const { return m_status; }
    void setStatus(const QString &status) { m_status = status; }
    bool Viewing() const { return m_viewing; }
    void setViewing(bool viewing) { m_viewing = viewing; }

    void Form_Load() override;
    void Form_Activate();
    void InitEditColumns();
    void LoadPatientExams();

    void grdResults_Choose();
    void cmdCancel_Click();

    QList<QLabel *> lblHeader;
    QGroupBox *fraPatient;
    QLineEdit *txtPatientName;
    QLineEdit *txtHospNum;
    QLineEdit *txtAge;
    QLineEdit *txtAccountNum;
    QLineEdit *txtSex;
    QGroupBox *fraList;
    QTreeWidget *grdResults;
    QPushButton *cmdEditResult;
    QPushButton *cmdCancel;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QString m_status;
    bool m_viewing = false;
};

} // namespace results
