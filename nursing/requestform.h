#pragma once

#include "core/money.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace db {
class Connection;
}

// The laboratory request form, LabRequestForm.RPT, and the print rows it
// reads: the request-form rows (LABORATORY..tbLabRequestForm) and the
// charge-slip rows (charging/printrows.h), both under the session's print
// rows key, cleared before each filling.
//
// The form's 18 values, in order: 1 the hospital's address, 2 a second
// heading line, 3 hospital number, 4 admission or visit number, 5 patient
// name, 6 age, 7 sex, 8 room, 9 classification (the room's description),
// 10 charge-slip number, 11 O.R. number, 12 priority, 13 transplant text
// ("Non-Transplant", "Transplant"), 14 dialysis text ("None",
// "Pre-Dialysis", "Post-Dialysis"), 15 requesting physician, 16 patient
// class (RequestFormPatientClass), 17 the print rows key, 18 the laboratory
// section of the last line written. Caption "LABORATORY REQUEST FORM":
// printed straight to the default printer after a take-up, previewed in the
// report viewer (modal) when a clerk prints a charge slip's form.
namespace nursing {

// The patient class printed on the form, from the admission or visit number
// as shown: digits only "IN-PATIENT"; first non-blank character "T" and last
// "C" "REGULAR-PATIENT CASH BASIS"; first "T" "CASH BASIS"; else
// "REGULAR-PATIENT".
QString RequestFormPatientClass(const QString &idNumber);

struct RequestFormHeader {
    QString line2; // nothing in the system assigns it
    QString hospNum, idNum, name, age, sex, room, classification, chargeSlip, orNumber;
    QString transplant = QStringLiteral("Non-Transplant");
    QString dialysis = QStringLiteral("None");
    QString physician;
};
// The 18 values, with the session's address and print rows key.
QVariantList requestFormValues(const RequestFormHeader &header, const QString &priority, const QString &section);
enum class FormOutput { Printer, Viewer };
// Prints the form; a failure is shown by the report engine.
void PrintLabRequestForm(const RequestFormHeader &header, const QString &priority, const QString &section,
                         FormOutput output = FormOutput::Printer);

// One posted line of a take-up screen.
struct RequestFormLine {
    QString examCode, description, priority, specimenId, section, remarks, requestNum;
    double quantity = 1;
    core::Money amount;
};
// Rebuilds the key's print rows from the lines: per line a charge-slip row
// (lab_savechargeslip2) and a request-form row
// (Lab_SaveRequestForm_Communication_New, "LB", with the requesting nurse).
// Returns the section of the last line written. Throws db::DbError.
QString SaveCommunicationFormRows(db::Connection &connection, const QString &key, const QList<RequestFormLine> &lines,
                                  const QString &requestingNurse);

} // namespace nursing
