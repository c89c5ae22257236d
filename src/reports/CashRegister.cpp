/*
 * Books a staff member's till count against the takings a finished shift report run computed, and
 * answers which days already have such a booking. registerCash() starts with registrable(), so a
 * run that is missing, partial, of other staff or not ending today stops it before any box is
 * read. differenceQuestion() does the same subtraction beforehand but writes nothing. The reading
 * side shares one table: registeredOn() and list() build their condition through
 * ShiftReport::rangeCondition(), while registeredAmong() compares days as text.
 */
#include "reports/CashRegister.h"

#include "core/Clock.h"
#include "core/FieldReader.h"
#include "core/Money.h"
#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "db/Recordset.h"
#include "db/ShopDb.h"

#include <QSet>
#include <optional>

namespace CashRegister {

PostingResult registrable(const std::optional<Computed> &computed, const QString &staff)
{
    if (!computed)
        return PostingResult::refusal(QStringLiteral("沒有統計完成的電腦營收可登記:請先按〔開始統計〕,等統計完成後再登記."),
                                      NoFinishedRun);
    const ShiftReport::Filter &f = computed->filter;
    const QString range = ShiftReport::rangeText(f, ShiftReport::periodOf(f));
    if (!computed->complete)
        return PostingResult::refusal(QStringLiteral("本次統計有項目無法讀取,電腦營收不完整,不能登記;"
                                                     "請排除後再按〔開始統計〕."),
                                      PartialRun);
    // The name alone is not enough: byStaff must be set too, since a run over all staff may still
    // carry a name in its filter.
    if (!f.byStaff || f.staff != staff)
        return PostingResult::refusal(QStringLiteral("電腦營收是〔") + range + QStringLiteral("〕的統計,不是") + staff +
                                          QStringLiteral("本人的;請以〔員工方式統計〕選") + staff +
                                          QStringLiteral(",再按〔開始統計〕."),
                                      OtherStaff);
    const ShiftReport::Period period = ShiftReport::periodOf(f);
    // The last day comes from the field that belongs to the chosen range. It is a text and is
    // compared as text with todayText(), so both must keep the same date format.
    const QString last = f.range == ShiftReport::Range::Day     ? period.dayDate
                         : f.range == ShiftReport::Range::Month ? period.monthLast
                                                                : period.toDate;
    if (last != Clock::todayText())
        return PostingResult::refusal(QStringLiteral("電腦營收是〔") + range + QStringLiteral("〕的統計,不是到今日(") +
                                          Clock::todayText() +
                                          QStringLiteral(")為止的帳目;請統計到今日,再按〔開始統計〕."),
                                      OtherDay);
    return PostingResult::success();
}

PostingResult registerCash(const Entry &entry, const std::optional<Computed> &computed, const QString &staff)
{
    // Past this check computed holds a value, which the INSERT below relies on when it reads
    // computed->revenue.
    if (PostingResult r = registrable(computed, staff); !r)
        return r;
    struct Box {
        int index;
        const char *caption;
        const QString *text;
    };
    // The order fixes two things: which wrong box is named first, and the places in amounts: 0
    // petty cash, 1 actual, 2 expenses, 3 difference. The INSERT picks them by these places, with
    // 電腦營收 between the first two, so a box moved here must be moved there as well.
    const Box boxes[] = {{4, "零用金", &entry.pettyCash},
                         {3, "實際營收", &entry.actual},
                         {5, "支出", &entry.expenses},
                         {6, "差額", &entry.difference}};
    QVariantList amounts;
    for (const Box &b : boxes) {
        // Only the box that is wrong is named, with what is wrong with it.
        const FieldReader::Reading m = FieldReader::read(FieldReader::signedAmount(QString::fromUtf8(b.caption)), *b.text);
        if (!m)
            return PostingResult::refusal(m.refusal, b.index);
        amounts << m.money.toColumn();
    }
    return PostingResult::of(MSSQLMod::ExecSql(
        QStringLiteral("INSERT INTO 每日銀收記錄 (員工, 日期, 零用金, 電腦營收, 實際營收, 支出, 差額, 備註) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {staff, Clock::nowText(), amounts[0], computed->revenue.toColumn(), amounts[1], amounts[2], amounts[3],
         entry.remark.isNull() ? QStringLiteral("") : entry.remark}));
}

QString differenceQuestion(const Entry &entry, const std::optional<Computed> &computed)
{
    if (!computed)
        return {};
    const FieldReader::Reading actual = FieldReader::read(FieldReader::signedAmount(QStringLiteral("實際營收")), entry.actual);
    const FieldReader::Reading typed = FieldReader::read(FieldReader::signedAmount(QStringLiteral("差額")), entry.difference);
    if (!actual || !typed)
        return {};
    // With 5000 in the till and 5120 computed, counted is -120. A typed -120 asks nothing; a typed
    // 0 brings the question with all four figures.
    const Money counted = actual.money - computed->revenue;
    if (typed.money == counted)
        return {};
    return QStringLiteral("差額金是 %1,但實際營收 %2 − 電腦營收 %3 = %4.\n"
                          "確定要以差額金 %1 登記<每班(日)實際營收>?(按〔否〕回去修改差額金)")
        .arg(typed.money.text(), actual.money.text(), computed->revenue.text(), counted.text());
}

std::optional<bool> registeredOn(const QString &staff, const QDate &day, QString *error)
{
    ShiftReport::Filter f;
    f.staff = staff;
    f.range = ShiftReport::Range::Day;
    f.day = f.month = f.from = f.to = day;
    QVariantList params;
    const QString where = ShiftReport::rangeCondition(f, ShiftReport::periodOf(f), QStringLiteral("日期"),
                                                      ShiftReport::DateKind::DateTime, QStringLiteral("員工"), params);
    QString why;
    const QVariant n = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 每日銀收記錄 WHERE ") + where, params, &why);
    // Written on success too, where it clears what the caller's text held before.
    if (error)
        *error = why;
    if (!why.isEmpty())
        return std::nullopt;
    return n.toLongLong() > 0;
}

QString registeredRefusal(const QDate &day)
{
    return QStringLiteral("〔") + Clock::dateText(day)
           + QStringLiteral("〕的營收已在交班統計登記,該日的金額不可再修改,沒有寫入任何資料.");
}

QStringList headers()
{
    return {QStringLiteral("員工"), QStringLiteral("日期"),     QStringLiteral("零用金"),
            QStringLiteral("支出"), QStringLiteral("差額"),     QStringLiteral("電腦營收"),
            QStringLiteral("實際營收"), QStringLiteral("備註")};
}

std::optional<QList<QDate>> registeredAmong(const QList<QDate> &days, QString *error)
{
    // Kept as texts because the query returns the first ten characters of 日期 as text: "2024-03-09
    // 21:05:00" gives "2024-03-09". Invalid days are dropped, and if none is left the database is
    // not asked.
    QSet<QString> wanted;
    for (const QDate &d : days)
        if (d.isValid())
            wanted.insert(Clock::dateText(d));
    QList<QDate> out;
    if (wanted.isEmpty())
        return out;
    // The registrations are one row per staff and shift: few beside the days.
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT DISTINCT SUBSTR(日期, 1, 10) AS 日 FROM 每日銀收記錄 WHERE 日期 IS NOT NULL ORDER BY 1"));
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return std::nullopt;
    }
    // The result follows the query's order, oldest day first and each day once, whatever the order
    // or repeats in days: 03-09, 03-07, 03-09 gives 03-07, 03-09 if both are registered.
    for (const QVariantList &row : rs.rows())
        if (wanted.contains(row.value(0).toString()))
            out << QDate::fromString(row.value(0).toString(), Qt::ISODate);
    return out;
}

QString registeredDaysWarning(const QList<QDate> &days)
{
    if (days.isEmpty())
        return {};
    // Twelve days give the first ten by date text, then " 等共12天"; the number is that of all days,
    // not of those left out.
    constexpr int kNamed = 10;
    QStringList named;
    for (int i = 0; i < days.size() && i < kNamed; ++i)
        named << Clock::dateText(days.at(i));
    QString text = QStringLiteral("注意:下列日期的營收已在交班統計登記,執行後該日的營收金額將與登記的電腦營收不符:\r\n")
                   + named.join(QStringLiteral("、"));
    if (days.size() > kNamed)
        text += QStringLiteral(" 等共") + QString::number(days.size()) + QStringLiteral("天");
    return text;
}

Records list(const ShiftReport::Filter &filter)
{
    Records out;
    out.headers = headers();
    QVariantList params;
    const QString where = ShiftReport::rangeCondition(filter, ShiftReport::periodOf(filter), QStringLiteral("日期"),
                                                      ShiftReport::DateKind::DateTime, QStringLiteral("員工"), params);
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 員工, 日期, 零用金, 支出, 差額, 電腦營收, 實際營收, 備註 FROM 每日銀收記錄 WHERE ") + where +
            QStringLiteral(" ORDER BY 員工 ASC, 日期 DESC, rid"),
        params);
    if (!rs.ok()) {
        out.error = rs.error();
        return out;
    }
    // An amount that was not stored shows as an empty cell, so it can be told from a stored 0.
    const auto amount = [](const QVariant &v) { return v.isNull() ? QString() : Money::fromColumn(v).text(); };
    for (const QVariantList &r : rs.rows()) {
        // A 日期 that cannot be read as a date and time is shown as it is stored, so the row stays
        // in the list.
        const QDateTime when = StoredDate::dateTime(r.value(1));
        out.rows << QStringList{r.value(0).toString(),
                                when.isValid() ? when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : r.value(1).toString(),
                                amount(r.value(2)), amount(r.value(3)), amount(r.value(4)), amount(r.value(5)),
                                amount(r.value(6)), r.value(7).toString()};
        out.expenses += Money::fromColumn(r.value(3));
        out.difference += Money::fromColumn(r.value(4));
        out.computed += Money::fromColumn(r.value(5));
        out.actual += Money::fromColumn(r.value(6));
    }
    return out;
}

QString totalCaption(const QString &prefix, Money total) { return prefix + total.text(); }

}  // namespace CashRegister
