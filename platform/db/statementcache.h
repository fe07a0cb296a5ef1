#pragma once

#include "platform/db/statement.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <list>
#include <memory>
#include <vector>

struct sqlite3;

namespace db {

namespace server {
class Session;
}

// The prepared statements of one connection, kept for the next call with
// the same text: preparing costs about as much as running a short statement.
//
// A statement is lent to one user at a time. Whoever asks for a text whose
// statement is still out (a cursor not yet read to its end, a procedure
// that calls itself) gets one prepared for it alone, so that no open result
// is reset underneath its reader. A statement comes back reset, holding no
// lock; one whose run failed is not kept, so that nothing of a broken call
// is left behind in it. The least recently used statements go first once
// more than the capacity are kept.
class StatementCache {
    struct Entry;

public:
    class Lease {
    public:
        Lease() = default;
        Lease(Lease &&other) noexcept;
        Lease &operator=(Lease &&other) noexcept;
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;
        ~Lease();

        bool isEmpty() const { return !m_entry; }
        Statement &statement();
        const QString &text() const;
        // True for a statement made for this lease, not yet prepared.
        bool isNew() const;
        // Prepares a new statement; false with the error in statement().
        bool prepare();
        // The connection was closed while the statement was out.
        bool isClosed() const;
        // The run went through: the statement may be lent again. A lease
        // given back without it drops its statement.
        void succeeded();
        // Back to the cache now, reset; the lease is empty afterwards.
        void release();
        // Given up after a failure: the statement is not kept.
        void discard();

    private:
        friend class StatementCache;
        StatementCache *m_cache = nullptr; // touched only while the entry is kept, or to prepare
        std::shared_ptr<Entry> m_entry;
        bool m_ok = false;
    };

    explicit StatementCache(int capacity = 200);
    ~StatementCache();
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // Statements made from now on run through SQLite's own interface on
    // handle; null: through QtSql.
    void useSqlite(sqlite3 *handle) { m_sqlite = handle; }
    bool usesSqlite() const { return m_sqlite != nullptr; }
    // Statements made from now on run on the server session.
    void useServer(std::shared_ptr<server::Session> session) { m_server = std::move(session); }

    // A statement for text: a kept one that is not out, else a new one,
    // kept when keep is true and no statement of that text is out.
    Lease acquire(const QSqlDatabase &db, const QString &text, bool keep = true);

    // Drops every kept statement (its schema changed). Statements out on
    // loan are dropped when they come back.
    void clear();
    // The connection closes: every statement, kept or out, is let go; one
    // still out fails from then on.
    void close();

    int capacity() const { return m_capacity; }
    int kept() const { return int(m_index.size()); }
    // Statements prepared since the cache was made: a text run again and
    // again is prepared once.
    qint64 prepared() const { return m_prepared; }

private:
    void giveBack(const std::shared_ptr<Entry> &entry, bool ok);
    void evict();

    using Order = std::list<std::shared_ptr<Entry>>; // most recently used first
    int m_capacity;
    Order m_order;
    QHash<QString, Order::iterator> m_index;
    std::vector<std::weak_ptr<Entry>> m_made; // every statement not yet gone, for close()
    sqlite3 *m_sqlite = nullptr;
    std::shared_ptr<server::Session> m_server;
    qint64 m_prepared = 0;
};

} // namespace db
