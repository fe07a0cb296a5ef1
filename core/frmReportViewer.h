#pragma once

#include "platform/ui/screen.h"

namespace reports {
class ReportViewer;
}

namespace core {

// The preview of CurrentReport: modal, maximised, one viewer that fills
// it. ShowReport opens a new one for every preview through the screen host,
// with these properties set in this order before it loads:
//   ShowGroupTree  whether the group tree is offered and shown
//   DirectPrint    True prints the report at load (ShowReport passes False)
//   Caption        the window's title
// Escape closes it; its print button prints on the default printer and then
// closes it; unloading releases CurrentReport.
class frmReportViewer : public ui::Screen {
    Q_OBJECT
    Q_PROPERTY(bool ShowGroupTree READ ShowGroupTree WRITE setShowGroupTree)
    Q_PROPERTY(bool DirectPrint READ DirectPrint WRITE setDirectPrint)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
public:
    explicit frmReportViewer(QWidget *parent = nullptr);

    bool ShowGroupTree() const { return m_showGroupTree; }
    void setShowGroupTree(bool show) { m_showGroupTree = show; }
    bool DirectPrint() const { return m_directPrint; }
    void setDirectPrint(bool direct) { m_directPrint = direct; }
    QString Caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }

    void Form_Load() override;
    // Releases CurrentReport.
    void Form_Unload(bool &Cancel) override;

    reports::ReportViewer *crViewer1;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Form_Resize();
    void crViewer1_PrintButtonClicked(bool *useDefault);
    bool printReport();

    bool m_showGroupTree = false;
    bool m_directPrint = false;
    bool m_shown = false;
};

} // namespace core
