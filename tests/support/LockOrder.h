#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Watches the statements run while it lives and finds the transactions that
// take row locks out of the shop's one order: the
// receipt serial, then the stock rows (店內書籍, then 商品項目, each table's
// rows in key order), then the member's 客戶資料 row, then the member's class
// account (點數會員, 包月會員, 折數會員, 會員入方案). Two postings that both keep
// the order never hold what the other waits for. Only the outermost
// transaction's statements count: a statement outside one locks alone,
// unless it writes several rows itself (a WITH query of writes), when it
// counts as a transaction of its own.
class LockOrderWatch {
public:
    LockOrderWatch();
    ~LockOrderWatch();
    LockOrderWatch(const LockOrderWatch &) = delete;
    LockOrderWatch &operator=(const LockOrderWatch &) = delete;

    // One line per lock taken after one it should have come before.
    QStringList faults() const;
    // The transactions that locked rows of two ranked tables (or two rows of one).
    int checkedTransactions() const;

    // The rank of a locking statement's table and the key it locks by; rank
    // -1 for a statement that locks no ranked row.
    struct Lock {
        int rank = -1;
        QString table;
        QVariant key;
        QString keyColumn;  // the column the key is of
        QString sql;
    };
    static Lock lockOf(const QString &sql, const QVariantList &params);
    // Every ranked or unranked lock of a statement, in the order it takes
    // them: one for a plain UPDATE, DELETE or SELECT ... FOR UPDATE; one per
    // writing part of a WITH query, in the order written (the postings chain
    // the parts so that each runs after the one before it).
    static QList<Lock> locksOf(const QString &sql, const QVariantList &params);

private:
    void heard(const QString &sql, const QVariantList &params);

    QList<QList<Lock>> m_transactions;
    qint64 m_current = -1;
};
