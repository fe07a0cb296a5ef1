/*
 * Reaches the raw SQLite connection under a QtSql one, adds two letter-case functions to it and
 * makes its statements wait for locks held elsewhere. The pointer is handed out when driver and
 * program turn out to use the same SQLite library; prepare() and openedReadOnly() build on that
 * check. During a wait, busyHandler() marks the LockWait and tells the hook, and
 * LockWait::finished() must follow the statement to end the wait. The remaining functions sort
 * SQLite's result codes into busy, damaged and read-only.
 */
#include "platform/db/sqlite.h"

#include "platform/db/dberror.h"
#include "platform/db/dialect.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QUrl>
#include <QVariant>

#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <dlfcn.h>
#endif

namespace db::sqlite {

namespace {

LockWaitHook g_hook;

// The driver's SQLite is this program's when the plugin finds SQLite's
// functions where the program does.
bool sharesSqlite(const QSqlDriver *driver)
{
#ifdef Q_OS_UNIX
    Dl_info info{};
    if (!dladdr(driver->metaObject(), &info) || !info.dli_fname)
        return false;
    // RTLD_NOLOAD gives a handle to the plugin already in memory and never loads a second one;
    // dlclose() below gives back just that extra reference.
    void *plugin = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!plugin)
        return false;
    void *theirs = dlsym(plugin, "sqlite3_prepare16_v3");
    dlclose(plugin);
    return theirs && theirs == dlsym(RTLD_DEFAULT, "sqlite3_prepare16_v3");
#else
    Q_UNUSED(driver);
    return true;
#endif
}

bool asciiOnly(const unsigned char *text, int size)
{
    for (int i = 0; i < size; ++i)
        if (text[i] >= 0x80)
            return false;
    return true;
}

// lab_upper(x) and lab_lower(x): Null stays Null, anything else becomes its
// text with the letters changed. ASCII text, nearly every name, takes the
// short way.
template <bool Upper>
void caseFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The text is fetched before its size, because the conversion to UTF-8 can change the number
    // of bytes.
    const unsigned char *text = sqlite3_value_text(argv[0]);
    const int size = sqlite3_value_bytes(argv[0]);
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    QByteArray out;
    if (asciiOnly(text, size)) {
        out = QByteArray(reinterpret_cast<const char *>(text), size);
        for (char &c : out) {
            if (Upper && c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
            else if (!Upper && c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        }
    } else {
        const QString s = QString::fromUtf8(reinterpret_cast<const char *>(text), size);
        out = (Upper ? dialect::upperText(s) : s.normalized(QString::NormalizationForm_C).toLower()).toUtf8();
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since out is gone when the function returns.
    sqlite3_result_text(context, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// SQLite calls this again and again while a lock is held; 0 gives up and the statement fails as
// busy, 1 tries again. The clock starts once per wait, not per call, so several locks met before
// finished() share one timeout.
int busyHandler(void *data, int count)
{
    auto *wait = static_cast<LockWait *>(data);
    if (!wait->waiting) {
        wait->waiting = true;
        wait->since.start();
        if (g_hook)
            g_hook(true);
    }
    if (wait->since.elapsed() >= wait->timeoutMs)
        return 0;
    sqlite3_sleep(count < 10 ? 5 : 25);
    return 1;
}

} // namespace

sqlite3 *handle(const QSqlDatabase &db)
{
    const QSqlDriver *driver = db.driver();
    const QVariant v = driver ? driver->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The variant holds the pointer itself, so constData() is the address of a sqlite3 pointer.
    sqlite3 *h = *static_cast<sqlite3 *const *>(v.constData());
    return h && sharesSqlite(driver) ? h : nullptr;
}

void setLockWaitHook(LockWaitHook hook) { g_hook = std::move(hook); }

void lockWaitChanged(bool waiting)
{
    if (g_hook)
        g_hook(waiting);
}

void LockWait::finished()
{
    // The hook hears false only after it heard true, so calling this after a statement that never
    // waited is harmless.
    if (!waiting)
        return;
    waiting = false;
    if (g_hook)
        g_hook(false);
}

void addCaseFunctions(sqlite3 *h)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    if (sqlite3_create_function_v2(h, "lab_upper", 1, flags, nullptr, caseFunction<true>, nullptr, nullptr, nullptr)
            != SQLITE_OK
        || sqlite3_create_function_v2(h, "lab_lower", 1, flags, nullptr, caseFunction<false>, nullptr, nullptr,
                                      nullptr)
            != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(h)));
}

void prepare(const QSqlDatabase &db, LockWait *wait)
{
    sqlite3 *h = handle(db);
    if (!h)
        throw DbError(QStringLiteral("The embedded database gave no handle to prepare."));
    addCaseFunctions(h);
    // SQLite keeps the pointer, so wait must live as long as this handler is installed.
    if (wait)
        sqlite3_busy_handler(h, busyHandler, wait);
}

QString existingFileUri(const QString &path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
        + QStringLiteral("?mode=rw");
}

bool openedReadOnly(const QSqlDatabase &db)
{
    sqlite3 *h = handle(db);
    return h && sqlite3_db_readonly(h, "main") == 1;
}

int resultCode(const QSqlError &error)
{
    if (error.type() == QSqlError::NoError)
        return 0;
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // The low byte folds extended codes into their basic one: 517 (a busy snapshot) & 0xff is 5,
    // SQLITE_BUSY. An error without a number gives -1, which matches none of the checks below.
    return ok ? (code & 0xff) : -1;
}

bool isBusy(int code) { return code == SQLITE_BUSY || code == SQLITE_LOCKED; }
bool isBusy(const QSqlError &error) { return isBusy(resultCode(error)); }

bool isDamaged(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }
bool isDamaged(const QSqlError &error) { return isDamaged(resultCode(error)); }

bool isReadOnly(const QSqlError &error) { return resultCode(error) == SQLITE_READONLY; }

QString busyText()
{
    return QStringLiteral("Another workstation program is saving in the hospital database and did not finish in time. "
                          "Nothing was saved: try again in a moment.");
}

} // namespace db::sqlite
