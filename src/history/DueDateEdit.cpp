#include "history/DueDateEdit.h"

#include "core/Clock.h"
#include "core/Money.h"
#include "core/Records.h"
#include "core/StoredDate.h"
#include "core/WalkInCard.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"

#include <QStringList>

namespace DueDateEdit {

namespace {

const QStringList &tables()
{
    static const QStringList names{QStringLiteral("外租內閱歷史"), QStringLiteral("外租內閱")};
    return names;
}

QString dayText(const QVariant &v)
{
    const QDate d = StoredDate::date(v);
    return d.isValid() ? Clock::dateText(d) : v.toString();
}

}  // namespace

List load(const QString &card)
{
    List list;
    const CardMatch match = cardMatch(QStringLiteral("卡號"), card);
    for (const QString &table : tables()) {
        Recordset rs = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT rid, 日期, 新書, 書名, 書籍類別, 集數, 排放櫃位, 限還日期, 限還書箱, 國際書碼 "
                           "FROM %1 WHERE %2 AND 租況 = '已租'")
                .arg(table, match.sql),
            {match.value});
        if (!rs.ok()) {
            list.error = rs.error();
            continue;
        }
        for (; !rs.isEOF(); rs.MoveNext()) {
            Line l;
            l.table = table;
            l.rowId = rs.rowId();
            l.rented = dayText(rs.value(QStringLiteral("日期")));
            l.newBook = rs.integer(QStringLiteral("新書")) == 1;
            l.title = rs.text(QStringLiteral("書名"));
            l.category = rs.text(QStringLiteral("書籍類別"));
            l.volume = rs.isNull(QStringLiteral("集數")) ? QString() : rs.money(QStringLiteral("集數")).text();
            l.shelf = rs.text(QStringLiteral("排放櫃位"));
            l.code = rs.text(QStringLiteral("國際書碼"));
            l.due = rs.date(QStringLiteral("限還日期"));
            l.boxDue = rs.date(QStringLiteral("限還書箱"));
            l.dueText = dayText(rs.value(QStringLiteral("限還日期")));
            l.boxDueText = dayText(rs.value(QStringLiteral("限還書箱")));
            list.lines << l;
        }
    }
    return list;
}

PostingResult save(const QString &card, const QList<Ref> &ticked, const QDate &due, const QDate &boxDue)
{
    if (ticked.isEmpty())
        return PostingResult::success();
    Transaction tx;
    const Dialect &d = shopDb().dialect();
    const CardMatch match = cardMatch(QStringLiteral("卡號"), card);
    qint64 changed = 0;
    for (const Ref &ref : ticked) {
        if (!tables().contains(ref.table))
            continue;
        // The dates before, for the trace row.
        const Recordset before = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT 國際書碼, 書名, 限還日期, 限還書箱 FROM %1 WHERE rid = ? AND %2 AND 租況 = '已租'")
                    .arg(ref.table, match.sql) + d.forUpdate(),
            {ref.rowId, match.value});
        if (!before.ok())
            return PostingResult::failure(before.error());
        if (before.isEOF())
            continue;  // taken back meanwhile
        const SqlResult r = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE %1 SET 限還日期 = ?, 限還書箱 = ? WHERE rid = ? AND %2 AND 租況 = '已租'")
                .arg(ref.table, match.sql),
            {Clock::dateText(due), Clock::dateText(boxDue), ref.rowId, match.value});
        if (!r)
            return PostingResult::failure(r.error);
        changed += r.rowsAffected;
        const SqlResult traced = MSSQLMod::ExecSql(
            QStringLiteral("INSERT INTO 還書日期調整記錄 (員工, 日期, 卡號, 國際書碼, 書名, 表名, 列號, 原限還日期, "
                           "新限還日期, 原限還書箱, 新限還書箱) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {StaffSession.StaffName, Clock::nowText(), card, before.value(QStringLiteral("國際書碼")),
             before.value(QStringLiteral("書名")), ref.table, ref.rowId, before.value(QStringLiteral("限還日期")),
             Clock::dateText(due), before.value(QStringLiteral("限還書箱")), Clock::dateText(boxDue)});
        if (!traced)
            return PostingResult::failure(traced.error);
    }
    if (!tx.commit())
        return PostingResult::failure(QStringLiteral("無法寫入還書日期"));
    return PostingResult::success({}, changed);
}

}  // namespace DueDateEdit
