#pragma once

#include "platform/ui/screen.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ui {
class FlexGrid;
}

namespace backlog {

// Prints the laboratory request form of one charge slip of a stay: lists the
// stay's charge slips, shows the slip's lines that have no result yet,
// writes them as the session's request-form print rows and previews
// LabRequestForm.RPT. Its caller names the stay and the slip and fills the
// patient's boxes (properties named after the boxes) before showing it; the
// lines are read again at every activation and after every print. A slip
// double-clicked in the list becomes the screen's slip, with its own O.R.
// number, until the screen closes.
class frmRequestForm : public ui::Screen {
    Q_OBJECT
    Q_PROPERTY(QString IDNumber READ IDNumber WRITE setIDNumber)
    Q_PROPERTY(QString CSNumber READ CSNumber WRITE setCSNumber)
    Q_PROPERTY(QString txtRefNum READ txtRefNum_text WRITE set_txtRefNum)
    Q_PROPERTY(QString txtHospNum READ txtHospNum_text WRITE set_txtHospNum)
    Q_PROPERTY(QString txtPatientName READ txtPatientName_text WRITE set_txtPatientName)
    Q_PROPERTY(QString txtAge READ txtAge_text WRITE set_txtAge)
    Q_PROPERTY(QString txtSex READ txtSex_text WRITE set_txtSex)
    Q_PROPERTY(QString txtRoomNum READ txtRoomNum_text WRITE set_txtRoomNum)
    Q_PROPERTY(QString txtRoomClass READ txtRoomClass_text WRITE set_txtRoomClass)
    Q_PROPERTY(QString txtAdmNum READ txtAdmNum_text WRITE set_txtAdmNum)
    Q_PROPERTY(QString txtHouse READ txtHouse_text WRITE set_txtHouse)
    Q_PROPERTY(QString txtBarangay READ txtBarangay_text WRITE set_txtBarangay)
    Q_PROPERTY(QString txtZipCode READ txtZipCode_text WRITE set_txtZipCode)
    Q_PROPERTY(QString txtTown READ txtTown_text WRITE set_txtTown)
    Q_PROPERTY(QString txtPhysician READ txtPhysician_text WRITE set_txtPhysician)

public:
    explicit frmRequestForm(QWidget *parent = nullptr);

    QString IDNumber() const { return m_idNumber; }
    void setIDNumber(const QString &number) { m_idNumber = number; }
    QString CSNumber() const { return m_csNumber; }
    void setCSNumber(const QString &number) { m_csNumber = number; }

#define LAB_BOX_PROPERTY(box)                                                                                          \
    QString box##_text() const;                                                                                        \
    void set_##box(const QString &text);
    LAB_BOX_PROPERTY(txtRefNum)
    LAB_BOX_PROPERTY(txtHospNum)
    LAB_BOX_PROPERTY(txtPatientName)
    LAB_BOX_PROPERTY(txtAge)
    LAB_BOX_PROPERTY(txtSex)
    LAB_BOX_PROPERTY(txtRoomNum)
    LAB_BOX_PROPERTY(txtRoomClass)
    LAB_BOX_PROPERTY(txtAdmNum)
    LAB_BOX_PROPERTY(txtHouse)
    LAB_BOX_PROPERTY(txtBarangay)
    LAB_BOX_PROPERTY(txtZipCode)
    LAB_BOX_PROPERTY(txtTown)
    LAB_BOX_PROPERTY(txtPhysician)
#undef LAB_BOX_PROPERTY

    void Form_Load() override;

    void SetupRequestFormLists();
    // False when the slip was refused (the screen then closes) or could not
    // be read.
    bool LoadRequestFormLines();
    void FormatRequestLines();
    void SaveRequestFormRows();
    void PrintLabRequestForm(const QString &requestType, const QString &section);

    void grdExams_DblClick();
    void cmdPrint_Click();
    void cmdClose_Click();

    // The light-yellow mark of a form whose duplicate copy was printed.
    bool duplicateMarked() const { return m_duplicate; }
    // The charge slip and O.R. number that the next print carries.
    QString currentChargeSlip() const { return m_currentSlip; }
    QString currentReceipt() const { return m_currentReceipt; }

    QLineEdit *txtPatientName, *txtAdmNum, *txtHospNum, *txtAge, *txtSex, *txtRoomNum, *txtRoomClass;
    QLineEdit *txtCSNum, *txtRefNum, *txtPhysician, *txtHouse, *txtBarangay, *txtTown, *txtZipCode;
    QPushButton *cmdTown;
    QTabWidget *tabMain;
    ui::FlexGrid *grdExams;
    ui::FlexGrid *grdRequests;
    QComboBox *cboTransplant;
    QComboBox *cboDialysis;
    QPushButton *cmdPrint;
    QPushButton *cmdClose;

protected:
    bool event(QEvent *event) override;

private:
    // Reads the lines of a slip into the request grid; false when it has
    // none (refused: the screen closes) or the read failed (told).
    bool showLinesOf(const QString &slip);
    void setDuplicateMark(bool on);

    QString m_idNumber;
    QString m_csNumber;
    QString m_currentSlip;
    QString m_currentReceipt;
    bool m_duplicate = false;
};

} // namespace backlog
