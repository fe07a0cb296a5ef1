/*
 * Inserts four patients and five out-patient or emergency visits from two small tables, patients
 * first because the visits refer to them by hospital number. Each row of the tables is one case
 * for a search, told apart by flags and by values left empty or null. All dates are counted back
 * from the given day. The literal numbers lie above the ranges that addPatients counts through,
 * which leaves room for 900 generated patients before 100901 is reached.
 */
#include "hospitaldb/demo/demolookups.h"

#include "platform/dates/dates.h"

#include <QDateTime>

namespace hospitaldb::demo {

void addLookupPatients(db::Connection &c, const QDate &today)
{
    // A null account is stored as NULL, while an empty civil status is stored as an empty string;
    // the two are not the same to a query.
    struct Patient {
        const char *hospNum, *last, *first, *middle, *sex, *civil, *zip, *account;
        int ageYears;
    };
    // Three patients share a surname that the generated patients can also have, whereas DELA PAZ
    // is not among the generator's surnames and so stays easy to find alone.
    const Patient patients[] = {
        {"100901", "DELA PAZ", "MA. LOURDES", "GUEVARRA", "F", "2", "1008", "5002", 38},
        {"100902", "VILLANUEVA", "CARMELITA", "OCAMPO", "F", "3", "1003", "1000", 61},
        {"100903", "VILLANUEVA", "RAMON", "OCAMPO", "M", "", "1003", nullptr, 64},
        {"100904", "VILLANUEVA", "PAOLO", "SORIANO", "M", "0", "1006", "1000", 8},
    };
    for (const Patient &p : patients) {
        c.execute(QStringLiteral("INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                                 "BirthDate, BirthPlace, CivilStatus, HouseStreet, Barangay, ZipCode, AccountNum, "
                                 "RegisteredDate, EmployeeID) "
                                 "VALUES (?, ?, ?, ?, ?, ?, 'MANILA', ?, ?, ?, ?, ?, ?, 'E0103')"),
                  {QString::fromLatin1(p.hospNum), QString::fromUtf8(p.last), QString::fromUtf8(p.first),
                   QString::fromUtf8(p.middle), QString::fromLatin1(p.sex),
                   dates::stored(today.addYears(-p.ageYears).addDays(-75)), QString::fromLatin1(p.civil),
                   QStringLiteral("1215 ESPAÑA BLVD."), QStringLiteral("BRGY. 463"), QString::fromLatin1(p.zip),
                   p.account ? QVariant(QString::fromLatin1(p.account)) : QVariant(),
                   dates::stored(QDateTime(today.addYears(-3), QTime(9, 30)))});
    }

    // The flags are independent: current sets CurrentVisit, ended fills DcrDate and billed fills
    // BillingDate. A visit may therefore be over and still be current, as E3900002 is.
    struct Visit {
        const char *idNum, *hospNum;
        int daysAgo, hour, minute;
        bool emergency, current, ended, billed;
        const char *doctor, *account, *package, *complaint;
    };
    const Visit visits[] = {
        {"O2900001", "100901", 0, 8, 15, false, true, false, false, "1011", "5002", "", "ANNUAL CHECK-UP"},
        {"O2900002", "100902", 45, 10, 5, false, false, true, true, "1012", "1000", "", "FOLLOW-UP"},
        {"O2900003", "100902", 0, 9, 40, false, true, false, false, "1050", "1000", "907", "PRE-EMPLOYMENT"},
        {"E3900001", "100903", 0, 2, 20, true, true, false, false, "1052", nullptr, "", "CHEST PAIN"},
        {"E3900002", "100904", 0, 6, 50, true, true, true, false, "1053", "1000", "", "FEVER"},
    };
    for (const Visit &v : visits) {
        const QDateTime arrived(today.addDays(-v.daysAgo), QTime(v.hour, v.minute));
        // Every visit gets an end three hours after arrival, but it is stored only where ended or
        // billed is set. O2900002 arrived at 10:05 and is both discharged and billed at 13:05;
        // E3900002 is discharged at 9:50 and has no billing date.
        const QDateTime left = arrived.addSecs(3 * 3600);
        c.execute(QStringLiteral("INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, "
                                 "ERVisit, CurrentVisit, AttendingDoctor, AccountNum, PatientType, PackageID, "
                                 "ChiefComplaint, EmployeeID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'P', ?, ?, 'E0103')"),
                  {QString::fromLatin1(v.idNum), QString::fromLatin1(v.hospNum), dates::stored(arrived),
                   v.ended ? QVariant(dates::stored(left)) : QVariant(),
                   v.billed ? QVariant(dates::stored(left)) : QVariant(), v.emergency ? 1 : 0, v.current ? 1 : 0,
                   QString::fromLatin1(v.doctor), v.account ? QVariant(QString::fromLatin1(v.account)) : QVariant(),
                   QString::fromLatin1(v.package), QString::fromLatin1(v.complaint)});
    }
}

} // namespace hospitaldb::demo
