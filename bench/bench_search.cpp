// The search components on a hospital-sized database: 1,000,000 patients
// and 3,000,000 admissions and visits (--patients=N for another size, with
// as many admissions, twice as many visits and a fifth as many walk-ins),
// generated once into a temporary database folder beside the demo
// catalogue. Each kind's number search and name search (the first page of
// the list, and the exact look-ups that take a code without a list) is
// timed, and the name search over the out-patient visits, and the patient
// look-ups of the charging screens: the first page of each pick list, a page
// read on as the list is scrolled, and the look-ups by number; the medians
// are checked against 20 ms, and the process's memory is shown before and
// after the searches, which read a page at a time.
#include "bench/medians.h"
#include "hospitaldb/demo/dice.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "platform/hospital/codesearch.h"
#include "platform/hospital/labexams.h"
#include "platform/hospital/patientsearch.h"
#include "platform/hospital/passwords.h"
#include "platform/hospital/searchlist.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

// These four are not constants because main() overwrites them from --patients. That has to happen
// before hospitalDb() is first called: the number lists are drawn from the same counts, and a
// later change would make them ask for rows that were not generated.
int kPatients = 1'000'000;
int kAdmissions = 1'000'000;
int kVisits = 2'000'000;
int kWalkIns = 200'000;
// Visits of the last week are still current registrations.
constexpr int kCurrentDays = 7;
// A median must be strictly below this; exactly 20 ms counts as too slow.
constexpr double kLimitMs = 20.0;

// Serves for surnames and middle names alike. Some entries hold Ñ, so they are read with
// fromUtf8() and this source must stay UTF-8. The name prefixes searched for below are chosen to
// match entries here, so removing a surname can leave a search without hits.
const char *const kSurnames[] = {
    "SANTOS", "REYES", "CRUZ", "BAUTISTA", "OCAMPO", "GARCIA", "MENDOZA", "TORRES", "TOMAS", "ANDRADA", "CASTILLO",
    "FLORES", "VILLANUEVA", "RAMOS", "CASTRO", "RIVERA", "AQUINO", "NAVARRO", "SALAZAR", "MERCADO", "DELA CRUZ",
    "DE LEON", "DE GUZMAN", "DEL ROSARIO", "DELOS SANTOS", "GONZALES", "LOPEZ", "HERNANDEZ", "PEREZ", "MORALES",
    "DOMINGO", "PASCUAL", "SORIANO", "AGUILAR", "VALDEZ", "MANALO", "MACARAEG", "DIZON", "PANGANIBAN", "CABRERA",
    "SARMIENTO", "TOLENTINO", "ESPIRITU", "IGNACIO", "LACSON", "SALVADOR", "ROXAS", "ALCANTARA", "PADILLA",
    "ROSALES", "BELTRAN", "VELASCO", "QUIZON", "ARCEO", "CAPARAS", "PINEDA", "ESTRADA", "MAGBANUA", "MALLARI",
    "GATCHALIAN", "DIMAANO", "MACAPAGAL", "MANANSALA", "SISON", "SAMONTE", "TAN", "LIM", "CO", "GO", "SY", "ONG",
    "CHUA", "YAP", "UY", "PEÑA", "MUÑOZ", "NUÑEZ", "IBAÑEZ", "PATIÑO", "ACUÑA", "VILLAR", "LUNA", "BONIFACIO",
    "JACINTO", "MABINI", "SILANG", "TINIO", "AGONCILLO", "ZAMORA", "BURGOS", "ABAD", "BERNARDO", "CORPUZ",
    "DAVID", "ENRIQUEZ", "FERRER", "GUEVARRA", "HIZON", "JAVIER", "LEGASPI", "MIRANDA", "NATIVIDAD", "OLIVEROS",
};
// The order matters: generate() writes sex M for the first 24 entries (JOSE to GABRIEL) and F from
// MARIA on. A new man's name belongs before MARIA, and the 24 in both insert loops has to grow
// with it.
const char *const kFirstNames[] = {
    "JOSE", "JUAN", "ANTONIO", "MANUEL", "RICARDO", "EDUARDO", "ROBERTO", "FERNANDO", "RAMON", "FRANCISCO",
    "MARK ANTHONY", "JOHN PAUL", "CHRISTIAN", "JOSHUA", "KENNETH", "RENATO", "DANILO", "ERNESTO", "ARNEL",
    "MICHAEL", "CARLO", "PAOLO", "MIGUEL", "GABRIEL", "MARIA", "ANA", "ROSARIO", "TERESITA", "CORAZON", "LOURDES",
    "ERLINDA", "MILAGROS", "LETICIA", "MARIA CRISTINA", "ANNA MARIE", "KRISTINE", "JENNIFER", "MARICEL",
    "JOCELYN", "ROWENA", "LORNA", "ELENA", "CECILIA", "ISABEL", "PATRICIA", "ANGELICA", "NICOLE", "JASMINE",
};
// Taken from the array's size, so the draws follow when names are added or removed.
constexpr int kSurnameCount = int(sizeof(kSurnames) / sizeof(*kSurnames));
constexpr int kFirstNameCount = int(sizeof(kFirstNames) / sizeof(*kFirstNames));

using hospitaldb::demo::Dice;

// Takes the field name without its colon and gives its value in kB, or -1 when the file cannot be
// opened or the field is not there.
long memoryKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // With the colon in the key, a field whose name merely begins the same way cannot match.
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// QSqlQuery::exec() reports failure by returning false. Throwing instead stops the generation at
// the first bad row, where it would otherwise go on and time searches over a short table.
void run(QSqlQuery &q)
{
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
}

// Numbers of equal length sort the same as text and as integers, so rising i gives rising keys.
// The default million runs from 20000000 to 20999999.
QString admissionNumber(int i) { return QString::number(20000000 + i); }
// Every fifth visit gets an E, the others an O: 10 gives E30000010, 11 gives O30000011. The
// ERVisit flag in generate() uses the same i % 5 test, and the two must change together.
QString visitNumber(int i) { return (i % 5 == 0 ? QStringLiteral("E") : QStringLiteral("O")) + QString::number(30000000 + i); }
// With 200,000 walk-ins the numbers run from W500000 to W699999; the W keeps them apart from the
// plain digits of the patients' hospital numbers.
QString walkInNumber(int i) { return QStringLiteral("W") + QString::number(500000 + i); }

// Owns the generated database for the whole run. The connection is declared after dir, so it is
// destroyed first, before the folder's files are removed.
struct Hospital {
    QTemporaryDir dir;
    db::ConnectionPtr c;
    // Filled in by main() once the rows exist, so that the generation does not count as memory
    // used by the searches.
    long rssBeforeSearchesKb = 0;

    Hospital()
    {
        // Comes before setupEmbedded() so that it already applies while the demo database is set
        // up.
        hospital::setMinimalHashCost(true);
        hospitaldb::SetupOptions options;
        options.demoPassword = QStringLiteral("bench");
        hospitaldb::setupEmbedded(dir.path(), options);
        c = db::Connection::open(hospitaldb::embeddedSettings(dir.path()), hospitaldb::procedures());
        QElapsedTimer clock;
        clock.start();
        // Called ahead of the printf, not inside its arguments, because their order of evaluation
        // is open and clock.elapsed() has to be read after the generation has ended.
        const double indexing = generate();
        std::printf("generated %d patients, %d admissions, %d visits and %d walk-ins in %.1f s, %.1f s of it building "
                    "the indexes\n",
                    kPatients, kAdmissions, kVisits, kWalkIns, clock.elapsed() / 1000.0, indexing);
        // Redirected output is buffered; flushing shows the line before the long benchmark run
        // begins.
        std::fflush(stdout);
    }

    // The seconds it took to build the indexes.
    double generate()
    {
        // The raw Qt handle allows one prepared statement to be run for every row of a table. It
        // stands for the same connection as c, so these inserts fall inside the transaction opened
        // below.
        QSqlDatabase handle = c->handle();
        // A scratch database: nothing needs to survive a crash.
        for (const char *db : {"Patient_Data", "Build_File", "Laboratory"}) {
            // SQLite keeps these settings for each attached database and does not change the
            // journal mode inside a transaction, so they are made here, before it opens. Without a
            // journal there is no rollback: after a failed generation the database must be thrown
            // away.
            c->execute(QStringLiteral("PRAGMA %1.journal_mode = OFF").arg(QString::fromLatin1(db)));
            c->execute(QStringLiteral("PRAGMA %1.synchronous = OFF").arg(QString::fromLatin1(db)));
        }
        // The fixed seed makes each run draw the same values for the same size. A draw added or
        // removed anywhere shifts all the later ones, and with them the data the timings rest on.
        Dice dice(19680314);
        // Addresses use codes from the demo catalogue, so that they lead to a real entry there.
        // The catalogue must hold at least one, since dice.below() is given the list's size.
        const QStringList zips = [this] {
            QStringList z;
            const db::Recordset rs = c->query(QStringLiteral("SELECT ZipCode FROM Build_File..tbCoAddress"));
            for (const QVariantList &row : rs.rows())
                z << row.at(0).toString();
            return z;
        }();
        // A room and its class are fetched as one text, "room|class", so that a single draw picks
        // a matching pair. In SQL a NULL on either side makes the whole text NULL, so both columns
        // must be filled for room.at(1) to exist later.
        const QStringList rooms = [this] {
            QStringList r;
            const db::Recordset rs = c->query(QStringLiteral("SELECT RoomID || '|' || RoomClassID FROM Build_File..tbCoRoom"));
            for (const QVariantList &row : rs.rows())
                r << row.at(0).toString();
            return r;
        }();
        // Dates are counted back from the day of the run, so there are current visits whenever the
        // benchmark is started.
        const QDate today = QDate::currentDate();

        // Rows go in in key order; the other indexes are built once the rows
        // are in, so that the generation takes time in proportion to its size.
        const QStringList indexes = [this] {
            QStringList out;
            // SQLite stores no SQL text for the indexes it makes itself for PRIMARY KEY and
            // UNIQUE. Those cannot be dropped, and the sql IS NOT NULL test leaves them in place.
            const db::Recordset rs = c->query(QStringLiteral(
                "SELECT name, sql FROM Patient_Data.sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
                "AND tbl_name IN ('tbMaster', 'tbPatient', 'tbOutPatient', 'tbCashPatient')"));
            for (const QVariantList &row : rs.rows()) {
                const QString name = row.at(0).toString();
                c->execute(QStringLiteral("DROP INDEX Patient_Data.%1").arg(name));
                QString create = row.at(1).toString();
                // The stored text names no database, so run as it is it would not reach the
                // attached Patient_Data. "CREATE INDEX ix ON tbMaster (...)" becomes "CREATE INDEX
                // Patient_Data.ix ON tbMaster (...)". The spaces round the name keep the
                // replacement from touching a longer word that contains it.
                create.replace(QStringLiteral(" ") + name + QStringLiteral(" "),
                               QStringLiteral(" Patient_Data.") + name + QStringLiteral(" "));
                out << create;
            }
            return out;
        }();

        db::Transaction t(*c);
        QSqlQuery patient(handle);
        patient.prepare(QStringLiteral(
            "INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, "
            "HouseStreet, Barangay, ZipCode, AccountNum, RegisteredDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1000', ?)"));
        // Values are bound by position, so the calls must follow the column list above; each
        // exec() starts the next row at the first placeholder again. Patient i gets hospital
        // number 2000000 + i, the formula that the look-ups further down repeat.
        for (int i = 0; i < kPatients; ++i) {
            // Kept in a variable because the first name also decides the sex below.
            const int first = dice.below(kFirstNameCount);
            patient.addBindValue(QString::number(2000000 + i));
            patient.addBindValue(QString::fromUtf8(kSurnames[dice.below(kSurnameCount)]));
            patient.addBindValue(QString::fromUtf8(kFirstNames[first]));
            patient.addBindValue(QString::fromUtf8(kSurnames[dice.below(kSurnameCount)]));
            patient.addBindValue(first < 24 ? QStringLiteral("M") : QStringLiteral("F"));
            // 32,000 days reach back about 87 years, so the ages run from newborn to 87.
            patient.addBindValue(today.addDays(-dice.below(32000)).toString(Qt::ISODate));
            patient.addBindValue(QString::number(dice.below(6)));
            patient.addBindValue(QStringLiteral("%1 RIZAL AVE.").arg(dice.below(3000)));
            patient.addBindValue(QStringLiteral("BRGY. %1").arg(dice.below(900)));
            patient.addBindValue(zips.at(dice.below(int(zips.size()))));
            patient.addBindValue(QStringLiteral("2010-01-01 08:00:00"));
            run(patient);
        }
        QSqlQuery admission(handle);
        admission.prepare(QStringLiteral(
            "INSERT INTO Patient_Data.tbPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, RoomID, RoomClass, "
            "AttendingDoctor, AccountNum, OkeyLab) VALUES (?, ?, ?, ?, ?, ?, ?, '1010', '1000', 1)"));
        for (int i = 0; i < kAdmissions; ++i) {
            const QStringList room = rooms.at(dice.below(int(rooms.size()))).split(QLatin1Char('|'));
            const QString admitted = today.addDays(-dice.below(3650)).toString(Qt::ISODate) + QStringLiteral(" 09:00:00");
            // One draw in a thousand leaves the patient in the hospital, with NULL for the
            // discharge and billing dates: about 1,000 of a million admissions. The others are
            // discharged at the moment they were admitted.
            const bool discharged = dice.below(1000) != 0;
            admission.addBindValue(admissionNumber(i));
            // Drawn from the numbers given out above, so each admission has its patient. Some
            // patients get several admissions and others none.
            admission.addBindValue(QString::number(2000000 + dice.below(kPatients)));
            admission.addBindValue(admitted);
            admission.addBindValue(discharged ? QVariant(admitted) : QVariant());
            admission.addBindValue(discharged ? QVariant(admitted) : QVariant());
            admission.addBindValue(room.at(0));
            admission.addBindValue(room.at(1));
            run(admission);
        }
        QSqlQuery visit(handle);
        visit.prepare(QStringLiteral(
            "INSERT INTO Patient_Data.tbOutPatient (IdNum, HospNum, AdmDate, DcrDate, ERVisit, CurrentVisit, "
            "AttendingDoctor, AccountNum) VALUES (?, ?, ?, ?, ?, ?, '1050', '1000')"));
        for (int i = 0; i < kVisits; ++i) {
            // Drawn once and used twice, so that the arrival date and the CurrentVisit flag agree.
            const int daysAgo = dice.below(3650);
            const QString arrived = today.addDays(-daysAgo).toString(Qt::ISODate) + QStringLiteral(" 10:00:00");
            visit.addBindValue(visitNumber(i));
            visit.addBindValue(QString::number(2000000 + dice.below(kPatients)));
            visit.addBindValue(arrived);
            visit.addBindValue(arrived);
            visit.addBindValue(i % 5 == 0 ? 1 : 0);
            // Days 0 to 6 count as current. Spread over 3,650 days, that is about 7 / 3,650 of two
            // million visits, some 3,800 rows.
            visit.addBindValue(daysAgo < kCurrentDays ? 1 : 0);
            run(visit);
        }
        QSqlQuery walkIn(handle);
        walkIn.prepare(QStringLiteral(
            "INSERT INTO Patient_Data.tbCashPatient (HospNum, LastName, FirstName, MiddleName, BirthDate, Sex, "
            "CivilStatus, HouseStreet, Barangay, ZipCode, AccountNum, RegisteredDate) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1000', ?)"));
        // Walk-ins carry their own name and address, while admissions and visits reach theirs in
        // tbMaster through the hospital number.
        for (int i = 0; i < kWalkIns; ++i) {
            const int first = dice.below(kFirstNameCount);
            walkIn.addBindValue(walkInNumber(i));
            walkIn.addBindValue(QString::fromUtf8(kSurnames[dice.below(kSurnameCount)]));
            walkIn.addBindValue(QString::fromUtf8(kFirstNames[first]));
            walkIn.addBindValue(QString::fromUtf8(kSurnames[dice.below(kSurnameCount)]));
            // Birth date comes before sex in this column list, the other way round from tbMaster,
            // so the two loops' bindings cannot be copied from one to the other.
            walkIn.addBindValue(today.addDays(-dice.below(32000)).toString(Qt::ISODate));
            walkIn.addBindValue(first < 24 ? QStringLiteral("M") : QStringLiteral("F"));
            walkIn.addBindValue(QString::number(dice.below(6)));
            walkIn.addBindValue(QStringLiteral("%1 RIZAL AVE.").arg(dice.below(3000)));
            walkIn.addBindValue(QStringLiteral("BRGY. %1").arg(dice.below(900)));
            walkIn.addBindValue(zips.at(dice.below(int(zips.size()))));
            walkIn.addBindValue(today.addDays(-dice.below(3650)).toString(Qt::ISODate) + QStringLiteral(" 11:00:00"));
            run(walkIn);
        }
        t.commit();
        QElapsedTimer clock;
        clock.start();
        // Put back from the saved statements. Without this step the searches would run over tables
        // that have lost these indexes, and the medians would say nothing about the real ones.
        for (const QString &create : indexes)
            c->execute(create);
        return clock.elapsed() / 1000.0;
    }
};

Hospital &hospitalDb()
{
    // Generated on the first call. main() makes that call after reading the command line and
    // before running a benchmark, so the sizes are settled and no timing includes the generation.
    static Hospital h;
    return h;
}

// Criteria the benchmark cycles through, so that no search repeats its
// neighbour's rows.
const QStringList kNamePrefixes = {"SAN", "DELA", "REY", "PEÑ", "MACA", "CO", "TOL", "VILLA", "GAT", "UY",
                                   "SANTOS, MA", "CRUZ, J", "BAUTISTA", "LIM, ANA", "ABAD"};

// Times the first page of a list for one criterion after another, starting over when they run out.
// The list of criteria must not be empty, because its size is the divisor; to ask for the whole
// list, pass one empty string.
void pageOf(benchmark::State &state, const hospital::ListSpec &def, const QStringList &criteria)
{
    db::Connection &c = *hospitalDb().c;
    const hospital::ListSearch search(def);
    int i = 0;
    for (auto _ : state) {
        const hospital::ListPage page = search.page(c, criteria.at(i++ % criteria.size()));
        benchmark::DoNotOptimize(page.rows.size());
    }
}

// Times the look-up that takes a code without showing a list. A code that is not found is reported
// as an error, because a quick miss would otherwise pass for a good time.
void exactOf(benchmark::State &state, const hospital::ListSpec &def, const QStringList &codes)
{
    db::Connection &c = *hospitalDb().c;
    const hospital::ListSearch search(def);
    int i = 0;
    for (auto _ : state) {
        const QList<QVariantMap> found = search.exact(c, codes.at(i++ % codes.size()));
        if (found.isEmpty())
            state.SkipWithError("a code was not found");
        benchmark::DoNotOptimize(found.size());
    }
}

// The seed is fixed, so a shorter list is the beginning of a longer one. Numbers are drawn below
// kAdmissions and therefore exist, though one may turn up twice.
QStringList randomAdmissions(int n)
{
    Dice dice(7);
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << admissionNumber(dice.below(kAdmissions));
    return out;
}

// The admission master: by number (the look-up that loads the record) and
// by name and by the start of a number (the first page of its list).
void BM_AdmissionByNumber(benchmark::State &state)
{
    db::Connection &c = *hospitalDb().c;
    const QStringList numbers = randomAdmissions(512);
    // The statement's text is fetched once outside the loop, which leaves only the query itself in
    // the time.
    const QString sql = MasterSearch::clsPatientSearch::admissionQuery();
    int i = 0;
    for (auto _ : state) {
        const db::Recordset rs = c.query(sql, {numbers.at(i++ % numbers.size())});
        if (rs.isEmpty())
            state.SkipWithError("admission not found");
    }
}
void BM_AdmissionListByNumber(benchmark::State &state)
{
    QStringList prefixes;
    // Six of the eight digits leave a block of 100 admissions: 20123456 becomes 201234, which
    // covers 20123400 to 20123499.
    for (const QString &n : randomAdmissions(64))
        prefixes << n.left(6);
    pageOf(state, MasterSearch::clsPatientSearch::admissionList(), prefixes);
}
void BM_AdmissionListAll(benchmark::State &state)
{
    // One empty criterion asks for the list without a filter.
    pageOf(state, MasterSearch::clsPatientSearch::admissionList(), {QString()});
}
void BM_AdmissionListByName(benchmark::State &state)
{
    pageOf(state, MasterSearch::clsPatientSearch::admissionList(), kNamePrefixes);
}
// The tenth page of a name's list: paging does not slow down as it goes. A
// small hospital without ten pages of one name pages the whole list, and
// takes its last page when even that is shorter; the page reached is shown.
void BM_AdmissionListTenthPage(benchmark::State &state)
{
    db::Connection &c = *hospitalDb().c;
    const hospital::ListSearch search(MasterSearch::clsPatientSearch::admissionList());
    QString criteria;
    QVariantList after;
    int page = 1;
    // SANTOS is tried first and the whole list second; the loop stops at the first that reaches
    // page 10. If neither does, the values of the second try stay, and its last page is timed.
    for (const QString &name : {QStringLiteral("SANTOS"), QString()}) {
        criteria = name;
        after.clear();
        page = 1;
        // At each test p is page number "page", and "after" holds the keys of the last row before
        // it. Page 1 therefore starts with "after" empty, and at page 10 it holds the end of page
        // 9, just what the timed search needs to read page 10 again.
        for (hospital::ListPage p = search.page(c, criteria); page < 10 && p.more; ++page) {
            after = p.keys.last();
            p = search.page(c, criteria, after);
        }
        if (page == 10)
            break;
    }
    for (auto _ : state) {
        const hospital::ListPage p = search.page(c, criteria, after);
        benchmark::DoNotOptimize(p.rows.size());
    }
    state.counters["page"] = page;
}

// The name search over the out-patient visits, as the charge-slip number
// search runs it: the first page of the visits of the patients whose
// surname begins so (the rest is read as the list is scrolled).
void BM_VisitsByName(benchmark::State &state)
{
    db::Connection &c = *hospitalDb().c;
    int i = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        const db::Recordset rs = c.call(QStringLiteral("sp_Lab_Get_RefNum"),
                                        {QStringLiteral("6"), kNamePrefixes.at(i++ % kNamePrefixes.size())});
        rows += rs.recordCount();
    }
    // The sum is divided by the iterations, so this is the average number of rows per call: calls
    // giving 50, 50 and 20 rows would show 40.
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}
// The patient master by hospital number.
void BM_PatientByNumber(benchmark::State &state)
{
    db::Connection &c = *hospitalDb().c;
    Dice dice(11);
    QStringList numbers;
    // The same formula as in generate(), drawn below kPatients so that each number belongs to a
    // patient.
    for (int i = 0; i < 512; ++i)
        numbers << QString::number(2000000 + dice.below(kPatients));
    const QString sql = MasterSearch::clsPatientSearch::patientQuery();
    int i = 0;
    for (auto _ : state) {
        const db::Recordset rs = c.query(sql, {numbers.at(i++ % numbers.size())});
        if (rs.isEmpty())
            state.SkipWithError("patient not found");
    }
}

// The patient look-ups of the charging screens, through their procedures as
// the classes and pick lists call them: the look-up by number that needs no
// list, the first page of a pick list, and a page read on as a list is
// scrolled (page after page, from the second on, a list started again when
// it ends).
enum class Kind { Lookup, List, Scroll };

// Runs the look-ups and the first pages, going round the argument lists. Only a Lookup is checked,
// and it must give exactly one row: none means a wrong number, two a key that is not unique. A
// list may be of any length.
void BM_Procedure(benchmark::State &state, const QString &procedure, const QList<QVariantList> &calls, Kind kind)
{
    db::Connection &c = *hospitalDb().c;
    int i = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        const db::Recordset rs = c.call(procedure, calls.at(i++ % calls.size()));
        if (kind == Kind::Lookup && rs.recordCount() != 1)
            state.SkipWithError("a number did not find its one row");
        rows += rs.recordCount();
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

// Times only the reading on: opening a list, which brings its first page, happens with the clock
// stopped.
void BM_ScrollPages(benchmark::State &state, const QString &procedure, const QList<QVariantList> &calls)
{
    db::Connection &c = *hospitalDb().c;
    int i = 0;
    db::Recordset rs;
    qint64 pages = 0;
    for (auto _ : state) {
        // A new Recordset has no more rows, so the first iteration opens a list here, as does each
        // one that follows a list's end. A list of three pages serves two iterations, for pages 2
        // and 3, and the third opens the next.
        if (!rs.hasMoreRows()) {
            state.PauseTiming();
            rs = c.call(procedure, calls.at(i++ % calls.size()));
            state.ResumeTiming();
            // Still nothing to read on just after opening means that the first page held
            // everything. There is no second page to time, so the benchmark ends with an error.
            if (!rs.hasMoreRows()) {
                state.SkipWithError("a list of one page");
                break;
            }
        }
        benchmark::DoNotOptimize(rs.fetchMoreRows());
        ++pages;
    }
    state.counters["pages"] = double(pages);
}

// Makes one argument list per text, with the text last: {"1", "0"} with SAN and REY gives {"1",
// "0", "SAN"} and {"1", "0", "REY"}. An empty first part leaves the text as the only argument.
QList<QVariantList> withArgs(const QVariantList &first, const QStringList &texts)
{
    QList<QVariantList> out;
    for (const QString &t : texts) {
        QVariantList args = first;
        args << t;
        out << args;
    }
    return out;
}

// Draws 256 indexes below count and turns each into a number with the function given. The count
// has to be the one the table was generated with, or some numbers will find nothing.
QStringList numbersOf(QString (*number)(int), int count, int seed)
{
    Dice dice(seed);
    QStringList out;
    for (int i = 0; i < 256; ++i)
        out << number(dice.below(count));
    return out;
}

// The length sets how much a search has to match. O30123456 cut to 4 is O301, a block of 100,000
// visits, and cut to 5 is O3012, one of 10,000; a fifth of each block starts with E instead.
// W512345 cut to 4 covers 1,000 walk-ins.
QStringList prefixesOf(const QStringList &numbers, int length)
{
    QStringList out;
    for (const QString &n : numbers)
        out << n.left(length);
    return out;
}

// Must stay in step with the hospital number that generate() gives to patient i.
QString hospitalNumber(int i) { return QString::number(2000000 + i); }

// The sample numbers are drawn here, at registration, so the table sizes must already be final.
void registerPatientLookups(const std::function<void(benchmark::internal::Benchmark *)> &timed)
{
    const QStringList visits = numbersOf(visitNumber, kVisits, 21);
    const QStringList walkIns = numbersOf(walkInNumber, kWalkIns, 22);
    const QStringList patients = numbersOf(hospitalNumber, kPatients, 23);
    const QStringList admissions = randomAdmissions(256);
    const QString opd = QStringLiteral("spGlobal_RegisteredOPD");
    const QString er = QStringLiteral("spGlobal_RegisteredER");
    const QString cash = QStringLiteral("Lab_SearchCashPatients");
    const QString regular = QStringLiteral("spGlobal_RegularPatients");
    const QString ledger = QStringLiteral("sp_Search_SubRegisteredOPD");
    const QString cashLookup = QStringLiteral("sp_Search_CashPatient");
    struct Entry {
        const char *name;
        Kind kind;
        QString procedure;
        QList<QVariantList> calls;
    };
    // Where a call has two arguments before the text, the second is "1" when the text is a number
    // and "0" when it is a name or empty. The kind has to suit the arguments: a Lookup entry needs
    // texts that each find one row, a Scroll entry lists longer than one page.
    const QList<Entry> entries = {
        // The classes' look-ups by number, without a list.
        {"OPD/number", Kind::Lookup, opd, withArgs({"0", "1"}, visits)},
        {"WalkIn/number", Kind::Lookup, cash, withArgs({"", "1"}, walkIns)},
        {"Regular/number", Kind::Lookup, regular, withArgs({"", "1"}, patients)},
        {"PatientInfo/admission", Kind::Lookup, QStringLiteral("Lab_Get_PatientInfo"), withArgs({}, admissions)},
        {"PatientInfo/visit", Kind::Lookup, QStringLiteral("Lab_Get_PatientInfo"), withArgs({}, visits)},
        // The first page of each pick list, as it opens or as a search is typed.
        {"OPD/name-list", Kind::List, opd, withArgs({"1", "0"}, kNamePrefixes)},
        {"OPD/whole-list", Kind::List, opd, withArgs({"1", "0"}, {QString()})},
        {"OPD/number-list", Kind::List, opd, withArgs({"1", "1"}, prefixesOf(visits, 4))},
        {"ER/name-list", Kind::List, er, withArgs({"1", "0"}, kNamePrefixes)},
        {"ER/whole-list", Kind::List, er, withArgs({"1", "0"}, {QString()})},
        {"WalkIn/name-list", Kind::List, cash, withArgs({"1", "0"}, kNamePrefixes)},
        {"WalkIn/number-list", Kind::List, cash, withArgs({"1", "1"}, prefixesOf(walkIns, 4))},
        {"Regular/name-list", Kind::List, regular, withArgs({"1", "0"}, kNamePrefixes)},
        {"Regular/whole-list", Kind::List, regular, withArgs({"1", "0"}, {QString()})},
        {"Lookup/visit-name-list", Kind::List, ledger, withArgs({}, kNamePrefixes)},
        {"Lookup/visit-number-list", Kind::List, ledger, withArgs({}, prefixesOf(visits, 5))},
        {"Lookup/walkin-name-list", Kind::List, cashLookup, withArgs({}, kNamePrefixes)},
        // A page read on while the list is scrolled.
        {"OPD/whole-list-scroll", Kind::Scroll, opd, withArgs({"1", "0"}, {QString()})},
        {"ER/whole-list-scroll", Kind::Scroll, er, withArgs({"1", "0"}, {QString()})},
        {"OPD/all-name-list-scroll", Kind::Scroll, opd, withArgs({"0", "0"}, {"SAN", "DELA", "REY", "GAT"})},
        {"WalkIn/name-list-scroll", Kind::Scroll, cash, withArgs({"1", "0"}, {"SAN", "DELA", "REY", "GAT", QString()})},
        {"Regular/name-list-scroll", Kind::Scroll, regular, withArgs({"1", "0"}, {"SAN", "DELA", "REY", "GAT", QString()})},
        {"Lookup/visit-name-list-scroll", Kind::Scroll, ledger, withArgs({}, {"SAN", "DELA", "REY", "GAT", QString()})},
        {"Visit/name-list-scroll", Kind::Scroll, QStringLiteral("sp_Lab_Get_RefNum"),
         withArgs({"6"}, {"SAN", "DELA", "REY", "GAT", QString()})},
    };
    for (const Entry &e : entries) {
        // The benchmarks run long after this function has returned and its entries are gone, so
        // the lambda keeps its own copy.
        const Entry copy = e;
        timed(benchmark::RegisterBenchmark(e.name, [copy](benchmark::State &s) {
            if (copy.kind == Kind::Scroll)
                BM_ScrollPages(s, copy.procedure, copy.calls);
            else
                BM_Procedure(s, copy.procedure, copy.calls, copy.kind);
        }));
    }
}

// The code lists and the laboratory code search, on the demo catalogue.
struct CodeKind {
    const char *name;
    hospital::ListSpec def;
    // Looked up exactly as well as used as the beginning of a number, so each must exist in the
    // demo catalogue; names are used only for the list search.
    QStringList codes;
    QStringList names;
};

// The first number in each label is the one passed to listSpec(). Its result is dereferenced at
// once, so the number must be one for which it has a list.
QList<CodeKind> codeKinds()
{
    using CodeSearchForm::clsCodeSearch;
    using LabSearchCodes::clslabexams;
    return {
        {"Addresses(0)", *clsCodeSearch::listSpec(0), {"1003", "1100", "4400"}, {"STA", "MA", "QUEZON"}},
        {"Doctors(1)", *clsCodeSearch::listSpec(1), {"1010", "1020", "1052"}, {"SANTOS", "DE", "LIM, S"}},
        {"CodeExams(18)", *clsCodeSearch::listSpec(18), {"101", "205", "901"}, {"CREAT", "COMPLETE", "LIPID"}},
        {"Sections(19)", *clsCodeSearch::listSpec(19), {"1", "2", "6"}, {"HEMA", "CLIN", "BLOOD"}},
        {"LabExams(1,B)", *clslabexams::listSpec(1, QStringLiteral("B")), {"101", "401", "602"}, {"CBC", "SGPT", "CROSS"}},
        {"Specimens(2,A)", *clslabexams::listSpec(2, QStringLiteral("A")), {"1", "2", "8"}, {"SER", "URINE", "WHOLE"}},
        {"Accounts(3,V)", *clslabexams::listSpec(3, QStringLiteral("V")), {"7001", "7002"}, {"STUDY", "STUDY: D"}},
        {"ExamSpecimens(5)", *clslabexams::listSpec(5, QStringLiteral("201")), {"2", "4"}, {"SER", "PLASMA"}},
        {"Formats(7)", *clslabexams::listSpec(7, QString()), {"1", "10", "16"}, {"RESULT", "URIN", "CULTURE"}},
        {"Reagents(8)", *clslabexams::listSpec(8, QString()), {"1", "5", "13"}, {"GLUCOSE", "IFCC", "ISE"}},
    };
}

void registerBenchmarks()
{
    // Shared settings for every benchmark here. Repetitions are what give the library a median to
    // work out, the middle one of five runs. The unit must stay milliseconds, because main()
    // compares the medians with kLimitMs as they come.
    const auto timed = [](benchmark::internal::Benchmark *b) {
        b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.05);
    };
    timed(benchmark::RegisterBenchmark("Admission/number", BM_AdmissionByNumber));
    timed(benchmark::RegisterBenchmark("Admission/number-list", BM_AdmissionListByNumber));
    timed(benchmark::RegisterBenchmark("Admission/name-list", BM_AdmissionListByName));
    timed(benchmark::RegisterBenchmark("Admission/whole-list", BM_AdmissionListAll));
    timed(benchmark::RegisterBenchmark("Admission/name-list-page10", BM_AdmissionListTenthPage));
    timed(benchmark::RegisterBenchmark("Patient/number", BM_PatientByNumber));
    timed(benchmark::RegisterBenchmark("Visit/name-list", BM_VisitsByName));
    registerPatientLookups(timed);
    // Three benchmarks for each of the ten kinds. The list is a temporary that ends with the loop,
    // so the lambdas capture k by value.
    for (const CodeKind &k : codeKinds()) {
        const std::string name = k.name;
        timed(benchmark::RegisterBenchmark((name + "/number").c_str(),
                                           [k](benchmark::State &s) { exactOf(s, k.def, k.codes); }));
        timed(benchmark::RegisterBenchmark((name + "/number-list").c_str(),
                                           [k](benchmark::State &s) { pageOf(s, k.def, k.codes); }));
        timed(benchmark::RegisterBenchmark((name + "/name-list").c_str(),
                                           [k](benchmark::State &s) { pageOf(s, k.def, k.names); }));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Has to exist before the database is opened, since Qt loads its SQL drivers as plugins
    // through the application object.
    QCoreApplication app(argc, argv);
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        // This option is taken out and the rest, the program name included, is passed on to the
        // benchmark library. The 11 is the length of "--patients=".
        if (std::strncmp(argv[i], "--patients=", 11) == 0) {
            // atoi() gives 0 for text that is no number, and qMax raises that to one patient. With
            // 50,000 patients there are 50,000 admissions, 100,000 visits and 10,000 walk-ins. For
            // fewer than five the division gives 0, so walk-ins are held at one too, because rows
            // are drawn from each table by its count.
            kPatients = qMax(1, std::atoi(argv[i] + 11));
            kAdmissions = kPatients;
            kVisits = 2 * kPatients;
            kWalkIns = qMax(1, kPatients / 5);
        } else {
            rest.push_back(argv[i]);
        }
    }
    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    // The order counts: the sizes are set, then the data is generated, then memory is measured,
    // and only then are the benchmarks registered and run.
    hospitalDb();
    hospitalDb().rssBeforeSearchesKb = memoryKb("VmRSS");
    registerBenchmarks();
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // The whole admission list, a page at a time, as a user scrolling to its
    // end would: memory stays where it was.
    {
        const hospital::ListSearch search(MasterSearch::clsPatientSearch::admissionList());
        QVariantList after;
        long rows = 0;
        // At most 2,000 pages are read, fewer when the list ends sooner. Each page starts from the
        // last keys of the one before, and the empty "after" of the first round means the
        // beginning of the list.
        for (int p = 0; p < 2000; ++p) {
            const hospital::ListPage page = search.page(*hospitalDb().c, QString(), after);
            rows += page.rows.size();
            if (!page.more)
                break;
            after = page.keys.last();
        }
        std::printf("\nread the first %ld admissions of the whole list, page by page\n", rows);
    }
    const long before = hospitalDb().rssBeforeSearchesKb;
    const long after = memoryKb("VmRSS");
    // VmHWM is the peak of the whole process, the generation included, so it can lie above both
    // other figures.
    std::printf("memory: %.1f MB before the searches, %.1f MB after (peak %.1f MB)\n", before / 1024.0, after / 1024.0,
                memoryKb("VmHWM") / 1024.0);

    int slow = 0;
    std::printf("\nmedian of each search against %.0f ms:\n", kLimitMs);
    // Counts the medians at or over the limit; a single one is enough to turn the exit code to 1.
    for (const auto &[name, ms] : reporter.median) { // in the runs' unit: ms
        const bool ok = ms < kLimitMs;
        slow += ok ? 0 : 1;
        std::printf("  %-40s %8.3f ms  %s\n", name.c_str(), ms, ok ? "ok" : "TOO SLOW");
    }
    std::printf("%s\n", slow == 0 ? "every median is under the limit" : "some medians are over the limit");
    // The Hospital object is static and outlives main(), but the connection is closed now, while
    // the QCoreApplication that Qt's SQL drivers rely on still exists.
    hospitalDb().c.reset();
    benchmark::Shutdown();
    return slow == 0 ? 0 : 1;
}
