/*
 * Scope guards over shopDb(): Transaction opens or joins a transaction, Savepoint marks a part of
 * one. Both keep an open flag that commit, release or rollback clears, so the destructor undoes
 * only what has not ended yet.
 */
#include "db/Transaction.h"

#include "db/ShopDb.h"
#include "db/TransactionCount.h"

#include <atomic>

namespace {
std::atomic<qint64> begun{0};  // jobs begin theirs on their own threads
}

qint64 transactionsBegun() { return begun; }

Transaction::Transaction(Sync sync) : Transaction(sync == NoSyncWait, true) {}

Transaction::Transaction(ReadsOnly) : Transaction(false, false) {}

Transaction::Transaction(bool noSyncWait, bool mayWrite) : m_open(true)
{
    if (shopDb().transactionDepth() == 0)
        ++begun;
    shopDb().begin(noSyncWait, mayWrite);
}

Transaction::~Transaction()
{
    if (m_open)
        shopDb().rollback();
}

bool Transaction::commit()
{
    if (!m_open)
        return false;
    // Cleared before the commit, so a failed one is not followed by the destructor's rollback,
    // which could hit an outer transaction.
    m_open = false;
    return shopDb().commit();
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    shopDb().rollback();
}

bool Transaction::failed() const
{
    return shopDb().transactionFailed();
}

Savepoint::Savepoint()
{
    if (shopDb().transactionDepth() == 0) {
        m_own = std::make_unique<Transaction>();
        return;
    }
    // Noted before the savepoint is set, so release() can tell a failure inside this part from an
    // older one, and a rollback can hand the older state back.
    m_failedBefore = shopDb().transactionFailed();
    m_name = shopDb().savepoint();
    m_open = !m_name.isEmpty();
}

Savepoint::~Savepoint()
{
    rollback();
}

bool Savepoint::release()
{
    if (m_own) {
        const bool done = m_own->commit();
        m_own.reset();
        return done;
    }
    if (!m_open)
        return false;
    if (shopDb().transactionFailed() && !m_failedBefore) {
        rollback();
        return false;
    }
    m_open = false;
    return shopDb().releaseSavepoint(m_name);
}

void Savepoint::rollback()
{
    if (m_own) {
        m_own->rollback();
        m_own.reset();
        return;
    }
    if (!m_open)
        return;
    m_open = false;
    shopDb().rollbackToSavepoint(m_name, m_failedBefore);
}
