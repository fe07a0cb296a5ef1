/*
 * Adds two patients to the master table and then one out-patient visit for each, tied together by
 * hospital number. The first visit stays open under a package, while the second already carries
 * its discharge and billing times. Times are built from the given date and fixed clock hours, so
 * the rows do not depend on the hour of the run. The patient and visit numbers are literals that
 * follow on from those in addLookupPatients, and a new row must avoid both sets.
 */
#include "hospitaldb/demo/democharging.h"

#include "platform/dates/dates.h"

#include <QDateTime>

namespace hospitaldb::demo {

void addChargingVisits(db::Connection &c, const QDate &today)
{
    struct Patient {
        const char *hospNum, *last, *first, *middle, *sex, *civil, *account;
        int ageYears;
    };
    const Patient patients[] = {
        {"100905", "MAGSAYSAY", "ROSARIO", "LIWANAG", "F", "2", "5001", 29},
        {"100906", "TOLENTINO", "ERNESTO", "DIMAANO", "M", "2", "5003", 57},
    };
    // The extra 140 days put the last birthday safely in the past, so ageYears is the completed
    // age: the first patient is 29 years and about 140 days old.
    for (const Patient &p : patients)
        c.execute(QStringLiteral("INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                                 "BirthDate, BirthPlace, CivilStatus, HouseStreet, Barangay, ZipCode, AccountNum, "
                                 "RegisteredDate, EmployeeID) "
                                 "VALUES (?, ?, ?, ?, ?, ?, 'MANILA', ?, '88 KALAW ST.', 'BRGY. 668', '1000', ?, ?, 'E0103')"),
                  {QString::fromLatin1(p.hospNum), QString::fromLatin1(p.last), QString::fromLatin1(p.first),
                   QString::fromLatin1(p.middle), QString::fromLatin1(p.sex),
                   dates::stored(today.addYears(-p.ageYears).addDays(-140)), QString::fromLatin1(p.civil),
                   QString::fromLatin1(p.account), dates::stored(QDateTime(today.addYears(-2), QTime(10, 0)))});

    // A prenatal package of her HMO; a visit billed this morning.
    const QDateTime morning(today, QTime(8, 40));
    c.execute(QStringLiteral("INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, "
                             "ERVisit, CurrentVisit, AttendingDoctor, AccountNum, PatientType, PackageID, "
                             "ChiefComplaint, EmployeeID) VALUES (?, ?, ?, NULL, NULL, 0, 1, '1073', '5001', 'P', '909', "
                             "'PRENATAL CHECK-UP', 'E0103')"),
              {QStringLiteral("O2900011"), QStringLiteral("100905"), dates::stored(morning)});
    // Arrival is 30 minutes before 8:40 and the end 90 minutes after it, so this visit runs from
    // 8:10 to 10:10. With both end dates filled, addNursingRequests passes it over.
    c.execute(QStringLiteral("INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, "
                             "ERVisit, CurrentVisit, AttendingDoctor, AccountNum, PatientType, PackageID, "
                             "ChiefComplaint, EmployeeID) VALUES (?, ?, ?, ?, ?, 0, 1, '1012', '5003', 'P', '', "
                             "'HYPERTENSION FOLLOW-UP', 'E0103')"),
              {QStringLiteral("O2900012"), QStringLiteral("100906"), dates::stored(morning.addSecs(-1800)),
               dates::stored(morning.addSecs(5400)), dates::stored(morning.addSecs(5400))});
}

} // namespace hospitaldb::demo
