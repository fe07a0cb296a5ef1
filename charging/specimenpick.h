#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>

class QGroupBox;
class QTreeWidget;
class QWidget;

namespace db {
class Recordset;
}

namespace QMGrid {
class ctlGrid;
}

namespace charging {

// The specimen of an exam line, picked from the specimens the exam may be
// taken on (Lab_Get_Specimen): one that matches the typed text is written at
// once; several open the list "List of Specimen" over the table; a text that
// matches none opens the list of all the exam's specimens (also when the
// exam has only one); an exam without specimens gets "0" and "None".
//
// While the list shows, the frame holding the grid is disabled. Any key that
// types a character closes it: Enter takes the highlighted specimen into the
// line the grid stood on, any other key takes none; the arrows only move in
// the list. The table is then enabled again, the grid gets the focus back and
// closed(chosen) runs, for the screen's own step after the list.
//
//     fraSpecimen = SpecimenPick::makeListFrame(this, ui::twipsRect(...), &lvwSpecimen);
//     SpecimenPick pick(grdInput, fraTable, fraSpecimen, lvwSpecimen, 4, 5);
//     pick.closed = [this](bool chosen) { ... };
//     pick.pick(examCode, typedText); // throws db::DbError
class SpecimenPick : public QObject {
    Q_OBJECT

public:
    // The list's frame "List of Specimen" (fraSpecimen, hidden) with its list
    // (lvwSpecimen) at the place given, in the screen.
    static QGroupBox *makeListFrame(QWidget *screen, const QRect &place, QTreeWidget **list);

    SpecimenPick(QMGrid::ctlGrid *grid, QWidget *table, QWidget *listFrame, QTreeWidget *list, int codeCol,
                 int nameCol, QObject *parent = nullptr);

    enum class Outcome { Written, NoSpecimen, ListShown };
    // On the grid's current line. Throws db::DbError; the line is then as it
    // was.
    Outcome pick(const QString &examCode, const QString &text);

    bool listShown() const;

    // The line the list's choice goes into; the grid's current line unless a
    // screen says otherwise.
    std::function<int()> targetRow;
    // After a key closed the list.
    std::function<void(bool chosen)> closed;

private:
    void write(int row, const QString &code, const QString &name);
    void showList(const db::Recordset &rows);
    void listKey(int &keyAscii);

    QPointer<QMGrid::ctlGrid> m_grid;
    QPointer<QWidget> m_table;
    QPointer<QWidget> m_frame;
    QPointer<QTreeWidget> m_list;
    int m_codeCol;
    int m_nameCol;
};

} // namespace charging
