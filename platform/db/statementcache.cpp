#include "platform/db/statementcache.h"

namespace db {

struct StatementCache::Entry {
    Entry(const QSqlDatabase &db, const QString &t) : text(t), query(db) { query.setForwardOnly(true); }
    QString text;
    QSqlQuery query;
    int params = -1;
    bool fresh = true; // never prepared
    bool out = false;  // lent to someone
    bool kept = false; // in the cache; false once dropped or evicted
};

StatementCache::Lease::Lease(Lease &&other) noexcept
    : m_cache(std::exchange(other.m_cache, nullptr)), m_entry(std::move(other.m_entry)), m_ok(other.m_ok)
{
}

StatementCache::Lease &StatementCache::Lease::operator=(Lease &&other) noexcept
{
    if (this != &other) {
        release();
        m_cache = std::exchange(other.m_cache, nullptr);
        m_entry = std::move(other.m_entry);
        m_ok = other.m_ok;
    }
    return *this;
}

StatementCache::Lease::~Lease() { release(); }

QSqlQuery &StatementCache::Lease::query() { return m_entry->query; }

bool StatementCache::Lease::isNew() const { return m_entry->fresh; }

bool StatementCache::Lease::prepare()
{
    if (!m_entry->query.prepare(m_entry->text))
        return false;
    m_entry->fresh = false;
    ++m_cache->m_prepared;
    return true;
}

int StatementCache::Lease::parameterCount() const { return m_entry->params; }

void StatementCache::Lease::succeeded()
{
    m_ok = true;
    m_entry->params = int(m_entry->query.boundValues().size());
}

void StatementCache::Lease::release()
{
    if (!m_entry)
        return;
    if (m_cache && m_entry->kept)
        m_cache->giveBack(m_entry, m_ok);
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

StatementCache::~StatementCache() { clear(); }

StatementCache::Lease StatementCache::acquire(const QSqlDatabase &db, const QString &text, bool keep)
{
    Lease lease;
    if (keep) {
        const auto found = m_index.constFind(text);
        if (found != m_index.constEnd() && !(**found)->out) {
            const Order::iterator at = *found;
            m_order.splice(m_order.begin(), m_order, at);
            lease.m_entry = *at;
            lease.m_entry->out = true;
            lease.m_cache = this;
            return lease;
        }
        // A text whose statement is out gets one of its own below, dropped
        // when it comes back.
        if (found != m_index.constEnd())
            keep = false;
    }

    auto entry = std::make_shared<Entry>(db, text);
    entry->out = true;
    lease.m_entry = entry;
    lease.m_cache = this;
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
    entry->query.finish();
    entry->out = false;
    if (ok)
        return;
    const auto found = m_index.find(entry->text);
    if (found != m_index.end()) {
        m_order.erase(*found);
        m_index.erase(found);
    }
    entry->kept = false;
}

void StatementCache::evict()
{
    auto it = m_order.end();
    while (m_index.size() > m_capacity && it != m_order.begin()) {
        --it;
        if ((*it)->out)
            continue;
        (*it)->kept = false;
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

} // namespace db
