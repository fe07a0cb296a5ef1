/*
 * Holds what an opener passes in, what the search leaves behind, and the widgets of the screen.
 * The setters only store their value, so calling one changes nothing on the screen by itself,
 * except setCaption, which writes the window title. The admission number, hospital number and
 * Valid have getters but no setters, so callers can read the outcome but not write it. The same
 * values are Qt properties, which lets code that knows the screen only as a QObject reach them by
 * name.
 */
#pragma once

#include "platform/ui/screen.h"

#include <array>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTreeWidget;
class QWidget;

namespace results {

// "Patient's Result Inquiry": finds a patient by last name, hospital number,
// admission number or charge slip, within a patient type, and hands the
// picked row to the result viewer, to the result editing list, or to one of
// the two logbooks, as the opening asked.
class frmPatientResultInquiry : public ui::Screen {
    Q_OBJECT
    Q_PROPERTY(QString FormType READ FormType WRITE setFormType)
    Q_PROPERTY(QString AdmissionNumber READ AdmissionNumber)
    Q_PROPERTY(QString HospNum READ HospNum)
    Q_PROPERTY(bool Valid READ Valid)
    Q_PROPERTY(QString SearchType READ SearchType WRITE setSearchType)
    Q_PROPERTY(QString SearchCaption READ SearchCaption WRITE setSearchCaption)
    Q_PROPERTY(bool ExamMode READ ExamMode WRITE setExamMode)
    Q_PROPERTY(bool EditVerified READ EditVerified WRITE setEditVerified)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)

public:
    explicit frmPatientResultInquiry(QWidget *parent = nullptr);

    QString FormType() const { return m_formType; }
    void setFormType(const QString &t) { m_formType = t; }
    QString AdmissionNumber() const { return m_admissionNumber; }
    QString HospNum() const { return m_hospNum; }
    // False from construction, with both numbers empty, so a caller that reads the outcome of a
    // screen that was never used finds no patient in it.
    bool Valid() const { return m_valid; }
    QString SearchType() const { return m_searchType; }
    void setSearchType(const QString &t) { m_searchType = t; }
    QString SearchCaption() const { return m_searchCaption; }
    void setSearchCaption(const QString &c) { m_searchCaption = c; }
    bool ExamMode() const { return m_examMode; }
    void setExamMode(bool m) { m_examMode = m; }
    bool EditVerified() const { return m_editVerified; }
    void setEditVerified(bool v) { m_editVerified = v; }
    // No member keeps the caption: the getter returns the current window title, whoever set it
    // last.
    QString Caption() const { return windowTitle(); }
    void setCaption(const QString &c) { setWindowTitle(c); }

    // The patient details of the last patient read.
    struct Details {
        QString PatientName, Sex, Age, CivilStatus, RoomID, RoomClass, HouseStreet, Barangay, ZipCode, Province,
            Physician, RefNum, ORNum;
    };
    // Returns a reference to the member, not a copy. A caller that must keep these details while
    // another patient is read, or after the screen is destroyed, has to copy the struct.
    const Details &details() const { return m_details; }
    int patientTypeCode() const;

    void Form_Load() override;
    void Form_Unload(bool &Cancel) override;

    void InitInquiryColumns();
    void SearchPatients();
    void LoadPatientList(const QString &lastName, const QString &hospNum, const QString &admNum, const QString &csNum,
                         const QString &orNum);
    void ShowPatientResults();
    bool LoadInquiryPatientInfo();
    void PrintLRALogbook(const QString &hospNum);
    void PrintCrossmatchLogbook();
    void ShowRequestForm();
    void SizeControls(float x);

    void lvwLookUp_Choose();
    void lvwLookUp_ColumnClick(int column);
    void optPatientType_Click(int index);

    // The row icons and the rule that picks one.
    static QString iconKeyFor(const QString &admissionNumber, const QString &hospNum);

    // The plain pointers from here on have no initialiser, so they may be used only once they have
    // been assigned. The three arrays among them start out filled with null pointers.
    QGroupBox *Frame2;
    QGroupBox *Frame3;
    // Valid indexes are 0 to 2.
    std::array<QRadioButton *, 3> optPatientType{};
    QWidget *Picture1;
    std::array<QLineEdit *, 5> txtSearchCategory{};
    std::array<QLabel *, 5> lblSearchCategory{};
    QPushButton *cmdSearch;
    QProgressBar *pbLoading;
    QGroupBox *fraLegend;
    QGroupBox *Frame5;
    QTreeWidget *lvwLookUp;
    QWidget *imgSplitter;
    QFrame *picSplitter;
    QStatusBar *StatusBar1;
    QComboBox *cboSearch;
    QLineEdit *txtSearch;
    QPushButton *cmdFind;
    QMenu *mnuPrint;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool chosenRow();

    QString m_formType, m_admissionNumber, m_hospNum, m_searchType, m_searchCaption;
    bool m_valid = false, m_examMode = false, m_editVerified = false;
    int m_patientType = 0;
    Details m_details;
    bool m_dragging = false;
    bool m_ascending = true;
    float m_listLeft = 3600;
};

} // namespace results
