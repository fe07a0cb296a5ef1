#pragma once

#include "core/screenhelpers.h"
#include "platform/ui/screen.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace cancellation {

// "List of Charges": the charges of one admission or visit, from which the
// credit memo takes a whole charge slip or one charged item. Charge-slip mode
// (SearchID "1") lists the visit's slips and the items of the selected one;
// any other SearchID lists the items of the slip RefNum alone. Every showing
// starts with its outputs empty; leaving without a pick (Close, Esc, the
// close box) answers Cancel true.
class frmListCharges : public ui::Screen {
    Q_OBJECT
    Q_PROPERTY(QString IdNum READ IdNum WRITE setIdNum)
    Q_PROPERTY(QString SearchID READ SearchID WRITE setSearchID)
    Q_PROPERTY(QString SectionID READ SectionID WRITE setSectionID)
    Q_PROPERTY(QString RefNum READ RefNum WRITE setRefNum)
    // Shown in the charge-slip info; the picker never looks it up.
    Q_PROPERTY(QString PatientName READ PatientName WRITE setPatientName)
    Q_PROPERTY(bool Cancel READ Cancel)
    Q_PROPERTY(QString CSNumber READ CSNumber)
    Q_PROPERTY(QString Code READ Code)
    Q_PROPERTY(QString Description READ Description)
    Q_PROPERTY(qint16 Quantity READ Quantity)
    Q_PROPERTY(double Amount READ Amount)
    Q_PROPERTY(QString RevenueID READ RevenueID)

public:
    explicit frmListCharges(QWidget *parent = nullptr);

    QString IdNum() const { return m_idNum; }
    void setIdNum(const QString &v) { m_idNum = v; }
    QString SearchID() const { return m_searchId; }
    void setSearchID(const QString &v) { m_searchId = v; }
    QString SectionID() const { return m_sectionId; }
    void setSectionID(const QString &v) { m_sectionId = v; }
    QString RefNum() const { return m_refNum; }
    void setRefNum(const QString &v) { m_refNum = v; }
    QString PatientName() const;
    void setPatientName(const QString &v);
    bool Cancel() const { return m_cancel; }
    QString CSNumber() const { return m_csNumber; }
    QString Code() const { return m_code; }
    QString Description() const { return m_description; }
    qint16 Quantity() const { return m_quantity; }
    double Amount() const { return m_amount; }
    QString RevenueID() const { return m_revenueId; }

    void Form_Load() override;
    void Form_QueryUnload(bool &Cancel, ui::UnloadMode UnloadMode) override;

    void LoadChargeSlips(const QString &idNum, const QString &sectionId);
    void LoadSlipCharges(const QString &refNum);

    void grdCSList_Click();
    void grdCSList_DblClick();
    void grdDetails_Click();
    void grdDetails_DblClick();
    void cmdClose_Click();

    core::LabelArray lblHeader;
    std::array<QGroupBox *, 2> Frame1{};
    QLabel *Label2;
    QLineEdit *txtInvSearch;
    ui::FlexGrid *grdCSList;
    QGroupBox *Frame2;
    ui::FlexGrid *grdDetails;
    QGroupBox *fraInfo;
    QLabel *lblPatientName;
    QLabel *lblTransDate;
    QLabel *lblPreparedBy;
    QPushButton *cmdSelect;
    QPushButton *cmdClose;

private:
    bool slipMode() const { return m_searchId == QLatin1String("1"); }
    QString selectedSlip() const;
    void showSelectedSlip();
    void pickSlip();
    void pickItem();

    QString m_idNum, m_searchId, m_sectionId, m_refNum;
    bool m_cancel = false;
    bool m_picked = false;
    QString m_csNumber, m_code, m_description, m_revenueId;
    qint16 m_quantity = 0;
    double m_amount = 0;
    int m_shownSlipRow = -1;
};

} // namespace cancellation
