// A direct print on a real printer: a CUPS scheduler of this test's own
// (its own configuration, spool and socket) with a cups-pdf queue as the
// default destination. The report engine prints without a dialog; the job
// must complete and cups-pdf's file must hold the report's pages. Every
// wait has its time-out, and the scheduler stops at the end.
#include "tests/platform/reports/reportfixture.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <pwd.h>
#include <unistd.h>

namespace {

const QString Queue = QStringLiteral("LabTestPDF");

struct Run {
    bool finished = false;
    int exitCode = -1;
    QString out;
};

// Waits for what the condition says, up to timeoutMs; true when it came.
bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (condition())
            return true;
        QThread::msleep(200);
    }
    return condition();
}

QString homeFolder()
{
    const passwd *pw = getpwuid(geteuid());
    return pw && pw->pw_dir ? QString::fromLocal8Bit(pw->pw_dir) : QDir::homePath();
}

} // namespace

class tst_CupsPrint : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    QProcess m_cupsd;
    QString m_socket;
    QString m_printed; // cups-pdf's file, removed at the end

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), m_socket);
        env.remove(QStringLiteral("PRINTER"));
        env.remove(QStringLiteral("LPDEST"));
        return env;
    }

    Run run(const QString &program, const QStringList &args, int timeoutMs = 20000)
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        Run r;
        if (!p.waitForStarted(5000)) {
            r.out = p.errorString();
            return r;
        }
        r.finished = p.waitForFinished(timeoutMs);
        if (!r.finished) {
            p.kill();
            p.waitForFinished(5000);
        }
        r.exitCode = p.exitCode();
        r.out = QString::fromLocal8Bit(p.readAll());
        return r;
    }

    QString logTail() const
    {
        QFile f(m_root.filePath(QStringLiteral("log/error_log")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QStringList lines = QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'));
        return lines.mid(std::max<qsizetype>(0, lines.size() - 8)).join(QLatin1Char('\n'));
    }

    bool write(const QString &name, const QString &text)
    {
        QFile f(m_root.filePath(name));
        return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) > 0;
    }

    static QString ppd()
    {
        for (const QString &dir : {QStringLiteral("/usr/share/ppd/cups-pdf"), QStringLiteral("/usr/share/cups/model")}) {
            const QStringList found = QDir(dir).entryList({QStringLiteral("CUPS-PDF*.ppd")}, QDir::Files, QDir::Name);
            if (!found.isEmpty())
                return QDir(dir).filePath(found.last());
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"),
                                                                                       QStringLiteral("/sbin")});
        if (cupsd.isEmpty())
            QSKIP("The CUPS scheduler cannot be started: cupsd is not installed (scripts/setup-debian.sh installs cups).");
        const QString backend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
        QVERIFY2(QFileInfo::exists(backend), "cups-pdf is not installed (scripts/setup-debian.sh installs printer-driver-cups-pdf)");
        QVERIFY2(!ppd().isEmpty(), "the cups-pdf printer description is missing");
        if (geteuid() != 0 && !QFileInfo(backend).isExecutable())
            QSKIP("The CUPS scheduler cannot run the cups-pdf backend here: it runs it only as root.");

        // The scheduler's folders, readable by the filters that it starts
        // under its own user.
        QVERIFY(m_root.isValid());
        QFile::setPermissions(m_root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                 | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        for (const char *d : {"etc", "spool", "cache", "state", "log", "tmp"})
            QVERIFY(QDir(m_root.path()).mkpath(QString::fromLatin1(d)));
        QVERIFY(QFile::setPermissions(m_root.filePath(QStringLiteral("tmp")), QFileDevice::Permissions(0x7777)));
        QVERIFY(QFile::setPermissions(m_root.filePath(QStringLiteral("etc")), QFileDevice::Permissions(0x7755)));
        m_socket = m_root.filePath(QStringLiteral("cups.sock"));
        QVERIFY(write(QStringLiteral("etc/cupsd.conf"),
                      QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                                     "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                     "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n")
                          .arg(m_socket)));
        const QString group = geteuid() == 0 ? QStringLiteral("root") : QString();
        QString files = QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                                       "TempDir %1/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                       "PageLog %1/log/page_log\nPrintcap %1/etc/printcap\n")
                            .arg(m_root.path());
        if (!group.isEmpty())
            files += QStringLiteral("SystemGroup %1\n").arg(group);
        QVERIFY(write(QStringLiteral("etc/cups-files.conf"), files));

        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), m_root.filePath(QStringLiteral("etc/cupsd.conf")),
                              QStringLiteral("-s"), m_root.filePath(QStringLiteral("etc/cups-files.conf"))});
        if (!m_cupsd.waitForStarted(10000))
            QSKIP(qPrintable(QStringLiteral("The CUPS scheduler cannot be started: %1").arg(m_cupsd.errorString())));
        const bool up = waitFor(
            [this]() {
                if (m_cupsd.state() != QProcess::Running)
                    return true;
                return QFileInfo::exists(m_socket)
                    && run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, 5000).out.contains(QStringLiteral("is running"));
            },
            15000);
        if (!up || m_cupsd.state() != QProcess::Running) {
            const QString why = QString::fromLocal8Bit(m_cupsd.readAll()).simplified() + QLatin1Char(' ') + logTail().simplified();
            QSKIP(qPrintable(QStringLiteral("The CUPS scheduler cannot be started: %1").arg(why.trimmed())));
        }

        const Run added = run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), Queue, QStringLiteral("-E"), QStringLiteral("-v"),
                                                         QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), ppd()});
        QVERIFY2(added.finished && added.exitCode == 0, qPrintable(added.out));
        const Run chosen = run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), Queue});
        QVERIFY2(chosen.finished && chosen.exitCode == 0, qPrintable(chosen.out));
        const Run shown = run(QStringLiteral("lpstat"), {QStringLiteral("-d")});
        QVERIFY2(shown.out.contains(Queue), qPrintable(shown.out));
    }

    void cleanupTestCase()
    {
        if (!m_printed.isEmpty())
            QFile::remove(m_printed);
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(10000)) {
                m_cupsd.kill();
                m_cupsd.waitForFinished(5000);
            }
        }
    }

    void directPrintComesOutOfThePrinter()
    {
        const QString token = QStringLiteral("LabCupsTest%1x%2")
                                  .arg(QCoreApplication::applicationPid())
                                  .arg(QRandomGenerator::global()->bounded(1000000));
        const QString helper = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("helper_cupsprint"));
        QVERIFY(QFileInfo::exists(helper));
        const Run printed = run(helper, {token}, 120000);
        QVERIFY2(printed.finished && printed.exitCode == 0, qPrintable(printed.out));
        // The engine printed on the scheduler's default printer: no window,
        // no report left open, and no message (no PDF of its own).
        QVERIFY2(printed.out.contains(QStringLiteral("default=%1\n").arg(Queue)), qPrintable(printed.out));
        QVERIFY2(printed.out.contains(QStringLiteral("windows=0\n")), qPrintable(printed.out));
        QVERIFY2(printed.out.contains(QStringLiteral("open=0\n")), qPrintable(printed.out));
        QVERIFY2(!printed.out.contains(QStringLiteral("message=")), qPrintable(printed.out));
        const int pages = printed.out.section(QStringLiteral("pages="), 1).section(QLatin1Char('\n'), 0, 0).toInt();
        QCOMPARE(pages, 3);

        // The job completes.
        const bool done = waitFor(
            [this]() {
                return run(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("not-completed"),
                                                      QStringLiteral("-o"), Queue}, 5000)
                    .out.trimmed()
                    .isEmpty();
            },
            90000);
        QVERIFY2(done, qPrintable(logTail()));
        const Run completed = run(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"),
                                                             QStringLiteral("-o"), Queue});
        QVERIFY2(completed.out.contains(Queue + QLatin1Char('-')), qPrintable(completed.out + logTail()));
        QVERIFY2(!logTail().contains(QStringLiteral("stopped due to")), qPrintable(logTail()));

        // cups-pdf wrote the job into the user's PDF folder, named after it.
        const QDir pdfFolder(QDir(homeFolder()).filePath(QStringLiteral("PDF")));
        const bool found = waitFor(
            [&]() {
                for (const QString &f : pdfFolder.entryList({QStringLiteral("*.pdf")}, QDir::Files))
                    if (f.contains(token) && reportfixture::pdfPageCount(pdfFolder.filePath(f)) > 0) {
                        m_printed = pdfFolder.filePath(f);
                        return true;
                    }
                return false;
            },
            60000);
        QVERIFY2(found, qPrintable(QStringLiteral("no PDF named after %1 in %2\n%3").arg(token, pdfFolder.path(), logTail())));
        QCOMPARE(reportfixture::pdfPageCount(m_printed), pages);
    }
};

LAB_TEST_MAIN(tst_CupsPrint)
#include "tst_cupsprint.moc"
