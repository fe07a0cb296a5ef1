/*
 * Generates the patient population: registered patients, current and past in-patients, out-patient
 * and emergency visits, and walk-in patients. A Generator first loads the doctors, rooms and zip
 * codes, which must be in the database already, then registers people and finally draws from them
 * for stays and visits. Registered people are kept in m_people so that each stay or visit belongs
 * to a stored patient; walk-ins have a table of their own and are not kept. All steps share one
 * Dice, so a draw added in one place changes what the following steps produce.
 */
#include "hospitaldb/demo/demopatients.h"

#include "hospitaldb/demo/dice.h"
#include "platform/dates/dates.h"
#include "platform/db/recordset.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>

namespace hospitaldb::demo {

namespace {

const QStringList kSurnames = {
    "SANTOS", "REYES", "CRUZ", "BAUTISTA", "OCAMPO", "GARCIA", "MENDOZA", "TORRES", "TOMAS", "ANDRADA",
    "CASTILLO", "FLORES", "VILLANUEVA", "RAMOS", "CASTRO", "RIVERA", "AQUINO", "NAVARRO", "SALAZAR", "MERCADO",
    "DELA CRUZ", "DE LEON", "DE GUZMAN", "DEL ROSARIO", "DELOS SANTOS", "GONZALES", "LOPEZ", "HERNANDEZ",
    "PEREZ", "MORALES", "DOMINGO", "PASCUAL", "SORIANO", "AGUILAR", "VALDEZ", "MANALO", "MACARAEG", "DIZON",
    "PANGANIBAN", "CABRERA", "SARMIENTO", "TOLENTINO", "ESPIRITU", "IGNACIO", "LACSON", "SALVADOR", "ROXAS",
    "ALCANTARA", "PADILLA", "ROSALES", "BELTRAN", "VELASCO", "QUIZON", "ARCEO", "CAPARAS", "PINEDA", "ESTRADA",
    "MAGBANUA", "MALLARI", "GATCHALIAN", "DIMAANO", "MACAPAGAL", "MANANSALA", "SISON", "SAMONTE", "TAN", "LIM",
    "CO", "GO", "SY", "ONG", "CHUA", "YAP", "UY", "PEÑA", "MUÑOZ", "NUÑEZ", "IBAÑEZ", "PATIÑO", "ACUÑA",
    "VILLAR", "LUNA", "BONIFACIO", "JACINTO", "MABINI", "SILANG", "TINIO", "AGONCILLO", "ZAMORA", "BURGOS",
};
const QStringList kMaleNames = {
    "JOSE", "JUAN", "ANTONIO", "MANUEL", "RICARDO", "EDUARDO", "ROBERTO", "FERNANDO", "RAMON", "FRANCISCO",
    "MARK ANTHONY", "JOHN PAUL", "JOHN MICHAEL", "CHRISTIAN", "JERICHO", "JOSHUA", "KENNETH", "RENATO", "ROMEO",
    "DANILO", "ERNESTO", "ROGELIO", "ARNEL", "JOEL", "RODEL", "NOEL", "JAYSON", "MICHAEL", "CARLO", "PAOLO",
    "MIGUEL", "GABRIEL", "RAFAEL", "ANGELO", "JOMAR", "REYNALDO", "ALFREDO", "BENJAMIN", "CESAR", "EMMANUEL",
};
const QStringList kFemaleNames = {
    "MARIA", "ANA", "ROSARIO", "TERESITA", "CORAZON", "LOURDES", "ERLINDA", "MILAGROS", "REMEDIOS", "LETICIA",
    "MARIA CRISTINA", "MARIA TERESA", "ANNA MARIE", "KRISTINE", "JENNIFER", "MARICEL", "JOCELYN", "MARILOU",
    "ROWENA", "LORNA", "JANET", "ELENA", "CECILIA", "ISABEL", "PATRICIA", "ANGELICA", "NICOLE", "PRINCESS",
    "JASMINE", "KATHLEEN", "CAMILLE", "BEA", "ANDREA", "SOFIA", "ERLINDA", "GLORIA", "VIRGINIA", "NORMA",
};
const QStringList kStreets = {
    "RIZAL AVE.", "ESPAÑA BLVD.", "TAFT AVE.", "AURORA BLVD.", "MAGSAYSAY BLVD.", "LACSON AVE.", "DIMASALANG ST.",
    "BLUMENTRITT ST.", "JUAN LUNA ST.", "TAYUMAN ST.", "ABAD SANTOS AVE.", "ONGPIN ST.", "QUIRINO AVE.",
    "PEDRO GIL ST.", "UN AVE.", "M.H. DEL PILAR ST.", "HERRAN ST.", "RECTO AVE.", "LEGARDA ST.", "SAN MARCELINO ST.",
    "G. TUAZON ST.", "DAPITAN ST.", "MASANGKAY ST.", "OROQUIETA ST.", "ASUNCION ST.", "HERMOSA ST.", "CAPULONG ST.",
    "ANTIPOLO ST.", "MAYHALIGUE ST.", "SOLER ST.",
};
// Repeated entries act as weights for the draw: four of these nine are the same. The blood types
// below work the same way, with an empty entry for a type that is not recorded.
const QStringList kReligions = {"ROMAN CATHOLIC", "ROMAN CATHOLIC", "ROMAN CATHOLIC", "ROMAN CATHOLIC",
                                "IGLESIA NI CRISTO", "BORN AGAIN CHRISTIAN", "ISLAM", "BAPTIST", "AGLIPAYAN"};
const QStringList kOccupations = {"VENDOR", "TRICYCLE DRIVER", "TEACHER", "OFFICE CLERK", "NURSE", "SECURITY GUARD",
                                  "CALL CENTER AGENT", "HOUSEWIFE", "STUDENT", "RETIRED", "ENGINEER", "SEAMAN",
                                  "SALES LADY", "CARPENTER", "BUSINESSMAN", "GOVERNMENT EMPLOYEE", "COOK"};
const QStringList kBloodTypes = {"O+", "O+", "O+", "A+", "A+", "B+", "B+", "AB+", "O-", "A-", ""};
const QStringList kDiagnoses = {
    "COMMUNITY-ACQUIRED PNEUMONIA", "DENGUE FEVER WITH WARNING SIGNS", "ACUTE GASTROENTERITIS", "URINARY TRACT INFECTION",
    "TYPE 2 DIABETES MELLITUS, UNCONTROLLED", "HYPERTENSIVE URGENCY", "ACUTE CORONARY SYNDROME", "CHRONIC KIDNEY DISEASE",
    "PULMONARY TUBERCULOSIS", "CEREBROVASCULAR ACCIDENT", "BRONCHIAL ASTHMA IN ACUTE EXACERBATION", "LEPTOSPIROSIS",
    "TYPHOID FEVER", "CONGESTIVE HEART FAILURE", "ANEMIA, FOR TRANSFUSION", "SEPSIS"};
const QStringList kSurgicalDiagnoses = {"ACUTE APPENDICITIS", "CHOLECYSTOLITHIASIS", "FRACTURE, FEMUR",
                                        "INGUINAL HERNIA", "BENIGN PROSTATIC HYPERPLASIA", "BREAST MASS, FOR BIOPSY"};
const QStringList kChildDiagnoses = {"DENGUE FEVER WITH WARNING SIGNS", "ACUTE GASTROENTERITIS WITH MODERATE DEHYDRATION",
                                     "PNEUMONIA", "BRONCHIAL ASTHMA", "MEASLES", "FEBRILE SEIZURE", "URINARY TRACT INFECTION"};
const QStringList kNewbornDiagnoses = {"NEONATAL JAUNDICE", "PRETERM, 34 WEEKS", "NEONATAL SEPSIS",
                                       "RESPIRATORY DISTRESS SYNDROME", "LOW BIRTH WEIGHT"};
const QStringList kObstetricDiagnoses = {"PREGNANCY UTERINE, 39 WEEKS, IN LABOR", "PRE-ECLAMPSIA",
                                         "PREGNANCY UTERINE, 37 WEEKS, FOR CESAREAN SECTION", "THREATENED ABORTION"};
const QStringList kComplaints = {"FEVER", "COUGH AND COLDS", "ABDOMINAL PAIN", "ANNUAL CHECK-UP", "PRE-EMPLOYMENT",
                                 "PRENATAL CHECK-UP", "DIZZINESS", "CHEST PAIN", "FOLLOW-UP", "BODY WEAKNESS",
                                 "DYSURIA", "VOMITING", "HEADACHE", "RASHES", "ANIMAL BITE", "VEHICULAR ACCIDENT"};

// The patient as the later steps need it. hospNum stays empty until addPerson assigns it, and
// civil, zip and account hold codes, not descriptions.
struct Person {
    QString hospNum;
    QString last, first, middle, sex;
    QDate birth;
    QString civil, zip, account;
};

QString stamp(const QDateTime &t) { return dates::stored(t); }

class Generator {
    struct Room {
        QString id, roomClass, station;
        int beds = 1;
    };

public:
    // The code tables are read in the body, once all members are set up. The connection is held by
    // reference and must outlive the generator.
    Generator(db::Connection &c, const QDate &today) : m_c(c), m_today(today), m_dice(20251201) { readCodes(); }

    void run()
    {
        // The order matters. The showcase needs an empty list to get the first numbers, and stays
        // and visits need people to draw from. Current in-patients are admitted before the past
        // ones, so they hold the lowest admission numbers.
        addShowcase();
        // The target includes the eight showcase patients, so 412 random people are added.
        // Newborns come on top of it later, from 100421 on.
        while (m_people.size() < 420)
            addPerson(randomPerson());
        admitIntoRooms();
        pastAdmissions(160);
        visits(320, false);
        visits(90, true);
        walkIns(80);
    }

private:
    void readCodes()
    {
        // Sorted like the other two queries, so that the same tables give the same lists and a
        // draw lands on the same entry.
        const db::Recordset d = m_c.query(QStringLiteral(
            "SELECT DoctorID, Specialization FROM Build_File..tbCoDoctor WHERE Active = 1 ORDER BY DoctorID"));
        for (const QVariantList &row : d.rows()) {
            const QString code = row.at(0).toString();
            const QString speciality = row.at(1).toString();
            // The first match wins and a doctor joins one list only; one with another speciality
            // joins none. The lists are later drawn from without a check for emptiness, so each
            // group needs at least one active doctor.
            if (speciality.contains(QLatin1String("PEDIATRICS")))
                m_pediatricians << code;
            else if (speciality.contains(QLatin1String("OBSTETRICS")))
                m_obstetricians << code;
            else if (speciality.contains(QLatin1String("EMERGENCY")))
                m_emergency << code;
            else if (speciality.contains(QLatin1String("SURGERY")) || speciality == QLatin1String("UROLOGY"))
                m_surgeons << code;
            else if (speciality.contains(QLatin1String("INTERNAL")) || speciality.contains(QLatin1String("FAMILY")))
                m_internists << code;
        }
        const db::Recordset r = m_c.query(QStringLiteral(
            "SELECT RoomID, RoomClassID, StationID, Beds FROM Build_File..tbCoRoom WHERE Active = 1 ORDER BY RoomID"));
        for (const QVariantList &row : r.rows())
            m_rooms << Room{row.at(0).toString(), row.at(1).toString(), row.at(2).toString(), row.at(3).toInt()};
        const db::Recordset z = m_c.query(QStringLiteral("SELECT ZipCode FROM Build_File..tbCoAddress ORDER BY ZipCode"));
        for (const QVariantList &row : z.rows()) {
            const QString zip = row.at(0).toString();
            // City codes go into both lists. randomPerson takes the city list in 75 of 100 cases,
            // and the full list can still give a city code in the others.
            m_zips << zip;
            if (zip.startsWith(QLatin1String("10")))
                m_manilaZips << zip; // the hospital's own city, most of its patients
        }
    }

    // Codes follow age bands. Under 18 the answer is fixed and no dice are thrown.
    QString civilStatusAt(int ageYears)
    {
        if (ageYears < 18)
            return QStringLiteral("0");
        if (ageYears < 25)
            return m_dice.chance(85) ? QStringLiteral("1") : QStringLiteral("2");
        const int roll = m_dice.below(100);
        if (roll < 20)
            return QStringLiteral("1");
        // Below 45 every roll from 20 up ends here, so the codes 3 to 5 are left to older people.
        // A roll of 95 gives 2 at age 30 but 4 at age 60.
        if (roll < 80 || ageYears < 45)
            return QStringLiteral("2");
        if (roll < 92)
            return QStringLiteral("3");
        return roll < 97 ? QStringLiteral("4") : QStringLiteral("5");
    }

    QString accountFor()
    {
        // One roll picks the group of accounts and a second draw the account within it. A roll of
        // 70, for example, leads to 5001 to 5004, and one of 90 to 6001 to 6003.
        const int roll = m_dice.below(100);
        if (roll < 58)
            return QStringLiteral("1000");
        if (roll < 84)
            return QStringLiteral("500%1").arg(m_dice.between(1, 4));
        if (roll < 94)
            return QStringLiteral("600%1").arg(m_dice.between(1, 3));
        return QStringLiteral("610%1").arg(m_dice.between(1, 2));
    }

    // Only makes up the person; nothing is stored and no number is given. Registered patients go
    // on to addPerson, while walkIns writes its own row.
    Person randomPerson()
    {
        Person p;
        p.sex = m_dice.chance(50) ? QStringLiteral("M") : QStringLiteral("F");
        p.last = m_dice.pick(kSurnames);
        p.first = p.sex == QLatin1String("M") ? m_dice.pick(kMaleNames) : m_dice.pick(kFemaleNames);
        p.middle = m_dice.pick(kSurnames);
        // Drawn again once only, so equal middle and last names become rare but remain possible.
        if (p.middle == p.last)
            p.middle = m_dice.pick(kSurnames);
        const int ageYears = m_dice.chance(18) ? m_dice.between(0, 14) : m_dice.between(15, 88);
        // Up to 360 days beyond the full years keep the completed age at ageYears. The least is
        // one day, so nobody is born today and age 0 means 1 to 360 days old.
        p.birth = m_today.addYears(-ageYears).addDays(-m_dice.between(1, 360));
        p.civil = civilStatusAt(ageYears);
        p.zip = m_dice.chance(75) ? m_dice.pick(m_manilaZips) : m_dice.pick(m_zips);
        p.account = accountFor();
        return p;
    }

    // Stores a person and appends it to m_people. The number comes from the list size before the
    // append, so the first is 100001 and numbers stay unique as long as this is the only place
    // that adds to the list. The argument is a copy, so the caller's object does not receive the
    // number.
    void addPerson(Person p)
    {
        p.hospNum = QString::number(100001 + m_people.size());
        const int age = p.birth.daysTo(m_today) / 365;
        // The dice are thrown inside the value list, element by element, so moving a column also
        // changes the generated data. People under 18 get NULL as occupation, and about one in
        // five gets no telephone number. Registration starts from the birth or twelve years ago,
        // whichever is later, plus up to 200 days, and is held back to today: a baby of 50 days
        // with a draw of 120 is registered today.
        m_c.execute(QStringLiteral(
                        "INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, "
                        "BirthPlace, CivilStatus, BloodType, Religion, Occupation, HouseStreet, Barangay, ZipCode, TelNo, "
                        "AccountNum, MSSClassification, RegisteredDate, EmployeeID) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'E0103')"),
                    {p.hospNum, p.last, p.first, p.middle, p.sex, p.birth.toString(Qt::ISODate),
                     m_dice.chance(70) ? QStringLiteral("MANILA") : QStringLiteral("QUEZON CITY"), p.civil,
                     m_dice.pick(kBloodTypes), m_dice.pick(kReligions),
                     age < 18 ? QVariant() : QVariant(m_dice.pick(kOccupations)),
                     QStringLiteral("%1 %2").arg(m_dice.between(1, 2999)).arg(m_dice.pick(kStreets)),
                     QStringLiteral("BRGY. %1").arg(m_dice.between(1, 905)), p.zip,
                     m_dice.chance(80) ? QVariant(QStringLiteral("09%1-555-%2")
                                                      .arg(m_dice.between(15, 99))
                                                      .arg(m_dice.between(0, 9999), 4, 10, QLatin1Char('0')))
                                       : QVariant(),
                     p.account, m_dice.chance(15) ? QStringLiteral("C%1").arg(m_dice.between(1, 3)) : QStringLiteral(""),
                     stamp(QDateTime(qMin(m_today, qMax(p.birth, m_today.addYears(-12)).addDays(m_dice.between(0, 200))),
                                     QTime(m_dice.between(7, 18), m_dice.between(0, 59))))});
        m_people << p;
    }

    // The patients the walkthrough starts from, always the first numbers.
    void addShowcase()
    {
        // Fixes what identifies a showcase patient; the rest, such as address and blood type, is
        // still drawn in addPerson. The order of the calls below decides the numbers, so a new
        // patient belongs at the end.
        const auto person = [this](const char *last, const char *first, const char *middle, const char *sex, int ageYears,
                                   const char *civil, const char *zip, const char *account) {
            Person p;
            p.last = QString::fromUtf8(last);
            p.first = QString::fromUtf8(first);
            p.middle = QString::fromUtf8(middle);
            p.sex = QString::fromLatin1(sex);
            p.birth = m_today.addYears(-ageYears).addDays(-40);
            p.civil = QString::fromLatin1(civil);
            p.zip = QString::fromLatin1(zip);
            p.account = QString::fromLatin1(account);
            addPerson(p);
        };
        person("DELA CRUZ", "JUAN", "SANTOS", "M", 57, "2", "1003", "1000");        // 100001
        person("SANTOS", "MARIA CLARA", "REYES", "F", 35, "2", "1100", "5001");     // 100002
        person("GARCIA", "PEDRO", "MACARAEG", "M", 73, "3", "1006", "6102");        // 100003
        person("BAUTISTA", "ANGELICA", "FLORES", "F", 6, "0", "1012", "1000");      // 100004
        person("TAN", "WILLIAM", "GO", "M", 50, "2", "1006", "5002");               // 100005
        person("MENDOZA", "ROSALINDA", "PASCUAL", "F", 42, "1", "1008", "6001");    // 100006
        person("PEÑA", "RODRIGO", "IBAÑEZ", "M", 64, "2", "1014", "1000");          // 100007
        person("SANTOS", "JOSE MARI", "CRUZ", "M", 29, "1", "1015", "5003");        // 100008
    }

    // The attending doctor and the reason of a stay, fitting the patient.
    std::pair<QString, QString> careFor(const Person &p, const QString &roomClass)
    {
        // The tests run from the narrowest age group to the general case. Under 30 days and under
        // 15 years lead to a pediatrician, and only then are the chances for obstetrics (women of
        // 18 to 42) and surgery thrown. Room class F never gets a surgical case. Whoever is left
        // goes to an internist.
        const qint64 days = p.birth.daysTo(m_today);
        if (days < 30)
            return {m_dice.pick(m_pediatricians), m_dice.pick(kNewbornDiagnoses)};
        if (days / 365 < 15)
            return {m_dice.pick(m_pediatricians), m_dice.pick(kChildDiagnoses)};
        if (p.sex == QLatin1String("F") && days / 365 >= 18 && days / 365 <= 42 && m_dice.chance(35))
            return {m_dice.pick(m_obstetricians), m_dice.pick(kObstetricDiagnoses)};
        if (roomClass != QLatin1String("F") && m_dice.chance(25))
            return {m_dice.pick(m_surgeons), m_dice.pick(kSurgicalDiagnoses)};
        return {m_dice.pick(m_internists), m_dice.pick(kDiagnoses)};
    }

    // Writes one stay, current or past. An invalid discharge or billing time is stored as NULL,
    // which is how the other queries recognise a patient who is still in or not yet billed.
    // Patient type S follows from room class G alone.
    void admit(const Person &p, const Room &room, const QDateTime &admitted, const QDateTime &discharged,
               const QDateTime &billed, bool okeyLab, const QString &package)
    {
        // One counter serves current and past stays, so the numbers run on from 1000001 without
        // overlap.
        const QString number = QString::number(1000001 + m_admissions++);
        const auto [doctor, diagnosis] = careFor(p, room.roomClass);
        m_c.execute(QStringLiteral(
                        "INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, RoomID, "
                        "RoomClass, AttendingDoctor, AccountNum, PatientType, OkeyLab, PackageID, AdmDiagnosis, EmployeeID) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'E0103')"),
                    {number, p.hospNum, stamp(admitted), discharged.isValid() ? QVariant(stamp(discharged)) : QVariant(),
                     billed.isValid() ? QVariant(stamp(billed)) : QVariant(), room.id, room.roomClass,
                     doctor, p.account,
                     room.roomClass == QLatin1String("G") ? QStringLiteral("S") : QStringLiteral("P"), okeyLab ? 1 : 0,
                     package, diagnosis});
    }

    // Registers a baby with the surname, middle name, address code and account of the given
    // person. That person may be an element of m_people, and the append in addPerson can move the
    // list, so everything is copied from it beforehand.
    Person newborn(const Person &mother, int daysOld)
    {
        Person b;
        b.sex = m_dice.chance(50) ? QStringLiteral("M") : QStringLiteral("F");
        b.last = mother.last;
        b.first = b.sex == QLatin1String("M") ? QStringLiteral("BABY BOY") : QStringLiteral("BABY GIRL");
        b.middle = mother.middle;
        b.birth = m_today.addDays(-daysOld);
        b.civil = QStringLiteral("0");
        b.zip = mother.zip;
        b.account = mother.account;
        addPerson(b);
        // The stored element is returned because b itself never received its hospital number.
        return m_people.last();
    }

    // Today's in-patients: every room of every class has patients; a few
    // accounts are billed (going home) and a few are on cash basis.
    void admitIntoRooms()
    {
        // Position in m_people of the next candidate. It only moves forward, which together with
        // m_inside keeps anyone from lying in two beds.
        int next = 0;
        const QDateTime now(m_today, QTime(8, 0));
        for (const Room &room : m_rooms) {
            // A single room is taken in 80 of 100 cases; a larger one has at least one patient and
            // at most as many as it has beds.
            const int occupied = room.beds == 1 ? (m_dice.chance(80) ? 1 : 0) : m_dice.between(1, room.beds);
            for (int bed = 0; bed < occupied; ++bed) {
                Person p;
                if (room.station == QLatin1String("NICU")) {
                    p = newborn(m_people.at(m_dice.between(0, int(m_people.size()) - 1)), m_dice.between(1, 9));
                } else {
                    // The showcase patients come first, then anyone not yet admitted.
                    while (next < m_people.size() && m_inside.contains(m_people.at(next).hospNum))
                        ++next;
                    // No one is left to admit, so this ends the whole method and the remaining
                    // rooms stay empty.
                    if (next >= m_people.size())
                        return;
                    p = m_people.at(next++);
                    // Skips people at random: if patient 5 was just taken and the draw is 2,
                    // numbers 6 and 7 in the list stay out and 8 is next.
                    if (m_dice.chance(30))
                        next += m_dice.between(1, 4); // not everyone registered is in the hospital
                }
                // Newborns are recorded as well. They sit at the end of m_people, where the search
                // above would otherwise reach them and admit them a second time.
                m_inside.insert(p.hospNum);
                QDateTime admitted = now.addSecs(-qint64(m_dice.between(2, 240)) * 3600);
                // The stay reaches back up to ten days, which can be before a newborn's birth. A
                // baby born yesterday with a draw of 100 hours is moved to a random time on its
                // day of birth.
                if (admitted.date() < p.birth)
                    admitted = qMin(QDateTime(p.birth, QTime(m_dice.between(0, 23), m_dice.between(0, 59))),
                                    now.addSecs(-3600));
                // One roll serves both flags, so no patient is billed and on cash basis at once: 0
                // to 9 is billed, 10 to 17 is cash basis. Either one keeps the patient out of the
                // ward queries of addMainWindowData and addNursingRequests.
                const int roll = m_dice.below(100);
                const bool billed = roll < 10;
                const bool cashBasis = roll >= 10 && roll < 18;
                const bool suite = room.roomClass == QLatin1String("A") || room.roomClass == QLatin1String("B");
                const QString package = suite && m_dice.chance(25) ? QStringLiteral("908") : QStringLiteral("");
                admit(p, room, admitted, {}, billed ? now.addSecs(-qint64(m_dice.between(1, 5)) * 3600) : QDateTime(),
                      !cashBasis, package);
            }
        }
    }

    // A registered patient who was born by that day.
    const Person &someoneBornBy(const QDate &day)
    {
        // Repeats until a draw fits, so it needs someone born before the day. The adults of the
        // showcase ensure that for the two years or so that callers go back. The reference points
        // into m_people and holds only until the next person is added; neither caller adds one
        // while using it.
        for (;;) {
            const Person &p = m_people.at(m_dice.between(0, int(m_people.size()) - 1));
            if (p.birth < day)
                return p;
        }
    }

    void pastAdmissions(int count)
    {
        for (int i = 0; i < count; ++i) {
            // At least 20 days back, while the longest stay is 14 days and 3 hours, so each of
            // these stays ended before today.
            const QDateTime admitted(m_today.addDays(-m_dice.between(20, 720)), QTime(m_dice.between(0, 23), m_dice.between(0, 59)));
            const Person &p = someoneBornBy(admitted.date());
            Room room = m_dice.pick(m_rooms);
            // The patient drawn can be of any age, so a newborn unit is replaced by the first room
            // of the list.
            if (room.station == QLatin1String("NICU"))
                room = m_rooms.first();
            const QDateTime discharged = admitted.addSecs(qint64(m_dice.between(2, 14)) * 86400 + 3 * 3600);
            // Billed two hours before leaving, with OkeyLab set and no package.
            admit(p, room, admitted, discharged, discharged.addSecs(-2 * 3600), true, QStringLiteral(""));
        }
    }

    // Used for both kinds of visit; the flag selects the hours, number series, doctors and
    // ERVisit.
    void visits(int count, bool emergency)
    {
        for (int i = 0; i < count; ++i) {
            // The first eighth is placed on today so that there are current visits to work with:
            // 40 of 320 out-patient and 11 of 90 emergency visits. The others fall anywhere in the
            // last 60 days, today included.
            const int daysAgo = i < count / 8 ? 0 : m_dice.between(0, 60);
            const QDateTime arrived(m_today.addDays(-daysAgo),
                                    emergency ? QTime(m_dice.between(0, 23), m_dice.between(0, 59))
                                              : QTime(m_dice.between(7, 16), m_dice.between(0, 59)));
            const Person &p = someoneBornBy(arrived.date());
            // Visits of earlier days are always over; of today's, about 30 in 100 are. The billing
            // time is set for finished visits only and equals the time of leaving.
            const bool finished = daysAgo > 0 || m_dice.chance(30);
            const QDateTime left = finished ? arrived.addSecs(qint64(m_dice.between(1, 8)) * 3600) : QDateTime();
            const QDateTime billed = finished && m_dice.chance(60) ? left : QDateTime();
            const QString number = emergency ? QStringLiteral("E%1").arg(3000001 + m_er++)
                                             : QStringLiteral("O%1").arg(2000001 + m_opd++);
            // Only the doctor is used from careFor. Class C is passed because there is no room,
            // and any class but F leaves the surgical choice open.
            const QString doctor = emergency ? m_dice.pick(m_emergency) : careFor(p, QStringLiteral("C")).first;
            // CurrentVisit depends on the date alone and covers the last seven days, so a finished
            // or billed visit can still be marked current.
            m_c.execute(QStringLiteral(
                            "INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, ERVisit, "
                            "CurrentVisit, AttendingDoctor, AccountNum, PatientType, PackageID, ChiefComplaint, EmployeeID) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'E0103')"),
                        {number, p.hospNum, stamp(arrived), left.isValid() ? QVariant(stamp(left)) : QVariant(),
                         billed.isValid() ? QVariant(stamp(billed)) : QVariant(), emergency ? 1 : 0,
                         daysAgo <= 7 ? 1 : 0, doctor, p.account, m_dice.chance(90) ? QStringLiteral("P") : QStringLiteral("S"),
                         !emergency && m_dice.chance(5) ? QStringLiteral("907") : QStringLiteral(""), m_dice.pick(kComplaints)});
        }
    }

    void walkIns(int count)
    {
        int last = 1000;
        for (int i = 0; i < count; ++i) {
            // Not registered through addPerson, so a walk-in has no row in the master table and is
            // not drawn for a stay or visit.
            const Person p = randomPerson();
            const int number = ++last;
            const bool knowsBirth = m_dice.chance(70);
            // A row has either a birth date or an age. Where the birth date is unknown the age in
            // years goes in as text, otherwise Age is empty.
            m_c.execute(QStringLiteral(
                            "INSERT INTO Patient_Data..tbCashPatient (HospNum, LastName, FirstName, MiddleName, HouseStreet, "
                            "Purok, Barangay, ZipCode, BirthDate, Age, Sex, CivilStatus, AccountNum, RegisteredDate, "
                            "EmployeeID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1000', ?, 'E0103')"),
                        {QStringLiteral("W%1").arg(number), p.last, p.first, p.middle,
                         QStringLiteral("%1 %2").arg(m_dice.between(1, 2999)).arg(m_dice.pick(kStreets)),
                         m_dice.chance(20) ? QStringLiteral("PUROK %1").arg(m_dice.between(1, 7)) : QStringLiteral(""),
                         QStringLiteral("BRGY. %1").arg(m_dice.between(1, 905)), p.zip,
                         knowsBirth ? QVariant(p.birth.toString(Qt::ISODate)) : QVariant(),
                         knowsBirth ? QStringLiteral("") : QString::number(p.birth.daysTo(m_today) / 365), p.sex, p.civil,
                         stamp(QDateTime(m_today.addDays(-m_dice.between(0, 90)),
                                         QTime(m_dice.between(7, 17), m_dice.between(0, 59))))});
        }
        // Leaves the last number used, both with its prefix and as a plain number. After 80
        // walk-ins that is W1080 and 1080, so numbering can go on from there. It must follow the
        // loop.
        m_c.execute(QStringLiteral("INSERT INTO Patient_Data..tbLastWalkInNum (lastopd, transnum) VALUES (?, ?)"),
                    {QStringLiteral("W%1").arg(last), last});
    }

    db::Connection &m_c;
    QDate m_today;
    Dice m_dice;
    QList<Person> m_people;
    // Hospital numbers of those lying in a room now; filled and checked only by admitIntoRooms.
    QSet<QString> m_inside;
    QList<Room> m_rooms;
    QStringList m_zips, m_manilaZips;
    QStringList m_pediatricians, m_obstetricians, m_emergency, m_surgeons, m_internists;
    // Counters of numbers already given out, one for each series: admissions, out-patient visits
    // and emergency visits.
    int m_admissions = 0;
    int m_opd = 0;
    int m_er = 0;
};

} // namespace

void addPatients(db::Connection &connection, const QDate &today)
{
    // The generator lives for this one statement. Calling this again on the same database would
    // start all number series from the beginning.
    Generator(connection, today).run();
}

} // namespace hospitaldb::demo
