/*
 * Collects past rental, sale and condition lines into three text grids and six whole-number
 * totals, using SELECT statements alone. read() passes one History through three readers in turn;
 * each builds a Filter from the Query, sets its headings, runs its statement, then turns the rows
 * into display text while adding up amounts. A reader whose statement fails records the error in
 * its own grid and returns, so its totals stay 0 and the other lists are still read. The totals
 * share one array by position: rentals fill 0 to 3, sales 4 and conditions 5.
 */
#include "books/BookLog.h"

#include "core/Clock.h"
#include "db/QueryFacade.h"

namespace BookLog {

namespace {

// The 會員類別 value that sends a rental line's 租金 and 扣金 into the point totals instead of the money
// totals.
const QString kPointsClass = QStringLiteral("點數");

// The conditions of one list and their bound values.
struct Filter {
    // The question marks in where and the values in params match by position alone, so both grow
    // together through add().
    QStringList where;
    QVariantList params;
    void add(const QString &condition, const QVariantList &values)
    {
        where << condition;
        // Appends the elements of values one by one, so an empty list suits a condition that has
        // no question mark.
        params << values;
    }
    // Without conditions there is no WHERE at all, and the statement then reads the whole table.
    QString clause() const { return where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")); }
};

// Adds both bounds as a single condition with two question marks, from first. Without a period
// nothing is added and lines of every date qualify; a from later than to matches nothing.
void addPeriod(Filter &f, const QString &column, const std::optional<Period> &p)
{
    if (p)
        f.add(column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" <= ?"),
              {Clock::dateText(p->from), Clock::dateText(p->to)});
}

// A catalogue book of the category (any category for 全部書類).
void addCatalogueBook(Filter &f, const QString &alias, const QString &category)
{
    // EXISTS is used instead of a join so that a line appears once even if several catalogue rows
    // carry its code. A line whose code is not in 店內書籍 is left out, and the category tested is the
    // one the catalogue holds now, not one stored on the line. The alias goes into the text, while
    // the category is bound.
    if (category == kAllCategories)
        f.add(QStringLiteral("EXISTS (SELECT 1 FROM 店內書籍 b WHERE b.國際書碼 = %1.國際書碼)").arg(alias), {});
    else
        f.add(QStringLiteral("EXISTS (SELECT 1 FROM 店內書籍 b WHERE b.國際書碼 = %1.國際書碼 AND b.類別 = ?)").arg(alias),
              {category});
}

QString dateText(const Recordset &rs, const QString &column)
{
    return Clock::dateText(rs.date(column));
}

// "Y" when set, empty when 0 or null.
QString flag(const Recordset &rs, const QString &column)
{
    return rs.isNull(column) || rs.integer(column) == 0 ? QString() : QStringLiteral("Y");
}

// Filters on the category stored in the rental line itself, unlike the sales and condition
// readers, which ask the catalogue. Lines of books no longer in 店內書籍 therefore still show here.
void readRentals(const Query &q, History &h)
{
    Filter f;
    if (q.code) {
        f.add(QStringLiteral("國際書碼 = ?"), {*q.code});
    } else {
        // Category and state apply only when no code is given: the history of one book lists its
        // lines in every state.
        if (q.category != kAllCategories)
            f.add(QStringLiteral("書籍類別 = ?"), {q.category});
        // A line whose 租況 is neither 已還 nor 已租 shows up only under State::All.
        if (q.state != State::All)
            f.add(QStringLiteral("租況 = ?"), {q.state == State::Returned ? QStringLiteral("已還") : QStringLiteral("已租")});
    }
    addPeriod(f, QStringLiteral("日期"), q.period);
    // Both halves of the union share this list because they need the same columns in the same
    // order. rid is not displayed, but the ORDER BY of the combined result needs it.
    const QString columns = QStringLiteral(
        "SELECT 員工, 日期, 租況, 卡號, 副卡號, 會員類別, 國際書碼, 排放櫃位, 書籍類別, 新書, 書名, 集數, 動作, 租金, "
        "扣金, 餘點, 限還日期, 限還書箱, 還書日期, 還書時間, 續租, 停租, 備註, 方案備註, rid FROM ");
    // UNION ALL keeps lines that are identical in both tables, where a plain UNION would merge
    // them and lower the totals. The clause appears twice, so its values are bound twice: a code
    // with a period makes 3 values, and 6 are passed.
    Recordset rs = MSSQLMod::OpenSqlRs(columns + QStringLiteral("外租內閱歷史") + f.clause() + QStringLiteral(" UNION ALL ")
                                           + columns + QStringLiteral("外租內閱") + f.clause()
                                           + QStringLiteral(" ORDER BY 日期 DESC, rid DESC"),
                                       f.params + f.params);
    // Set before the error check, so a failed list still has its columns. The 24 headings follow
    // the order of the cells in each row below; a column added to one must be added to the other
    // at the same place.
    h.rentals.headers = {QStringLiteral("員工"),     QStringLiteral("日期"),     QStringLiteral("租況"),
                         QStringLiteral("卡號"),     QStringLiteral("副卡號"),   QStringLiteral("會員類別"),
                         QStringLiteral("國際書碼"), QStringLiteral("排放櫃位"), QStringLiteral("書籍類別"),
                         QStringLiteral("新舊"),     QStringLiteral("書名"),     QStringLiteral("集數"),
                         QStringLiteral("動作"),     QStringLiteral("租金"),     QStringLiteral("扣金"),
                         QStringLiteral("餘點"),     QStringLiteral("限還日期"), QStringLiteral("限還書箱"),
                         QStringLiteral("還書日期"), QStringLiteral("還書時間"), QStringLiteral("續租否"),
                         QStringLiteral("停租否"),   QStringLiteral("備註"),     QStringLiteral("方案備註")};
    if (!rs.ok()) {
        h.rentals.error = rs.error();
        return;
    }
    RunningTotal rent, deducted, rentPoints, deductedPoints;
    for (; !rs.isEOF(); rs.MoveNext()) {
        // Null gives an empty cell, 0 gives 舊書 and any other number ★新書, so an unknown state is
        // not shown as an old book.
        const QString newBook = rs.isNull(QStringLiteral("新書")) ? QString()
                                : rs.integer(QStringLiteral("新書")) == 0 ? QStringLiteral("舊書")
                                                                         : QStringLiteral("★新書");
        // An invalid 還書時間 becomes an empty cell below instead of being formatted.
        const QDateTime returned = rs.dateTime(QStringLiteral("還書時間"));
        h.rentals.rows << QStringList{rs.text(QStringLiteral("員工")),
                                      dateText(rs, QStringLiteral("日期")),
                                      rs.text(QStringLiteral("租況")),
                                      rs.text(QStringLiteral("卡號")),
                                      rs.text(QStringLiteral("副卡號")),
                                      rs.text(QStringLiteral("會員類別")),
                                      rs.text(QStringLiteral("國際書碼")),
                                      rs.text(QStringLiteral("排放櫃位")),
                                      rs.text(QStringLiteral("書籍類別")),
                                      newBook,
                                      rs.text(QStringLiteral("書名")),
                                      rs.money(QStringLiteral("集數")).text(),
                                      rs.text(QStringLiteral("動作")),
                                      rs.money(QStringLiteral("租金")).text(),
                                      rs.money(QStringLiteral("扣金")).text(),
                                      rs.money(QStringLiteral("餘點")).text(),
                                      dateText(rs, QStringLiteral("限還日期")),
                                      dateText(rs, QStringLiteral("限還書箱")),
                                      dateText(rs, QStringLiteral("還書日期")),
                                      returned.isValid() ? Clock::dateTimeText(returned) : QString(),
                                      flag(rs, QStringLiteral("續租")),
                                      flag(rs, QStringLiteral("停租")),
                                      rs.text(QStringLiteral("備註")),
                                      rs.text(QStringLiteral("方案備註"))};
        // Rows come newest first, so only the first one fills this. It is the newest line that
        // passed the filter, not necessarily the newest of the book.
        if (!h.newest)
            h.newest = std::array<QString, 3>{rs.text(QStringLiteral("書名")), rs.text(QStringLiteral("書籍類別")),
                                              rs.money(QStringLiteral("集數")).text()};
        // Each line adds to exactly one pair of totals, either money or points, so the two units
        // are never mixed.
        const bool points = rs.text(QStringLiteral("會員類別")) == kPointsClass;
        (points ? rentPoints : rent).add(rs.money(QStringLiteral("租金")));
        (points ? deductedPoints : deducted).add(rs.money(QStringLiteral("扣金")));
    }
    // The positions are fixed by the order given at History::totals: money rent, money deducted,
    // points rent, points deducted.
    h.totals[0] = rent.value();
    h.totals[1] = deducted.value();
    h.totals[2] = rentPoints.value();
    h.totals[3] = deductedPoints.value();
}

// Both the code and the category branch qualify columns with the alias s, because the EXISTS
// subquery brings in a second table with columns of the same names.
void readSales(const Query &q, History &h)
{
    Filter f;
    if (q.code)
        f.add(QStringLiteral("s.國際書碼 = ?"), {*q.code});
    else
        addCatalogueBook(f, QStringLiteral("s"), q.category);
    addPeriod(f, QStringLiteral("s.日期"), q.period);
    h.sales.headers = {QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("類別"),
                       QStringLiteral("項目"), QStringLiteral("單價"), QStringLiteral("數量"),
                       QStringLiteral("金額"), QStringLiteral("卡號"), QStringLiteral("國際書碼")};
    // rid settles the order of lines with the same 日期, so the later record comes first.
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT s.員工, s.日期, s.類別, s.項目, s.單價, s.數量, s.金額, s.卡號, "
                                                      "s.國際書碼 FROM 商品銷售 s")
                                           + f.clause() + QStringLiteral(" ORDER BY s.日期 DESC, s.rid DESC"),
                                       f.params);
    if (!rs.ok()) {
        h.sales.error = rs.error();
        return;
    }
    RunningTotal total;
    for (; !rs.isEOF(); rs.MoveNext()) {
        h.sales.rows << QStringList{rs.text(QStringLiteral("員工")), dateText(rs, QStringLiteral("日期")),
                                    rs.text(QStringLiteral("類別")), rs.text(QStringLiteral("項目")),
                                    rs.text(QStringLiteral("單價")), rs.text(QStringLiteral("數量")),
                                    rs.text(QStringLiteral("金額")), rs.text(QStringLiteral("卡號")),
                                    rs.text(QStringLiteral("國際書碼"))};
        // 金額 is read as a whole number here, so the rounding in RunningTotal changes nothing for
        // sales.
        total.add(Money::whole(rs.integer(QStringLiteral("金額"))));
    }
    h.totals[4] = total.value();
}

// Works like readSales, with the alias c on 書況記錄, and turns the stored codes for 對象 and 書況 into
// names.
void readConditions(const Query &q, History &h)
{
    Filter f;
    if (q.code)
        f.add(QStringLiteral("c.國際書碼 = ?"), {*q.code});
    else
        addCatalogueBook(f, QStringLiteral("c"), q.category);
    addPeriod(f, QStringLiteral("c.日期"), q.period);
    h.conditions.headers = {QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("對象"),
                            QStringLiteral("卡號"), QStringLiteral("國際書碼"), QStringLiteral("書名"),
                            QStringLiteral("集數"), QStringLiteral("訂價"), QStringLiteral("折數"),
                            QStringLiteral("數量"), QStringLiteral("書況"), QStringLiteral("備註"),
                            QStringLiteral("收入"), QStringLiteral("金額")};
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT c.員工, c.日期, c.對象, c.卡號, c.國際書碼, c.書名, c.集數, c.訂價, "
                                                      "c.折數, c.數量, c.書況, c.備註, c.收入, c.金額 FROM 書況記錄 c")
                                           + f.clause() + QStringLiteral(" ORDER BY c.日期 DESC, c.rid DESC"),
                                       f.params);
    if (!rs.ok()) {
        h.conditions.error = rs.error();
        return;
    }
    RunningTotal total;
    for (; !rs.isEOF(); rs.MoveNext()) {
        // A code without a name falls back to the stored text in the cell below, so an unfamiliar
        // 書況 stays visible instead of turning blank.
        const qint64 code = rs.integer(QStringLiteral("書況"));
        const QString name = BookCondition::conditionName(code);
        h.conditions.rows << QStringList{rs.text(QStringLiteral("員工")), dateText(rs, QStringLiteral("日期")),
                                         BookCondition::subjectName(rs.integer(QStringLiteral("對象"))),
                                         rs.text(QStringLiteral("卡號")), rs.text(QStringLiteral("國際書碼")),
                                         rs.text(QStringLiteral("書名")),
                                         rs.money(QStringLiteral("集數")).text(), rs.money(QStringLiteral("訂價")).text(),
                                         rs.text(QStringLiteral("折數")), rs.text(QStringLiteral("數量")),
                                         name.isEmpty() ? rs.text(QStringLiteral("書況")) : name,
                                         rs.text(QStringLiteral("備註")), rs.text(QStringLiteral("收入")),
                                         rs.money(QStringLiteral("金額")).text()};
        total.add(rs.money(QStringLiteral("金額")));
    }
    h.totals[5] = total.value();
}

}  // namespace

// Scales the whole total to hundredths, adds the amount and rounds again, so fractions are not
// carried from row to row. Three rows of 0.50 give 0, 0 and 0, although their exact sum is 1.50;
// 2.50 and then 1.50 give 2 and then 4 (3.50 goes to the even 4). Adding everything first and
// rounding once would give other totals.
void RunningTotal::add(Money amount)
{
    m_total = Money::fromHundredths(m_total * 100 + amount.hundredths()).roundedToWhole();
}

History read(const Query &q)
{
    History h;
    readRentals(q, h);
    readSales(q, h);
    readConditions(q, h);
    // Keeps the first error in the order rentals, sales, conditions. Each grid holds its own error
    // too, so a caller can still tell which lists are complete.
    for (const QString *e : {&h.rentals.error, &h.sales.error, &h.conditions.error})
        if (h.error.isEmpty() && !e->isEmpty())
            h.error = *e;
    return h;
}

// Writes *error only when the query fails and never clears it, so pass an empty string to tell a
// failed look-up from a code that is not in 店內書籍.
std::optional<std::array<QString, 4>> book(const QString &code, QString *error)
{
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 國際書碼, 書名, 類別, 集數 FROM 店內書籍 WHERE 國際書碼 = ?"), {code});
    if (!rs.ok() && error)
        *error = rs.error();
    if (rs.isEOF())
        return std::nullopt;
    return std::array<QString, 4>{rs.text(QStringLiteral("國際書碼")), rs.text(QStringLiteral("書名")),
                                  rs.text(QStringLiteral("類別")), rs.money(QStringLiteral("集數")).text()};
}

QString notFound(const QString &code)
{
    return QStringLiteral("書庫中未找到書碼:") + code + QStringLiteral(",請重新輸入");
}

QString categoryQuestion(const QString &category)
{
    return QStringLiteral("確定要執行{") + category + QStringLiteral("}查詢統計? 記錄過大時,請耐心等候!!");
}

QString categoryDone(const QString &category)
{
    return QStringLiteral("已完成{") + category + QStringLiteral("}查詢統計");
}

}  // namespace BookLog
