// The book workbook import of the book editor, on both backends: the heading
// test of columns 1 to 26, the rows whose code the catalogue lacks added,
// repeats counted and the books already there left alone. The same five
// books as an Excel 97-2003 file (fixtures/books.xls, made by
// fixtures/make_bookworkbooks.py) and as an .xlsx written here.
#include "TestShop.h"
#include "ShopRows.h"
#include "XlsFixture.h"
#include "XlsxFixture.h"

#include "books/BookFields.h"
#include "books/BookPostings.h"
#include "books/BookWorkbook.h"
#include "books/CatalogueExport.h"
#include "core/Clock.h"
#include "core/Records.h"
#include "db/QueryFacade.h"
#include "db/Recordset.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ShopRows;

namespace {

QVariantList book(const QString &code, const QString &title, qint64 price)
{
    return {QStringLiteral("2024-03-01"), code, QStringLiteral("漫畫"), QStringLiteral("A1"), QStringLiteral("S01"),
            QVariant(), title, QStringLiteral("海港"), QStringLiteral("某甲"), QStringLiteral("東立"),
            3, price, 2, QStringLiteral("-1"), QStringLiteral("22:00:00"), QStringLiteral("0"), QStringLiteral("0"),
            QVariant(), QStringLiteral("1"), QStringLiteral("0"), 50, 90, QStringLiteral("新臺幣"), 12,
            QStringLiteral("0"), 5, QStringLiteral("2"), QStringLiteral("SR1")};
}

QVariantList headingRow(const QStringList &names)
{
    QVariantList row;
    for (const QString &n : names)
        row << n;
    return row;
}

// The rows of fixtures/books.xls.
XlsxFixture::Rows fiveBooks()
{
    return {headingRow(BookWorkbook::columns()),
            book(QStringLiteral("9789570000001"), QStringLiteral("海港物語"), 180),
            book(QStringLiteral("9789570000002"), QStringLiteral("店裡的書"), 100),
            book(QStringLiteral("9789570000003"), QStringLiteral("先到的"), 120),
            book(QStringLiteral("9789570000003"), QStringLiteral("後到的"), 130),
            book(QStringLiteral("97895'70000005"), QStringLiteral("引號書碼"), 150)};
}

qint64 books(const QString &code)
{
    return count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 = ?"), {code});
}

QString text(const QString &column, const QString &code)
{
    return value(QStringLiteral("SELECT %1 FROM 店內書籍 WHERE 國際書碼 = ?").arg(column), {code}).toString();
}

}  // namespace

class TestBookWorkbook : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    QTemporaryDir dir;

    // The workbook of the row: the committed .xls, or the same rows as .xlsx.
    QString workbook(const QString &kind, const QString &xlsName, const XlsxFixture::Rows &rows)
    {
        if (kind == QStringLiteral("xls"))
            return QFINDTESTDATA(QStringLiteral("fixtures/") + xlsName);
        const QString path = dir.filePath(QString(xlsName).replace(QStringLiteral(".xls"), QStringLiteral(".xlsx")));
        if (!XlsxFixture::write(path, rows))
            return {};
        return path;
    }

    // The workbook of one book imported, its column holding what is stored;
    // or, with a refusal, refused naming the cell and nothing written.
    static void importsOrRefuses(const QString &path, const QString &refusal, const QString &column,
                                 const QString &stored)
    {
        BookWorkbook::Imported i;
        QString error;
        const bool ok = BookWorkbook::import(path, &i, &error);
        if (!refusal.isEmpty()) {
            QVERIFY(!ok);
            QCOMPARE(error, BookWorkbook::wrongCellsMessage({refusal}));
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")), 0);
            return;
        }
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(i.imported, 1);
        QCOMPARE(value(QStringLiteral("SELECT %1 FROM 店內書籍").arg(column)).toString(), stored);
    }

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(QDate(2025, 5, 6), QTime(9, 0)));
        StaffSession.StaffName = QStringLiteral("店員甲");
    }
    void cleanup() { shop.reset(); }

    void kinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("xls") << QStringLiteral("xls");
        QTest::newRow("xlsx") << QStringLiteral("xlsx");
    }

    // Each absent code added from its first row, the one already in the
    // catalogue and the second row of a code counted as repeats; the book
    // already there keeps its own values.
    void importAddsTheAbsentCodes_data() { kinds_data(); }
    void importAddsTheAbsentCodes()
    {
        QFETCH(QString, kind);
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 庫存) VALUES ('9789570000002', '原來的書', 7)"));
        const QString path = workbook(kind, QStringLiteral("books.xls"), fiveBooks());
        QVERIFY(!path.isEmpty());

        const BookWorkbook::Heading h = BookWorkbook::test(path);
        QCOMPARE(h.error, QString());
        QVERIFY(h.matches);
        QCOMPARE(h.rows, 5);
        QCOMPARE(h.width, 28);
        QCOMPARE(h.names.size(), 27);  // the list shows 27 of the 28 headings
        QCOMPARE(h.names.last(), QStringLiteral("對象"));

        BookWorkbook::Imported i;
        QString error;
        QVERIFY2(BookWorkbook::import(path, &i, &error), qPrintable(error));
        QCOMPARE(i.rows, 5);
        QCOMPARE(i.imported, 3);
        QCOMPARE(i.repeats, 2);
        QCOMPARE(i.failed, 0);
        QCOMPARE(BookWorkbook::importedMessage(i), QStringLiteral("系統已成功匯入 〔3〕 筆資料 , 重覆書碼〔2〕筆"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")), 4);

        // The columns by position, 對象 and 系列代碼 (read by position alone) too.
        QCOMPARE(text(QStringLiteral("書名"), QStringLiteral("9789570000001")), QStringLiteral("海港物語"));
        QCOMPARE(text(QStringLiteral("系列"), QStringLiteral("9789570000001")), QStringLiteral("海港"));
        QCOMPARE(text(QStringLiteral("出版社"), QStringLiteral("9789570000001")), QStringLiteral("東立"));
        QCOMPARE(text(QStringLiteral("時間"), QStringLiteral("9789570000001")), QStringLiteral("22:00:00"));
        QCOMPARE(text(QStringLiteral("單位"), QStringLiteral("9789570000001")), QStringLiteral("新臺幣"));
        QCOMPARE(text(QStringLiteral("系列代碼"), QStringLiteral("9789570000001")), QStringLiteral("SR1"));
        QCOMPARE(count(QStringLiteral("SELECT 對象 FROM 店內書籍 WHERE 國際書碼 = '9789570000001'")), 2);
        QCOMPARE(count(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = '9789570000001'")), 2);
        QCOMPARE(count(QStringLiteral("SELECT 進價折數 FROM 店內書籍 WHERE 國際書碼 = '9789570000001'")), 50);
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 定價 FROM 店內書籍 WHERE 國際書碼 = '9789570000001'")), 180);
        QCOMPARE(count(QStringLiteral("SELECT 完篇 FROM 店內書籍 WHERE 國際書碼 = '9789570000001'")), 1);

        // The book already there is left as it was.
        QCOMPARE(books(QStringLiteral("9789570000002")), 1);
        QCOMPARE(text(QStringLiteral("書名"), QStringLiteral("9789570000002")), QStringLiteral("原來的書"));
        QCOMPARE(count(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = '9789570000002'")), 7);
        // A code twice in the sheet: its first row.
        QCOMPARE(books(QStringLiteral("9789570000003")), 1);
        QCOMPARE(text(QStringLiteral("書名"), QStringLiteral("9789570000003")), QStringLiteral("先到的"));
    }

    // A code with a quote is stored as it is looked up, without the quote:
    // stored with it, no later look-up (a scan, the next import of the same
    // workbook) would find it, and every import would add the book again.
    void aQuotedCodeIsStoredAsItIsLookedUp_data() { kinds_data(); }
    void aQuotedCodeIsStoredAsItIsLookedUp()
    {
        QFETCH(QString, kind);
        const QString path = workbook(kind, QStringLiteral("books.xls"), fiveBooks());
        BookWorkbook::Imported i;
        QString error;
        QVERIFY2(BookWorkbook::import(path, &i, &error), qPrintable(error));
        QCOMPARE(i.imported, 4);
        QCOMPARE(text(QStringLiteral("書名"), QStringLiteral("9789570000005")), QStringLiteral("引號書碼"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 LIKE '%''%'")), 0);

        QVERIFY2(BookWorkbook::import(path, &i, &error), qPrintable(error));
        QCOMPARE(i.imported, 0);
        QCOMPARE(i.repeats, 5);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")), 4);
    }

    // A cell its column does not take: the workbook is refused whole, each
    // wrong cell listed by row and column, nothing written (once 1e20 was
    // stored as 1, "3本" as 3, "第2集" as 0, a day that does not exist as today).
    void aWrongCellRefusesTheWorkbook_data()
    {
        QTest::addColumn<int>("column");  // from 0
        QTest::addColumn<QVariant>("cell");
        QTest::addColumn<QString>("refusal");
        const int price = 11, stock = 12, volume = 10, day = 0;
        const QString priceRange = QStringLiteral("〔定價〕必須介於 0 至 99999999.99");
        QTest::newRow("price 1e20") << price << QVariant(1e20) << priceRange;
        QTest::newRow("price 9.3e18") << price << QVariant(9.3e18) << priceRange;
        QTest::newRow("price with grouping") << price << QVariant(QStringLiteral("1,200")) << "〔定價〕必須是數字";
        QTest::newRow("price NT$120") << price << QVariant(QStringLiteral("NT$120")) << "〔定價〕必須是數字";
        QTest::newRow("price letters") << price << QVariant(QStringLiteral("abc")) << "〔定價〕必須是數字";
        QTest::newRow("price, a third decimal") << price << QVariant(QStringLiteral("12.345")) << "〔定價〕最多 2 位小數";
        QTest::newRow("stock with a word") << stock << QVariant(QStringLiteral("3本")) << "〔庫存〕必須是整數";
        QTest::newRow("stock 1.5") << stock << QVariant(1.5) << "〔庫存〕必須是整數";
        QTest::newRow("stock full-width") << stock << QVariant(QStringLiteral("２")) << "〔庫存〕必須是整數";
        QTest::newRow("stock below 0") << stock << QVariant(-5) << "〔庫存〕必須介於 0 至 99999999";
        QTest::newRow("volume as words") << volume << QVariant(QStringLiteral("第2集")) << "〔集數〕必須是數字";
        QTest::newRow("volume below 0") << volume << QVariant(-3) << "〔集數〕必須介於 0 至 99999999.99";
        const QString badDay = QStringLiteral("〔建檔日期〕必須是有效的日期 (yyyy/MM/dd)");
        QTest::newRow("day first") << day << QVariant(QStringLiteral("05/03/2024")) << badDay;
        QTest::newRow("not a date") << day << QVariant(QStringLiteral("not a date")) << badDay;
        QTest::newRow("30 February") << day << QVariant(QStringLiteral("2024-02-30")) << badDay;
        QTest::newRow("a title past its length") << 6 << QVariant(QString(300, QChar(0x66F8))) << "〔書名〕最多 255 個字";
        // The limits are the catalogue columns', in characters.
        QTest::newRow("a title of 256 Extension-B") << 6 << QVariant(QString::fromUtf8("\xF0\xA0\x80\x8B").repeated(256))
                                                   << "〔書名〕最多 255 個字";
        QTest::newRow("an author past its length") << 8 << QVariant(QString(101, QChar(0x4F5C))) << "〔作者〕最多 100 個字";
        QTest::newRow("a code past its length") << 1 << QVariant(QString(41, QLatin1Char('9'))) << "〔國際書碼〕最多 40 個字";
    }
    void aWrongCellRefusesTheWorkbook()
    {
        QFETCH(int, column);
        QFETCH(QVariant, cell);
        QFETCH(QString, refusal);
        XlsxFixture::Rows rows = fiveBooks();
        rows[2][column] = cell;  // the second book
        rows[4][column] = cell;  // and the fourth
        const QString path = dir.filePath(QStringLiteral("wrong.xlsx"));
        QVERIFY(XlsxFixture::write(path, rows));
        BookWorkbook::Imported i;
        QString error;
        QVERIFY(!BookWorkbook::import(path, &i, &error));
        const QString at = QStringLiteral("(第%1欄):").arg(column + 1);
        QCOMPARE(error, BookWorkbook::wrongCellsMessage({QStringLiteral("第2筆資料") + at + refusal,
                                                         QStringLiteral("第4筆資料") + at + refusal}));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")), 0);
    }

    // What the book editor saves, at its columns' limits in characters, the
    // catalogue's export writes and its import takes back as it was: 255
    // Extension-B ideographs in 書名, 100 in 作者, 1,000 emoji in 備註 (each
    // two UTF-16 units), a 備註 past the old 1,000 characters.
    void theEditorsBooksComeBackThroughTheExport()
    {
        const QString extB = QString::fromUtf8("\xF0\xA0\x80\x8B");
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QList<std::pair<QString, QString>> typed{
            {QStringLiteral("9789570000001"), extB.repeated(255)},
            {QStringLiteral("9789570000002"), QStringLiteral("書") + emoji.repeated(254)}};
        for (const auto &[code, title] : typed) {
            BookBoxes b;
            b.Txt[0] = QStringLiteral("2024-03-01");
            b.Txt[1] = code;
            b.Txt[5] = title;
            b.Txt[7] = extB.repeated(100);
            b.Txt[16] = code.endsWith(QLatin1Char('1')) ? emoji.repeated(1000) : QString(1500, QChar(0x8A3B));
            const PostingResult r = BookPostings::insertBook(b, false);
            QVERIFY2(r.done(), qPrintable(r.message));
        }
        const auto stored = [] {
            QStringList rows;
            Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 國際書碼, 書名, 作者, 備註 FROM 店內書籍 ORDER BY 國際書碼"));
            for (; !rs.isEOF(); rs.MoveNext())
                rows << rs.text(QStringLiteral("國際書碼")) + QLatin1Char('|') + rs.text(QStringLiteral("書名"))
                            + QLatin1Char('|') + rs.text(QStringLiteral("作者")) + QLatin1Char('|')
                            + rs.text(QStringLiteral("備註"));
            return rows;
        };
        const QStringList saved = stored();
        QCOMPARE(saved.size(), 2);
        const QString path = dir.filePath(QStringLiteral("exported.xlsx"));
        const PostingResult written = CatalogueExport::writeCatalogue(path);
        QVERIFY2(written.done(), qPrintable(written.message));
        exec(QStringLiteral("DELETE FROM 店內書籍"));
        BookWorkbook::Imported i;
        QString error;
        QVERIFY2(BookWorkbook::import(path, &i, &error), qPrintable(error));
        QCOMPARE(i.imported, 2);
        QCOMPARE(stored(), saved);
    }

    // A workbook a spreadsheet saved as .xls: the formula cells are the
    // values it shows (定價 =100+20 is 120, never 0), an empty text cell and an
    // empty formula text are empty boxes.
    void formulaCellsImportTheirResults()
    {
        const QString path = QFINDTESTDATA("fixtures/formulas.xls");
        QVERIFY(!path.isEmpty());
        BookWorkbook::Imported i;
        QString error;
        QVERIFY2(BookWorkbook::import(path, &i, &error), qPrintable(error));
        QCOMPARE(i.imported, 3);
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 定價 FROM 店內書籍 WHERE 國際書碼 = '9789570000011'")), 120);
        QCOMPARE(count(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = '9789570000011'")), 2);
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 定價 FROM 店內書籍 WHERE 國際書碼 = '9789570000013'")), 180);
        QCOMPARE(text(QStringLiteral("書名"), QStringLiteral("9789570000012")), QStringLiteral("空白"));
        QCOMPARE(text(QStringLiteral("系列"), QStringLiteral("9789570000012")), QString());
        QCOMPARE(text(QStringLiteral("備註"), QStringLiteral("9789570000012")), QString());
        QCOMPARE(text(QStringLiteral("系列"), QStringLiteral("9789570000011")), QStringLiteral("海港"));
    }

    // Workbooks LibreOffice saved (fixtures/cells_*.xls and .xlsx, written by
    // fixtures/make_cell_cases.py): each cell stored as the spreadsheet shows
    // it, or the workbook refused naming the cell, nothing written. The .xlsx
    // escapes an underscore before "x0041_" ("_x005F_"); an error or a truth
    // value in 定價 is no price (it was stored as 0 and 1); the .xls holds the
    // number 0 as a text formula's result (書名 was stored as "0"). A look-up
    // that found nothing (#N/A) was stored as the code "#N/A", a TRUE title as
    // "1", a 17-digit code with digits no one saw; "0.00" showed 1.005 as
    // "1.00" and 23:59:59.999 was stored as 00:00:00.
    void spreadsheetCells_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("refusal");  // empty: the book is stored
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        const QString again = QStringLiteral("是文字公式,活頁簿卻存了數字做為它的結果:請在試算表中開啟活頁簿,另存為 .xlsx 格式後再匯入");
        const QString price = QStringLiteral("第1筆資料(第12欄):〔定價〕必須是數字");
        const QString at = QStringLiteral(" (工作表 Sheet1 的儲存格 %1)");
        const QString error = QStringLiteral("是公式的錯誤值 %1,不是資料:請在試算表中改正這一格 (或改為它該有的值) 後再匯入");
        const QString digits = QStringLiteral("第1筆資料(第2欄):〔國際書碼〕是 17 位數的數字,試算表只顯示它的前 15 位數:"
                                              "請在試算表中把這一欄設為文字格式,重新輸入後再匯入");
        for (const QString &kind : {QStringLiteral("xls"), QStringLiteral("xlsx")}) {
            const bool xls = kind == QStringLiteral("xls");
            const QString ext = QLatin1Char('.') + kind;
            QTest::addRow("underscore %s", qPrintable(kind))
                << "cells_underscore" + ext << QString() << "書名" << "底線_x0041_字";
            QTest::addRow("#DIV/0! price %s", qPrintable(kind))
                << "cells_divzero" + ext
                << "第1筆資料(第12欄):〔定價〕" + error.arg("#DIV/0!") + " (工作表 Sheet1 的儲存格 L2)" << "" << "";
            QTest::addRow("#N/A code %s", qPrintable(kind))
                << "cells_nacode" + ext << "第1筆資料(第2欄):〔國際書碼〕" + error.arg("#N/A") + " (工作表 Sheet1 的儲存格 B2)"
                << "" << "";
            QTest::addRow("TRUE title %s", qPrintable(kind))
                << "cells_truthtitle" + ext << "第1筆資料(第7欄):〔書名〕是真假值 TRUE,不是文字:請在試算表中改為文字後再匯入"
                << "" << "";
            // The .xls holds all 17 digits, the .xlsx the 15 LibreOffice shows.
            QTest::addRow("17-digit code %s", qPrintable(kind))
                << "cells_digitscode" + ext << (xls ? digits + " (工作表 Sheet1 的儲存格 B2)" : digits) << "" << "";
            QTest::addRow("1.005 under 0.00 %s", qPrintable(kind))
                << "cells_fixedtitle" + ext << QString() << "書名" << "1.01";
            QTest::addRow("23:59:59.999 %s", qPrintable(kind))
                << "cells_lateclock" + ext << QString() << "時間" << "23:59:59";
            QTest::addRow("TRUE price %s", qPrintable(kind)) << "cells_truth" + ext << price << "" << "";
            QTest::addRow("CONCATENATE title %s", qPrintable(kind))
                << "cells_concat" + ext << (xls ? "第1筆資料(第7欄):〔書名〕" + again + at.arg("G2") : QString()) << "書名"
                << "海港";
            QTest::addRow("CONCATENATE code %s", qPrintable(kind))
                << "cells_concatcode" + ext << (xls ? "第1筆資料(第2欄):〔國際書碼〕" + again + at.arg("B2") : QString())
                << "國際書碼" << "9789570000022";
            QTest::addRow("& series %s", qPrintable(kind))
                << "cells_amp" + ext << (xls ? "第1筆資料(第8欄):〔系列〕" + again + at.arg("H2") : QString()) << "系列"
                << "海港";
            // A code's leading zeros shown by its number format are kept.
            QTest::addRow("zeros of a code %s", qPrintable(kind))
                << "cells_zeroscode" + ext << QString() << "國際書碼" << "0000000000123";
            QTest::addRow("zeros of a supplier code %s", qPrintable(kind))
                << "cells_zerossupplier" + ext << QString() << "書商代碼" << "007";
            QTest::addRow("zeros of a shop code %s", qPrintable(kind))
                << "cells_zerosshop" + ext << QString() << "店內書碼" << "045";
            // Spaces as the spreadsheet shows them, a key by the key rule.
            QTest::addRow("title of spaces %s", qPrintable(kind))
                << "cells_spacestitle" + ext << "第1筆資料(第7欄):〔書名〕只有空白" << "" << "";
            QTest::addRow("title with spaces %s", qPrintable(kind))
                << "cells_paddedtitle" + ext << QString() << "書名" << " 海 港 ";
            QTest::addRow("code with spaces %s", qPrintable(kind))
                << "cells_paddedcode" + ext << QString() << "國際書碼" << "9789570000021";
            // Read as the spreadsheet holds it, a leading U+FEFF is refused:
            // neither database keeps it.
            QTest::addRow("title after U+FEFF %s", qPrintable(kind))
                << "cells_bomtitle" + ext
                << "第1筆資料(第7欄):〔書名〕開頭是看不見的字元 U+FEFF,存入後會遺失:請刪除它後再輸入" << "" << "";
            // A note of 40,000 characters arrives as the 32,767 a cell holds,
            // and 備註 takes as many characters as the book editor does.
            QTest::addRow("long note %s", qPrintable(kind))
                << "cells_longnote" + ext << QString() << "備註" << QString(32767, QChar(0x9577));
            QTest::addRow("serial 59 %s", qPrintable(kind))
                << "cells_day59" + ext << QString() << "建檔日期" << "1900-02-28";
            QTest::addRow("serial 60 %s", qPrintable(kind))
                << "cells_day60" + ext
                << "第1筆資料(第1欄):〔建檔日期〕是試算表的 1900/02/29,這一天並不存在:請改為正確的日期後再匯入" + at.arg("A2")
                << "" << "";
        }
    }
    void spreadsheetCells()
    {
        QFETCH(QString, file);
        QFETCH(QString, refusal);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        const QString path = QFINDTESTDATA(QStringLiteral("fixtures/") + file);
        QVERIFY(!path.isEmpty());
        importsOrRefuses(path, refusal, column, stored);
    }

    // The .xlsx escapes of characters XML cannot hold, in shared and inline
    // texts alike: a BEL is refused naming the cell as in an .xls, a line
    // break of a note arrives as one.
    void xlsxEscapes_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("stored");
        QTest::newRow("BEL in a title") << 6 << "響鈴_x0007_書名" << "第1筆資料(第7欄):〔書名〕不可含有控制字元!!" << "";
        QTest::newRow("NUL in a title") << 6 << "空_x0000_字" << "第1筆資料(第7欄):〔書名〕不可含有控制字元!!" << "";
        QTest::newRow("line break in a note") << 17 << "第一行_x000D__x000A_第二行" << "" << "第一行\r\n第二行";
        QTest::newRow("lower-case digits") << 6 << "_x005f_x0041_" << "" << "_x0041_";
        QTest::newRow("not an escape") << 6 << "_x00G1_ 與 _x12_" << "" << "_x00G1_ 與 _x12_";
    }
    void xlsxEscapes()
    {
        QFETCH(int, column);
        QFETCH(QString, cell);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        XlsxFixture::Rows rows{headingRow(BookWorkbook::columns()),
                               book(QStringLiteral("9789570000031"), QStringLiteral("書"), 180)};
        rows[1][column] = cell;
        const QString path = dir.filePath(QStringLiteral("escapes.xlsx"));
        QVERIFY(XlsxFixture::write(path, rows));
        importsOrRefuses(path, refusal, BookWorkbook::columns().at(column), stored);
    }

    // A workbook of many rows is checked a page of rows at a time: every row
    // is read, in the sheet's order, the rows at the ends of pages too, and
    // a wrong cell anywhere still refuses it whole.
    void manyRowsReadInPages_data()
    {
        QTest::addColumn<QList<int>>("wrongRows");  // data rows, from 1
        QTest::newRow("first and last") << QList<int>{1, 40000};
        QTest::newRow("around the pages' ends") << QList<int>{16384, 16385, 32768, 32769};
    }
    void manyRowsReadInPages()
    {
        QFETCH(QList<int>, wrongRows);
        constexpr int kRows = 40000;
        const QStringList headings = BookWorkbook::columns();
        QByteArray data = "<row r=\"1\">";
        for (int c = 0; c < headings.size(); ++c) {
            const QByteArray ref = (c < 26 ? QByteArray(1, char('A' + c)) : "A" + QByteArray(1, char('A' + c - 26))) + "1";
            data += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + headings.at(c).toUtf8() + "</t></is></c>";
        }
        data += "</row>";
        for (int n = 1; n <= kRows; ++n) {
            const QByteArray r = QByteArray::number(n + 1);
            data += "<row r=\"" + r + "\"><c r=\"B" + r + "\" t=\"inlineStr\"><is><t>" + QByteArray::number(9789570000000LL + n)
                    + "</t></is></c>";
            if (wrongRows.contains(n))
                data += "<c r=\"M" + r + "\" t=\"inlineStr\"><is><t>3本</t></is></c>";
            data += "</row>";
        }
        const QString path = dir.filePath(QStringLiteral("many.xlsx"));
        QVERIFY(XlsxFixture::writeSheetData(path, data));
        BookWorkbook::Imported i;
        QString error;
        QVERIFY(!BookWorkbook::import(path, &i, &error));
        QStringList wrong;
        for (const int n : wrongRows)
            wrong << QStringLiteral("第%1筆資料(第13欄):〔庫存〕必須是整數").arg(n);
        QCOMPARE(error, BookWorkbook::wrongCellsMessage(wrong));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")), 0);
    }

    // Texts no spreadsheet writes, from a damaged workbook: a shared string
    // past the table (it was stored as an empty 書名 and "成功"), a lone half
    // of a surrogate pair (stored as U+FFFD), in shared and inline texts and
    // in an .xls; refused naming the cell, nothing written. Two escapes that
    // make one pair are the one character.
    void damagedTexts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");         // the xlsx cell of 書名 (G2), or the xls text
        QTest::addColumn<QString>("sharedStrings");  // the xlsx <sst> children
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("stored");
        const QString at = QStringLiteral(" (工作表 Sheet1 的儲存格 G2)");
        const QString lone = QStringLiteral("第1筆資料(第7欄):〔書名〕含有不成對的代理字元 U+%1,不是一個字 (活頁簿的文字已損毀),"
                                            "存入後會變成「\uFFFD」:請在試算表中重新輸入這一格後再匯入")
                             + at;
        const auto loneOf = [&](const char *half) { return QString(lone).arg(QLatin1String(half)); };
        QTest::newRow("shared string past the table") << "xlsx" << R"(<c r="G2" t="s"><v>5</v></c>)"
                                                      << "<si><t>海港</t></si>"
                                                      << "第1筆資料(第7欄):〔書名〕是共用字串第 5 項,活頁簿的共用字串表只有 1 項 "
                                                         "(活頁簿已損毀):請在試算表中重新輸入這一格,存檔後再匯入" + at
                                                      << "";
        QTest::newRow("shared string below the table") << "xlsx" << R"(<c r="G2" t="s"><v>-1</v></c>)"
                                                       << "<si><t>海港</t></si>"
                                                       << "第1筆資料(第7欄):〔書名〕是共用字串第 -1 項,活頁簿的共用字串表只有 1 項 "
                                                          "(活頁簿已損毀):請在試算表中重新輸入這一格,存檔後再匯入" + at
                                                       << "";
        QTest::newRow("lone high half, shared") << "xlsx" << R"(<c r="G2" t="s"><v>0</v></c>)"
                                                << "<si><t>海_xD800_港</t></si>" << loneOf("D800") << "";
        QTest::newRow("lone low half, inline") << "xlsx" << R"(<c r="G2" t="inlineStr"><is><t>海_xDC00_港</t></is></c>)"
                                               << "" << loneOf("DC00") << "";
        QTest::newRow("lone half in a run") << "xlsx" << R"(<c r="G2" t="s"><v>0</v></c>)"
                                            << "<si><r><t>海</t></r><r><t>_xD83D_</t></r><r><t>港</t></r></si>"
                                            << loneOf("D83D") << "";
        QTest::newRow("a pair of escapes") << "xlsx" << R"(<c r="G2" t="s"><v>0</v></c>)"
                                           << "<si><t>海_xD83D__xDE00_港</t></si>" << ""
                                           << QStringLiteral("海") + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("港");
        QTest::newRow("lone high half, xls") << "xls" << QStringLiteral("海") + QChar(0xD800) + QStringLiteral("港") << ""
                                             << loneOf("D800") << "";
        QTest::newRow("a pair, xls") << "xls" << QStringLiteral("海") + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("港")
                                     << "" << ""
                                     << QStringLiteral("海") + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("港");
    }
    void damagedTexts()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, sharedStrings);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        const QVariantList row = book(QStringLiteral("9789570000041"), QString(), 180);
        const QStringList headings = BookWorkbook::columns();
        QString path;
        if (kind == QStringLiteral("xls")) {
            QByteArray cells;
            for (int c = 0; c < headings.size(); ++c)
                cells += XlsFixture::label(0, c, headings.at(c));
            for (int c = 0; c < row.size(); ++c) {
                if (c == 6)
                    cells += XlsFixture::label(1, c, title);
                else if (row.at(c).typeId() == QMetaType::QString)
                    cells += XlsFixture::label(1, c, row.at(c).toString());
                else if (!row.at(c).isNull())
                    cells += XlsFixture::rk(1, c, qint32(row.at(c).toInt()));
            }
            path = dir.filePath(QStringLiteral("damaged.xls"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            const QByteArray file = XlsFixture::compound(XlsFixture::workbook(cells));
            QCOMPARE(f.write(file), file.size());
        } else {
            const auto column = [](int c) {
                return c < 26 ? QString(QChar(u'A' + c)) : QStringLiteral("A") + QChar(u'A' + c - 26);
            };
            const auto inlineText = [](const QString &ref, const QString &t) {
                return QStringLiteral(R"(<c r="%1" t="inlineStr"><is><t>%2</t></is></c>)").arg(ref, t.toHtmlEscaped());
            };
            QString data = QStringLiteral(R"(<row r="1">)");
            for (int c = 0; c < headings.size(); ++c)
                data += inlineText(column(c) + QLatin1Char('1'), headings.at(c));
            data += QStringLiteral(R"(</row><row r="2">)");
            for (int c = 0; c < row.size(); ++c) {
                const QString ref = column(c) + QLatin1Char('2');
                if (c == 6)
                    data += title;
                else if (row.at(c).typeId() == QMetaType::QString)
                    data += inlineText(ref, row.at(c).toString());
                else if (!row.at(c).isNull())
                    data += QStringLiteral(R"(<c r="%1"><v>%2</v></c>)").arg(ref, row.at(c).toString());
            }
            data += QStringLiteral("</row>");
            path = dir.filePath(QStringLiteral("damaged.xlsx"));
            QVERIFY(XlsxFixture::writeSheetData(path, data.toUtf8(), sharedStrings.toUtf8()));
        }
        importsOrRefuses(path, refusal, QStringLiteral("書名"), stored);
    }

    // A date-time cell is its day; an empty cell leaves the box empty.
    void aDateTimeCellIsItsDay()
    {
        XlsxFixture::Rows rows{headingRow(BookWorkbook::columns()),
                               book(QStringLiteral("9789570000001"), QStringLiteral("海港物語"), 180)};
        rows[1][0] = QStringLiteral("2024-03-05 14:30:00");
        const QString path = dir.filePath(QStringLiteral("day.xlsx"));
        QVERIFY(XlsxFixture::write(path, rows));
        BookWorkbook::Imported i;
        QString error;
        QVERIFY2(BookWorkbook::import(path, &i, &error), qPrintable(error));
        QCOMPARE(i.imported, 1);
        QCOMPARE(value(QStringLiteral("SELECT 建檔日期 FROM 店內書籍")).toString().left(10), QStringLiteral("2024-03-05"));
    }

    // Headings that differ from the book columns: refused with the path and
    // the columns named, nothing written. Columns 27 and 28 are not tested,
    // and a narrower sheet is tested on the columns it has.
    void headings_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("xlsName");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("matches");
        QTest::addColumn<QString>("named");
        QStringList swapped = BookWorkbook::columns();
        swapped.swapItemsAt(6, 7);
        for (const char *kind : {"xls", "xlsx"}) {
            const QString k = QString::fromLatin1(kind);
            QTest::newRow(qPrintable(k + QStringLiteral(" 書名 and 系列 swapped")))
                << k << QStringLiteral("swapped.xls") << swapped << false << QStringLiteral("第7欄應為〔書名〕,實為〔系列〕");
        }
        QStringList last = BookWorkbook::columns();
        last[27] = QStringLiteral("別的");
        last[26] = QStringLiteral("另一個");
        QTest::newRow("xlsx 對象 and 系列代碼 named otherwise") << QStringLiteral("xlsx") << QStringLiteral("last.xls")
                                                             << last << true << QString();
        QTest::newRow("xlsx ten columns") << QStringLiteral("xlsx") << QStringLiteral("ten.xls")
                                          << BookWorkbook::columns().mid(0, 10) << true << QString();
        QStringList renamed = BookWorkbook::columns();
        renamed[25] = QStringLiteral("內租");
        QTest::newRow("xlsx 內租金 renamed") << QStringLiteral("xlsx") << QStringLiteral("renamed.xls") << renamed
                                         << false << QStringLiteral("第26欄應為〔內租金〕,實為〔內租〕");
    }
    void headings()
    {
        QFETCH(QString, kind);
        QFETCH(QString, xlsName);
        QFETCH(QStringList, names);
        QFETCH(bool, matches);
        QFETCH(QString, named);
        XlsxFixture::Rows rows{headingRow(names), book(QStringLiteral("9789570000001"), QStringLiteral("海港物語"), 180)};
        for (QVariantList &r : rows)
            r = r.mid(0, names.size());
        const QString path = workbook(kind, xlsName, rows);
        QVERIFY(!path.isEmpty());
        const BookWorkbook::Heading h = BookWorkbook::test(path);
        QCOMPARE(h.matches, matches);
        BookWorkbook::Imported i;
        QString error;
        QCOMPARE(BookWorkbook::import(path, &i, &error), matches);
        if (matches) {
            QCOMPARE(i.imported, 1);
            QCOMPARE(books(QStringLiteral("9789570000001")), 1);
            return;
        }
        QVERIFY(error.startsWith(path + QStringLiteral(" <---指定的 Excel 裡的欄位已被更動,系統無法進行匯入")));
        QVERIFY2(error.contains(named), qPrintable(error));
        QCOMPARE(BookWorkbook::changedMessage(path, h), error);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")), 0);
    }

    // A sheet of headings alone: nothing to add, both counts 0.
    void headingsAlone_data() { kinds_data(); }
    void headingsAlone()
    {
        QFETCH(QString, kind);
        const QString path = workbook(kind, QStringLiteral("headings.xls"), {headingRow(BookWorkbook::columns())});
        const BookWorkbook::Heading h = BookWorkbook::test(path);
        QVERIFY(h.matches);
        QCOMPARE(h.rows, 0);
        BookWorkbook::Imported i;
        QString error;
        QVERIFY2(BookWorkbook::import(path, &i, &error), qPrintable(error));
        QCOMPARE(BookWorkbook::importedMessage(i), QStringLiteral("系統已成功匯入 〔0〕 筆資料 , 重覆書碼〔0〕筆"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")), 0);
    }

    // A workbook that cannot be read, or has no Sheet1: the reason, nothing written.
    void unreadable()
    {
        QVERIFY(XlsxFixture::write(dir.filePath(QStringLiteral("other.xlsx")),
                                   {qMakePair(QStringLiteral("書單"), XlsxFixture::Rows{headingRow(BookWorkbook::columns())})}));
        for (const QString &path : {dir.filePath(QStringLiteral("none.xls")), dir.filePath(QStringLiteral("other.xlsx"))}) {
            const BookWorkbook::Heading h = BookWorkbook::test(path);
            QVERIFY(!h.matches);
            QVERIFY(!h.error.isEmpty());
            BookWorkbook::Imported i;
            QString error;
            QVERIFY(!BookWorkbook::import(path, &i, &error));
            QVERIFY(!error.isEmpty());
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")), 0);
    }
};

QTEST_GUILESS_MAIN(TestBookWorkbook)
#include "tstdb_bookworkbook.moc"
