#pragma once

#include "platform/db/procedures.h"

#include <QMap>
#include <QString>

namespace hospitaldb::procs::results {

// A result line as the result entry saved it (tbLabResult).
struct SavedResult {
    QString item; // the form sheet's item; empty for a line
    QString result;
    QString siResult;
    QString flag;
    QString normalValues;
    QString unit;
    QString columnA;
    QString columnB;
    QString enteredBy;
    QVariant enteredDate;
    QString editedBy;
    QVariant editedDate;
};

// The saved lines of a request (tbLabMaster.RequestNum), by line number.
QMap<int, SavedResult> savedResults(db::ProcedureContext &ctx, const QVariant &requestNum);

void registerRequestReaders(db::ProcedureRegistry &r);
void registerResultWriters(db::ProcedureRegistry &r);

} // namespace hospitaldb::procs::results
