#pragma once

#include "core/screenhelpers.h"
#include "platform/ui/screen.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace formats {

// A picture of one sample result sheet under a heading. No screen of the
// application opens it; its caller sets the heading and the number of the
// picture, then shows it.
class frmBuildLabForms_View : public ui::Screen {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(int Code READ Code WRITE setCode)

public:
    explicit frmBuildLabForms_View(QWidget *parent = nullptr);

    QString Title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    int Code() const { return m_code; }
    void setCode(int code) { m_code = code; }

    // The pictures carried: 5, 12, 25, 32 and 45.
    static QList<int> pictureCodes();

    void Form_Load() override;
    void cmdClose_Click();

    core::LabelArray lblHeader;
    QScrollArea *scrFormat;
    QLabel *imgFormat;
    QPushButton *cmdClose;

private:
    QString m_title;
    int m_code = 0;
};

} // namespace formats
