/*
 * Builds the report of booth bills for a Filter. run reads the booths as columns, then the amounts
 * per day and staff member for the list, then bill items, bills and goods for the text; the four
 * queries after the booths share one condition from where, which is written for the bill alias b.
 * The first query that fails ends the run, with its error in the result. page turns a finished
 * Result into HTML, and writeFiles stores the text and the page.
 */
#include "booths/BoothAccounts.h"

#include "core/Clock.h"
#include "core/Money.h"
#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "io/ShopFolder.h"
#include "io/TextFiles.h"

#include <QHash>

namespace BoothAccounts {

namespace {

QString textOf(const Recordset &rs, const QString &column) { return rs.isNull(column) ? QString() : rs.text(column); }
QString dayText(const Recordset &rs)
{
    // Gives one form of a day for display, for keys and for comparing rows. A stored value that
    // can't be read as a date is kept as its own text.
    const QDate d = StoredDate::day(rs.value(QStringLiteral("日期")));
    return d.isValid() ? Clock::dateText(d) : textOf(rs, QStringLiteral("日期"));
}
QString n(qint64 v) { return QString::number(v); }

const QString kShortRule = QString(29, QLatin1Char('-'));
const QString kLongRule = QString(44, QLatin1Char('-'));

// The run's condition on the bill b, with its parameters.
QString where(const Filter &f, QVariantList *params)
{
    // Each condition appends its values as it is added, so params stay in the order of the
    // placeholders. The bound is exclusive: with a boothCount of 8, the highest 序號 taken is 7. A
    // query using this text must name 包廂消費記錄 b and may contain the condition just once per copy of
    // params.
    QString w = QStringLiteral("b.序號 < ?");
    *params << f.boothCount;
    if (f.period) {
        w += QStringLiteral(" AND b.日期 >= ? AND b.日期 <= ?");
        *params << Clock::dateText(f.from) << Clock::dateText(f.to);
    } else {
        w += QStringLiteral(" AND b.日期 = ?");
        *params << Clock::dateText(f.day);
    }
    if (f.byStaff) {
        w += QStringLiteral(" AND b.員工 = ?");
        *params << f.staff;
    }
    return w;
}

QString billKey(const Recordset &rs)
{
    // A bill is known by all three parts, as in the joins below. The separator keeps the parts
    // apart, so 序號 1 with 編號 23 can't meet 序號 12 with 編號 3. Items and bills must both build their
    // keys here to find each other.
    return textOf(rs, QStringLiteral("序號")) + QLatin1Char('|') + dayText(rs) + QLatin1Char('|')
        + textOf(rs, QStringLiteral("編號"));
}

QString modeMark(const QString &code)
{
    // An unknown or empty code gives no mark, and the bill's line is still printed.
    const QString c = code.trimmed();
    if (c == QStringLiteral("0"))
        return QStringLiteral("<計時>");
    if (c == QStringLiteral("1"))
        return QStringLiteral("<包時>");
    if (c == QStringLiteral("2"))
        return QStringLiteral("<過夜>");
    return {};
}

}  // namespace

std::optional<Money> billTotal(const Filter &f, QString *error)
{
    QVariantList params;
    const QString w = where(f, &params);
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT SUM(b.金額) AS 金額 FROM 包廂消費記錄 b WHERE ") + w, params);
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return std::nullopt;
    }
    // SUM over no bills is one row holding NULL, which converts to 0. No bills therefore means a
    // total of zero, while nullopt is kept for a failed query.
    return rs.isEOF() ? Money() : Money::whole(rs.value(QStringLiteral("金額")).toLongLong());
}

QString noStaffMessage() { return QStringLiteral("條件:指定人員,無人員名單;無法統計!"); }

QString heading(const Filter &f)
{
    QString h = f.byStaff ? QStringLiteral("〔員工：") + f.staff + QStringLiteral(" ") : QStringLiteral("〔全部員工 ");
    if (f.period)
        h += QStringLiteral("日期範圍：") + Clock::dateText(f.from) + QStringLiteral("～") + Clock::dateText(f.to);
    else
        h += QStringLiteral("日期：") + Clock::dateText(f.day);
    return h + QStringLiteral("〕　消費記錄");
}

QList<Booth> booths(int boothCount, PostingResult *result)
{
    QList<Booth> out;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 序號, 號碼 FROM 包廂設定 WHERE 序號 < ? ORDER BY 號碼, 序號"),
                                       {boothCount});
    // An empty list can mean no booths or a failed query; result, when given, tells them apart.
    if (result)
        *result = rs.ok() ? PostingResult::success() : PostingResult::failure(rs.error());
    for (; !rs.isEOF(); rs.MoveNext())
        out << Booth{rs.integer(QStringLiteral("序號")), textOf(rs, QStringLiteral("號碼"))};
    return out;
}

QList<QStringList> Result::cells() const
{
    QList<QStringList> out;
    for (const Row &r : rows) {
        // The first four cells and the amounts after them follow the order in which run fills
        // columns. The totals row passes through here too, with staff and date empty.
        QStringList c{n(r.number), r.staff, r.date, n(r.total)};
        for (qint64 a : r.amounts)
            c << n(a);
        out << c;
    }
    return out;
}

Result run(const Filter &f)
{
    Result out;
    out.heading = heading(f);
    // Checked before any query. The heading is already set, so a refused result can still be shown
    // under its title.
    if (f.byStaff && f.staff.isEmpty()) {
        out.result = PostingResult::refusal(noStaffMessage());
        return out;
    }
    PostingResult read;
    const QList<Booth> columns = booths(f.boothCount, &read);
    if (!read) {
        out.result = read;
        return out;
    }
    out.columns = QStringList{QStringLiteral("編號"), QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("合計")};
    // Maps a booth's 序號 to its place in a row's amounts. Booths sorted by 號碼 with 序號 5 then 2 give
    // 5 the place 0 and 2 the place 1, and their headings are appended in the same order.
    QHash<qint64, int> columnOf;
    for (const Booth &b : columns) {
        columnOf.insert(b.serial, int(columnOf.size()));
        out.columns << b.number;
    }
    // Returns a copy of out as filled so far, so heading, columns and perhaps rows can be present
    // beside the error; callers have to test result first.
    const auto fail = [&out](const Recordset &rs) {
        out.result = PostingResult::failure(rs.error());
        return out;
    };

    // ---- the list: one row per day and staff member ----
    QVariantList params;
    const QString w = where(f, &params);
    Recordset groups = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT b.日期, b.員工, b.序號, SUM(b.金額) AS 金額 FROM 包廂消費記錄 b "
                                                          "WHERE %1 GROUP BY b.日期, b.員工, b.序號 "
                                                          "ORDER BY b.日期, b.員工, b.序號")
                                               .arg(w),
                                           params);
    if (!groups.ok())
        return fail(groups);
    // Doubles as the template for new rows, which copy its zero amounts and false marks. It must
    // stay at zero until the reading loop is over, which is why the sums are added in a second
    // pass.
    Row totals;
    totals.amounts = QList<qint64>(columns.size(), 0);
    totals.marked = QList<bool>(columns.size(), false);
    for (; !groups.isEOF(); groups.MoveNext()) {
        const QString date = dayText(groups), staff = textOf(groups, QStringLiteral("員工"));
        // Compares with the last row alone, which works because the query sorts by day and staff,
        // so the booths of one row arrive together.
        if (out.rows.isEmpty() || out.rows.last().date != date || out.rows.last().staff != staff)
            out.rows << Row{out.rows.size() + 1, staff, date, 0, totals.amounts, totals.marked};
        // A 序號 without a booth in 包廂設定 has no column and adds nothing to the list. Its row is
        // already opened above, so a day with just such bills still shows, with zeros.
        const int c = columnOf.value(groups.integer(QStringLiteral("序號")), -1);
        if (c < 0)
            continue;
        Row &row = out.rows.last();
        row.amounts[c] += groups.integer(QStringLiteral("金額"));
        // Tells a booth whose bills add up to 0 from one without bills, which the amount can't
        // show.
        row.marked[c] = true;
    }
    // Adds across and down: rows of 300 and 200, and of 100 and 0, get the totals 500 and 100; the
    // last row then holds 400 and 200, 600 in all, and number 3. An empty list gets no totals row.
    if (!out.rows.isEmpty()) {
        for (Row &row : out.rows) {
            for (int c = 0; c < row.amounts.size(); ++c) {
                row.total += row.amounts[c];
                totals.amounts[c] += row.amounts[c];
            }
            totals.total += row.total;
        }
        totals.number = out.rows.size() + 1;
        out.rows << totals;
    }

    // ---- the text report ----
    QStringList &t = out.text;
    t << QString() << QStringLiteral("統計　") + out.heading << kShortRule << QStringLiteral("■包廂消費主/明細記錄■")
      << kShortRule;
    // The item lines are collected before the bills are read, so each bill can print its own
    // straight below it. The join to the bill lets the condition on b apply to the items as well.
    QHash<QString, QStringList> itemsOf;
    Recordset items = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT d.序號, d.日期, d.編號, d.項目, d.金額 FROM 包廂消費明細記錄 d "
                       "JOIN 包廂消費記錄 b ON b.序號 = d.序號 AND b.日期 = d.日期 AND b.編號 = d.編號 "
                       "WHERE %1 ORDER BY d.序號, d.日期, d.編號, d.水號, d.rid")
            .arg(w),
        params);
    if (!items.ok())
        return fail(items);
    for (; !items.isEOF(); items.MoveNext()) {
        QStringList &lines = itemsOf[billKey(items)];
        // The number is taken from the bill's own list before the line is appended, so it starts
        // at 1 for each bill.
        lines << QStringLiteral("∟") + n(lines.size() + 1) + QStringLiteral(".") + textOf(items, QStringLiteral("項目"))
                + QStringLiteral(" 計:") + textOf(items, QStringLiteral("金額"));
    }
    // The booth's 號碼 comes from a subquery with MIN, which yields one value in any case. A join
    // would drop a bill whose booth isn't set up and repeat one whose 序號 occurs twice.
    Recordset bills = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT b.序號, (SELECT MIN(s.號碼) FROM 包廂設定 s WHERE s.序號 = b.序號) AS 號碼, b.員工, b.日期, "
                       "b.編號, b.金額, b.開始, b.包時, b.結束, b.人數, b.卡號, b.方式, b.備註 FROM 包廂消費記錄 b "
                       "WHERE %1 ORDER BY b.日期, b.員工, b.編號, b.序號")
            .arg(w),
        params);
    if (!bills.ok())
        return fail(bills);
    // Hides the function billTotal inside run; this is the sum of the bills printed.
    qint64 billTotal = 0;
    for (int i = 1; !bills.isEOF(); bills.MoveNext(), ++i) {
        const auto v = [&bills](const char *column) { return textOf(bills, QString::fromUtf8(column)); };
        t << n(i) + QStringLiteral(".員工:") + v("員工") + QStringLiteral(" 日期:") + dayText(bills) + QStringLiteral(" ")
                + modeMark(v("方式")) + QStringLiteral(" 廂:") + v("號碼") + QStringLiteral(" 金:") + v("金額")
                + QStringLiteral(" 開:") + v("開始") + QStringLiteral(" 截:") + v("包時") + QStringLiteral(" 結:") + v("結束")
                + QStringLiteral(" 人:") + v("人數") + QStringLiteral(" 卡:") + v("卡號") + QStringLiteral(" 註:") + v("備註");
        // A bill without items finds an empty list here, and no line is added.
        t << itemsOf.value(billKey(bills));
        billTotal += bills.integer(QStringLiteral("金額"));
    }
    t << QStringLiteral(" ") << QStringLiteral("  ◎合計：") + n(billTotal) + QStringLiteral("元") << QStringLiteral(" ")
      << QString() << QString() << kShortRule << QStringLiteral("■商品銷售庫存量■") << kShortRule;

    // Ends in a comma and a space or is empty, so it fits before f.條碼 in both the select list and
    // the grouping. With a staff filter each goods line then carries 員工, which the output below
    // reads under the same condition.
    const QString staffColumn = f.byStaff ? QStringLiteral("b.員工, ") : QString();
    // The unit price is part of the grouping: 2 pieces at 30 and 1 at 25 on one day make two
    // lines. The stock is looked up outside the grouping, so it isn't summed with the sales.
    Recordset goods = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT g.*, (SELECT MIN(k.庫存) FROM 店內書籍 k WHERE k.國際書碼 = g.條碼) AS 庫存 FROM ("
                       "SELECT f.日期, %2f.條碼, f.品名, f.單價, SUM(f.數量) AS 數量, SUM(f.金額) AS 金額 FROM 點餐記錄 f "
                       "JOIN 包廂消費記錄 b ON b.編號 = f.編號 AND b.日期 = f.日期 AND b.序號 = f.序號 "
                       "WHERE %1 GROUP BY f.日期, %2f.條碼, f.品名, f.單價) g ORDER BY g.日期, %3g.條碼, g.品名, g.單價")
            .arg(w, staffColumn, f.byStaff ? QStringLiteral("g.員工, ") : QString()),
        params);
    if (!goods.ok())
        return fail(goods);
    qint64 quantity = 0, goodsTotal = 0;
    for (int i = 1; !goods.isEOF(); goods.MoveNext(), ++i) {
        const auto v = [&goods](const char *column) { return textOf(goods, QString::fromUtf8(column)); };
        quantity += goods.integer(QStringLiteral("數量"));
        goodsTotal += goods.integer(QStringLiteral("金額"));
        const QString price = goods.isNull(QStringLiteral("單價")) ? QString() : goods.money(QStringLiteral("單價")).text();
        t << n(i) + (f.byStaff ? QStringLiteral(".員工:") + v("員工") + QStringLiteral(" 日期:") : QStringLiteral(".日期:"))
                + dayText(goods) + QStringLiteral(" 條碼:") + v("條碼") + QStringLiteral(" ") + v("品名") + QStringLiteral(" ")
                + price + QStringLiteral("x") + v("數量") + QStringLiteral("=") + v("金額") + QStringLiteral("　 (現庫存=")
                + v("庫存") + QStringLiteral(")");
    }
    // Goods are taken as part of the bill amounts, so the booth share is the difference: 1000
    // billed with 300 of goods prints 700 and 300.
    t << QStringLiteral(" ")
      << QStringLiteral("  ◎合計  數量：") + n(quantity) + QStringLiteral("  金額：") + n(goodsTotal) + QStringLiteral("元")
      << QStringLiteral(" ") << QString() << QString() << kLongRule
      << QStringLiteral("★　包廂合計：") + n(billTotal - goodsTotal) + QStringLiteral("元,商品合計：") + n(goodsTotal)
             + QStringLiteral("元")
      << kLongRule;
    // The count includes the totals row: three rows of days and staff give 4, an empty list 0.
    out.result = PostingResult::success({}, out.rows.size());
    return out;
}

HtmlReport page(const Result &result)
{
    HtmlReport p(result.heading);
    p.paragraph(QStringLiteral("◎ 統計 ") + result.heading + QStringLiteral(" ◎"));
    p.paragraph(QStringLiteral("　"));
    p.beginTable();
    if (!result.rows.isEmpty())
        p.headerRow(result.columns);
    for (const QStringList &row : result.cells())
        p.row(row);
    p.endTable();
    // Lines are escaped one by one before they are joined, since escaping afterwards would also
    // turn the line breaks into text. Without it the angle brackets of modeMark's marks would be
    // read as tags.
    QStringList escaped;
    for (const QString &line : result.text)
        escaped << HtmlReport::escape(line);
    p.raw(QStringLiteral("<table border='1' width='100%' cellspacing='0' cellpadding='0' style='border-collapse: collapse'>"
                         "<tr><td align='left'>")
          + escaped.join(QStringLiteral("<br>\r\n")) + QStringLiteral("<br>\r\n</td></tr></table>"));
    return p;
}

QString textFilePath() { return ShopFolder::file(kTextFile); }
QString pagePath() { return ShopFolder::file(kPageFile); }

bool writeFiles(const Result &result, QString *error)
{
    // A refused or failed run empties both files, so no earlier report is left to be taken for
    // this one. The return value tells whether the writing worked, not whether the run did.
    if (!result.result) {
        return TextFiles::write(textFilePath(), QString(), error) && TextFiles::write(pagePath(), QString(), error);
    }
    QString text;
    for (const QString &line : result.text)
        text += line + QStringLiteral("\r\n");
    // The page is written after the text file; if the text fails, the page keeps its former
    // content.
    if (!TextFiles::write(textFilePath(), text, error))
        return false;
    HtmlReport p = page(result);
    return p.save(kPageFile, error);
}

}  // namespace BoothAccounts
