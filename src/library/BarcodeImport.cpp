#include "library/BarcodeImport.h"

#include "books/BookPostings.h"
#include "books/BookWorkbook.h"
#include "core/Clock.h"
#include "core/FieldReader.h"
#include "core/Records.h"
#include "db/BackgroundJob.h"
#include "db/Schema.h"
#include "io/XlsRecordset.h"
#include "library/LibraryLookup.h"
#include "library/LibraryStore.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace BarcodeImport {

namespace {

// The column as the sheet names it: by its letters (A, B, ... XFD) or its
// number from 1, as the book import names its columns; within what a
// worksheet holds. The reading's whole is the column counted from 0.
FieldReader::Reading columnOf(const Input &in)
{
    constexpr int kColumns = 16384;
    static const FieldReader::Field f =
        FieldReader::count(QStringLiteral("欄位"), 1, kColumns).saying(QStringLiteral("條碼所在欄位,必須指定正確!!"));
    static const QRegularExpression letters(QStringLiteral("^[A-Za-z]{1,3}$"));
    const QString typed = in.column.trimmed();
    FieldReader::Reading r;
    if (letters.match(typed).hasMatch()) {
        qint64 number = 0;
        for (const QChar c : typed)
            number = number * 26 + (c.toUpper().unicode() - u'A' + 1);
        r = FieldReader::read(f, QString::number(number));
    } else {
        r = FieldReader::read(f, typed);
    }
    --r.whole;
    return r;
}

// A code cell: a text as it stands (its length is tested later), a number
// only as a whole one of at most 13 digits; a fraction or a number past 13
// digits is no code.
const FieldReader::Field &numberCode()
{
    static const FieldReader::Field f = FieldReader::count(QStringLiteral("條碼"), 0, 9'999'999'999'999);
    return f;
}

}  // namespace

QString check(const Input &in)
{
    if (in.path.trimmed().isEmpty() || !QFileInfo(in.path).isFile())
        return QStringLiteral("必須指定正確的 Excel 檔");
    if (in.sheet.isEmpty())
        return QStringLiteral("必須指定Excel - 工作表名稱");
    if (in.category.isEmpty())
        return QStringLiteral("必須指定本批書碼將寫入哪一個{書籍類別}");
    // The category goes into each book's 類別: held to that column's limit
    // here, before any book is written.
    const int width = Schema::textWidth(QStringLiteral("店內書籍"), QStringLiteral("類別"));
    if (const FieldReader::Reading r = FieldReader::read(FieldReader::text(QStringLiteral("書籍類別"), width), in.category);
        !r)
        return r.refusal;
    if (const FieldReader::Reading r = columnOf(in); !r)
        return r.refusal;
    return {};
}

BookBoxes newBook(const LibraryRecord &r, const QString &category)
{
    BookBoxes b;
    b.Txt[0] = r.CRDATE.isValid() ? r.dateText() : Clock::todayText();
    LibraryLookup::describeBook(b, r);
    b.Txt[2] = category;
    b.Txt[12] = QStringLiteral("1");
    b.Txt[13] = QStringLiteral("-1");
    b.Txt[14] = QStringLiteral("00:00:00");
    b.Txt[15] = QStringLiteral("0");
    b.Txt[17] = QStringLiteral("0");
    b.Txt[18] = QStringLiteral("100");
    b.Txt[19] = QStringLiteral("0");
    b.Txt[21] = QStringLiteral("0");
    b.Txt[22] = QStringLiteral("0");
    b.Txt[23] = QStringLiteral("0");
    return b;
}

bool run(const Input &in, Counts *c, QString *error, const std::function<void(const Counts &)> &every,
         BackgroundJob *job)
{
    *c = Counts();
    QList<ExcelMod::Sheet> sheets;
    QString why;
    if (!ExcelMod::readSheets(in.path, {in.sheet}, &sheets, &why) || sheets.isEmpty()) {
        *error = QStringLiteral("無法讀取Excel檔〔") + in.path + QStringLiteral("〕的工作表〔") + in.sheet
                 + QStringLiteral("〕:\n") + why;
        return false;
    }
    const ExcelMod::Sheet &sheet = sheets.first();
    const int column = int(columnOf(in).whole);
    const bool hasData = sheet.rows.size() > (sheet.rows.contains(0) ? 1 : 0);
    if (hasData && column >= sheet.width) {
        *error = QStringLiteral("工作表〔") + sheet.name + QStringLiteral("〕沒有第") + QString::number(column + 1)
                 + QStringLiteral("欄(只有第1到第") + QString::number(sheet.width) + QStringLiteral("欄),系統未做任何寫入!!");
        return false;
    }
    // The rows below the heading row, a blank row as an empty code. Every
    // cell is read before anything is written: a sheet with a cell that holds
    // no code is refused whole, listing each one.
    const int last = sheet.rows.isEmpty() ? 0 : sheet.rows.lastKey();
    QStringList codes, wrong;
    for (int index = 1; index <= last; ++index) {
        const QVariant cell = sheet.rows.value(index).value(column);
        if (cell.isNull() || !cell.isValid() || cell.typeId() == QMetaType::QString) {
            codes << cell.toString();
            continue;
        }
        // A number whose format shows it as digits (its leading zeros) is the
        // code shown; any other is read as its number.
        if (cell.metaType() == QMetaType::fromType<FieldReader::ShownNumber>()) {
            static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
            const FieldReader::ShownNumber n = cell.value<FieldReader::ShownNumber>();
            if (n.known && digits.match(n.shown).hasMatch()) {
                codes << n.shown;
                continue;
            }
        }
        const FieldReader::Reading r = FieldReader::readCell(numberCode(), cell);
        if (r)
            codes << QString::number(r.whole);
        else
            wrong << QStringLiteral("第%1筆資料(第%2欄):").arg(index).arg(column + 1) + r.refusal;
    }
    if (!wrong.isEmpty()) {
        *error = BookWorkbook::wrongCellsMessage(wrong);
        return false;
    }
    const QString crlf = QStringLiteral("\r\n");
    Library::LocalStore library;
    for (const QString &code : std::as_const(codes)) {
        if (job)
            job->progress(c->rows, codes.size());
        ++c->rows;
        if (code.trimmed().size() != 13) {
            ++c->invalid;
            c->invalidList += QString::number(c->invalid) + QStringLiteral(".無效書碼<") + code + QStringLiteral(">") + crlf;
        } else {
            QList<LibraryRecord> found;
            if (!library.byCode(code, &found) || found.isEmpty()) {
                ++c->lost;
                c->lostList += QString::number(c->lost) + QStringLiteral(".條碼<") + code
                               + QStringLiteral(">總書庫未找到,請手動建檔") + crlf;
                if (shopDb()
                        .scalar(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 = ?"), {code})
                        .toLongLong()
                    > 0)
                    ++c->present;
            } else {
                const PostingResult r = BookPostings::addBookIfAbsent(newBook(found.first(), in.category), false);
                if (r.done()) {
                    ++c->created;
                } else if (r.refused() && r.reason != BookPostings::TextRefused) {
                    ++c->present;
                } else {
                    // A library text the catalogue's column does not take
                    // (past its limit) is listed with the failures, never
                    // counted as a book already there.
                    ++c->failed;
                    c->failedList += code + QStringLiteral(": ") + r.message + crlf;
                }
            }
        }
        if (every && c->rows % 50 == 1)
            every(*c);
    }
    return true;
}

}  // namespace BarcodeImport
