/*
 * Maps database column names to RentalLine members, so that rows are read and bind values produced
 * through one table. An entry pairs a read function, which turns a column's QVariant into a
 * member, with a write function for the way back. RentalLine::read walks the fields the recordset
 * has and looks each one up, while value and values start from names the caller gives. Both
 * directions share the hash that columns() builds on first use and that nothing changes
 * afterwards.
 */
#include "counter/RentalLine.h"

#include "core/Clock.h"
#include "core/StoredDate.h"
#include "db/Recordset.h"

#include <QHash>
#include <functional>

namespace {

// The two functions of an entry must mirror each other: read has to turn what write yields back
// into the same member value, or a row copied through both changes on the way.
struct RentalColumn {
    std::function<void(RentalLine &, const QVariant &)> read;
    std::function<QVariant(const RentalLine &)> write;
};

RentalColumn text(QString RentalLine::*field)
{
    return {[field](RentalLine &l, const QVariant &v) { l.*field = v.toString(); },
            [field](const RentalLine &l) { return QVariant(l.*field); }};
}

RentalColumn integer(qint64 RentalLine::*field)
{
    // toLongLong gives 0 for a NULL value, so a selected but NULL 數量 ends as 0; the member's
    // default of 1 holds only when the column was not selected.
    return {[field](RentalLine &l, const QVariant &v) { l.*field = v.toLongLong(); },
            [field](const RentalLine &l) { return QVariant(l.*field); }};
}

RentalColumn money(Money RentalLine::*field)
{
    return {[field](RentalLine &l, const QVariant &v) { l.*field = Money::fromColumn(v); },
            [field](const RentalLine &l) { return (l.*field).toColumn(); }};
}

RentalColumn day(QDate RentalLine::*field)
{
    return {[field](RentalLine &l, const QVariant &v) { l.*field = StoredDate::date(v); },
            [field](const RentalLine &l) {
                // A missing date goes out as an invalid QVariant, not as an empty text.
                return (l.*field).isValid() ? QVariant(Clock::dateText(l.*field)) : QVariant();
            }};
}

const QHash<QString, RentalColumn> &columns()
{
    // The lambda runs once, on the first call; C++ guarantees that for a local static even with
    // several threads. Iterators into the hash stay valid because it is const.
    static const QHash<QString, RentalColumn> all = [] {
        QHash<QString, RentalColumn> c;
        c.insert(QStringLiteral("員工"), text(&RentalLine::staff));
        c.insert(QStringLiteral("日期"), day(&RentalLine::rentedOn));
        c.insert(QStringLiteral("租書時間"),
                 {[](RentalLine &l, const QVariant &v) { l.rentedAt = StoredDate::time(v); },
                  [](const RentalLine &l) {
                      return l.rentedAt.isValid() ? QVariant(l.rentedAt.toString(QStringLiteral("HH:mm:ss"))) : QVariant();
                  }});
        c.insert(QStringLiteral("租況"), text(&RentalLine::state));
        c.insert(QStringLiteral("扣金"), money(&RentalLine::fee));
        c.insert(QStringLiteral("卡號"), text(&RentalLine::card));
        c.insert(QStringLiteral("會員類別"), text(&RentalLine::memberClass));
        c.insert(QStringLiteral("國際書碼"), text(&RentalLine::code));
        c.insert(QStringLiteral("店內書碼"), text(&RentalLine::shopCode));
        c.insert(QStringLiteral("書名"), text(&RentalLine::title));
        // 集數 passes through Money although it is no amount, so a volume can carry decimals: 1.5 is
        // bound as 150 hundredths.
        c.insert(QStringLiteral("集數"), money(&RentalLine::volume));
        c.insert(QStringLiteral("數量"), integer(&RentalLine::count));
        c.insert(QStringLiteral("書籍類別"), text(&RentalLine::category));
        c.insert(QStringLiteral("排放櫃位"), text(&RentalLine::shelf));
        c.insert(QStringLiteral("動作"), text(&RentalLine::action));
        c.insert(QStringLiteral("租金"), money(&RentalLine::rent));
        c.insert(QStringLiteral("逾期金"), money(&RentalLine::rate));
        c.insert(QStringLiteral("損毀金"), money(&RentalLine::damage));
        c.insert(QStringLiteral("限還日期"), day(&RentalLine::due));
        c.insert(QStringLiteral("限還書箱"), day(&RentalLine::boxDue));
        c.insert(QStringLiteral("續租"), integer(&RentalLine::renewals));
        c.insert(QStringLiteral("停租"), integer(&RentalLine::suspensions));
        c.insert(QStringLiteral("次數"), integer(&RentalLine::times));
        c.insert(QStringLiteral("逾期停止"), integer(&RentalLine::stop));
        c.insert(QStringLiteral("新書"), integer(&RentalLine::age));
        c.insert(QStringLiteral("方案備註"), text(&RentalLine::planNote));
        c.insert(QStringLiteral("優惠碼"), text(&RentalLine::coupon));
        c.insert(QStringLiteral("回饋金"), money(&RentalLine::rebate));
        c.insert(QStringLiteral("生效日期"), day(&RentalLine::rebateFrom));
        c.insert(QStringLiteral("回饋"), text(&RentalLine::rebateState));
        c.insert(QStringLiteral("折扣金"), money(&RentalLine::discount));
        c.insert(QStringLiteral("折數"),
                 {[](RentalLine &l, const QVariant &v) {
                      // NULL and empty text both give no value, while a stored 0 stays a real 0.
                      // Without the test toLongLong would turn all three into 0.
                      l.discountPct = v.isNull() || v.toString().isEmpty() ? std::nullopt : std::optional(v.toLongLong());
                  },
                  [](const RentalLine &l) { return l.discountPct ? QVariant(*l.discountPct) : QVariant(); }});
        c.insert(QStringLiteral("副卡號"), text(&RentalLine::secondaryCard));
        c.insert(QStringLiteral("還書日期"), day(&RentalLine::returnedOn));
        c.insert(QStringLiteral("還書時間"),
                 {[](RentalLine &l, const QVariant &v) { l.returnedAt = StoredDate::dateTime(v); },
                  [](const RentalLine &l) {
                      return l.returnedAt.isValid() ? QVariant(Clock::dateTimeText(l.returnedAt)) : QVariant();
                  }});
        c.insert(QStringLiteral("備註"), text(&RentalLine::remark));
        c.insert(QStringLiteral("餘點"), money(&RentalLine::pointsLeft));
        c.insert(QStringLiteral("來源表"), text(&RentalLine::sourceTable));
        c.insert(QStringLiteral("來源列"), integer(&RentalLine::sourceRid));
        return c;
    }();
    return all;
}

}  // namespace

RentalLine RentalLine::read(const Recordset &rs)
{
    RentalLine l;
    // The table and row id come from the recordset itself and have no entry in columns(), so
    // value() cannot return them.
    l.table = rs.table();
    l.rid = rs.rowId();
    const QHash<QString, RentalColumn> &all = columns();
    // A field without an entry is skipped, so a joined query may select extras such as 姓名, which
    // its caller then takes from the recordset.
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (const auto c = all.constFind(rs.fieldName(i)); c != all.constEnd())
            c->read(l, rs.value(i));
    return l;
}

QVariant RentalLine::value(const QString &column) const
{
    const auto c = columns().constFind(column);
    return c == columns().constEnd() ? QVariant() : c->write(*this);
}

QVariantList RentalLine::values(const QStringList &names) const
{
    QVariantList out;
    // An unknown name still adds an invalid value, so the result is as long as names and each
    // value keeps its name's position for binding.
    for (const QString &column : names)
        out << value(column);
    return out;
}
