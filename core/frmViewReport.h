#pragma once

#include <QDialog>

namespace reports {
class ReportViewer;
}

namespace core {

// A second report window, white and maximised, that no screen opens and
// nothing gives a report. Closing it, however it is closed, asks "Are you
// sure you want to exit?"; No keeps it open.
class frmViewReport : public QDialog {
    Q_OBJECT
public:
    explicit frmViewReport(QWidget *parent = nullptr);

    Q_INVOKABLE void Form_Load();

    reports::ReportViewer *CRViewer1;

public slots:
    void reject() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Resize();
    bool Form_QueryUnload();
};

} // namespace core
