/*
 * Sets 庫存 of the books in chosen categories to 0 or 1 according to whether a rental is open, and
 * works out which volume numbers are absent from titles found by a search. For stock, plan counts
 * the affected books and writes nothing, question words the confirmation from that count, and run
 * does the update on its own, reading the rentals again. For volumes, search takes a column index
 * into fields, turns each title's highest volume into a limit with topOf, and passes the volumes
 * held to missingVolumes. Database errors come back inside the returned structures.
 */
#include "books/CatalogueChecks.h"

#include "db/QueryFacade.h"
#include "db/Transaction.h"

#include <QSet>

namespace StockCheck {

namespace {

// Gives "?, ?, ?" for 3. Zero gives an empty list, so plan and run turn away an empty selection
// before building their SQL.
QString placeholders(qsizetype n)
{
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

QVariantList params(const QStringList &texts)
{
    QVariantList out;
    for (const QString &t : texts)
        out << t;
    return out;
}

// An open rental, in either table, of a book of the ticked categories.
QString openRentalsOf(const QString &table, qsizetype categories)
{
    // EXISTS keeps a rental to one row even when several catalogue records share its 國際書碼; a join
    // would repeat it.
    return QStringLiteral("SELECT r.國際書碼, r.書名, r.集數, r.租況 FROM %1 r WHERE r.租況 = '已租' AND EXISTS ("
                          "SELECT 1 FROM 店內書籍 b WHERE b.國際書碼 = r.國際書碼 AND b.類別 IN (%2))")
        .arg(table, placeholders(categories));
}

}  // namespace

// error is written only on failure, so the caller should pass in an empty string.
QStringList categories(QString *error)
{
    QStringList out;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 類別 FROM 類別 ORDER BY 類別"));
    if (!rs.ok() && error)
        *error = rs.error();
    for (; !rs.isEOF(); rs.MoveNext())
        out << rs.text(QStringLiteral("類別"));
    return out;
}

Plan plan(const QStringList &ticked)
{
    Plan p;
    if (ticked.isEmpty()) {
        p.result = PostingResult::refusal(kNoneTicked);
        return p;
    }
    const QVariantList cats = params(ticked);
    Recordset books = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT COUNT(*) AS n FROM 店內書籍 WHERE 類別 IN (%1)").arg(placeholders(ticked.size())), cats);
    if (!books.ok()) {
        p.result = PostingResult::failure(books.error());
        return p;
    }
    p.books = books.integer(QStringLiteral("n"));
    return p;
}

QString question(const QStringList &ticked, qint64 books)
{
    return QStringLiteral("確定要重設以下類別的庫存量?\n類別：") + ticked.join(QStringLiteral(","))
           + QStringLiteral("\n書籍共 ") + QString::number(books)
           + QStringLiteral(" 本,庫存量將設為 1 - 出租量(最低為 0)");
}

Run run(const QStringList &ticked)
{
    Run r;
    if (ticked.isEmpty()) {
        r.result = PostingResult::refusal(kNoneTicked);
        return r;
    }
    const QVariantList cats = params(ticked);
    Transaction tx;
    r.rentals.headers = {QStringLiteral("國際書碼"), QStringLiteral("書名"), QStringLiteral("集數"), QStringLiteral("租況")};
    // The category list appears once in each half of the UNION ALL, so its values are bound twice.
    // UNION ALL also keeps identical rows, so two copies out count as two rentals.
    Recordset open = MSSQLMod::OpenSqlRs(openRentalsOf(QStringLiteral("外租內閱歷史"), ticked.size())
                                             + QStringLiteral(" UNION ALL ")
                                             + openRentalsOf(QStringLiteral("外租內閱"), ticked.size()),
                                         cats + cats);
    if (!open.ok()) {
        r.result = PostingResult::failure(open.error());
        return r;
    }
    for (; !open.isEOF(); open.MoveNext())
        r.rentals.rows << QStringList{open.text(QStringLiteral("國際書碼")), open.text(QStringLiteral("書名")),
                                      open.money(QStringLiteral("集數")).text(), open.text(QStringLiteral("租況"))};
    // This must come before the update: with no open rental, every book of the categories would be
    // set to 1.
    if (r.rentals.rows.isEmpty()) {
        r.result = PostingResult::refusal(kNoRentals);
        return r;
    }

    // The CASE equals 1 less the open rentals with a floor of 0: none gives 1, one gives 0, two
    // still give 0. The old 庫存 plays no part, so repeating the run on unchanged rentals gives the
    // same stock.
    const SqlResult reset = MSSQLMod::ExecSql(
        QStringLiteral("UPDATE 店內書籍 SET 庫存 = CASE WHEN EXISTS (SELECT 1 FROM 外租內閱 r WHERE r.國際書碼 = "
                       "店內書籍.國際書碼 AND r.租況 = '已租') OR EXISTS (SELECT 1 FROM 外租內閱歷史 r WHERE "
                       "r.國際書碼 = 店內書籍.國際書碼 AND r.租況 = '已租') THEN 0 ELSE 1 END WHERE 類別 IN (%1)")
            .arg(placeholders(ticked.size())),
        cats);
    if (!reset) {
        r.result = PostingResult::failure(reset.error);
        return r;
    }
    if (!tx.commit()) {
        r.result = PostingResult::failure(shopDb().lastError());
        return r;
    }

    r.progress << QStringLiteral("目前被租量：") + QString::number(r.rentals.rows.size())
               << QStringLiteral("〔系統開始調整庫存量〕");
    // The lines only narrate the update already committed. The first rental of a code reads as the
    // -1, and later ones of that code as already at 0.
    QSet<QString> lowered;
    for (qsizetype i = 0; i < r.rentals.rows.size(); ++i) {
        const QString code = r.rentals.rows[i].value(0);
        QString line = QString::number(i + 1) + QStringLiteral(".書碼：") + code;
        if (lowered.contains(code))
            line += QStringLiteral(" 庫存量已為 0,不再調整");
        else
            line += QStringLiteral(" 調整庫存量 -1");
        lowered.insert(code);
        r.progress << line;
    }

    r.books.headers = {QStringLiteral("國際書碼"), QStringLiteral("庫存")};
    Recordset books = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 國際書碼, 庫存 FROM 店內書籍 WHERE 類別 IN (%1) "
                                                         "ORDER BY 建檔日期 DESC, rid DESC")
                                              .arg(placeholders(ticked.size())),
                                          cats);
    // The stock is already committed here, so a failed listing is reported on the grid alone and
    // the result stays a success.
    if (!books.ok())
        r.books.error = books.error();
    for (; !books.isEOF(); books.MoveNext())
        r.books.rows << QStringList{books.text(QStringLiteral("國際書碼")), books.text(QStringLiteral("庫存"))};
    r.result = PostingResult::success(kDone, r.books.rows.size());
    return r;
}

}  // namespace StockCheck

namespace VolumeCheck {

// The position in this list is the field number search accepts, so reordering it changes what
// callers search by.
QStringList fields()
{
    return {QStringLiteral("書名"), QStringLiteral("國際書碼"), QStringLiteral("出版社"), QStringLiteral("作者")};
}

// Walks the volumes once, with expected as the lowest number not yet accounted for. Held 1, 2, 5,
// 6, 9 with top 9: at 5 expected is 3, giving "3-4"; at 9 it is 7, giving "7-8". A single gap is
// written as "2-2". The input must ascend, since a low volume arriving late would already have
// been listed as missing.
QString missingVolumes(const QList<Money> &heldAscending, qint64 top)
{
    if (top <= 1)
        return {};
    QStringList runs;
    qint64 expected = 1;
    for (const Money &v : heldAscending) {
        // Volume 2.5 is 250 hundredths, leaves 50 and is skipped.
        if (v.hundredths() % 100 != 0)
            continue;
        const qint64 j = v.hundredths() / 100;
        // A repeated volume falls below expected and is dropped here.
        if (j < expected || j > top)
            continue;
        if (j > expected)
            runs << QString::number(expected) + QLatin1Char('-') + QString::number(j - 1);
        expected = j + 1;
    }
    return runs.join(QLatin1Char(','));
}

qint64 topOf(const QString &newestText)
{
    return Money::leading(newestText).roundedToWhole();
}

Result search(int field, const QString &value)
{
    Result r;
    const QStringList columns = fields();
    // The column name is spliced into the SQL, so only an index within the fixed list gets
    // through; value itself is bound. Any other index returns an empty result with no error.
    if (field < 0 || field >= columns.size())
        return r;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT TRIM(書名) AS 中文書名, MAX(集數) AS 新集 FROM 店內書籍 "
                                                      "WHERE %1 = ? GROUP BY 書名 ORDER BY 書名")
                                           .arg(columns[field]),
                                       {value});
    if (!rs.ok()) {
        r.error = rs.error();
        return r;
    }
    for (; !rs.isEOF(); rs.MoveNext())
        r.titles << Title{rs.text(QStringLiteral("中文書名")), rs.money(QStringLiteral("新集")).text(), {}};
    for (Title &t : r.titles) {
        const qint64 top = topOf(t.newest);
        if (top <= 1)
            continue;
        // Reads every record of the title, not just those matching the search. When searching by
        // 國際書碼, the limit comes from the matching records while volumes held under other codes
        // still fill gaps.
        Recordset held = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT DISTINCT 集數 FROM 店內書籍 WHERE 書名 = ? ORDER BY 集數"), {t.title});
        // Stops at the first failure: the titles stay in the result, but this one and those after
        // it have no missing volumes worked out, so error must be checked first.
        if (!held.ok()) {
            r.error = held.error();
            return r;
        }
        QList<Money> volumes;
        for (; !held.isEOF(); held.MoveNext())
            if (!held.isNull(QStringLiteral("集數")))
                volumes << held.money(QStringLiteral("集數"));
        t.missing = missingVolumes(volumes, top);
    }
    return r;
}

}  // namespace VolumeCheck
