#pragma once

#include <QString>
#include <memory>
// A posting that writes several tables runs inside one Transaction: it commits
// only through commit() and rolls back when it goes out of scope otherwise.
// A failed statement inside marks the whole transaction failed, so commit()
// then rolls back and returns false. Nested guards join the outer one.
//
//     Transaction tx;
//     if (!ExecSql(...) || !ExecSql(...) || !tx.commit())
//         return report(shopDb().lastError());

class Transaction {
public:
    // NoSyncWait: a record nobody is counted by (the visit log); its commit
    // does not wait for the disk and reaches it with the next synced commit
    // (Dialect::noSyncWait). A posting keeps the default, one synced
    // commit. Inside another transaction the outer one decides.
    enum Sync { SyncWait, NoSyncWait };
    explicit Transaction(Sync sync = SyncWait);
    // A transaction that only reads (reads that must agree with each other)
    // begins as a reader; every other begins as the writer
    // (Dialect::beginStatement), so on SQLite a second writer waits for the
    // first instead of failing.
    enum ReadsOnly { Reads };
    explicit Transaction(ReadsOnly);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    [[nodiscard]] bool commit();
    void rollback();
    bool failed() const;

private:
    Transaction(bool noSyncWait, bool mayWrite);
    bool m_open = false;
};

// One part of an open transaction that can be undone alone, so a run of many
// members can commit them in batches and still keep each member all or
// nothing: release() keeps the part for the transaction's commit; leaving the
// scope without it (or a statement that failed inside) undoes this part only,
// and the transaction goes on as it was before. Outside a transaction it
// opens one of its own, which release() commits.
class Savepoint {
public:
    Savepoint();
    ~Savepoint();
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;

    [[nodiscard]] bool release();
    void rollback();

private:
    std::unique_ptr<Transaction> m_own;
    QString m_name;
    bool m_open = false;
    bool m_failedBefore = false;
};
