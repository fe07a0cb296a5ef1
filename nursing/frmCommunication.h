#pragma once

#include "core/screenhelpers.h"
#include "platform/ui/screen.h"

#include <QDateTime>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace QMGrid {
class ctlGrid;
}

namespace charging {
class ExamLineController;
}

namespace nursing {

// The columns of the take-up grid. The request number of a loaded line is
// kept in the line itself (a hidden column), so that it follows its line
// whatever happens to the others.
namespace tcol {
constexpr int Delay = 0, Code = 1, Exam = 2, Type = 3, SpecimenID = 4, Specimen = 5, Quantity = 6, ItemPrice = 7,
              Price = 8, Amount = 9, Remarks = 10, Section = 12, RequestNum = 13, Count = 14;
}

// "Communication Request Entry": the laboratory's take-up of the requests
// that a nursing station filed for one patient. The pending list sets IdNum,
// DoctorID, PatientType and RequestingNurse and shows it; it loads the
// patient and the pending requests as priced lines (the exam-line controller
// with this screen's profile: night from 17:00, rates by the room class of
// the admission), lets the user switch a line between ROUTINE and STAT,
// delay a line (F2, ">>>": it stays pending), revoke the request of a line
// (F3), add an exam by code (Enter on the empty line), and Save & Print:
// every line that is not delayed is posted under a new charge slip, its
// request marked taken up, in one transaction, and the laboratory request
// form printed.
class frmCommunication : public ui::Screen {
    Q_OBJECT
    Q_PROPERTY(QString IdNum READ IdNum WRITE setIdNum)
    Q_PROPERTY(QString DoctorID READ DoctorID WRITE setDoctorID)
    Q_PROPERTY(QString PatientType READ PatientType WRITE setPatientType)
    Q_PROPERTY(QString RequestingNurse READ RequestingNurse WRITE setRequestingNurse)
    Q_PROPERTY(int Dialysis READ Dialysis WRITE setDialysis)
    Q_PROPERTY(int Transplant READ Transplant WRITE setTransplant)
    Q_PROPERTY(bool WithDonor READ WithDonor WRITE setWithDonor)
    Q_PROPERTY(double Discounted READ Discounted WRITE setDiscounted)
    Q_PROPERTY(QString DonorName READ DonorName WRITE setDonorName)

public:
    explicit frmCommunication(QWidget *parent = nullptr);
    ~frmCommunication() override;

    QString IdNum() const { return m_idNum; }
    void setIdNum(const QString &v) { m_idNum = v; }
    QString DoctorID() const { return m_doctorId; }
    void setDoctorID(const QString &v) { m_doctorId = v; }
    QString PatientType() const { return m_patientType; }
    void setPatientType(const QString &v) { m_patientType = v; }
    QString RequestingNurse() const { return m_requestingNurse; }
    void setRequestingNurse(const QString &v) { m_requestingNurse = v; }
    int Dialysis() const { return m_dialysis; }
    void setDialysis(int v) { m_dialysis = v; }
    int Transplant() const { return m_transplant; }
    void setTransplant(int v) { m_transplant = v; }
    bool WithDonor() const { return m_withDonor; }
    void setWithDonor(bool v) { m_withDonor = v; }
    double Discounted() const { return m_discounted; }
    void setDiscounted(double v) { m_discounted = v; }
    QString DonorName() const { return m_donorName; }
    void setDonorName(const QString &v) { m_donorName = v; }

    // The number and request date-time of the last posting that committed.
    QString chargeSlip() const { return m_chargeSlip; }
    QDateTime requestDate() const { return m_requestDate; }
    bool posted() const { return m_posted; }
    bool unsavedChanges() const { return m_dirty; }
    bool nightHoliday() const;
    charging::ExamLineController *examLines() const { return m_lines; }

    void Form_Load() override;
    void Form_QueryUnload(bool &Cancel, ui::UnloadMode UnloadMode) override;

    void Initialize_TableInput();
    void LoadPatientAndRequests();
    void EnterExamCode(const QString &code);
    void RepriceLine();
    void SaveAndPrintRequests();
    void SaveCommunicationRequests();
    void SaveRequestFormRows();

    void cmdDelay_Click();
    void cmdRevoke_Click();
    void cmdPrint_Click();
    void cmdExit_Click();

    core::LabelArray lblHeader;
    std::array<QLineEdit *, 2> txtRequestEntry{}; // 0 Admission No., 1 Doctor
    // 0 Hospital No., 1 Sex, 2 Age, 3 Status, 4 Room, 5 Name, 6 Acnt. #, 8 Class
    std::array<QLabel *, 9> lblRequestEntry{};
    QLabel *lblToday;
    QLabel *lblPackage;
    QLabel *lblBatchTotal;
    QGroupBox *fraTable;
    QMGrid::ctlGrid *grdInput;
    QPushButton *cmdRevoke;
    QPushButton *cmdDelay;
    QPushButton *cmdPrint;
    QPushButton *cmdExit;
    QComboBox *cboDialysis;
    QComboBox *cboTransplant;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void clearHeader();
    bool loadPatient();
    void layOutRequestGrid(int requests);
    void showLoadTotal();
    void cellEntered();
    void lookupKey();
    void cellEdited();
    void gridKey(int &keyCode);
    QString requestNumOf(int row) const;

    charging::ExamLineController *m_lines = nullptr;
    QString m_idNum, m_doctorId, m_patientType, m_requestingNurse, m_donorName;
    int m_dialysis = 0, m_transplant = 0;
    bool m_withDonor = false;
    double m_discounted = 0;

    bool m_admission = false;
    // The rate and fee class of this patient: the admission's room class,
    // class A for an out-patient visit.
    QString m_roomClass = QStringLiteral("A");
    QString m_packageId;
    int m_requestCount = 0;
    bool m_dirty = false;
    bool m_posted = false;
    bool m_postFailed = false;
    QString m_chargeSlip;
    QDateTime m_requestDate;
};

} // namespace nursing
