/*
 * Checks from the text of the statements a test runs that each transaction locks rows in one fixed
 * order. While a watch lives, the statement observer passes every statement to heard(), which has
 * locksOf() turn it into locks, keeps those on ranked tables and files them by transaction.
 * faults() and checkedTransactions() then read that record, so they are asked after the work under
 * test has run.
 */
#include "LockOrder.h"

#include "db/ShopDb.h"
#include "db/TransactionCount.h"

#include <QHash>

#include <QRegularExpression>

namespace {
// A table of lower rank must be locked first. Equal ranks (the four at 4) may come in either
// order, and -1 means the table is not watched.
int rankOf(const QString &table)
{
    static const QHash<QString, int> ranks{
        {QStringLiteral("店內參數設定"), 0}, {QStringLiteral("店內書籍"), 1}, {QStringLiteral("商品項目"), 2},
        {QStringLiteral("客戶資料"), 3},     {QStringLiteral("點數會員"), 4}, {QStringLiteral("包月會員"), 4},
        {QStringLiteral("折數會員"), 4},     {QStringLiteral("會員入方案"), 4}};
    return ranks.value(table, -1);
}

// Numbers compare as numbers, codes as text.
bool keyBefore(const QVariant &a, const QVariant &b)
{
    // As text "10" would sort before "9"; as numbers 9 comes first. One key that is no number
    // makes both compare as text.
    bool na = false, nb = false;
    const qlonglong x = a.toLongLong(&na), y = b.toLongLong(&nb);
    if (na && nb)
        return x < y;
    return a.toString() < b.toString();
}

QString shown(const LockOrderWatch::Lock &l)
{
    return l.table + QLatin1Char('(') + l.key.toString() + QLatin1Char(')');
}
}  // namespace

LockOrderWatch::LockOrderWatch()
{
    setStatementObserver([this](const QString &sql, const QVariantList &params, qint64) { heard(sql, params); });
}

// The observer's lambda holds this, so it must not outlive the watch.
LockOrderWatch::~LockOrderWatch() { setStatementObserver({}); }

// A statement that locks nothing by these patterns comes back with an empty table, which locksOf()
// tests for.
LockOrderWatch::Lock LockOrderWatch::lockOf(const QString &sql, const QVariantList &params)
{
    static const QRegularExpression update(QStringLiteral("^\\s*(?:UPDATE|DELETE\\s+FROM)\\s+(\\S+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression forUpdate(QStringLiteral("^\\s*SELECT\\b.*?\\bFROM\\s+(\\S+).*\\bFOR\\s+UPDATE\\b"),
                                              QRegularExpression::CaseInsensitiveOption
                                                  | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression keyed(QStringLiteral("\\bWHERE\\s+(\\S+)\\s*=\\s*\\?"),
                                          QRegularExpression::CaseInsensitiveOption);
    Lock l;
    QRegularExpressionMatch m = update.match(sql);
    if (!m.hasMatch())
        m = forUpdate.match(sql);
    if (!m.hasMatch())
        return l;
    l.table = m.captured(1);
    l.rank = rankOf(l.table);
    l.sql = sql;
    // The key: the value bound to the WHERE's first "column = ?".
    if (const QRegularExpressionMatch k = keyed.match(sql); k.hasMatch()) {
        // In "UPDATE t SET a = ?, b = ? WHERE c = ?" three marks stand up to the match's end, so
        // the key is params[2].
        l.key = params.value(int(sql.left(k.capturedEnd()).count(QLatin1Char('?'))) - 1);
        l.keyColumn = k.captured(1);
    }
    return l;
}

QList<LockOrderWatch::Lock> LockOrderWatch::locksOf(const QString &sql, const QVariantList &params)
{
    static const QRegularExpression with(QStringLiteral("^\\s*WITH\\b"), QRegularExpression::CaseInsensitiveOption);
    // The lookahead ends the match just before UPDATE or DELETE, so the cut-out part begins with
    // the word lockOf() anchors on.
    static const QRegularExpression part(QStringLiteral("\\bAS\\s*\\(\\s*(?=UPDATE\\b|DELETE\\b)"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (!with.match(sql).hasMatch()) {
        const Lock l = lockOf(sql, params);
        return l.table.isEmpty() ? QList<Lock>{} : QList<Lock>{l};
    }
    // Each writing part from its UPDATE to the next part (or the end), with
    // the values bound from its first placeholder on.
    QList<qsizetype> starts;
    for (QRegularExpressionMatchIterator it = part.globalMatch(sql); it.hasNext();)
        starts << it.next().capturedEnd();
    QList<Lock> out;
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const qsizetype from = starts.at(i), to = i + 1 < starts.size() ? starts.at(i + 1) : sql.size();
        // If two placeholders stand before this part, its own first one is params[2]; mid(2) makes
        // that index 0 again for lockOf().
        const qsizetype before = sql.left(from).count(QLatin1Char('?'));
        Lock l = lockOf(sql.mid(from, to - from), params.mid(before));
        if (!l.table.isEmpty()) {
            l.sql = sql;
            out << l;
        }
    }
    return out;
}

void LockOrderWatch::heard(const QString &sql, const QVariantList &params)
{
    QList<Lock> locks = locksOf(sql, params);
    // Left in, a rank of -1 would count as out of order after any ranked table.
    locks.removeIf([](const Lock &l) { return l.rank < 0; });
    if (locks.isEmpty())
        return;
    if (shopDb().transactionDepth() == 0) {
        // One statement, its own transaction: it counts when it takes several rows.
        if (locks.size() > 1)
            m_transactions.append(locks);
        return;
    }
    // A new count opens a new list, so locks of different transactions are never compared.
    if (transactionsBegun() != m_current) {
        m_current = transactionsBegun();
        m_transactions.append(QList<Lock>());
    }
    m_transactions.last().append(locks);
}

QStringList LockOrderWatch::faults() const
{
    QStringList out;
    for (const QList<Lock> &tx : m_transactions)
        for (qsizetype i = 1; i < tx.size(); ++i)
            for (qsizetype j = 0; j < i; ++j) {
                // Each lock is held against all earlier ones, not just its neighbour: keys 5, 7, 6
                // pass 6 against 5 but fail it against 7. The break reports a lock once, and an
                // equal key is no fault.
                const Lock &before = tx.at(j), &after = tx.at(i);
                const bool outOfRank = after.rank < before.rank;
                // Keys of one column only: a row locked by its card and then
                // written by its row id is one row, not two out of order.
                const bool outOfKey = after.table == before.table && after.keyColumn == before.keyColumn
                                      && keyBefore(after.key, before.key);
                if (outOfRank || outOfKey) {
                    out << shown(after) + QStringLiteral(" after ") + shown(before) + QStringLiteral(": ") + after.sql;
                    break;
                }
            }
    return out;
}

// Counts transactions with at least two watched locks; at zero, an empty faults() proves nothing.
int LockOrderWatch::checkedTransactions() const
{
    int n = 0;
    for (const QList<Lock> &tx : m_transactions)
        n += tx.size() > 1 ? 1 : 0;
    return n;
}
