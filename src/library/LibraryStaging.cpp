/*
 * Finds library records in the shop's STOREBKS table, turns a picked record into a row of 25 texts
 * and posts such rows to the catalogue one book at a time. The records search() returns are the
 * input of stage(); transfer() maps each staged row through boxesOf() and hands it to
 * BookPostings::addBookIfAbsent(). The column numbers are the contract between columns(), stage()
 * and boxesOf(), so a column moved in one has to move in the others. Nothing is remembered between
 * calls.
 */
#include "library/LibraryStaging.h"

#include "books/BookFields.h"
#include "books/BookPostings.h"
#include "core/Money.h"
#include "core/Records.h"
#include "core/StoredDate.h"
#include "db/BackgroundJob.h"
#include "db/Dialect.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"

namespace LibraryStaging {

namespace {
const QString kSelect = QStringLiteral("SELECT * FROM STOREBKS WHERE ");
const QString kOrder = QStringLiteral(" ORDER BY CLASSES, BKName, PORGY, rid");

// Appends to out->records; a failed query sets only the error, so flags the caller has set stay as
// they are.
bool read(const QString &sql, const QVariantList &params, Found *out)
{
    Recordset rs = MSSQLMod::OpenSqlRs(sql, params);
    if (!rs.ok()) {
        out->error = rs.error();
        return false;
    }
    for (; !rs.isEOF(); rs.MoveNext()) {
        QVariantList values;
        for (int i = 0; i < rs.fieldCount(); ++i)
            values << rs.value(i);
        out->records.append(LibraryRecord::fromValues(rs.fieldNames(), values, true));
    }
    return true;
}
}  // namespace

Found search(Criterion by, const QString &typed)
{
    Found f;
    QString text = typed;
    text.remove(QLatin1Char('\''));
    const QString like = QStringLiteral(" LIKE ? ESCAPE '\\'");
    switch (by) {
    case Criterion::Code: {
        f.codeSearch = true;
        // The exact match is kept apart because it only supplies the title: the second query finds
        // that record again with its series, and sharing f would list it twice.
        Found exact;
        if (!read(kSelect + QStringLiteral("INTERBKBAR = ? ORDER BY rid"), {text}, &exact)) {
            f.error = exact.error;
            return f;
        }
        if (exact.records.isEmpty())
            return f;
        // The row with the highest rid gives the title. "ABCDEFGH" is cut to "ABCDEF" and searched
        // as "ABCDEF%"; a shorter title is used whole.
        QString title = exact.records.last().BKName.trimmed();
        if (title.size() > 6)
            title = title.left(6);
        // Escaping comes after the cut, so escape marks do not count toward the six characters and
        // no escaped pair is split.
        read(kSelect + QStringLiteral("BKName") + like + QStringLiteral(" ORDER BY rid"),
             {Dialect::likeLiteral(title) + QLatin1Char('%')}, &f);
        return f;
    }
    case Criterion::Title:
        read(kSelect + QStringLiteral("BKName") + like + kOrder, {Dialect::likeLiteral(text) + QLatin1Char('%')}, &f);
        return f;
    case Criterion::Date: {
        const QDate day = StoredDate::typed(text);
        if (!day.isValid()) {
            f.badDate = true;
            return f;
        }
        read(kSelect + QStringLiteral("CRDATE = ?") + kOrder, {day.toString(QStringLiteral("yyyy-MM-dd"))}, &f);
        return f;
    }
    case Criterion::Author:
    case Criterion::Publisher:
    case Criterion::Category: {
        // A placeholder can bind a value but not a column name, so the name comes from these three
        // literals. The text may stand anywhere in the column, unlike the title search.
        const QString column = by == Criterion::Author      ? QStringLiteral("PENSTER")
                               : by == Criterion::Publisher ? QStringLiteral("BKCONCERN")
                                                            : QStringLiteral("CLASSES");
        read(kSelect + column + like + kOrder,
             {QLatin1Char('%') + Dialect::likeLiteral(text) + QLatin1Char('%')}, &f);
        return f;
    }
    }
    return f;
}

const std::array<Column, 25> &columns()
{
    static const std::array<Column, 25> c{{{"編號", 700},   {"建檔日期", 1200}, {"國際書碼", 1200}, {"類別", 1200},
                                           {"櫃位", 1200},  {"書名", 1200},     {"集數", 700},      {"定價", 700},
                                           {"系列", 1200},  {"作者", 1200},     {"出版社", 1200},   {"庫存", 700},
                                           {"借出", 700},   {"時間", 700},      {"18禁", 700},      {"書況", 700},
                                           {"完篇", 700},   {"套編", 700},      {"外金", 700},      {"內金", 700},
                                           {"折扣", 700},   {"單位", 1200},     {"進折", 700},      {"進價", 700},
                                           {"對象", 700}}};
    return c;
}

QString purchasePrice(const QString &rate, const QString &listPrice)
{
    // rate/100 x price, both in hundredths: a product of ten-thousandths of a
    // hundredth, rounded once.
    const qint64 r = Money::leading(rate).hundredths();
    const qint64 p = Money::leading(listPrice).hundredths();
    qint64 product = 0;
    // A product too large for 64 bits is staged as "0"; signed overflow would be undefined
    // behaviour.
    if (__builtin_mul_overflow(r, p, &product))
        return QStringLiteral("0");
    // The divisor is 100 x 100 for the two hundredths and 100 for the percentage. Rate "65" and
    // price "130" give 6500 x 13000 = 84500000, that is 84.5, rounded to 84.
    return QString::number(Money::divide(product, 1000000));
}

StagedRow stage(const LibraryRecord &r, const Attributes &a, int number, const QDate &today)
{
    StagedRow row;
    row[0] = QString::number(number);
    row[1] = r.dateText().trimmed().isEmpty() ? QString::number(today.year() - 1) + QStringLiteral("/1/1") : r.dateText();
    row[2] = r.INTERBKBAR;
    row[3] = a.category.trimmed().isEmpty() ? r.CLASSES.trimmed() : a.category.trimmed();
    row[4] = a.shelf.trimmed().isEmpty() ? r.ARKS.trimmed() : a.shelf.trimmed();
    row[5] = a.title.trimmed().isEmpty() ? r.BKName.trimmed() : a.title.trimmed();
    row[6] = r.PORGY;
    row[7] = r.MARKSPRICE;
    row[8] = r.ASERIES.trimmed();
    row[9] = r.PENSTER.trimmed();
    row[10] = r.BKCONCERN.trimmed();
    // Txt[0] to Txt[10] fill row[11] to row[21] and Txt[11] follows in row[22]. The computed price
    // takes row[23], which moves Txt[12] one further, to row[24].
    for (int i = 0; i <= 10; ++i)
        row[size_t(11 + i)] = a.Txt[size_t(i)];
    row[22] = a.Txt[11];
    row[23] = purchasePrice(a.Txt[11], row[7]);
    row[24] = a.Txt[12];
    return row;
}

namespace {
// The staged row as the editor's boxes, for the catalogue's own add.
BookBoxes boxesOf(const StagedRow &s)
{
    // The two numberings do not run in step: row[6] goes to Txt[10], row[21] to Txt[20]. The row
    // number row[0] is not passed on, and Txt[4], Txt[9] and Txt[16] keep their initial values.
    BookBoxes b;
    b.Txt[0] = s[1];
    b.Txt[1] = s[2];
    b.Txt[2] = s[3];
    b.Txt[3] = s[4];
    b.Txt[5] = s[5];
    b.Txt[6] = s[8];
    b.Txt[7] = s[9];
    b.Txt[8] = s[10];
    b.Txt[10] = s[6];
    b.Txt[11] = s[7];
    b.Txt[12] = s[11];
    b.Txt[13] = s[12];
    b.Txt[14] = s[13];
    b.Txt[15] = s[15];
    b.Txt[17] = s[17];
    b.Txt[18] = s[22];
    b.Txt[19] = s[23];
    b.Txt[20] = s[21];
    b.Txt[21] = s[18];
    b.Txt[22] = s[19];
    b.Txt[23] = s[24];
    b.Chky = s[14].trimmed() == QStringLiteral("1");
    b.Chkend = s[16].trimmed() == QStringLiteral("1");
    b.ChkDisc = s[20].trimmed() == QStringLiteral("1");
    return b;
}
}  // namespace

Totals transfer(const QList<StagedRow> &rows, bool stockIn, const Progress &progress, BackgroundJob *job)
{
    Totals t;
    QString log;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (job) {
            if (job->stopAsked())
                break;
            job->progress(i, rows.size());
        }
        const StagedRow &s = rows[i];
        const PostingResult r = BookPostings::addBookIfAbsent(boxesOf(s), stockIn);
        // done() is tested first, so a book posted just as the stop was asked is still counted and
        // logged; the loop then ends at the next row.
        if (!r.done() && job && job->stopAsked())
            break;  // the stop cut its posting short: the book is not in, as though the stop had come first
        log += QString::number(i + 1) + QStringLiteral(".檢查<國際書碼:") + s[2] + QStringLiteral(">...");
        if (r.done()) {
            ++t.created;
            log += QStringLiteral("o (建立) ") + s[5] + QStringLiteral("/") + s[6] + QStringLiteral("集\r\n");
        } else if (r.refused() && r.reason == BookPostings::Duplicate) {
            ++t.repeats;
            log += QStringLiteral("x (重複)\r\n");
        } else {
            ++t.failed;
            t.failures << s[2] + QStringLiteral(": ") + r.message;
            log += QStringLiteral("! (失敗) ") + r.message + QStringLiteral("\r\n");
        }
        // Called once the row is counted, so a false ends the transfer with this row in the
        // totals.
        if (progress && !progress(log))
            break;
    }
    return t;
}

QString summary(const Totals &t)
{
    QString s = QStringLiteral("計  轉入:") + QString::number(t.created) + QStringLiteral("本 , 重複:")
                + QString::number(t.repeats) + QStringLiteral("本");
    if (t.failed > 0)
        s += QStringLiteral(" , 失敗:") + QString::number(t.failed) + QStringLiteral("本\n") + t.failures.join(QLatin1Char('\n'));
    return s;
}

}  // namespace LibraryStaging
