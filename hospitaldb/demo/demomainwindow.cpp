/*
 * Fills the tables behind the main window in one pass: workstations, a saying per calendar day,
 * station sections, ward requests and discharge notices. The later steps read rows that must
 * already exist, namely sections, rooms, exams and admitted patients, and they insert less or
 * nothing where a query comes back short. The list of admitted patients is read once and used
 * twice, for the requests from its start and for the notices from its end. Workstations and
 * sections tolerate rows that are already there.
 */
#include "hospitaldb/demo/demomainwindow.h"

#include "platform/dates/dates.h"
#include "platform/db/value.h"
#include "platform/settings/workstation.h"

#include <QDate>
#include <QDateTime>

namespace hospitaldb::demo {

namespace {

struct Saying {
    const char *saying;
    const char *verse;
};

// There are 31 entries, and addMainWindowData goes round them by day of the year. Entries may be
// added or removed freely, since the count is taken from the array, but at least one must remain
// for the remainder to be defined.
const Saying sayings[] = {
    {"A merry heart doeth good like a medicine.", "Proverbs 17:22"},
    {"Be kindly affectioned one to another with brotherly love.", "Romans 12:10"},
    {"Let all your things be done with charity.", "1 Corinthians 16:14"},
    {"Bear ye one another's burdens.", "Galatians 6:2"},
    {"Whatsoever thy hand findeth to do, do it with thy might.", "Ecclesiastes 9:10"},
    {"A soft answer turneth away wrath.", "Proverbs 15:1"},
    {"Let us not be weary in well doing.", "Galatians 6:9"},
    {"Be strong and of a good courage.", "Joshua 1:9"},
    {"The hand of the diligent maketh rich.", "Proverbs 10:4"},
    {"Rejoice in hope; be patient in tribulation.", "Romans 12:12"},
    {"Pleasant words are as an honeycomb, health to the bones.", "Proverbs 16:24"},
    {"To every thing there is a season.", "Ecclesiastes 3:1"},
    {"Commit thy works unto the Lord, and thy thoughts shall be established.", "Proverbs 16:3"},
    {"Let your light so shine before men.", "Matthew 5:16"},
    {"Two are better than one; for they have a good reward for their labour.", "Ecclesiastes 4:9"},
    {"He that is faithful in that which is least is faithful also in much.", "Luke 16:10"},
    {"Let not the sun go down upon your wrath.", "Ephesians 4:26"},
    {"In all labour there is profit.", "Proverbs 14:23"},
    {"Be ye kind one to another, tenderhearted.", "Ephesians 4:32"},
    {"The patient in spirit is better than the proud in spirit.", "Ecclesiastes 7:8"},
    {"Where no counsel is, the people fall.", "Proverbs 11:14"},
    {"Charity suffereth long, and is kind.", "1 Corinthians 13:4"},
    {"A good name is rather to be chosen than great riches.", "Proverbs 22:1"},
    {"Do unto others as you would have them do unto you.", "Luke 6:31"},
    {"Iron sharpeneth iron; so a man sharpeneth his friend.", "Proverbs 27:17"},
    {"Be not forgetful to entertain strangers.", "Hebrews 13:2"},
    {"He that walketh with wise men shall be wise.", "Proverbs 13:20"},
    {"Let every man be swift to hear, slow to speak.", "James 1:19"},
    {"The heart of the prudent getteth knowledge.", "Proverbs 18:15"},
    {"Love worketh no ill to his neighbour.", "Romans 13:10"},
    {"Every good gift and every perfect gift is from above.", "James 1:17"},
};

QString now() { return dates::stored(QDateTime::currentDateTime()); }

} // namespace

void addMainWindowData(db::Connection &c)
{
    // The workstations. The one that creates the demo hospital takes the
    // laboratory's requests and handles discharge notices, so that both of
    // the main window's polls can be seen at once.
    const QString me = settings::workstationUserName();
    // The current user comes first on purpose. If that name equals one of the fixed ones, the
    // later row meets a conflict and is dropped, so the settings of this workstation win. A row
    // that was in the table before the call is kept unchanged too.
    const struct {
        QString user;
        const char *reception;
        const char *charging;
        const char *description;
    } workstations[] = {
        {me, "L", "Y", "Laboratory reception (this workstation)"},
        {QStringLiteral("labreception2"), "L", "N", "Laboratory reception, second counter"},
        {QStringLiteral("bloodbank1"), "B", "N", "Blood bank"},
        {QStringLiteral("labrecords1"), "N", "Y", "Laboratory records"},
    };
    for (const auto &w : workstations)
        c.execute(QStringLiteral("INSERT INTO Laboratory..tbLabWorkstation (UserName, Reception, Charging, Description) "
                                 "VALUES (?, ?, ?, ?) ON CONFLICT (UserName) DO NOTHING"),
                  {w.user, QString::fromLatin1(w.reception), QString::fromLatin1(w.charging),
                   QString::fromLatin1(w.description)});

    // A saying for every day of a leap year.
    const int count = int(sizeof(sayings) / sizeof(sayings[0]));
    // The year has to be a leap year, or 29 February would get no row. The loop ends when the day
    // rolls over into the next year, after 366 rows. With 31 sayings, 1 February starts again at
    // the first one, and 31 December has i = 365 and takes entry 24, as 365 = 11 * 31 + 24.
    QDate day(2024, 1, 1);
    for (int i = 0; day.year() == 2024; ++i, day = day.addDays(1)) {
        const Saying &s = sayings[i % count];
        c.execute(QStringLiteral("INSERT INTO Build_File..tbCosaying (mday, saying, verse) VALUES (?, ?, ?)"),
                  {dates::monthDay(day), QString::fromUtf8(s.saying), QString::fromUtf8(s.verse)});
    }

    // The satellite laboratory works in haematology, clinical microscopy and
    // chemistry; the emergency laboratory also in the blood bank.
    const auto addSections = [&c](const QString &station, const QStringList &patterns) {
        // Patterns must be in capitals because they are compared with the upper-cased section
        // name. One pattern may match several sections or none, and a section matched by two
        // patterns is kept once, the second insert being ignored as a conflict.
        for (const QString &p : patterns)
            c.execute(QStringLiteral("INSERT INTO Laboratory..tbLabStationSection (StationCode, SectionID) "
                                     "SELECT ?, LabSectionID FROM Build_File..tbCoLabSection "
                                     "WHERE UPPER(LabSection) LIKE ? ON CONFLICT DO NOTHING"),
                      {station, p});
    };
    addSections(QStringLiteral("SAT"), {QStringLiteral("%HEMATOLOGY%"), QStringLiteral("%MICROSCOPY%"),
                                        QStringLiteral("%URINALYSIS%"), QStringLiteral("%CHEMISTRY%")});
    addSections(QStringLiteral("ERL"), {QStringLiteral("%HEMATOLOGY%"), QStringLiteral("%CHEMISTRY%"),
                                        QStringLiteral("%BLOOD BANK%")});

    // Requests from the wards: the first admitted patients, a few exams each.
    db::Recordset admitted = c.query(QStringLiteral(
        "SELECT p.IdNum, p.HospNum, p.RoomID, p.AttendingDoctor, r.StationID, p.PatientType "
        "FROM Patient_Data..tbPatient p LEFT JOIN Build_File..tbCoRoom r ON r.RoomID = p.RoomID "
        "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL AND p.OkeyLab = 1 ORDER BY p.IdNum LIMIT 8"));
    db::Recordset labExams = c.query(QStringLiteral(
        "SELECT LabExamID, RateA FROM Build_File..tbCoLabExam WHERE Form = '' AND Status = 'A' AND LabGrp = 'LRA' "
        "ORDER BY LabExamID LIMIT 6"));
    db::Recordset bloodExams = c.query(QStringLiteral(
        "SELECT LabExamID, RateA FROM Build_File..tbCoLabExam WHERE Form = '' AND Status = 'A' AND LabGrp = 'BBK' "
        "ORDER BY LabExamID LIMIT 2"));
    const QStringList nurses{QStringLiteral("CECILIA RAMOS, RN"), QStringLiteral("JOANNA DE LEON, RN"),
                             QStringLiteral("MARK ANTHONY SY, RN")};
    int number = 1;
    const QDateTime filed = QDateTime::currentDateTime().addSecs(-3600);
    for (int p = 0; p < admitted.recordCount(); ++p) {
        const bool bloodBank = p % 3 == 2; // every third patient waits for the blood bank
        // Both lists outlive the loop, so a reference is enough. If the chosen list is empty the
        // patient is skipped without using up a request number.
        const db::Recordset &exams = bloodBank ? bloodExams : labExams;
        if (exams.isEmpty())
            continue;
        // Laboratory patients get one or two lines, as p % 3 is 0 or 1 here. Eight patients give
        // 1, 2, 1, 1, 2, 1, 1 and 2 lines, eleven in all, provided there are at least two
        // laboratory exams.
        const int lines = bloodBank ? 1 : 1 + p % 3;
        for (int e = 0; e < lines && e < exams.recordCount(); ++e) {
            // Starting at p spreads the exams over the patients, and the remainder wraps at the
            // end of the list: with six exams, patient 7 gets rows 1 and 2.
            const int examRow = (p + e) % exams.recordCount();
            // The number is padded to six digits, as in NR000001. Stat is Y where p + e is
            // divisible by four, which for eight patients means the first lines of patients 0 and
            // 4 and the second line of patient 7. Amount is RateA as read, not multiplied by the
            // quantity.
            c.execute(QStringLiteral(
                          "INSERT INTO Laboratory..tbLabNurseRequest (RequestNum, IdNum, HospNum, PatientType, "
                          "StationID, RoomID, DoctorID, DepartmentCode, ItemID, Stat, Quantity, Amount, Remarks, "
                          "RequestedBy, RequestDate, Dialysis, Transplant, Status) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 'X')"),
                      {QStringLiteral("NR%1").arg(number, 6, 10, QLatin1Char('0')), admitted.textAt(p, 0),
                       admitted.textAt(p, 1), admitted.textAt(p, 5), admitted.textAt(p, 4), admitted.textAt(p, 2),
                       admitted.textAt(p, 3), bloodBank ? QStringLiteral("BBK") : QStringLiteral("LB"),
                       exams.valueAt(examRow, 0), (p + e) % 4 == 0 ? QStringLiteral("Y") : QStringLiteral("N"),
                       bloodBank ? 2 : 1, exams.valueAt(examRow, 1), QString(), nurses.at(p % nurses.size()),
                       dates::stored(filed.addSecs(600 * number))});
            ++number;
        }
    }

    // Two patients are to go home.
    for (int p = 0; p < 2 && p < admitted.recordCount(); ++p)
        c.execute(QStringLiteral("INSERT INTO Laboratory..tbLabDischargeNotice (IdNum, DepartmentCode, NoticeDate, "
                                 "OrderedDate, DischargeNurse, Remarks) VALUES (?, 'LB', ?, ?, ?, ?)"),
                  {admitted.textAt(admitted.recordCount() - 1 - p, 0), now(), now(), nurses.at(p),
                   QStringLiteral("May go home today.")});
}

} // namespace hospitaldb::demo
