/*
 * Builds the search dialog, runs its queries and writes the outcome back to the opener.
 * Form_Load() resets the controls and searches the opener's code at once; Enter in the criteria
 * box searches again with the typed text. A choice, a cancel and a plain close all end in
 * answer(), which finds the receiver through m_mode and sets its properties by name. answer()
 * raises m_answered, so that the Form_Unload() of a close that follows a choice does not turn it
 * into a cancel.
 */
#include "masterfiles/frmSearchExam.h"

#include "core/session.h"
#include "masterfiles/examsearch.h"
#include "masterfiles/screenparts_p.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPushButton>
#include <QTreeWidget>

namespace masterfiles {

using namespace parts;

namespace {

const QString Title = QStringLiteral("Search Laboratory Exams");

// Looks the property up by name at run time, so the receiver's class need not be known here. A
// name that the class does not declare gives index -1 and an invalid property: the write is then
// skipped with a warning in the log, and the caller is not told.
void writeProperty(QObject *receiver, const QString &name, const QVariant &value)
{
    const QMetaObject *mo = receiver->metaObject();
    const QMetaProperty p = mo->property(mo->indexOfProperty(name.toLatin1().constData()));
    if (!p.isValid() || !p.isWritable()) {
        qWarning("%s has no writable property %s", mo->className(), qPrintable(name));
        return;
    }
    p.write(receiver, value);
}

} // namespace

frmSearchExam::frmSearchExam(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    setWindowTitle(Title);
    setFixedSize(600, 420);

    lblHeader = placed(new QLabel(QStringLiteral("Laboratory Exams"), this), QStringLiteral("lblHeader"), 10, 6, 580, 30);
    lblHeader->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));

    fraSearch = placed(new QGroupBox(QStringLiteral("&Search Exam"), this), QStringLiteral("fraSearch"), 10, 40, 580, 60);
    txtSearchCriteria = textBox(fraSearch, QStringLiteral("txtSearchCriteria"), 10, 24, 560, 26);

    fraList = placed(new QGroupBox(QStringLiteral("&List of Exams"), this), QStringLiteral("fraList"), 10, 106, 580, 260);
    lvwExams = placed(new QTreeWidget(fraList), QStringLiteral("lvwExams"), 10, 24, 560, 226);
    lvwExams->setRootIsDecorated(false);
    lvwExams->setUniformRowHeights(true);
    lvwExams->setAllColumnsShowFocus(true);
    lvwExams->setSelectionMode(QAbstractItemView::SingleSelection);

    cmdSelect = button(this, QStringLiteral("cmdSelect"), QStringLiteral("&Select"), 360, 378, 110);
    cmdCancel = button(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 480, 378, 110);

    setTabOrder(txtSearchCriteria, lvwExams);
    setTabOrder(lvwExams, cmdSelect);
    setTabOrder(cmdSelect, cmdCancel);

    // Enter means two things here: in the criteria box it starts a search, in the list it is a
    // character like others and picks the current row.
    ui::typing(txtSearchCriteria)
        .upperCase()
        .onKeyDown([this](int &KeyCode, int Shift) { txtSearchCriteria_KeyDown(KeyCode, Shift); })
        .onEnter([this] { SearchExams(txtSearchCriteria->text()); });
    ui::typing(lvwExams).onKeyPress([this](int &KeyAscii) { lvwExams_KeyPress(KeyAscii); });
    connect(lvwExams, &QTreeWidget::itemDoubleClicked, this, &frmSearchExam::cmdSelect_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmSearchExam::cmdSelect_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSearchExam::cmdCancel_Click);
    setCancelButton(cmdCancel);
}

void frmSearchExam::Form_Load()
{
    // Cleared for each showing: left true from an earlier one, it would make Form_Unload() close
    // without telling the opener.
    m_answered = false;
    txtSearchCriteria->clear();
    cmdSelect->setEnabled(true);
    InitExamColumns();
    // The focus goes to the box before the search, because SearchExams() moves it on to the list
    // when rows are found. It stays in the box when nothing is found or the search fails.
    txtSearchCriteria->setFocus();
    SearchExams(m_examCode);
}

void frmSearchExam::Form_Unload(bool &Cancel)
{
    Q_UNUSED(Cancel)
    if (!m_answered)
        answer(false);
}

void frmSearchExam::InitExamColumns()
{
    lvwExams->clear();
    lvwExams->setColumnCount(2);
    lvwExams->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description")});
    // With stretching on, the last column would fill the list and ignore the width set for it
    // below.
    lvwExams->header()->setStretchLastSection(false);
    lvwExams->setColumnWidth(0, ui::twipsToPixels(1100));
    lvwExams->setColumnWidth(1, ui::twipsToPixels(7000));
    lvwExams->setEnabled(false);
}

// Runs the query first and touches the list only once it has succeeded, so a database error leaves
// the rows, the buttons and the focus as they were.
void frmSearchExam::SearchExams(const QString &text)
{
    const ExamSearchTarget target = examSearchTarget(m_mode);
    db::Recordset rs;
    try {
        ui::Hourglass wait;
        // The specimen is passed only for modes whose target asks for it; for the others the
        // second argument is an empty string, even if the opener has set SpecimenID.
        rs = core::labConnection().call(QStringLiteral("Laboratory..Lab_SearchLabExam"),
                                        {text, target.sendsSpecimen ? m_specimenId : QString(), target.kind});
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to search the laboratory exams: "), Title);
        return;
    }
    // Nothing found: no row of an earlier search stays to be picked.
    lvwExams->clear();
    // Tells whether a row was really added, not whether the query returned any: three rows that
    // all lack a code still leave the list and Select disabled.
    bool listed = false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString code = rs.text(QStringLiteral("Code"));
        if (code.isEmpty())
            continue; // a row without a code cannot be listed
        new QTreeWidgetItem(lvwExams, {code, rs.text(QStringLiteral("Exam"))});
        listed = true;
    }
    rs.close();
    lvwExams->setEnabled(listed);
    cmdSelect->setEnabled(listed);
    if (listed) {
        // Making the first row current lets a single key press in the list choose it.
        lvwExams->setCurrentItem(lvwExams->topLevelItem(0));
        lvwExams->setFocus();
    }
}

void frmSearchExam::txtSearchCriteria_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift)
    if (KeyCode == ui::keys::Down && lvwExams->isVisible() && lvwExams->isEnabled()) {
        KeyCode = 0;
        lvwExams->setFocus();
    }
}

void frmSearchExam::lvwExams_KeyPress(int &KeyAscii)
{
    // Any character chooses the row; Esc stays the Cancel button's.
    if (KeyAscii == ui::keys::Escape)
        return;
    KeyAscii = 0;
    cmdSelect_Click();
}

void frmSearchExam::cmdSelect_Click()
{
    // Form_Load() enables Select before its search, so after a failed first search a click can
    // arrive with the list empty and disabled; it then does nothing and the dialog stays open.
    const QTreeWidgetItem *item = lvwExams->currentItem();
    if (!item || !lvwExams->isEnabled())
        return;
    // Answered before close(), so that Form_Unload() finds m_answered set. Column 1 holds the
    // description and column 0 the code, the order answer() takes them in.
    answer(true, item->text(1), item->text(0));
    close();
}

void frmSearchExam::cmdCancel_Click()
{
    answer(false);
    close();
}

void frmSearchExam::answer(bool chosen, const QString &description, const QString &code)
{
    // Set even if no receiver is found below, so closing does not try a second time.
    m_answered = true;
    const ExamSearchTarget target = examSearchTarget(m_mode);
    QObject *receiver = examSearchReceivers().receiver(target.screen);
    if (!receiver)
        return;
    // A cancel leaves the receiver's description and code untouched; only Cancelled changes. After
    // a choice Cancelled is written last, when both values are already in place.
    if (chosen) {
        writeProperty(receiver, target.descriptionProperty, description);
        writeProperty(receiver, target.codeProperty, code);
    }
    writeProperty(receiver, QStringLiteral("Cancelled"), !chosen);
}

} // namespace masterfiles
