/*
 * Fills the laboratory tables with past visits, so that patients, exams, sections and doctors must
 * already be there. It first gives sections and exams their divisions and reads its lists, then
 * walks the calendar: day spreads visits over a date, and visit writes the lines of one slip. Both
 * draw on one seeded Dice, so the order of its calls shapes all the data. The slip and assessment
 * numbers advance in memory and are stored after the last visit. The targets come last because
 * they are worked out from the lines written.
 */
#include "hospitaldb/demo/demoreports.h"

#include "hospitaldb/demo/dice.h"
#include "platform/dates/dates.h"
#include "platform/db/value.h"

#include <QDateTime>
#include <QHash>

namespace hospitaldb::demo {

namespace {

// An exam as a request line needs it. In-patients are charged rateC, everyone else rateE.
struct Exam {
    QString id;
    QString section;
    double rateE = 0;
    double rateC = 0;
    // Set for an exam that has a ProfID1 or belongs to section '7'.
    bool read = false; // a reader's fee goes with it
};

// One shape for patients of three tables. A cash patient has the same number in hospNum and idNum,
// and no room or station; an out-patient's room is the text "OPD".
struct Patient {
    QString hospNum;
    QString idNum;
    QString room;
    QString station;
    // Decides the rate, the form of the reference number, the opening status and which second
    // table gets a row.
    QString kind; // "I", "O", "C"
};

// Copies a whole result into text, so callers convert numbers themselves and address fields by
// their place in the SELECT.
QList<QStringList> rows(db::Connection &c, const QString &sql)
{
    db::Recordset rs = c.query(sql);
    QList<QStringList> out;
    for (int i = 0; i < rs.recordCount(); ++i) {
        QStringList r;
        for (int k = 0; k < rs.fieldCount(); ++k)
            r << rs.textAt(i, k);
        out << r;
    }
    return out;
}

} // namespace

void addReportMonths(db::Connection &c, const QDate &today)
{
    // The divisions that the statistics are asked for.
    c.execute(QStringLiteral("INSERT INTO Build_File..tbCoLabDivision (DivisionCode, Division) VALUES "
                             "('ACP', 'ANATOMIC AND CLINICAL PATHOLOGY'), ('HTM', 'HEMOTHERAPY AND TRANSFUSION MEDICINE'), "
                             "('IMM', 'IMMUNOLOGY AND IMMUNOASSAYS')"));
    // Sections come before exams, since the next statement copies the division from the section. A
    // section other than '4', '6' and '8' falls to ACP.
    c.execute(QStringLiteral("UPDATE Build_File..tbCoLabSection SET DivisionCode = CASE "
                             "WHEN LabSectionID = '6' THEN 'HTM' WHEN LabSectionID IN ('4', '8') THEN 'IMM' "
                             "ELSE 'ACP' END"));
    // An exam is of its section's division, as its save writes it.
    c.execute(QStringLiteral("UPDATE Build_File..tbCoLabExam SET DivisionCode = (SELECT s.DivisionCode FROM "
                             "Build_File..tbCoLabSection s WHERE s.LabSectionID = tbCoLabExam.SectionID) "
                             "WHERE SectionID IS NOT NULL"));

    QList<Exam> exams;
    // The ORDER BY here and in the lists below matters: a draw picks by position, so a changed
    // order would give other exams, patients and doctors for the same seed.
    for (const QStringList &r : rows(c, QStringLiteral(
             "SELECT LabExamID, SectionID, RateE, RateC, CASE WHEN ProfID1 IS NOT NULL OR SectionID = '7' THEN 1 ELSE 0 END "
             "FROM Build_File..tbCoLabExam WHERE Form = '' AND Status = 'A' AND SectionID IS NOT NULL ORDER BY LabExamID")))
        exams.append({r.at(0), r.at(1), r.at(2).toDouble(), r.at(3).toDouble(), r.at(4) == QLatin1String("1")});
    QList<Patient> patients;
    // The LEFT JOIN keeps a patient whose room is not in tbCoRoom, with an empty station. The
    // query gives IdNum first while Patient wants hospNum first, hence the swapped indexes.
    for (const QStringList &r : rows(c, QStringLiteral(
             "SELECT p.IdNum, p.HospNum, p.RoomID, COALESCE(rm.StationID, '') FROM Patient_Data..tbPatient p "
             "LEFT JOIN Build_File..tbCoRoom rm ON rm.RoomID = p.RoomID WHERE p.OkeyLab = 1 ORDER BY p.IdNum")))
        patients.append({r.at(1), r.at(0), r.at(2), r.at(3), QStringLiteral("I")});
    for (const QStringList &r : rows(c, QStringLiteral("SELECT IdNum, HospNum FROM Patient_Data..tbOutPatient ORDER BY IdNum")))
        patients.append({r.at(1), r.at(0), QStringLiteral("OPD"), QString(), QStringLiteral("O")});
    for (const QStringList &r : rows(c, QStringLiteral("SELECT HospNum FROM Patient_Data..tbCashPatient ORDER BY HospNum")))
        patients.append({r.at(0), r.at(0), QString(), QString(), QStringLiteral("C")});
    const QList<QStringList> doctors = rows(c, QStringLiteral("SELECT DoctorID FROM Build_File..tbCoDoctor WHERE Active = 1 ORDER BY DoctorID"));
    // May be empty, unlike the other lists: lines then carry no reader and no fee.
    const QList<QStringList> readers = rows(c, QStringLiteral(
        "SELECT DoctorID FROM Build_File..tbCoDoctor WHERE UPPER(Specialization) LIKE '%PATHOLOG%' ORDER BY DoctorID"));
    // visit picks from these three lists without checking them, so an empty one ends the work
    // here, before a number is taken. The divisions above stay written.
    if (exams.isEmpty() || patients.isEmpty() || doctors.isEmpty())
        return;
    const QStringList medtechs{QStringLiteral("E0103"), QStringLiteral("E0104"), QStringLiteral("E0105")};

    // The seed is fixed. Adding, removing or moving one draw shifts every later one, and so
    // changes all the visits that follow.
    Dice dice(20261227);
    // Holds the next slip number to use, whereas assessment below holds the last one used; visit
    // increments them accordingly.
    qint64 slip = db::takeNextNumber(c, QStringLiteral("LABORATORY..tbLabSlip"), QStringLiteral("ChargeSlip"));
    db::CounterRow assessmentCounter(c, QStringLiteral("Billing..tbAssessmentNum"));
    qint64 assessment = db::nzInteger(assessmentCounter.field(QStringLiteral("AssessmentNum")));
    int nurseRequest = 0;

    // The values bound in visit must follow this column order. Quantity is the literal 1 and takes
    // no placeholder.
    const QString insertLine = QStringLiteral(
        "INSERT INTO Laboratory..tbLabMaster (HospNum, IdNum, ExamID, Amount, UserID, PatientClass, RoomID, DoctorID, Stat, "
        "RefNum, Quantity, RequestDate, ReaderID, ReaderFee, Status, ResultDate, ResultBy, VerifiedDate, VerifiedBy, "
        "CancelledBy, CancelledDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QVariant none;

    // One patient's visit to the laboratory: a slip (or a paid assessment)
    // of one to three exams at a time of the day.
    // Today's walk-ins are the cashier's own (the demo's first steps give
    // them); today's other visits take turns between the wards and the
    // out-patients, so that both logbooks of the day have lines.
    QList<Patient> admitted, outPatients;
    for (const Patient &p : patients)
        (p.kind == QLatin1String("I") ? admitted : outPatients) << p;
    // Goes backwards so that a removal does not shift the entries still to be looked at.
    for (qsizetype i = outPatients.size() - 1; i >= 0; --i)
        if (outPatients.at(i).kind == QLatin1String("C"))
            outPatients.removeAt(i);
    // Counts the visits of all dates, not just today's. Today's visits are made one after another,
    // so they still alternate.
    int todays = 0;
    const auto visit = [&](const QDateTime &when, bool resulted) {
        const bool ward = todays++ % 2 == 0;
        // Past dates draw from all patients, cash patients included. Today's visit goes to the
        // list whose turn it is, or to the other one if that is empty; cash patients come in only
        // when there is nobody else.
        const QList<Patient> &from = when.date() != today                ? patients
            : ward && !admitted.isEmpty()                                    ? admitted
            : !outPatients.isEmpty()                                         ? outPatients
            : !admitted.isEmpty()                                            ? admitted
                                                                             : patients;
        const Patient &p = dice.pick(from);
        const QString doctor = dice.pick(doctors).at(0);
        const bool stat = dice.chance(p.kind == QLatin1String("I") ? 25 : 8);
        QString ref;
        // One number serves the whole visit, so its one to three lines share it. With assessment
        // at 41 a cash visit becomes LB42; with slip at 500 another visit becomes C500L and leaves
        // slip at 501.
        if (p.kind == QLatin1String("C"))
            ref = QStringLiteral("LB%1").arg(++assessment);
        else
            ref = QStringLiteral("C%1L").arg(slip++);
        const QString user = dice.pick(medtechs);
        const int lines = dice.between(1, 3);
        for (int line = 0; line < lines; ++line) {
            const Exam &e = dice.pick(exams);
            const double amount = p.kind == QLatin1String("I") ? e.rateC : e.rateE;
            // The first reader in the list takes all the readings, at a flat fee of 150.
            const QString reader = e.read && !readers.isEmpty() ? readers.first().at(0) : QString();
            const double fee = reader.isEmpty() ? 0.0 : 150.0;
            const bool cancelled = dice.chance(2);
            QVariant resultDate, resultBy, verifiedDate, verifiedBy;
            // The opening status: '1' for a cash patient's paid line, empty for a charged one. A
            // result turns it into 'W' and a cancellation into 'R'.
            QString status = p.kind == QLatin1String("C") ? QStringLiteral("1") : QString();
            // A few of the last week's lines still wait for their result.
            const bool waiting = when.date() > today.addDays(-7) && dice.chance(8);
            // A cancelled line never gets a result, so 'R' below does not overwrite a 'W'.
            if (!cancelled && resulted && !waiting) {
                // The draws are minutes, addSecs wants seconds. An urgent request at 08:00 with a
                // draw of 30 has its result at 08:30, and with a further draw of 10 is verified at
                // 08:40.
                const QDateTime r = when.addSecs(60 * (stat ? dice.between(20, 75) : dice.between(45, 300)));
                resultDate = dates::stored(r);
                resultBy = dice.pick(medtechs);
                status = QStringLiteral("W");
                if (dice.chance(85)) {
                    verifiedDate = dates::stored(r.addSecs(60 * dice.between(5, 120)));
                    verifiedBy = QStringLiteral("E0102");
                }
            }
            // The line stays in the table with its amount, cancelled by the user who entered it 15
            // minutes after the request.
            if (cancelled)
                status = QStringLiteral("R");
            c.execute(insertLine,
                      {p.hospNum, p.idNum, e.id.toInt(), amount, user, p.kind == QLatin1String("I") ? QStringLiteral("I") : QStringLiteral("O"),
                       p.room.isEmpty() ? none : QVariant(p.room), doctor, stat ? QStringLiteral("Y") : QStringLiteral("N"),
                       ref, dates::stored(when), reader.isEmpty() ? none : QVariant(reader), fee, status, resultDate,
                       resultBy, verifiedDate, verifiedBy, cancelled ? QVariant(user) : none,
                       cancelled ? QVariant(dates::stored(when.addSecs(900))) : none});
            // A cash line also gets its assessment: requested ten minutes before the visit, paid
            // five minutes before. Assessment 42 has the receipt OR-0000042. An in-patient's line
            // may get a nursing request of twenty minutes earlier, tied to the slip by ref; that
            // is drawn for each line, so one slip can have lines with and without a request.
            // Out-patients get neither.
            if (p.kind == QLatin1String("C")) {
                // Patient carries no name, so the statement looks it up by hospital number.
                c.execute(QStringLiteral("INSERT INTO Laboratory..tbLabAssessment (AssessmentNum, PatientName, ItemID, Amount, "
                                         "UserID, RequestDate, LineNumber, Quantity, DoctorID, Stat, HospNum, IdNum, ORNum, "
                                         "PaidDate, Status) VALUES (?, (SELECT TRIM(LastName || ', ' || FirstName || ' ' || "
                                         "MiddleName) FROM Patient_Data..tbCashPatient WHERE HospNum = ?), ?, ?, ?, ?, ?, 1, ?, ?, "
                                         "?, ?, ?, ?, '')"),
                          {ref, p.hospNum, e.id, amount, user, dates::stored(when.addSecs(-600)), line, doctor,
                           stat ? QStringLiteral("Y") : QStringLiteral("N"), p.hospNum, p.hospNum,
                           QStringLiteral("OR-%1").arg(assessment, 7, 10, QLatin1Char('0')), dates::stored(when.addSecs(-300))});
            } else if (p.kind == QLatin1String("I") && dice.chance(40)) {
                // Requested by the ward before the laboratory charged it.
                c.execute(QStringLiteral("INSERT INTO Laboratory..tbLabNurseRequest (RequestNum, IdNum, HospNum, StationID, RoomID, "
                                         "DoctorID, DepartmentCode, ItemID, Stat, RequestedBy, RequestDate, Status, ChargeSlip, "
                                         "ProcessedBy, ProcessedDate) VALUES (?, ?, ?, ?, ?, ?, 'LB', ?, ?, 'NURSE ON DUTY', ?, 'D', "
                                         "?, ?, ?)"),
                          {QStringLiteral("NH%1").arg(++nurseRequest, 6, 10, QLatin1Char('0')), p.idNum, p.hospNum, p.station,
                           p.room, doctor, e.id, stat ? QStringLiteral("Y") : QStringLiteral("N"),
                           dates::stored(when.addSecs(-1200)), ref, user, dates::stored(when)});
            }
        }
    };
    // Today's visits came before now; yesterday's and today's lines are
    // still waiting for their results.
    const int sinceMidnight = qMax(1, QTime(0, 0).secsTo(QTime::currentTime()));
    const auto day = [&](const QDate &d, int visits, bool resulted) {
        for (int v = 0; v < visits; ++v) {
            // Other days run from 06:00 for 15 hours, to about 21:00.
            const QTime at = d == today ? QTime(0, 0).addSecs(dice.below(sinceMidnight))
                                        : QTime(6, 0).addSecs(dice.below(15 * 3600));
            visit(QDateTime(d, at), resulted);
        }
    };

    // The four months up to today, and the same months of last year a
    // little quieter.
    for (QDate d = today.addDays(-120); d <= today; d = d.addDays(1)) {
        // Saturday or Sunday. It also sets the number of visits for the same date last year,
        // whatever weekday that was.
        const bool weekend = d.dayOfWeek() >= 6;
        // Results stop at the day before yesterday. Its latest visit, near 21:00, can be resulted
        // 300 minutes and verified another 120 minutes later, about 04:00 yesterday, so nothing is
        // dated ahead of now.
        day(d, weekend ? dice.between(2, 4) : dice.between(5, 9), d < today.addDays(-1));
        day(d.addYears(-1), weekend ? dice.between(1, 3) : dice.between(4, 7), true);
    }
    // A sample of each earlier year, for the ten-year reports.
    for (int y = 2; y <= 9; ++y)
        for (int m = 1; m <= 12; ++m)
            day(QDate(today.year() - y, m, 1 + dice.below(28)), dice.between(2, 4), true);

    // slip is one past the last number given out: after C500L it is 501, and 500 is stored.
    // assessment is already the last one used and goes back as it is.
    c.execute(QStringLiteral("UPDATE Laboratory..tbLabSlip SET ChargeSlip = ?"), {slip - 1});
    assessmentCounter.setField(QStringLiteral("AssessmentNum"), assessment);
    assessmentCounter.update();

    // Each section's targets: a little above what it did.
    for (int y : {today.year() - 1, today.year()}) {
        // Three times the year's uncancelled lines plus 40, and three times their income plus
        // 20000: 60 lines earning 50000 give targets of 220 and 170000. A section without lines
        // still gets 40 and 20000, the COALESCE turning its null sum into 0. Each subquery has its
        // own date range, so the year's bounds are bound twice.
        c.execute(QStringLiteral(
                      "INSERT INTO Laboratory..tbLabPerformanceTarget (TargetYear, SectionID, Examinations, Income, UserID, "
                      "UpdatedDate) SELECT ?, s.LabSectionID, "
                      "(SELECT COUNT(*) FROM Laboratory..tbLabMaster m JOIN Build_File..tbCoLabExam e ON e.LabExamID = m.ExamID "
                      "WHERE e.SectionID = s.LabSectionID AND m.Status <> 'R' AND m.RequestDate BETWEEN ? AND ?) * 3 + 40, "
                      "(SELECT COALESCE(SUM(m.Amount), 0) FROM Laboratory..tbLabMaster m JOIN Build_File..tbCoLabExam e "
                      "ON e.LabExamID = m.ExamID WHERE e.SectionID = s.LabSectionID AND m.Status <> 'R' "
                      "AND m.RequestDate BETWEEN ? AND ?) * 3 + 20000, 'E0101', ? "
                      "FROM Build_File..tbCoLabSection s WHERE s.Active = 1"),
                  {y, dates::dayStart(QDate(y, 1, 1)), dates::dayEnd(QDate(y, 12, 31)), dates::dayStart(QDate(y, 1, 1)),
                   dates::dayEnd(QDate(y, 12, 31)), dates::stored(QDate(y, 1, 2))});
    }
}

} // namespace hospitaldb::demo
