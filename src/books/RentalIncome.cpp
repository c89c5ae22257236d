/*
 * Adds up rental lines per book over 外租內閱歷史 and 外租內閱. ofBook asks for one code, byCreationDates
 * for a range of books; both group each table by itself, put the halves together, group again and
 * turn the result into Row values through rowOf. sweep drives ofBook over a list of codes and
 * reports through callbacks, while history returns the single lines. The other public functions
 * build the texts shown around the two analyses.
 */
#include "books/RentalIncome.h"

#include "db/QueryFacade.h"

namespace RentalIncome {

namespace {

// Reads the current row by column name, so a query feeding it has to keep these aliases; it
// doesn't move the recordset.
Row rowOf(const Recordset &rs)
{
    Row r;
    r.code = rs.text(QStringLiteral("國際書碼"));
    r.title = rs.text(QStringLiteral("書名"));
    r.volume = rs.isNull(QStringLiteral("集數")) ? QString() : rs.money(QStringLiteral("集數")).text();
    r.rent = rs.money(QStringLiteral("總租金"));
    r.overdue = rs.money(QStringLiteral("總逾期金"));
    r.rentals = rs.integer(QStringLiteral("總租次數"));
    return r;
}

QString shortDate(const QDate &d) { return d.toString(QStringLiteral("yyyy/M/d")); }

}  // namespace

QStringList Row::cells() const
{
    return {code, title, volume, rent.text(), overdue.text(), QString::number(rentals)};
}

BookTotals ofBook(const QString &code)
{
    static const QString perTable =
        QStringLiteral("SELECT 國際書碼, 書名, 集數, SUM(租金) AS 總租金, SUM(扣金) AS 總逾期金, SUM(數量) AS 總租次數 "
                       "FROM %1 WHERE 國際書碼 = ? GROUP BY 國際書碼, 書名, 集數");
    // A book with lines in both tables comes as two rows, which the outer SUM adds: 3 rentals in
    // one and 2 in the other give 5. UNION ALL matters, because UNION would drop one of two rows
    // with equal sums. The code is bound once per half.
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 國際書碼, 書名, 集數, SUM(總租金) AS 總租金, SUM(總逾期金) AS 總逾期金, "
                       "SUM(總租次數) AS 總租次數 FROM (%1 UNION ALL %2) t GROUP BY 國際書碼, 書名, 集數 "
                       "ORDER BY 書名, 集數")
            .arg(perTable.arg(QStringLiteral("外租內閱歷史")), perTable.arg(QStringLiteral("外租內閱"))),
        {code, code});
    BookTotals out;
    if (!rs.ok())
        out.error = rs.error();
    else if (!rs.isEOF())
        out.row = rowOf(rs);
    return out;
}

RangeTotals byCreationDates(const QDate &first, const QDate &second)
{
    // Per table the books of the range joined to their lines (the lines'
    // index on 國際書碼 serves each book), then both added up per book.
    static const QString perTable =
        QStringLiteral("SELECT b.國際書碼, b.書名, b.集數, COALESCE(SUM(a.租金), 0) AS 總租金, "
                       "COALESCE(SUM(a.扣金), 0) AS 總逾期金, COALESCE(SUM(a.數量), 0) AS 總租次數 "
                       "FROM 店內書籍 b LEFT JOIN %1 a ON a.國際書碼 = b.國際書碼 "
                       "WHERE b.建檔日期 >= ? AND b.建檔日期 <= ? GROUP BY b.國際書碼, b.書名, b.集數");
    // The dates are bound as text, the pair once per half in the order of the placeholders. They
    // aren't swapped, so a first day after the second matches no book.
    const QString from = first.toString(QStringLiteral("yyyy-MM-dd"));
    const QString to = second.toString(QStringLiteral("yyyy-MM-dd"));
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 國際書碼, 書名, 集數, SUM(總租金) AS 總租金, SUM(總逾期金) AS 總逾期金, "
                       "SUM(總租次數) AS 總租次數 FROM (%1 UNION ALL %2) t GROUP BY 國際書碼, 書名, 集數 "
                       "ORDER BY 總租金 DESC, 國際書碼, 書名, 集數")
            .arg(perTable.arg(QStringLiteral("外租內閱歷史")), perTable.arg(QStringLiteral("外租內閱"))),
        {from, to, from, to});
    RangeTotals out;
    if (!rs.ok()) {
        out.error = rs.error();
        return out;
    }
    for (; !rs.isEOF(); rs.MoveNext())
        out.rows << rowOf(rs);
    return out;
}

QString emptyListMessage() { return QStringLiteral("目前書籍列表數是空值,無法分析"); }

QString sweepQuestion(int books)
{
    return QStringLiteral("目前書籍列表數:%1 ,若過多書籍數分析租書將需要時間;是否開始分析?").arg(books);
}

QString sweepHeading(int books) { return QStringLiteral("分析書籍數：%1本(內閱顯示)").arg(books); }

QString rangeTitle() { return QStringLiteral("依建檔日期分析租況"); }

QString rangeQuestion(const QDate &first, const QDate &second)
{
    return QStringLiteral("確定要依據書籍建檔日期:") + shortDate(first) + QStringLiteral("～") + shortDate(second)
        + QStringLiteral(" 統計租次.租金.扣金 ?");
}

QString rangeHeading(const QDate &first, const QDate &second)
{
    return QStringLiteral("依據書籍建檔日期:") + shortDate(first) + QStringLiteral("～") + shortDate(second)
        + QStringLiteral(" 統計租次.租金.扣金(內閱顯示)");
}

int sweep(const QStringList &codes, const Sweep &sink, std::stop_token stop)
{
    // The token is looked at after a book, so a list that isn't empty gets at least one book even
    // when the stop came before the start. Stopped during the second of five codes, the sweep
    // returns 2. An empty code runs no query but counts as done.
    int done = 0;
    for (int i = 0; i < codes.size(); ++i) {
        const int number = i + 1;
        if (sink.started)
            sink.started(number, codes.at(i));
        // A book whose query fails keeps its placeholders; the next one follows.
        if (!codes.at(i).isEmpty()) {
            const BookTotals t = ofBook(codes.at(i));
            if (t.row && sink.filled)
                sink.filled(number, *t.row);
        }
        ++done;
        // Runs before the token is checked, so a stop asked for by an event handled here ends the
        // sweep without another query.
        if (sink.between)
            sink.between();
        if (stop.stop_requested())
            break;
    }
    return done;
}

Recordset history(const QString &code)
{
    // The LEFT JOIN keeps lines whose 卡號 has no customer, with 姓名 and 性別 null. rid is read just to
    // order lines of the same 日期 and stays out of the result.
    static const QString perTable =
        QStringLiteral("SELECT a.日期, a.租況, a.卡號, a.會員類別, b.姓名, b.性別, a.限還日期, a.還書日期, a.扣金, a.租金, "
                       "a.rid FROM %1 a LEFT JOIN 客戶資料 b ON a.卡號 = b.卡號 WHERE a.國際書碼 = ?");
    return MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 日期, 租況, 卡號, 會員類別, 姓名, 性別, 限還日期, 還書日期, 扣金, 租金 FROM (%1 UNION ALL %2) "
                       "tmp ORDER BY 日期 DESC, rid DESC")
            .arg(perTable.arg(QStringLiteral("外租內閱歷史")), perTable.arg(QStringLiteral("外租內閱"))),
        {code, code});
}

}  // namespace RentalIncome
