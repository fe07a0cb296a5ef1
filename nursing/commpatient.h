#pragma once

#include "core/money.h"

#include <QString>

#include <optional>

namespace core {
class clsLoadExam;
}

// The patient of a nursing request as the take-up screens show him, and the
// reader's fee his room class pays.
namespace nursing {

// The visit key of a request: digits only for an admission, a letter for an
// out-patient or emergency visit.
bool IsAdmissionNumber(const QString &idNum);

struct CommPatient {
    bool admission = false;
    QString idNum, hospNum, name, age, sex, civilStatus, account, room;
    // The room class of the admission ("A" to "G"); "A" for a visit.
    QString roomClass = QStringLiteral("A");
};

// An admission through the patient master search (openadmission), else the
// visit row of Patient_Data..tbOutPatient with its patient master record;
// nothing when neither is found. A visit's room is "OPD". Throws
// db::DbError.
std::optional<CommPatient> LoadCommPatientRecord(const QString &idNum);

// The reader's fee of the exam for a room class: classes A to E have one,
// any other none.
core::Money ReaderFeeOfClass(const core::clsLoadExam &exam, const QString &roomClass);

} // namespace nursing
