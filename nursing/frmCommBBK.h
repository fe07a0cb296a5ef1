#pragma once

#include "core/screenhelpers.h"
#include "platform/ui/screen.h"

#include <QDateTime>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace QMGrid {
class ctlGrid;
}

namespace nursing {

// The columns of the blood bank's issue grid.
namespace bcol {
constexpr int Delay = 0, Code = 1, Exam = 2, Stat = 3, SpecimenID = 4, Specimen = 5, Requested = 6, Issued = 7,
              ItemPrice = 8, Price = 9, Amount = 10, Remarks = 11, Section = 13, Count = 14;
}

// "Blood Bank Communication": the blood bank's take-up of the requests that
// a nursing station filed with it for one patient. The pending list (in its
// blood-bank form) sets IdNum, DoctorID, PatientType, RequestingNurse,
// Dialysis and Transplant and shows it. Every pending request is a line at
// its listed price with its requested quantity; the user types the quantity
// issued (the only cell that takes typing), may delay a line (">>>": it
// stays pending) or revoke a request, and Save and Print posts the issued
// lines under a new charge slip, each reported to its nursing request with
// what was requested and issued, in one transaction, then prints the
// laboratory request form of the issued lines.
//
// A line counts as issued when its Issued cell holds a number above 0 and it
// is not delayed; every such cell is checked against the requested quantity
// and priced again at the save, also one typed without Enter.
class frmCommBBK : public ui::Screen {
    Q_OBJECT
    Q_PROPERTY(QString IdNum READ IdNum WRITE setIdNum)
    Q_PROPERTY(QString DoctorID READ DoctorID WRITE setDoctorID)
    Q_PROPERTY(QString PatientType READ PatientType WRITE setPatientType)
    Q_PROPERTY(QString RequestingNurse READ RequestingNurse WRITE setRequestingNurse)
    Q_PROPERTY(int Dialysis READ Dialysis WRITE setDialysis)
    Q_PROPERTY(int Transplant READ Transplant WRITE setTransplant)
    // Stored; nothing reads them.
    Q_PROPERTY(QString RequestingNurseId READ RequestingNurseId WRITE setRequestingNurseId)
    Q_PROPERTY(QString StationID READ StationID WRITE setStationID)

public:
    explicit frmCommBBK(QWidget *parent = nullptr);
    ~frmCommBBK() override;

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
    QString RequestingNurseId() const { return m_requestingNurseId; }
    void setRequestingNurseId(const QString &v) { m_requestingNurseId = v; }
    QString StationID() const { return m_stationId; }
    void setStationID(const QString &v) { m_stationId = v; }

    // The number of the last posting that committed.
    QString chargeSlip() const { return m_chargeSlip; }
    bool saved() const { return m_saved; }
    // The nursing request of each loaded line (row 1 first); a posted line's
    // is the number the served request was given.
    QStringList requestNumbers() const { return m_requestNums; }

    void Form_Load() override;
    void Form_QueryUnload(bool &Cancel, ui::UnloadMode UnloadMode) override;

    void LoadCommPatient();
    void SetupIssueGrid();
    void LoadPendingBloodBankRequests();
    bool HasIssuedEntries() const;
    bool SaveBloodBankIssues();
    void SaveRequestFormRows();

    void cmdDelay_Click();
    void cmdRevoke_Click();
    void cmdPrint_Click();
    void cmdExit_Click();

    core::LabelArray lblHeader;
    QLabel *lblPatientName;
    QLabel *lblHospNum;
    QLabel *lblAdmNum;
    QLabel *lblRoom;
    QLabel *lblAge;
    QLabel *lblSex;
    QLabel *lblDoctor;
    QLabel *lblAccount;
    QLabel *lblRoomClass; // hidden: the room's description, for the request form
    QComboBox *cboTransplant;
    QComboBox *cboDialysis;
    QGroupBox *fraRequestEntry;
    QMGrid::ctlGrid *grdInput;
    QLabel *lblBatchTotal;
    QPushButton *cmdRevoke;
    QPushButton *cmdDelay;
    QPushButton *cmdPrint;
    QPushButton *cmdExit;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void clearHeader();
    bool loadPatient();
    void cellEntered();
    void cellEdited();
    void gridKey(int &keyCode);
    void issuedEntry();
    bool issuedLine(int row) const;
    bool checkIssuedQuantities();
    QString requestNumOf(int row) const;
    void refuseOverIssue(int row);

    QString m_idNum, m_doctorId, m_patientType, m_requestingNurse, m_requestingNurseId, m_stationId;
    int m_dialysis = 0, m_transplant = 0;

    // The reader's fee class: the admission's room class, "A" for a visit.
    QString m_roomClass = QStringLiteral("A");
    QStringList m_requestNums;
    bool m_saved = false;
    QString m_chargeSlip;
    QDateTime m_requestDate;
};

} // namespace nursing
