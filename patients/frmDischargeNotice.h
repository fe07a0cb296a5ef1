#pragma once

#include "core/screenhelpers.h"
#include "platform/ui/screen.h"

#include <QPixmap>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace patients {

// The discharge notices of this workstation's Windows user: each patient to
// go home, marked cleared or not. Choosing one opens the clearance screen
// (frmClearPatient); when no notice is left the list says so and closes.
// While it is open the main window's notice poll is off.
class frmDischargeNotice : public ui::Screen {
    Q_OBJECT
    // Held while a choice's clearance screen shows; empty and False once
    // the list has closed. Writing either changes nothing.
    Q_PROPERTY(QString IdNum READ IdNum WRITE setIdNum)
    Q_PROPERTY(bool Valid READ Valid WRITE setValid)

public:
    explicit frmDischargeNotice(QWidget *parent = nullptr);

    QString IdNum() const { return m_idNum; }
    void setIdNum(const QString &) {}
    bool Valid() const { return m_valid; }
    void setValid(bool) {}

    void Form_Load() override;
    void Form_Unload(bool &Cancel) override;

    void LoadDischargeNotices();
    void cmdSelect_Click();
    void cmdClose_Click();

    // The status images: "clear" (cleared) and "open" (not cleared).
    static QPixmap statusImage(const QString &key);

    core::LabelArray lblHeader;
    QTreeWidget *lvwRequest;
    QLabel *imgCleared;
    QLabel *imgOpen;
    QPushButton *cmdSelect;
    QPushButton *cmdClose;

private:
    QString m_idNum;
    bool m_valid = false;
};

} // namespace patients
