/*
 * Files demo requests with the blood bank for up to three admitted patients and one out-patient
 * visit. The fixed lists say what is asked for, the patient queries say for whom, and the file
 * lambda joins the two, looks up the price and inserts the row. Rooms, patients and examination
 * prices must be stored beforehand.
 */
#include "hospitaldb/demo/demobloodbank.h"

#include "platform/dates/dates.h"

namespace hospitaldb::demo {

void addBloodBankRequests(db::Connection &c, const QDateTime &now)
{
    struct Line {
        const char *exam;
        const char *stat;
        int quantity;
        const char *remarks;
    };
    // Per patient: what the ward asked the blood bank for.
    const QList<QList<Line>> patientLines = {
        {{"601", "N", 1, "FOR TRANSFUSION"}, {"602", "N", 2, "2 UNITS FOR SURGERY"}, {"606", "Y", 3, "HGB 6.8"}},
        {{"601", "Y", 1, "ER ADMISSION"}, {"606", "N", 2, "PRE-OP"}},
        {{"602", "Y", 1, "BLEEDING"}},
    };
    const QStringList nurses{QStringLiteral("GRACE TAN, RN"), QStringLiteral("PAOLO REYES, RN"),
                             QStringLiteral("LORNA VILLANUEVA, RN")};
    // The lambda captures this by reference, and both the request number and the filing time come
    // from it. It advances only after an insert, so an examination that is skipped leaves no gap.
    int number = 950001;
    const QDateTime filed = now.addSecs(-3600);
    // rateClass becomes part of a column name, which a query parameter cannot supply. It must be a
    // letter that has a Rate column; the callers pass B, D or F from the ward query, or A.
    const auto file = [&](const QString &idNum, const QString &hospNum, const QString &patientType,
                          const QString &station, const QString &room, const QString &doctor, const QString &rateClass,
                          int dialysis, const Line &l, const QString &nurse) {
        const db::Recordset exam = c.query(
            QStringLiteral("SELECT Rate%1 FROM Build_File..tbCoLabExam WHERE LabExamID = ?").arg(rateClass),
            {QString::fromLatin1(l.exam).toInt()});
        if (exam.isEmpty())
            return;
        // Times lie four minutes apart: number 950001 is filed 56 minutes before now, and 950007
        // would be 32 minutes before. Amount holds the price of one unit, not multiplied by the
        // quantity.
        c.execute(QStringLiteral("INSERT INTO Laboratory..tbLabNurseRequest (RequestNum, IdNum, HospNum, PatientType, "
                                 "StationID, RoomID, DoctorID, DepartmentCode, ItemID, Stat, SpecimenID, Quantity, "
                                 "Amount, Remarks, RequestedBy, RequestDate, Dialysis, Transplant, Status) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, 'BBK', ?, ?, NULL, ?, ?, ?, ?, ?, ?, 0, 'X')"),
                  {QStringLiteral("BB%1").arg(number), idNum, hospNum, patientType, station, room, doctor,
                   QString::fromLatin1(l.exam), QString::fromLatin1(l.stat), l.quantity, exam.value(0),
                   QString::fromLatin1(l.remarks), nurse, dates::stored(filed.addSecs(240 * (number - 950000))),
                   dialysis});
        ++number;
    };

    // Admitted patients of different room classes, open accounts on charge.
    const db::Recordset ward = c.query(QStringLiteral(
        "SELECT p.IdNum, p.HospNum, p.PatientType, COALESCE(r.StationID, ''), p.RoomID, "
        "COALESCE(p.AttendingDoctor, ''), p.RoomClass FROM Patient_Data..tbPatient p "
        "LEFT JOIN Build_File..tbCoRoom r ON r.RoomID = p.RoomID "
        "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL AND p.OkeyLab = 1 AND p.PackageID = '' "
        "AND p.RoomClass IN ('B', 'D', 'F') AND p.IdNum = (SELECT MIN(q.IdNum) FROM Patient_Data..tbPatient q "
        "WHERE q.RoomClass = p.RoomClass AND q.DcrDate IS NULL AND q.BillingDate IS NULL AND q.OkeyLab = 1 "
        "AND q.PackageID = '') ORDER BY p.RoomClass"));
    // The ward query picks the lowest IdNum in each room class, and its inner SELECT repeats the
    // outer conditions so that a discharged or billed patient cannot take that place. Lists go by
    // position: if a class has no patient, the next class moves up to the earlier list.
    for (int i = 0; i < ward.recordCount() && i < patientLines.size(); ++i) {
        for (const Line &l : patientLines.at(i))
            file(ward.textAt(i, 0), ward.textAt(i, 1), ward.textAt(i, 2), ward.textAt(i, 3), ward.textAt(i, 4),
                 ward.textAt(i, 5), ward.textAt(i, 6), i == 1 ? 2 : 0, l, nurses.at(i % nurses.size()));
    }

    // An out-patient visit's blood typing.
    const db::Recordset visit = c.query(QStringLiteral(
        "SELECT IdNum, HospNum, PatientType, COALESCE(AttendingDoctor, '') FROM Patient_Data..tbOutPatient "
        "WHERE DcrDate IS NULL AND BillingDate IS NULL AND CurrentVisit = 1 ORDER BY IdNum DESC LIMIT 1"));
    // The highest IdNum among the open visits is used. If all six ward lines were filed, this
    // request becomes BB950007.
    if (!visit.isEmpty())
        file(visit.text(0), visit.text(1), visit.text(2), QStringLiteral("OPD"), QStringLiteral("OPD"), visit.text(3),
             QStringLiteral("A"), 0, {"601", "N", 1, "PRENATAL"}, nurses.at(0));
}

} // namespace hospitaldb::demo
