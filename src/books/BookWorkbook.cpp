#include "books/BookWorkbook.h"

#include "books/BookCondition.h"
#include "books/BookFields.h"
#include "books/BookPostings.h"
#include "core/FieldReader.h"
#include "db/BackgroundJob.h"
#include "db/Schema.h"
#include "io/XlsRecordset.h"

#include <array>
#include <limits>

namespace BookWorkbook {

const QStringList &columns()
{
    static const QStringList names{
        QStringLiteral("建檔日期"), QStringLiteral("國際書碼"), QStringLiteral("類別"),   QStringLiteral("櫃位"),
        QStringLiteral("店內書碼"), QStringLiteral("書商代碼"), QStringLiteral("書名"),   QStringLiteral("系列"),
        QStringLiteral("作者"),     QStringLiteral("出版社"),   QStringLiteral("集數"),   QStringLiteral("定價"),
        QStringLiteral("庫存"),     QStringLiteral("借出"),     QStringLiteral("時間"),   QStringLiteral("年禁"),
        QStringLiteral("書況"),     QStringLiteral("備註"),     QStringLiteral("完篇"),   QStringLiteral("套書"),
        QStringLiteral("進價折數"), QStringLiteral("進價金額"), QStringLiteral("單位"),   QStringLiteral("租金"),
        QStringLiteral("折扣"),     QStringLiteral("內租金"),   QStringLiteral("對象"),   QStringLiteral("系列代碼")};
    return names;
}

namespace {
const QString kQuery = QStringLiteral("SELECT * FROM [Sheet1$]");

Heading headingOf(const XlsRecordset &rs)
{
    Heading h;
    h.rows = rs.RecordCount();
    h.width = rs.fieldCount();
    h.matches = true;
    for (int p = 0; p < rs.fieldCount() && p < 27; ++p) {
        h.names << rs.fieldName(p);
        if (p < 26 && rs.fieldName(p) != columns().at(p)) {
            h.matches = false;
            h.differences << QStringLiteral("第%1欄應為〔%2〕,實為〔%3〕").arg(p + 1).arg(columns().at(p), rs.fieldName(p));
        }
    }
    return h;
}

// What each of the 28 columns must hold, read strictly: a number cell or a
// number text as a whole (no leading-number reading, no grouping), a day from
// a date or date-time cell or from yyyy/MM/dd or yyyy-MM-dd, a text within the
// catalogue column's width (in characters, as the book editor holds it). An
// empty cell is no value.
const std::array<FieldReader::Field, 28> &cellFields()
{
    static const std::array<FieldReader::Field, 28> fields = [] {
        using namespace FieldReader;
        std::array<Field, 28> f;
        // A text as long as the book editor takes it: the catalogue column's
        // width, none where the column has none.
        for (int p = 0; p < 28; ++p) {
            const int width = Schema::textWidth(QStringLiteral("店內書籍"), columns().at(p));
            f[size_t(p)] = text(columns().at(p), width > 0 ? width : std::numeric_limits<int>::max());
        }
        const auto set = [&](const char *column, Field field) { f[size_t(columns().indexOf(QString::fromUtf8(column)))] = field; };
        set("建檔日期", date(QStringLiteral("建檔日期")));
        set("集數", amount(QStringLiteral("集數")));
        set("定價", amount(QStringLiteral("定價")));
        set("庫存", count(QStringLiteral("庫存")));
        set("借出", count(QStringLiteral("借出"), -1));  // -1: never lent
        set("年禁", count(QStringLiteral("年禁"), 0, 1));
        set("書況", count(QStringLiteral("書況")));
        set("完篇", count(QStringLiteral("完篇"), 0, 1));
        set("套書", count(QStringLiteral("套書")));
        set("進價折數", count(QStringLiteral("進價折數")));
        set("進價金額", wholeAmount(QStringLiteral("進價金額")));
        set("租金", wholeAmount(QStringLiteral("租金")));
        set("折扣", count(QStringLiteral("折扣"), 0, 1));
        set("內租金", wholeAmount(QStringLiteral("內租金")));
        set("對象", count(QStringLiteral("對象")));
        for (Field &field : f)
            field.orEmpty();
        return f;
    }();
    return fields;
}

// The columns stored by the key rule, trimmed (a spaces-only cell is blank).
bool isKeyColumn(const QString &column)
{
    return column == QStringLiteral("國際書碼") || column == QStringLiteral("類別") || column == QStringLiteral("店內書碼")
           || column == QStringLiteral("書商代碼");
}

// The cell as the book's box takes it: a number or a day in one plain form.
QString boxText(const FieldReader::Field &field, const FieldReader::Reading &r)
{
    if (r.empty)
        return {};
    switch (field.kind) {
    case FieldReader::Kind::Amount: return field.places == 0 ? QString::number(r.whole) : r.money.text();
    case FieldReader::Kind::Whole: return QString::number(r.whole);
    case FieldReader::Kind::Date: return r.date.toString(QStringLiteral("yyyy/MM/dd"));
    case FieldReader::Kind::Text: break;
    }
    return r.text;
}

}  // namespace

QString wrongCellsMessage(const QStringList &cells)
{
    constexpr int kShown = 50;
    QString m = QStringLiteral("下列 %1 個儲存格的內容不正確,沒有匯入任何資料:").arg(cells.size());
    for (const QString &c : cells.mid(0, kShown))
        m += QLatin1Char('\n') + c;
    if (cells.size() > kShown)
        m += QStringLiteral("\n……");
    return m;
}

Heading test(const QString &path)
{
    const XlsRecordset rs = ExcelMod::OpenXlsRs(path, kQuery);
    if (!rs.ok()) {
        Heading h;
        h.error = rs.error();
        return h;
    }
    return headingOf(rs);
}

QString changedMessage(const QString &path, const Heading &h)
{
    QString m = path + QStringLiteral(" <---指定的 Excel 裡的欄位已被更動,系統無法進行匯入");
    if (!h.differences.isEmpty())
        m += QStringLiteral("\n") + h.differences.join(QLatin1Char('\n'));
    if (!h.error.isEmpty())
        m += QStringLiteral("\n") + h.error;
    return m;
}

bool import(const QString &path, Imported *out, QString *error, const std::function<void(const Imported &)> &every,
            BackgroundJob *job)
{
    *out = Imported();
    ExcelMod::XlsWorkbook book;
    if (!book.open(path, {QStringLiteral("Sheet1")})) {
        *error = XlsRecordset::failed(book.error()).error();
        return false;
    }
    const XlsRecordset heading = book.query(kQuery + QStringLiteral(" LIMIT 0"));
    const XlsRecordset counted = book.query(QStringLiteral("SELECT COUNT(*) FROM [Sheet1$]"));
    if (!heading.ok() || !counted.ok()) {
        *error = heading.ok() ? counted.error() : heading.error();
        return false;
    }
    const Heading h = headingOf(heading);
    if (!h.matches) {
        *error = changedMessage(path, h);
        return false;
    }
    const qsizetype total = qsizetype(counted.rows().value(0).value(0).toLongLong());
    // The sheet's rows a page at a time, in the sheet's order: a million rows
    // are never all held as cells at once.
    constexpr qsizetype kPage = 16384;
    qsizetype pageStart = -1;
    XlsRecordset page;
    const auto cellsOf = [&](qsizetype n) -> const QVariantList * {
        if (pageStart < 0 || n < pageStart || n >= pageStart + page.rows().size()) {
            pageStart = n - n % kPage;
            page = book.query(kQuery + QStringLiteral(" ORDER BY rowid LIMIT ? OFFSET ?"), {kPage, pageStart});
            if (!page.ok() || n - pageStart >= page.rows().size()) {
                *error = page.ok() ? QStringLiteral("無法讀取活頁簿") : page.error();
                return nullptr;
            }
        }
        return &page.rows().at(n - pageStart);
    };
    // The row's cells as the book's boxes take them; a wrong cell is listed
    // by its row and column instead.
    const auto readRow = [&](qsizetype n, const QVariantList &row, std::array<QString, 28> *t, QStringList *wrong) {
        for (int p = 0; p < 28 && p < row.size(); ++p) {
            const FieldReader::Field &field = cellFields()[size_t(p)];
            const QVariant &cell = row.at(p);
            // A text of spaces only: no title, a key's blank, or a text kept as shown.
            if (field.kind == FieldReader::Kind::Text && cell.typeId() == QMetaType::QString
                && !cell.toString().isEmpty() && cell.toString().trimmed().isEmpty()) {
                const QString &column = columns().at(p);
                if (column == QStringLiteral("書名")) {
                    *wrong << QStringLiteral("第%1筆資料(第%2欄):〔書名〕只有空白").arg(n + 1).arg(p + 1);
                    continue;
                }
                if (!isKeyColumn(column)) {
                    FieldReader::Field kept = field;
                    kept.optional = false;
                    if (const FieldReader::Reading r = FieldReader::read(kept, cell.toString()); r)
                        (*t)[size_t(p)] = r.text;
                    else
                        *wrong << QStringLiteral("第%1筆資料(第%2欄):").arg(n + 1).arg(p + 1) + r.refusal;
                    continue;
                }
            }
            const FieldReader::Reading r = FieldReader::readCell(field, cell);
            if (r)
                (*t)[size_t(p)] = boxText(field, r);
            else
                *wrong << QStringLiteral("第%1筆資料(第%2欄):").arg(n + 1).arg(p + 1) + r.refusal;
        }
    };
    // Every cell is read before anything is written: a workbook with a wrong
    // cell is refused whole, listing each one by its row and column. Each row
    // is read again, a page at a time, as it is written.
    QStringList wrong;
    for (qsizetype n = 0; n < total; ++n) {
        const QVariantList *cells = cellsOf(n);
        if (!cells)
            return false;
        std::array<QString, 28> t;
        readRow(n, *cells, &t, &wrong);
    }
    if (!wrong.isEmpty()) {
        *error = wrongCellsMessage(wrong);
        return false;
    }

    const auto &boxColumns = BookColumns::forBox();
    for (qsizetype n = 0; n < total; ++n) {
        const QVariantList *cells = cellsOf(n);
        if (!cells)
            return false;
        std::array<QString, 28> row;
        QStringList none;
        readRow(n, *cells, &row, &none);
        if (job) {
            if (job->stopAsked()) {
                out->stopped = true;
                break;
            }
            job->progress(out->rows, total);
        }
        ++out->rows;
        BookBoxes b;
        b.spacesAsShown = true;
        for (int p = 0; p < 28; ++p) {
            const QString &text = row[size_t(p)];
            const QString &column = columns().at(p);
            if (column == QStringLiteral("年禁"))
                b.Chky = text.trimmed() == QStringLiteral("1");
            else if (column == QStringLiteral("完篇"))
                b.Chkend = text.trimmed() == QStringLiteral("1");
            else if (column == QStringLiteral("折扣"))
                b.ChkDisc = text.trimmed() == QStringLiteral("1");
            else
                for (size_t i = 0; i < boxColumns.size(); ++i)
                    if (boxColumns[i] == column)
                        b.Txt[i] = text;
        }
        // The code is stored as it is looked up: a code kept with its quote
        // would never be found again, and the next import would add it twice.
        b.Txt[1] = BookCondition::stripQuotes(b.Txt[1]);
        if (b.code().isEmpty()) {
            ++out->withoutCode;
        } else {
            const PostingResult r = BookPostings::addBookIfAbsent(b, false);
            if (!r.done() && job && job->stopAsked()) {
                // The stop cut its statement short: the book is not in, as
                // though the stop had come before it.
                --out->rows;
                out->stopped = true;
                break;
            }
            if (r.done())
                ++out->imported;
            else if (r.refused())
                ++out->repeats;
            else {
                ++out->failed;
                out->failures += b.code() + QStringLiteral(": ") + r.message + QStringLiteral("\n");
            }
        }
        if (every && out->rows % 50 == 0)
            every(*out);
    }
    return true;
}

QString importedMessage(const Imported &i)
{
    QString m = QStringLiteral("系統已成功匯入 〔") + QString::number(i.imported) + QStringLiteral("〕 筆資料 , 重覆書碼〔")
                + QString::number(i.repeats) + QStringLiteral("〕筆");
    if (i.withoutCode > 0)
        m += QStringLiteral(" , 無國際書碼〔") + QString::number(i.withoutCode) + QStringLiteral("〕筆未匯入");
    if (i.failed > 0)
        m += QStringLiteral("\n寫入失敗〔") + QString::number(i.failed) + QStringLiteral("〕筆:\n") + i.failures;
    return m;
}

}  // namespace BookWorkbook
