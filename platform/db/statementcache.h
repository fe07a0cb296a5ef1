#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <list>
#include <memory>

namespace db {

// The prepared statements of one connection, kept for the next call with
// the same text: preparing costs about as much as running a short statement.
//
// A statement is lent to one user at a time. Whoever asks for a text whose
// statement is still out (a cursor not yet read to its end, a procedure
// that calls itself) gets one prepared for it alone, so that no open result
// is reset underneath its reader. A statement comes back reset, holding no
// lock; one whose run failed is not kept, so that no bound value of a broken
// call is left behind in it. The least recently used statements go first
// once more than the capacity are kept.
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
        QSqlQuery &query();
        // True for a statement made for this lease, not yet prepared.
        bool isNew() const;
        // Prepares a new statement; false with the error in query().
        bool prepare();
        // The number of values the statement took at its last good run;
        // -1 when it was never run.
        int parameterCount() const;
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

    // A statement for text: a kept one that is not out, else a new one,
    // kept when keep is true and no statement of that text is out.
    Lease acquire(const QSqlDatabase &db, const QString &text, bool keep = true);

    // Drops every kept statement (the connection closes, its schema
    // changed). Statements out on loan are dropped when they come back.
    void clear();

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
    qint64 m_prepared = 0;
    friend class Lease;
};

} // namespace db
