#pragma once

#include "platform/db/recordset.h"
#include "platform/ui/screen.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace results {

// "Current Result Entries": the requests of one section that wait for their
// results, found by the patient's last name or by a number; the row chosen
// goes to the result-entry hand-off. The list is read again each time the
// screen becomes active, so a request given its result drops out.
class frmRandomEntry : public ui::Screen {
    Q_OBJECT
    Q_PROPERTY(QString SectionID READ SectionID WRITE setSectionID)
    Q_PROPERTY(int mode READ mode WRITE setMode)
    Q_PROPERTY(QString SectionHeading READ SectionHeading WRITE setSectionHeading)
    Q_PROPERTY(bool UnloadForm READ UnloadForm WRITE setUnloadForm)

public:
    explicit frmRandomEntry(QWidget *parent = nullptr);

    QString SectionID() const { return m_sectionId; }
    void setSectionID(const QString &code) { m_sectionId = code; }
    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = qint16(mode); }
    QString SectionHeading() const { return m_sectionHeading; }
    void setSectionHeading(const QString &heading) { m_sectionHeading = heading; }
    bool UnloadForm() const { return m_unloadForm; }
    void setUnloadForm(bool unload) { m_unloadForm = unload; }

    // Binds a result to the list: its default widths, and the request's
    // type and number exchanged (positions 5 and 19).
    void setSQLRecordset(const db::Recordset &result);
    db::Recordset SQLRecordset() const { return m_recordset; }
    void Set_ColWidths(const QList<int> &widths);
    void SetDefaultColWidths();
    void SwapTypeAndLabColumns();
    QString LastSearchText() const { return m_lastSearchText; }

    void Form_Load() override;
    void Form_Activate();

    void cmdSearch_Click();
    void cmdRefresh_Click();
    void cmdSelect_Click();
    void cmdCancel_Click();
    void txtLastName_Enter();

    QList<QLabel *> lblHeader;
    QLineEdit *txtLastName;
    QPushButton *cmdSearch;
    ui::FlexGrid *grdEntries;
    QPushButton *cmdRefresh;
    QPushButton *cmdCancel;
    QPushButton *cmdSelect;

    // Positions of the result that the list exchanges.
    static constexpr int LabColumn = 19;
    static constexpr int TypeColumn = 5;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs the search procedure that the text's first character chooses.
    db::Recordset search(const QString &text);
    void promptForName();

    QString m_sectionId;
    qint16 m_mode = 0;
    QString m_sectionHeading;
    bool m_unloadForm = false;
    QString m_lastSearchText;
    qint16 m_rowCount = 0;
    db::Recordset m_recordset;
    bool m_searchIsDefault = false;
};

} // namespace results
