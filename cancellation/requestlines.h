#pragma once

#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace ui {
class FlexGrid;
}

namespace cancellation {

// Where the screens that work on one charge slip's request lines differ.
struct RequestListSettings {
    QString transactionCode;      // of the charge-slip number search
    int columns = 15;             // of the list after formatting
    bool pfWord = true;           // status "P" reads "PF"
    QSet<QString> taggable;       // status codes a line may be tagged with
    bool tagging = true;          // tags, Select All and the quantity editor
    bool focusBackToBox = true;   // after Enter in the number box

    static RequestListSettings cancellation();   // frmCancellation
    static RequestListSettings cashRefund();     // frmCashCancellationRequest
    static RequestListSettings changeSpecimen(); // frmChangeSpecimen
};

// The list's columns that the screens read.
namespace rl {
constexpr int Tag = 0, ExamCode = 2, ExamName = 3, StatusWords = 6, LineKey = 7, StatusCode = 8, Qty = 9,
              SpecimenName = 10, SpecimenCode = 11, ChargedItem = 12, Tagged = 13, CancelQty = 14;
}

// The word a status code shows as; none where the list keeps what the
// procedure returned.
std::optional<QString> statusWord(const QString &code, bool pfWord);

// The number box, header and request list of one charge slip, with the
// status words, the tagging and the quantity editor, for a screen that
// places it. One class serves every such screen, configured by its settings;
// the screen adds its own buttons and actions, names its action button
// (enabled exactly while a line is tagged) and hooks what its clearing and
// loading add.
class ChargeSlipRequests : public QObject {
    Q_OBJECT

public:
    // Builds the controls on the screen: the patient frame at the top (y in
    // twips), the list below it, listHeight twips high, in a frame of its own
    // when the screen tags lines, and Select All under it.
    ChargeSlipRequests(QWidget *screen, const RequestListSettings &settings, int top, int width, int listHeight);

    const RequestListSettings &settings() const { return m_settings; }
    void setActionButton(QAbstractButton *button) { m_action = button; }
    std::function<void()> cleared; // after ClearRequestScreen
    std::function<void()> loaded;  // after a load that found the slip

    void ClearRequestScreen();
    // True when the slip was found.
    bool LoadChargeSlipRequests();
    void FormatRequestList();
    void ShowRequestStatusWords();
    bool CanTagRequest(int row) const;
    bool HasTaggedRequests() const;
    qint16 EnteredCancelQuantity() const;
    qint16 LineQuantity() const;

    // The trimmed texts the screens' actions read.
    QString chargeSlip() const;
    QString cell(int row, int col) const;
    bool isTagged(int row) const;
    // The quantity to cancel on a tagged line: the Cancel Qty typed, 0 for
    // the whole line.
    int cancelQuantity(int row) const;
    // Makes the line current with the whole line selected.
    void highlightLine(int row);
    // Closing while the action button is on (lines are tagged) asks first;
    // false when the user keeps the screen.
    bool mayClose() const;

    // Handlers.
    void txtCSNum_KeyPress(int &KeyAscii);
    void txtCSNum_Change();
    void chkSelectAll_Click();
    void grdRequests_Click();
    void grdRequests_KeyPress(int &KeyAscii);
    void grdRequests_EnterCell();
    void grdRequests_LeaveCell();
    void grdRequests_Scroll();
    void grdRequests_Validate(bool &Cancel);
    void txtEntry_Change();
    void txtEntry_KeyPress(int &KeyAscii);
    void txtEntry_Validate(bool &Cancel);

    QGroupBox *fraPatient;
    QLineEdit *txtCSNum;
    QLineEdit *txtPatientName, *txtHospNum, *txtAdmNum, *txtAge, *txtSex, *txtRequestDate, *txtDoctor, *txtRoom,
        *txtORNum, *txtAccountNum, *txtCStatus;
    QCheckBox *chkService;
    QLabel *lblLabel8; // the patient type on the title band
    QGroupBox *fraRequests = nullptr;
    ui::FlexGrid *grdRequests;
    QCheckBox *chkSelectAll = nullptr;
    QLineEdit *txtEntry = nullptr;
    QPixmap imgList; // the tag mark

private:
    void toggleTag();
    void setTag(int row, bool on);
    void enableAction();
    void openEditor();
    void closeEditor();
    void selectWholeLine();
    int lineQuantityOf(int row) const;
    bool hasRows() const;

    QWidget *m_screen;
    RequestListSettings m_settings;
    QAbstractButton *m_action = nullptr;
    bool m_moving = false;
};

} // namespace cancellation
