#pragma once

#include "results/requestheader.h"

#include "platform/hospital/components.h"
#include "platform/ui/screen.h"

#include <memory>

class QPushButton;

namespace results {

// "Result Entry": the header of one request line and the hand-over of its
// result work to the hospital system's result entry, which enters or changes
// the results in its own window. One hand-over per opening; the screen then
// closes.
class frmResultEntry : public ui::Screen {
    Q_OBJECT
    // Set by the opener before the screen shows; kept between openings.
    Q_PROPERTY(QString RequestNum READ RequestNum WRITE setRequestNum)
    Q_PROPERTY(bool EditMode READ EditMode WRITE setEditMode)
    Q_PROPERTY(int EntryMode READ EntryMode WRITE setEntryMode)

public:
    explicit frmResultEntry(QWidget *parent = nullptr);

    QString RequestNum() const { return m_requestNum; }
    void setRequestNum(const QString &number) { m_requestNum = number; }
    bool EditMode() const { return m_editMode; }
    void setEditMode(bool editing) { m_editMode = editing; }
    int EntryMode() const { return m_entryMode; }
    void setEntryMode(int mode) { m_entryMode = qint16(mode); }

    void Form_Load() override;
    void Form_Unload(bool &Cancel) override;

    // Loads and shows the header of RequestNum; false when the request was
    // not found (the user has been told) or could not be read.
    bool ShowRequestHeader();

    void cmdEnterExam_Click();
    void cmdExit_Click();

    RequestHeaderView header;
    QList<QLabel *> &lblHeader = header.lblHeader;
    QPushButton *cmdEnterExam;
    QPushButton *cmdExit;

private:
    QString m_requestNum;
    bool m_editMode = false;
    qint16 m_entryMode = 0;
    std::shared_ptr<hospital::IResultEntry> m_component;
};

} // namespace results
