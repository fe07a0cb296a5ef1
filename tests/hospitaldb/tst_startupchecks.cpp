/*
 * Puts real database folders into states that start-up must refuse, repair or set up, and checks
 * the message, the files and the rows afterwards. One demo hospital is made at the beginning
 * together with its row counts; tests of an existing hospital work on copies of it, so the
 * original stays as it was. A typical test copies, causes the fault, takes digests of the files,
 * starts through setupMessage and compares. A separate helper program is used where one process is
 * not enough: to hold the files open, to be killed in the middle of a save, or to start as another
 * user. The permission and signal calls need a Unix system.
 */
#include "hospitaldb/hospitaldb.h"
#include "platform/db/dberror.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace testsupport;

namespace {

// Every file of a folder with a digest of its bytes: what "untouched" means.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> out;
    const QDir dir(folder);
    // Hidden files are included so that they cannot appear or vanish unnoticed. Subfolders are not
    // looked at.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        QFile f(dir.filePath(name));
        // A file that cannot be opened still gets an entry, so two snapshots differ if it
        // disappears or becomes readable. Comparing two maps thus finds added, removed and changed
        // files alike.
        if (f.open(QIODevice::ReadOnly))
            out.insert(name, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1));
        else
            out.insert(name, QByteArray("unreadable"));
    }
    return out;
}

QMap<QString, qint64> rowCounts(const QString &folder)
{
    auto c = db::Connection::open(hospitaldb::embeddedSettings(folder), hospitaldb::procedures());
    // The namespace has to be spelled out: the plain name would find this function, which takes a
    // folder and not a connection.
    return testsupport::rowCounts(*c);
}

void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    // QFile::copy does not overwrite, so the target must not hold these files yet. A failed
    // QVERIFY leaves only this helper; the calling test is marked as failed but goes on.
    for (const QString &name : QDir(from).entryList(QDir::Files))
        QVERIFY(QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)));
}

void overwrite(const QString &path, qint64 at, qint64 size)
{
    // ReadWrite keeps the rest of the file, whereas WriteOnly alone would cut it to nothing. The
    // size stays the same as long as the range lies within the file.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(at));
    f.write(QByteArray(size, char(0xA5)));
}

QString helper() { return QCoreApplication::applicationDirPath() + QStringLiteral("/helper_dbholder"); }

// A second program on the folder; "ready" once it holds what it was asked.
std::unique_ptr<QProcess> startHolder(const QString &mode, const QString &folder)
{
    auto p = std::make_unique<QProcess>();
    p->start(helper(), {mode, folder});
    // The wait ends after 20 seconds at the latest. Silence or any other first line gives a null
    // pointer, which callers check before going on. The caller owns the process, and destroying a
    // QProcess that still runs kills it.
    if (!p->waitForReadyRead(20000) || p->readLine().trimmed() != "ready")
        return nullptr;
    return p;
}

QString setupMessage(const QString &folder)
{
    // An empty result means that the start succeeded, so comparing with QString() is how the tests
    // ask for a good start. The demo is switched off, so a folder without a hospital gets one
    // without demo rows.
    try {
        hospitaldb::SetupOptions options;
        options.demo = false;
        hospitaldb::setupEmbedded(folder, options);
    } catch (const db::DbError &e) {
        return e.providerText();
    }
    return {};
}

} // namespace

// What start-up does with a database folder that is not as it should be:
// each fault made on real files, the message the user gets, and every file
// left as it was.
class tst_StartupChecks : public QObject {
    Q_OBJECT

    QTemporaryDir m_base;
    // Written only by initTestCase. Tests must change a copy from freshCopy and never this folder,
    // or the copies made later would carry the damage.
    QString m_hospital;           // a demo hospital, copied for each test
    QMap<QString, qint64> m_rows; // its rows

    QString freshCopy(const QString &name)
    {
        const QString folder = QDir(m_base.path()).filePath(name);
        // The same name is used again for each row of test data. The old copy has to go first,
        // because copyFolder cannot replace files and leftovers would count as part of the folder.
        QDir(folder).removeRecursively();
        copyFolder(m_hospital, folder);
        return folder;
    }

private slots:
    void initTestCase()
    {
        m_hospital = QDir(m_base.path()).filePath(QStringLiteral("hospital"));
        hospitaldb::SetupOptions options;
        options.demoPassword = TestPassword;
        hospitaldb::setupEmbedded(m_hospital, options);
        m_rows = rowCounts(m_hospital);
        // Makes sure that the demo rows are really there. Otherwise the later comparisons with
        // m_rows could hold between two empty hospitals.
        QVERIFY(m_rows.value(QStringLiteral("Patient_Data.tbMaster")) > 100);
    }

    void aFaultyFolderIsRefusedAndLeftAsItIs_data()
    {
        // The fault picks the branch that does the damage, the file is its target, and every text
        // in told must appear in the message. Some texts include a line break and four spaces,
        // because the message puts the fault on the line below the path.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("told");
        const QString restore = QStringLiteral("from the latest copy of the database folder");
        QTest::newRow("master.db removed") << "remove" << "master.db"
                                           << QStringList{"is incomplete: master.db is missing.", "Nothing was changed.",
                                                          "Restore the missing file " + restore};
        QTest::newRow("Station.db removed") << "remove" << "Station.db"
                                            << QStringList{"is incomplete: Station.db is missing."};
        QTest::newRow("Build_File.db emptied") << "empty" << "Build_File.db"
                                               << QStringList{"Build_File.db\n    is empty.", "Restore the file " + restore};
        QTest::newRow("Laboratory.db header damaged") << "header" << "Laboratory.db"
                                                      << QStringList{"Laboratory.db\n    is damaged: it is no database file.",
                                                                     "Restore the file " + restore};
        QTest::newRow("Patient_Data.db pages damaged") << "pages" << "Patient_Data.db"
                                                       << QStringList{"Patient_Data.db\n    is damaged (",
                                                                      "Restore the file " + restore};
        QTest::newRow("Radiology.db someone else's") << "foreign" << "Radiology.db"
                                                     << QStringList{"Radiology.db\n    is not a database of the Laboratory Module."};
        // No file is named, since no single file could be restored here; the test skips the
        // restoring part for this row.
        QTest::newRow("only other files") << "others" << ""
                                          << QStringList{"holds no hospital database, and it is not empty, so no new one "
                                                         "is made in it."};
    }
    void aFaultyFolderIsRefusedAndLeftAsItIs()
    {
        QFETCH(QString, fault);
        QFETCH(QString, file);
        QFETCH(QStringList, told);
        const QString folder = freshCopy(QStringLiteral("faulty"));
        // A second, undamaged copy plays the backup from which the file is brought back at the
        // end.
        const QString kept = freshCopy(QStringLiteral("kept"));
        const QString path = QDir(folder).filePath(file);
        if (fault == QLatin1String("remove")) {
            QVERIFY(QFile::remove(path));
        } else if (fault == QLatin1String("empty")) {
            QVERIFY(QFile::resize(path, 0));
        } else if (fault == QLatin1String("header")) {
            // The header of an SQLite file is its first 100 bytes. With these gone the file can no
            // longer be recognised as a database.
            overwrite(path, 0, 100);
        } else if (fault == QLatin1String("pages")) {
            // Bytes 8192 to 24575 are overwritten, which are pages 3 to 6 at a page size of 4096.
            // The header stays intact, so the damage shows only when the content is examined.
            overwrite(path, 4096 * 2, 4096 * 4);
        } else if (fault == QLatin1String("foreign")) {
            // The replacement is a valid SQLite file with a table of its own, so the refusal has
            // to rest on what the file contains and not on its format.
            QVERIFY(QFile::remove(path));
            {
                QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
                other.setDatabaseName(path);
                QVERIFY(other.open());
                QVERIFY(QSqlQuery(other).exec(QStringLiteral("CREATE TABLE notes (text TEXT)")));
                other.close();
            }
            // Qt wants all handles and queries of a connection gone before it is removed, which is
            // why they live in the inner block above.
            QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
        } else if (fault == QLatin1String("others")) {
            for (const QString &name : QDir(folder).entryList(QDir::Files))
                QVERIFY(QFile::remove(QDir(folder).filePath(name)));
            // The file is closed when this branch ends, so its text is on disk before the snapshot
            // is taken.
            QFile notes(QDir(folder).filePath(QStringLiteral("notes.txt")));
            QVERIFY(notes.open(QIODevice::WriteOnly));
            notes.write("the ward's own notes\n");
        }
        // Taken after the damage: the folder must stay exactly as start-up found it, fault
        // included.
        const QMap<QString, QByteArray> before = snapshot(folder);

        const QString message = setupMessage(folder);
        for (const QString &part : told)
            QVERIFY2(message.contains(part), qPrintable(message));
        if (!file.isEmpty())
            QVERIFY2(message.contains(QDir::toNativeSeparators(folder)), qPrintable(message));
        // Script names mean nothing to the user, so none may show up in the message.
        QVERIFY(!message.contains(QLatin1String(".sql")));
        // A second start is refused the same way: nothing was written.
        QCOMPARE(setupMessage(folder), message);
        QCOMPARE(snapshot(folder), before);

        // The file back from its copy: the hospital starts with every row.
        if (!file.isEmpty()) {
            // QFile::copy needs the place to be free. The result is not checked, because in the
            // row that removed the file there is nothing left to delete.
            QFile::remove(path);
            QVERIFY(QFile::copy(QDir(kept).filePath(file), path));
            QCOMPARE(setupMessage(folder), QString());
            QCOMPARE(rowCounts(folder), m_rows);
        }
    }

    // Refused rather than started: every save of every screen would fail,
    // and the user would lose the work typed before it.
    void aReadOnlyDatabaseDoesNotStart_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("a file") << "file";
        QTest::newRow("the folder") << "folder";
    }
    void aReadOnlyDatabaseDoesNotStart()
    {
        QFETCH(QString, what);
        const QString folder = freshCopy(QStringLiteral("readonly"));
        const QString file = QDir(folder).filePath(QStringLiteral("Laboratory.db"));
        // Root writes whatever the permissions say: the start then runs as
        // an ordinary user that owns the folder.
        const bool root = geteuid() == 0;
        // The files and the folder change owner so that the ordinary user is stopped by the
        // missing write permission and not by belonging to someone else.
        if (root) {
            for (const QString &path : QDir(folder).entryList(QDir::Files))
                QVERIFY(::chown(QFile::encodeName(QDir(folder).filePath(path)).constData(), 65534, 65534) == 0);
            QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
            // QTemporaryDir makes its folder for the owner alone. Without this the other user
            // could not even reach the copy inside it.
            QVERIFY(::chmod(QFile::encodeName(m_base.path()).constData(), 0755) == 0);
        }
        // In the folder case the files stay writable, but no journal can be created beside them.
        // The execute permission is kept, since without it the files could not be reached at all.
        if (what == QLatin1String("file"))
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
        else
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        const QMap<QString, QByteArray> before = snapshot(folder);

        QString message;
        if (root) {
            QProcess start;
            // This runs in the child before the helper starts. The group is changed first, because
            // after setuid the process no longer has the right to do so. Exit code 77 tells the
            // test that the change was refused, and it is then skipped rather than failed.
            start.setChildProcessModifier([] {
                if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(77);
            });
            start.start(helper(), {QStringLiteral("setup"), folder});
            QVERIFY(start.waitForFinished(30000));
            if (start.exitCode() == 77)
                QSKIP("This machine lets no test drop root to an ordinary user.");
            message = QString::fromLocal8Bit(start.readAllStandardOutput()).trimmed();
        } else {
            message = setupMessage(folder);
        }
        // The second text begins with readonly because that is the name of the copied folder.
        const QString named = what == QLatin1String("file")
            ? QStringLiteral("Laboratory.db\n    cannot be written by this user: it is read-only.")
            : QStringLiteral("readonly\n    cannot be written by this user: the folder is read-only.");
        QVERIFY2(message.contains(named), qPrintable(message));
        QVERIFY2(message.contains(QLatin1String("The Laboratory Module does not start, since none of its saves could "
                                                "be kept.")),
                 qPrintable(message));
        // The folder has to be writable again before the next row, for which freshCopy deletes it.
        // Snapshots hold names and contents only, so restoring permissions does not affect the
        // comparison.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(snapshot(folder), before);
    }

    // Patient data and password hashes are for the user who runs the
    // laboratory alone, whatever the umask says.
    void aNewDatabaseIsForItsUserAlone_data()
    {
        QTest::addColumn<bool>("folderThere");
        QTest::newRow("new folder") << false;
        QTest::newRow("empty folder that was there") << true;
    }
    void aNewDatabaseIsForItsUserAlone()
    {
        QFETCH(bool, folderThere);
        QTemporaryDir dir;
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("databases"));
        // This umask would leave new files readable by everyone, so the narrow permissions found
        // below must come from setup itself.
        const mode_t previous = ::umask(0022);
        if (folderThere) {
            QVERIFY(QDir().mkpath(folder));
            // The folder that was there starts open to others, and setup has to narrow it. Calling
            // chmod makes the mode independent of the umask.
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        }
        QCOMPARE(setupMessage(folder), QString());
        ::umask(previous);
        const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
        // Qt reports owner, current user, group and others in separate digits; the mask drops the
        // digit of the current user, which would only repeat the owner's. The folder must give
        // 0x7000 and each file 0x6000, as only a folder needs the execute permission.
        QCOMPARE(QFileInfo(folder).permissions() & 0x7077, ownerOnly | QFile::ExeOwner);
        const QStringList files = QDir(folder).entryList(QDir::Files);
        // Exactly the seven database files: a journal or working file left behind would raise the
        // count.
        QCOMPARE(files.size(), 7);
        for (const QString &name : files)
            QCOMPARE(QFileInfo(QDir(folder).filePath(name)).permissions() & 0x7077, ownerOnly);
        // Owner, group and others (0x7077): nothing of the making is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"databases"});
    }

    // A program killed in the middle of its saves leaves super-journals;
    // the next start removes them, but only once no other program has the
    // files, and no save was left half-made.
    void staleSuperJournalsGoWhenNobodyUsesTheFiles()
    {
        const QString folder = freshCopy(QStringLiteral("killed"));
        const QDir dir(folder);
        // SQLite writes a super-journal when one transaction changes several attached databases,
        // and names it after the main file with -mj and further characters.
        const auto superJournals = [&dir] { return dir.entryList({QStringLiteral("master.db-mj*")}, QDir::Files); };
        // The right moment cannot be aimed at, so savers are killed until three super-journals are
        // left or 200 attempts are used up.
        for (int kill = 0; kill < 200 && superJournals().size() < 3; ++kill) {
            auto saver = startHolder(QStringLiteral("saves"), folder);
            QVERIFY(saver);
            // The pause lasts from 0.2 to just under 20 milliseconds, so the kill may fall before,
            // during or after a commit.
            QThread::usleep(QRandomGenerator::global()->bounded(200, 20000));
            ::kill(pid_t(saver->processId()), SIGKILL);
            // The process must be gone before the folder is looked at again, so that it neither
            // writes nor holds locks any more.
            QVERIFY(saver->waitForFinished(10000));
        }
        // Without a leftover the rest of the test would pass and prove nothing.
        QVERIFY2(!superJournals().isEmpty(), "no kill left a super-journal");

        {
            auto reader = startHolder(QStringLiteral("read"), folder);
            QVERIFY(reader);
            QCOMPARE(setupMessage(folder), QString());
            // While another program has the files, the super-journals must stay. A journal that
            // names a super-journal is rolled back only if that file still exists, so removing it
            // too early could leave a save half-made.
            QVERIFY(!superJournals().isEmpty());
            // Closing its input tells the helper to finish. The next start then finds nobody else
            // on the files and clears up.
            reader->closeWriteChannel();
            QVERIFY(reader->waitForFinished(10000));
        }
        QCOMPARE(setupMessage(folder), QString());
        QCOMPARE(superJournals(), QStringList());

        // Every save whole: each charge with its log-book line.
        auto c = db::Connection::open(hospitaldb::embeddedSettings(folder), hospitaldb::procedures());
        const QString lone = QStringLiteral(
            "SELECT COUNT(*) FROM Billing..tbBillingCharge b WHERE b.RefNum LIKE 'K%' AND NOT EXISTS "
            "(SELECT 1 FROM Station..tbNurseLogBook n WHERE n.RefNum = b.RefNum)");
        QCOMPARE(c->query(lone).number(0), 0.0);
        // The query above finds charges without a log-book line; equal totals also expose the
        // opposite. With 40 charges and 41 lines the first check would still give zero.
        QCOMPARE(c->query(QStringLiteral("SELECT COUNT(*) FROM Station..tbNurseLogBook WHERE RefNum LIKE 'K%'")).number(0),
                 c->query(QStringLiteral("SELECT COUNT(*) FROM Billing..tbBillingCharge WHERE RefNum LIKE 'K%'")).number(0));
        // At least one save must have been completed, or the two comparisons above would merely
        // compare zero with zero.
        QVERIFY(c->query(QStringLiteral("SELECT COUNT(*) FROM Billing..tbBillingCharge WHERE RefNum LIKE 'K%'")).number(0) > 0);
    }
};

LAB_TEST_MAIN_EMBEDDED(tst_StartupChecks)
#include "tst_startupchecks.moc"
