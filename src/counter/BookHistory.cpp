/*
 * Gathers a book's rental lines and sums from both rental tables, and sorts the volumes of its set
 * by whether a card has had them. The BookHistory functions each run one query. SetBooks::read
 * looks the book up first, chooses the set by number or title key, then fills the two lists; a row
 * built by rowText gives its code back through codeOfRow.
 */
#include "counter/BookHistory.h"

#include "db/QueryFacade.h"

namespace BookHistory {

std::optional<QString> label(const QString &code)
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 書名, 集數 FROM 店內書籍 WHERE 國際書碼 = ?"), {code});
    if (rs.isEOF())
        return std::nullopt;
    return rs.text(QStringLiteral("書名")) + QStringLiteral("/第")
        + QString::number(rs.money(QStringLiteral("集數")).roundedToWhole()) + QStringLiteral("集");
}

Totals totals(const QString &code)
{
    // SUM without GROUP BY yields a row even where nothing matches, and the outer SUM passes over
    // the NULL of an empty table, so a book with lines in only one table still gets its sums.
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT SUM(總租次) AS 總租次, SUM(總租金) AS 總租金, SUM(總扣金) AS 總扣金 FROM ("
                       " SELECT SUM(數量) AS 總租次, SUM(租金) AS 總租金, SUM(扣金) AS 總扣金 FROM 外租內閱歷史"
                       " WHERE 國際書碼 = ?"
                       " UNION ALL"
                       " SELECT SUM(數量), SUM(租金), SUM(扣金) FROM 外租內閱 WHERE 國際書碼 = ?) t"),
        {code, code});
    Totals t;
    if (rs.isEOF())
        return t;
    t.rentals = rs.integer(QStringLiteral("總租次"));
    t.rent = rs.money(QStringLiteral("總租金"));
    t.deducted = rs.money(QStringLiteral("總扣金"));
    return t;
}

Recordset lines(const QString &code)
{
    // The order is tied to kStatusColumn and the other mark constants, which count from 1: 租況 is
    // the 6th. rid is selected so that the sort of the UNION can name it.
    const QString columns = QStringLiteral(
        "卡號, 會員類別, 日期, 租書時間, 動作, 租況, 集數, 扣金, 租金, 餘點, 回饋金, 折扣金, 限還日期, 還書日期, "
        "方案備註, 備註, rid");
    return MSSQLMod::OpenSqlRs(QStringLiteral("SELECT %1 FROM 外租內閱歷史 WHERE 國際書碼 = ?"
                                              " UNION ALL SELECT %1 FROM 外租內閱 WHERE 國際書碼 = ?"
                                              " ORDER BY 租況, 日期 DESC, 租書時間 DESC, rid DESC")
                                   .arg(columns),
                               {code, code});
}

}  // namespace BookHistory

namespace SetBooks {

QString Volume::rowText() const
{
    return QStringLiteral("   ") + volume + QStringLiteral("集-") + marker + QString(20, QLatin1Char(' '))
        + QStringLiteral("/") + code;
}

QString titleKey(const QString &title)
{
    QString t = title;
    // "ABC(12)" becomes "ABC 12" and then "ABC"; "(X)ABC" now begins with a blank and ends as an
    // empty key.
    t.replace(QLatin1Char('('), QLatin1Char(' ')).remove(QLatin1Char(')'));
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        t = t.left(blank + 1);
    return t.trimmed().remove(QLatin1Char('\''));
}

SetView read(const QString &card, const QString &code)
{
    SetView v;
    Recordset book =
        MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 書名, 套書 FROM 店內書籍 WHERE 國際書碼 = ?"), {code});
    if (book.isEOF())
        return v;
    v.found = true;
    v.setNo = book.integer(QStringLiteral("套書"));
    v.key = titleKey(book.text(QStringLiteral("書名")));
    book.close();

    QString where;
    // Placeholders bind in the order of the SQL text: both card subqueries stand before the WHERE
    // of b, so the parameters that choose the set are appended after the two cards.
    QVariantList params{card, card};
    if (v.setNo > 0) {
        where = QStringLiteral("套書 = ?");
        params << v.setNo;
    } else if (v.setNo == 0 && !v.key.isEmpty()) {
        where = QStringLiteral("substr(書名, 1, ?) = ?");
        params << int(v.key.size()) << v.key;
    } else {
        where = QStringLiteral("國際書碼 = ?");
        params << code;
    }
    // Every line counts, whatever its 租況 or 動作: taken back, read in the
    // shop and long since returned alike.
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT b.國際書碼, b.集數,"
                       " (SELECT COUNT(*) FROM 外租內閱 l WHERE l.國際書碼 = b.國際書碼 AND l.卡號 = ?) AS 租數,"
                       " (SELECT COUNT(*) FROM 外租內閱歷史 h WHERE h.國際書碼 = b.國際書碼 AND h.卡號 = ?) AS 租數1,"
                       " (SELECT MAX(s.庫存) FROM 店內書籍 s WHERE s.國際書碼 = b.國際書碼) AS 庫存"
                       " FROM (SELECT DISTINCT 國際書碼, 書名, 集數 FROM 店內書籍 WHERE %1) b"
                       " ORDER BY b.集數, b.國際書碼")
            .arg(where),
        params);
    for (; !rs.isEOF(); rs.MoveNext()) {
        Volume vol;
        vol.code = rs.text(QStringLiteral("國際書碼"));
        const Money volume = rs.money(QStringLiteral("集數"));
        vol.volume = QString::number(volume.roundedToWhole());
        // 庫存 is the highest among the copies of the code, so copies with 0 and 1 read 店; a NULL
        // stock reads 店 as well.
        vol.marker = !rs.isNull(QStringLiteral("庫存")) && rs.integer(QStringLiteral("庫存")) <= 0
            ? QStringLiteral("借")
            : QStringLiteral("店");
        if (rs.integer(QStringLiteral("租數")) == 0 && rs.integer(QStringLiteral("租數1")) == 0)
            v.notRented << vol;
        else
            v.rented << vol;
        // Overwritten on each row, so the sort by 集數 decides which volume stays.
        v.lastVolume = volume.text();
    }
    return v;
}

QString codeOfRow(const QString &rowText)
{
    // The first slash is the separator rowText put in, as the number and marker before it hold
    // none; a slash inside the code is kept.
    const qsizetype slash = rowText.indexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : rowText.mid(slash + 1).trimmed();
}

}  // namespace SetBooks
