#pragma once

#include "core/screenhelpers.h"
#include "patients/lookupwindow.h"
#include "platform/ui/screen.h"

#include <QVariantList>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hospital {
struct AdmissionRecord;
struct PatientRecord;
} // namespace hospital

namespace backlog {

// The laboratory ledger of one patient: an in-patient by admission, an
// out-patient by visit chosen in the lookup window; previews
// PatientLedger.RPT, which lists the stay's laboratory lines itself. While
// the window is open the lookup window writes its choice here
// (DisplayerForLedger).
class frmProcPosted : public ui::Screen, public patients::LookupOpener {
    Q_OBJECT
    Q_PROPERTY(bool ChargeSlipMode READ ChargeSlipMode WRITE setChargeSlipMode)

public:
    explicit frmProcPosted(QWidget *parent = nullptr);

    bool ChargeSlipMode() const { return m_chargeSlipMode; }
    void setChargeSlipMode(bool on);

    void Form_Load() override;
    void Form_Unload(bool &Cancel) override;

    void BeginPatientEntry();
    bool Search_RegisteredOPD();
    void txtRequestEntry_Enter();
    void cmdRequestEntry_Click(int index);

    void setLookupEntryText(int index, const QString &text) override;
    void setLookupLabel(int index, const QString &caption) override;

    // The report's 14 values for an in-patient admission and for an
    // out-patient visit as the boxes hold it.
    static QVariantList inpatientValues(const hospital::AdmissionRecord &admission);
    QVariantList outpatientValues(const hospital::PatientRecord &patient, const QString &room) const;

    core::LabelArray lblHeader;
    QComboBox *cboPatientType;
    QLineEdit *txtRequestEntry;
    std::array<QLabel *, 5> lblRequestEntry{};
    std::array<QPushButton *, 2> cmdRequestEntry{};

private:
    void printInpatient();
    void printOutpatient();
    void showLedger(const QVariantList &values);

    bool m_chargeSlipMode = false;
    bool m_searchFailed = false; // the last search could not be run (told)
};

} // namespace backlog
