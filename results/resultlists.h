#pragma once

#include "platform/db/recordset.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QTreeWidget;

namespace results {

// The report-style lists of the result screens: a heading, a width in twips
// and the result column each list column is filled from.
struct ListColumn {
    QString heading;
    int widthTwips = 0;
    QString field;
    bool date = false; // shown as the workstation writes a date and time
};

// Clears the list's columns and rows and makes the columns anew.
void setListColumns(QTreeWidget *list, const QList<ListColumn> &columns);

// The texts of one row of the result, column by column; a column the result
// lacks stays empty.
QStringList listRow(const db::Recordset &rs, int row, const QList<ListColumn> &columns);

// The row icons: red for a verified result, blue for one not yet verified.
enum ListIcon { VerifiedIcon, NotVerifiedIcon };
QIcon listIcon(ListIcon which);

// Enter on the list runs choose.
void onListEnter(QTreeWidget *list, std::function<void()> choose);

} // namespace results
