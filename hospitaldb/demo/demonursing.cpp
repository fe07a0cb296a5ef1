/*
 * Files pending nursing requests for up to three open out-patient visits and for one ward patient,
 * through a shared lambda that prices and inserts a single line. The lines are fixed tables, while
 * the patients come from queries, so visits and admissions must be stored before the call. Request
 * numbers and filing times advance together from one counter, and a line whose exam does not exist
 * is left out without using a number.
 */
#include "hospitaldb/demo/demonursing.h"

#include "platform/dates/dates.h"

namespace hospitaldb::demo {

void addNursingRequests(db::Connection &c, const QDateTime &now)
{
    struct Line {
        const char *exam;
        const char *stat;
        int quantity;
        const char *remarks;
    };
    // Per patient: the lines its nurse filed.
    const QList<QList<Line>> visitLines = {
        {{"101", "Y", 1, "FEVER 3 DAYS"}, {"105", "N", 1, "FOR PATHOLOGIST READING"}},
        {{"901", "N", 1, "FASTING SINCE 10 PM"}, {"104", "N", 2, "BEFORE AND AFTER MEDICATION"}},
        {{"102", "Y", 1, ""}},
    };
    const QList<Line> wardLines = {{"901", "Y", 1, "FASTING"}, {"105", "Y", 1, "R/O LEUKEMIA"}};
    const QStringList nurses{QStringLiteral("LORNA VILLANUEVA, RN"), QStringLiteral("PAOLO REYES, RN"),
                             QStringLiteral("GRACE TAN, RN")};

    // Starts far above the numbers of addMainWindowData, which count up from NR000001 in the same
    // table.
    int number = 900001;
    const QDateTime filed = now.addSecs(-3600);
    const auto file = [&](const QString &idNum, const QString &hospNum, const QString &patientType,
                          const QString &station, const QString &room, const QString &doctor, const QString &rateClass,
                          const Line &l, const QString &nurse) {
        // A column name cannot be bound as a parameter, so it is built into the statement. The
        // rate class must therefore name an existing column: class B reads RateB, and an empty
        // class falls back to RateA.
        const QString rate = QStringLiteral("Rate%1").arg(rateClass.isEmpty() ? QStringLiteral("A") : rateClass);
        // The inner select returns one specimen even if the exam allows several, the lowest by
        // MIN, or NULL if it has none. That NULL is passed on to SpecimenID below.
        const db::Recordset exam = c.query(
            QStringLiteral("SELECT e.%1, (SELECT MIN(x.SpecimenID) FROM Build_File..tbCoLabExamSpecimen x "
                           "WHERE x.ExamID = e.LabExamID) FROM Build_File..tbCoLabExam e WHERE e.LabExamID = ?")
                .arg(rate),
            {QString::fromLatin1(l.exam).toInt()});
        if (exam.isEmpty())
            return;
        // Filing times are five minutes apart, starting 55 minutes before now. All seven lines
        // together end at NR900007, 25 minutes before now, so none lies in the future; a table
        // with more than twelve lines would.
        c.execute(QStringLiteral("INSERT INTO Laboratory..tbLabNurseRequest (RequestNum, IdNum, HospNum, PatientType, "
                                 "StationID, RoomID, DoctorID, DepartmentCode, ItemID, Stat, SpecimenID, Quantity, "
                                 "Amount, Remarks, RequestedBy, RequestDate, Dialysis, Transplant, Status) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, 'LB', ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 'X')"),
                  {QStringLiteral("NR%1").arg(number), idNum, hospNum, patientType, station, room, doctor,
                   QString::fromLatin1(l.exam), QString::fromLatin1(l.stat),
                   exam.value(1).isNull() ? QVariant() : QVariant(exam.text(1)), l.quantity, exam.value(0),
                   QString::fromLatin1(l.remarks), nurse, dates::stored(filed.addSecs(300 * (number - 900000)))});
        ++number;
    };

    // Open out-patient and emergency visits, the package visit among them.
    const db::Recordset visits = c.query(QStringLiteral(
        "SELECT IdNum, HospNum, PatientType, COALESCE(AttendingDoctor, '') FROM Patient_Data..tbOutPatient "
        "WHERE DcrDate IS NULL AND BillingDate IS NULL AND CurrentVisit = 1 ORDER BY IdNum LIMIT 3"));
    for (int v = 0; v < visits.recordCount() && v < visitLines.size(); ++v) {
        // Out-patients have no room, so OPD stands for both station and room, and rate class A is
        // used for the price.
        for (const Line &l : visitLines.at(v))
            file(visits.textAt(v, 0), visits.textAt(v, 1), visits.textAt(v, 2), QStringLiteral("OPD"),
                 QStringLiteral("OPD"), visits.textAt(v, 3), QStringLiteral("A"), l, nurses.at(v % nurses.size()));
    }

    // The first ward patient's nurse adds a profile and a smear for reading.
    const db::Recordset ward = c.query(QStringLiteral(
        "SELECT p.IdNum, p.HospNum, p.PatientType, COALESCE(r.StationID, ''), p.RoomID, "
        "COALESCE(p.AttendingDoctor, ''), COALESCE(r.RoomClassID, 'A') "
        "FROM Patient_Data..tbPatient p LEFT JOIN Build_File..tbCoRoom r ON r.RoomID = p.RoomID "
        "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL AND p.OkeyLab = 1 ORDER BY p.IdNum LIMIT 1"));
    if (!ward.isEmpty()) {
        for (const Line &l : wardLines)
            file(ward.text(0), ward.text(1), ward.text(2), ward.text(3), ward.text(4), ward.text(5), ward.text(6), l,
                 nurses.at(0));
    }
}

} // namespace hospitaldb::demo
