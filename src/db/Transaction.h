#pragma once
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
    Transaction();
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    [[nodiscard]] bool commit();
    void rollback();
    bool failed() const;

private:
    bool m_open = false;
};
