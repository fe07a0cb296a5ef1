#pragma once

#include "platform/ui/screen.h"

namespace reports {
class ReportViewer;
}

namespace core {

// A second report window, white and maximised, that no screen opens and
// nothing gives a report. Closing it, however it is closed, asks "Are you
// sure you want to exit?"; No keeps it open.
class frmViewReport : public ui::Screen {
    Q_OBJECT
public:
    explicit frmViewReport(QWidget *parent = nullptr);

    reports::ReportViewer *CRViewer1;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Resize();
};

} // namespace core
