/*
 * Reads one copy's rentals, reservations and catalogue row by 國際書碼 and turns them into text for
 * the search window. Rental lines come from 外租內閱 and 外租內閱歷史 through UNION ALL, so those queries
 * bind their parameters once per table. Dates, grid cells and boxes are formatted by the type of a
 * named table column; shownRows does this for a whole grid and needs a column name for each
 * position. The history's totals and its out flag are then worked out from the formatted cells,
 * not from the stored values.
 */
#include "counter/BookCopyDetail.h"

#include "core/Money.h"
#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "history/HistoryText.h"

namespace BookCopyDetail {

namespace {

const QString kLive = QStringLiteral("外租內閱");
const QString kPast = QStringLiteral("外租內閱歷史");

QString shown(const QString &table, const QString &column, const QVariant &v)
{
    return HistoryText::cell(table, column, v);
}

// The renters of the book's lines in one state, both tables, the history's
// first; a line whose card has no member record keeps empty member fields.
QStringList renters(const QString &code, const QString &title, const QString &volume, const QString &state,
                    bool current)
{
    // The card printed comes from 客戶資料, not from the rental line, so it too is empty for a card
    // without a member record.
    const QString select = QStringLiteral(
        "SELECT c.卡號 AS 卡號, c.類別 AS 類別, c.姓名 AS 姓名, c.性別 AS 性別, c.電話 AS 電話, c.手機 AS 手機, "
        "c.地址 AS 地址, r.日期 AS 日期, r.限還日期 AS 限還日期, r.新書 AS 新書 "
        "FROM %1 r LEFT JOIN 客戶資料 c ON c.卡號 = r.卡號 WHERE r.國際書碼 = ? AND r.租況 = ?");
    Recordset rs = MSSQLMod::OpenSqlRs(select.arg(kPast) + QStringLiteral(" UNION ALL ") + select.arg(kLive),
                                       {code, state, code, state});
    const QString head = title + QLatin1Char(' ') + volume;
    if (rs.isEOF())
        return {head + (current ? QStringLiteral("集　〔未出租〕") : QStringLiteral("集　〔未被租借過〕"))};
    QStringList out{head + (current ? QStringLiteral("集 〔已出租〕") : QStringLiteral("集 〔已租借過〕"))};
    qint64 n = 0;
    for (; !rs.isEOF(); rs.MoveNext()) {
        ++n;
        const QString age = rs.integer(QStringLiteral("新書")) == 1 ? QStringLiteral("新書") : QStringLiteral("舊書");
        out << QStringLiteral("租書日:") + shown(kLive, QStringLiteral("日期"), rs.value(QStringLiteral("日期")))
                   + QStringLiteral("  限還日:")
                   + shown(kLive, QStringLiteral("限還日期"), rs.value(QStringLiteral("限還日期")))
                   + QStringLiteral(" (") + age + QStringLiteral(")");
        out << QString::number(n) + QStringLiteral(".卡號：") + rs.text(QStringLiteral("卡號")) + QStringLiteral("-")
                   + rs.text(QStringLiteral("類別"));
        out << rs.text(QStringLiteral("姓名")) + QStringLiteral(" - ") + rs.text(QStringLiteral("性別"))
                   + QStringLiteral(" -Tel:") + rs.text(QStringLiteral("電話")) + QStringLiteral(" - ")
                   + rs.text(QStringLiteral("手機"));
        out << rs.text(QStringLiteral("地址"));
        // Only a past renter is closed by an empty line: two current renters give 1 + 2 × 4 = 9
        // lines, two past ones 1 + 2 × 5 = 11.
        if (!current)
            out << QString();
    }
    return out;
}

// A grid's rows as shown: each cell by its column's type in the table named.
QList<QVariantList> shownRows(const Recordset &rs, const QString &table, const QStringList &sourceColumns)
{
    QList<QVariantList> rows;
    for (const QVariantList &row : rs.rows()) {
        QVariantList cells;
        // Cells and names are matched by position, and a row is cut after the last name given.
        // This keeps the trailing rid of the history query, selected only for sorting, out of the
        // grid.
        for (int i = 0; i < row.size() && i < sourceColumns.size(); ++i)
            cells << shown(table, sourceColumns.at(i), row.at(i));
        rows << cells;
    }
    return rows;
}

}  // namespace

QStringList currentRenters(const QString &code, const QString &title, const QString &volume)
{
    return renters(code, title, volume, QStringLiteral("已租"), true);
}

QStringList pastRenters(const QString &code, const QString &title, const QString &volume)
{
    return renters(code, title, volume, QStringLiteral("已還"), false);
}

qint64 addRounded(qint64 total, const QString &cell)
{
    // Works in hundredths: a total of 10 and a cell of 2.50 give 1250 / 100 = 12.5, rounded to 12,
    // while a total of 11 gives 13.5, rounded to 14. Since each step rounds, the end result can
    // depend on the order of the lines.
    return Money::divide(total * 100 + Money::leading(cell).hundredths(), 100);
}

History history(const QString &code)
{
    History h;
    h.headings = QStringList{QStringLiteral("租書日期"), QStringLiteral("租書時間"), QStringLiteral("還書日期"),
                             QStringLiteral("租況"),     QStringLiteral("卡號"),     QStringLiteral("類別"),
                             QStringLiteral("姓名"),     QStringLiteral("動作"),     QStringLiteral("國際書碼"),
                             QStringLiteral("書名"),     QStringLiteral("集數"),     QStringLiteral("租金"),
                             QStringLiteral("扣金"),     QStringLiteral("餘點"),     QStringLiteral("回饋金"),
                             QStringLiteral("限還日期"), QStringLiteral("限還書箱")};
    // The first 17 columns stand in the order of the headings; shownRows and the fixed indexes of
    // the totals loop rely on it, so a column moved here has to move there too. The union is
    // wrapped as t because its sort uses a CASE expression, where a bare UNION is sorted by its
    // output columns.
    const QString select = QStringLiteral(
        "SELECT r.日期 AS 租書日期, r.租書時間 AS 租書時間, r.還書日期 AS 還書日期, r.租況 AS 租況, r.卡號 AS 卡號, "
        "r.會員類別 AS 類別, c.姓名 AS 姓名, r.動作 AS 動作, r.國際書碼 AS 國際書碼, r.書名 AS 書名, r.集數 AS 集數, "
        "r.租金 AS 租金, r.扣金 AS 扣金, r.餘點 AS 餘點, r.回饋金 AS 回饋金, r.限還日期 AS 限還日期, "
        "r.限還書箱 AS 限還書箱, r.rid AS rid FROM %1 r LEFT JOIN 客戶資料 c ON c.卡號 = r.卡號 WHERE r.國際書碼 = ?");
    // A line not yet returned sorts below the returned lines of its day, on both backends.
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT * FROM (") + select.arg(kPast) + QStringLiteral(" UNION ALL ") + select.arg(kLive)
            + QStringLiteral(") t ORDER BY 租書日期 DESC, CASE WHEN 還書日期 IS NULL THEN 1 ELSE 0 END, 還書日期 DESC, rid DESC"),
        {code, code});
    if (!rs.ok()) {
        h.ok = false;
        return h;
    }
    QStringList source = h.headings;
    // Headings 0 and 5 are aliases; a cell's type is looked up under the table's own column name.
    source[0] = QStringLiteral("日期");
    source[5] = QStringLiteral("會員類別");
    h.rows = shownRows(rs, kLive, source);
    for (const QVariantList &row : h.rows) {
        ++h.rentals;
        // Columns 11, 12 and 14 are 租金, 扣金 and 回饋金. Column 2 is 還書日期, and a single line with it
        // empty marks the book as out.
        h.rent = addRounded(h.rent, row.at(11).toString());
        h.deducted = addRounded(h.deducted, row.at(12).toString());
        h.rebate = addRounded(h.rebate, row.at(14).toString());
        if (row.at(2).toString().isEmpty())
            h.out = true;
    }
    return h;
}

QStringList History::totalsCaptions() const
{
    return {QStringLiteral("　租次:%1").arg(rentals), QStringLiteral("　租金:%1").arg(rent),
            QStringLiteral("　扣金:%1").arg(deducted), QStringLiteral("回饋金:%1").arg(rebate)};
}

QString History::statusCaption() const
{
    // Goes by the rental lines, not by 庫存: a book without any line reads as in the shop.
    return out ? QStringLiteral("書已出租") : QStringLiteral("書在店內");
}

Reservations reservations(const QString &code)
{
    Reservations r;
    r.headings = QStringList{QStringLiteral("卡號"),     QStringLiteral("會員類別"), QStringLiteral("姓名"),
                             QStringLiteral("書名"),     QStringLiteral("集數"),     QStringLiteral("書籍類別"),
                             QStringLiteral("排放櫃位"), QStringLiteral("預約日期"), QStringLiteral("預約期限"),
                             QStringLiteral("借書日期")};
    // The inner JOIN leaves out a reservation whose card has no row in 客戶資料, unlike the LEFT JOIN
    // of the rental queries.
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT b.卡號, b.會員類別, c.姓名, b.書名, b.集數, b.書籍類別, b.排放櫃位, b.預約日期, "
                       "b.預約期限, b.借書日期 FROM 書籍預約 b JOIN 客戶資料 c ON c.卡號 = b.卡號 "
                       "WHERE b.國際書碼 = ? ORDER BY b.預約日期 DESC, b.rid"),
        {code});
    if (!rs.ok()) {
        r.ok = false;
        return r;
    }
    QStringList source = r.headings;
    source[2] = QStringLiteral("卡號");  // 姓名 is a text like 卡號
    r.rows = shownRows(rs, QStringLiteral("書籍預約"), source);
    return r;
}

std::optional<Record> record(const QString &code)
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 店內書籍 WHERE 國際書碼 = ? ORDER BY rid"), {code});
    if (rs.isEOF())
        return std::nullopt;
    static const char *const kColumns[23] = {"建檔日期", "國際書碼", "類別",   "櫃位",   "店內書碼", "書名",
                                             "系列",     "作者",     "出版社", "書商代碼", "集數",   "定價",
                                             "庫存",     "借出",     "時間",   "年禁",   "完篇",     "卡號",
                                             "租書日期", "限還日期", "租金",   "折扣",   "系列代碼"};
    Record rec;
    for (int i = 0; i < 23; ++i) {
        // The position in kColumns is the box number, while the value is fetched by name, so the
        // table's own column order does not matter.
        const QString column = QString::fromUtf8(kColumns[i]);
        rec.boxes[size_t(i)] = shown(QStringLiteral("店內書籍"), column, rs.value(column));
    }
    const QTime time = StoredDate::time(rs.value(QStringLiteral("時間")));
    // Boxes 14, 15, 16 and 21 already hold the plain cell from the loop and are replaced from here
    // on, so these steps must follow it. The flags read 是 only for a stored 1.
    rec.boxes[14] = time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
    rec.ageBarred = rs.integer(QStringLiteral("年禁")) == 1;
    rec.complete = rs.integer(QStringLiteral("完篇")) == 1;
    const auto yesNo = [](bool yes) { return yes ? QStringLiteral("是") : QStringLiteral("否"); };
    rec.boxes[15] = yesNo(rec.ageBarred);
    rec.boxes[16] = yesNo(rec.complete);
    rec.boxes[21] = yesNo(rs.integer(QStringLiteral("折扣")) == 1);
    return rec;
}

}  // namespace BookCopyDetail
