/*
 * Keeps prepared statements by their SQL text and lends each to one user at a time. acquire()
 * returns a lease on a cached statement or on a new one that the borrower still has to prepare;
 * when the lease ends, the statement is reset and stays cached only if success was reported.
 * m_order runs from the latest used to the oldest and m_index maps a text to its place there, so
 * both change together.
 */
#include "platform/db/statementcache.h"

#include "platform/db/server.h"

namespace db {

// Shared by the list and the lease, so an entry dropped from the cache lives until its borrower
// lets go.
struct StatementCache::Entry {
    QString text;
    std::unique_ptr<Statement> statement;
    bool fresh = true;  // never prepared
    bool out = false;   // lent to someone
    bool kept = false;  // in the cache; false once dropped or evicted
    bool closed = false; // the connection closed
};

StatementCache::Lease::Lease(Lease &&other) noexcept
    : m_cache(std::exchange(other.m_cache, nullptr)), m_entry(std::move(other.m_entry)), m_ok(other.m_ok)
{
}

StatementCache::Lease &StatementCache::Lease::operator=(Lease &&other) noexcept
{
    // Moving a lease onto itself would otherwise release the very entry it is to keep.
    if (this != &other) {
        release();
        m_cache = std::exchange(other.m_cache, nullptr);
        m_entry = std::move(other.m_entry);
        m_ok = other.m_ok;
    }
    return *this;
}

StatementCache::Lease::~Lease() { release(); }

Statement &StatementCache::Lease::statement() { return *m_entry->statement; }

const QString &StatementCache::Lease::text() const { return m_entry->text; }

bool StatementCache::Lease::isNew() const { return m_entry->fresh; }

bool StatementCache::Lease::isClosed() const { return m_entry->closed; }

bool StatementCache::Lease::prepare()
{
    if (!m_entry->statement->prepare(m_entry->text))
        return false;
    m_entry->fresh = false;
    ++m_cache->m_prepared;
    return true;
}

// Success must be reported: a lease that ends early, by an exception for instance, takes its
// statement out of the cache.
void StatementCache::Lease::succeeded() { m_ok = true; }

void StatementCache::Lease::release()
{
    if (!m_entry)
        return;
    // m_cache is used only for kept entries. close() clears that mark, so releasing a lease after
    // the cache is gone does not touch it.
    if (m_entry->kept)
        m_cache->giveBack(m_entry, m_ok);
    else if (!m_entry->closed)
        m_entry->statement->reset();
    m_entry.reset();
    m_cache = nullptr;
    m_ok = false;
}

void StatementCache::Lease::discard()
{
    m_ok = false;
    release();
}

StatementCache::StatementCache(int capacity) : m_capacity(qMax(1, capacity)) {}

StatementCache::~StatementCache() { close(); }

StatementCache::Lease StatementCache::acquire(const QSqlDatabase &db, const QString &text, bool keep)
{
    Lease lease;
    lease.m_cache = this;
    if (keep) {
        const auto found = m_index.constFind(text);
        if (found != m_index.constEnd() && !(**found)->out) {
            const Order::iterator at = *found;
            // splice() moves the node without invalidating iterators, so the one stored in m_index
            // stays right.
            m_order.splice(m_order.begin(), m_order, at);
            lease.m_entry = *at;
            lease.m_entry->out = true;
            return lease;
        }
        // A text whose statement is out gets one of its own below, dropped
        // when it comes back.
        if (found != m_index.constEnd())
            keep = false;
    }

    auto entry = std::make_shared<Entry>();
    entry->text = text;
    entry->statement = m_server ? serverStatement(m_server, keep) : m_sqlite ? sqliteStatement(m_sqlite) : qtStatement(db);
    entry->out = true;
    lease.m_entry = entry;
    // Expired entries are swept just when the vector would have to grow, not at each call.
    if (m_made.size() >= m_made.capacity())
        std::erase_if(m_made, [](const std::weak_ptr<Entry> &e) { return e.expired(); });
    m_made.push_back(entry);
    if (keep) {
        entry->kept = true;
        m_order.push_front(entry);
        m_index.insert(text, m_order.begin());
        evict();
    }
    return lease;
}

void StatementCache::giveBack(const std::shared_ptr<Entry> &entry, bool ok)
{
    entry->statement->reset();
    entry->out = false;
    if (ok)
        return;
    // While an entry is kept, the index can hold no other under its text, as acquire() does not
    // keep a second one.
    const auto found = m_index.find(entry->text);
    if (found != m_index.end()) {
        m_order.erase(*found);
        m_index.erase(found);
    }
    entry->kept = false;
}

// Goes from the oldest forward and passes over lent statements, so the cache may stay above its
// capacity. With capacity 2 and order C, B, A, where A is lent, B goes and C and A remain.
void StatementCache::evict()
{
    auto it = m_order.end();
    while (m_index.size() > m_capacity && it != m_order.begin()) {
        --it;
        if ((*it)->out)
            continue;
        (*it)->kept = false;
        // Comes before the erase, which may destroy the entry that owns this text.
        m_index.remove((*it)->text);
        it = m_order.erase(it);
    }
}

void StatementCache::clear()
{
    for (const auto &entry : m_order)
        entry->kept = false;
    m_index.clear();
    m_order.clear();
}

void StatementCache::close()
{
    clear();
    for (const std::weak_ptr<Entry> &made : m_made) {
        // After clear(), those still alive are the lent ones; they are finalized here because a
        // connection cannot close cleanly under open statements.
        if (const auto entry = made.lock()) {
            entry->statement->finalize();
            entry->closed = true;
        }
    }
    m_made.clear();
    m_sqlite = nullptr;
    m_server.reset();
}

} // namespace db
