// The advanced table editor's engine: the 21 table descriptions against the
// schema, the list and record views, the add, save and delete by row id with
// their refusals (no table, no row, a row another station changed, deleted or
// moved, a value its column refuses, a repeated key), the member pass code,
// the paged list, and the word lists.
#include "TestShop.h"
#include "ShopRows.h"

#include "db/BackgroundJob.h"
#include "db/PagedListModel.h"
#include "db/QueryFacade.h"
#include "db/RowIdTable.h"
#include "db/Schema.h"
#include "members/MemberRecords.h"
#include "settings/DueDayRules.h"
#include "settings/TableEditor.h"
#include "settings/TableEditorDefs.h"
#include "settings/TableEditorWords.h"

#include <QtTest>

using ShopRows::count;
using ShopRows::exec;
using ShopRows::value;

namespace {

// Returns a copy in field order, the form that insert and save take. Tests change one entry and
// pass the list back; entry i belongs to the field in row i + 1 of the data tables.
QStringList textsOf(const TableEditor &e)
{
    QStringList out;
    for (const TableEditor::FieldRow &f : e.fields())
        out << f.text;
    return out;
}

QStringList labelsOf(const TableEditor &e)
{
    QStringList out;
    for (const TableEditor::FieldRow &f : e.fields())
        out << f.label;
    return out;
}

// Zero-based position of a column among the table's fields, or -1 when the table has no such
// field, so callers check the result before indexing with it.
int fieldIndex(const EditorTable &t, const QString &column)
{
    for (int i = 0; i < t.fields.size(); ++i)
        if (t.fields.at(i).column == column)
            return i;
    return -1;
}

// The date serves as both rental day and due day. 還書日期 is left out and so stays null, which makes
// the line one that is still out.
void addRentalLine(const QString &date, const QString &card, const QString &title)
{
    exec(QStringLiteral("INSERT INTO 外租內閱 (員工, 日期, 租況, 卡號, 會員類別, 國際書碼, 書名, 集數, 限還日期) "
                        "VALUES ('店員', ?, '已租', ?, '零租', 'B1', ?, 100, ?)"),
         {date, card, title, date});
}

}  // namespace

// Rows of a whole read: 45 pages of the list and part of another.
constexpr int kWholeReadRows = 45 * 200 + 37;

// Each test starts with an empty shop and fills in what it needs. Another station is played by
// running SQL directly between two calls on the editor, so the editor's list and shown record are
// out of date when it next acts. Tables are picked by code, 1 to 21, and both list positions and
// the row numbers in the data tables count from 1.
class TestTableEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    void cleanup() { shop.reset(); }

    // Table descriptions name their columns as plain text, which the compiler cannot check. This
    // test looks each one up in the schema, so a misspelt field, list or sort column fails here
    // and not in a query at the shop.
    void descriptorsMatchTheSchema()
    {
        // Indexed by code - 1: code 1 has 16 fields, code 18 has 23 and code 21 has 13. Adding a
        // field to a description means changing its number here, and usually the field indexes
        // used in the tests below.
        const QList<int> fieldCounts{16, 1, 1, 4, 1, 1, 1, 1, 1, 1, 13, 2, 2, 2, 3, 7, 3, 23, 16, 9, 13};
        QCOMPARE(TableEditorDefs::tables().size(), 21);
        for (const EditorTable &t : TableEditorDefs::tables()) {
            const TableDef *def = Schema::table(t.table);
            QVERIFY2(def, qPrintable(t.table));
            QCOMPARE(t.fields.size(), fieldCounts.at(t.code - 1));
            // Compares addresses, not contents: looking up a code must give the very entry that
            // tables() holds.
            QCOMPARE(TableEditorDefs::table(t.code), &t);
            for (const EditorField &f : t.fields) {
                QVERIFY2(def->find(f.column), qPrintable(t.table + QLatin1Char('.') + f.column));
                QVERIFY2(f.label.contains(QLatin1Char('*')), qPrintable(f.label));
            }
            for (const QString &c : t.listColumns)
                QVERIFY2(def->find(c), qPrintable(t.table + QLatin1Char('.') + c));
            // Takes the first word of each comma-separated part, so a direction after the column
            // name, as in "日期 DESC", does not get in the way of the lookup.
            for (const QString &part : t.orderBy.split(QLatin1Char(','), Qt::SkipEmptyParts))
                QVERIFY2(def->find(part.trimmed().section(QLatin1Char(' '), 0, 0)), qPrintable(t.orderBy));
            // The rental lines, code 21, are the one table whose rows can be edited and deleted
            // but not added.
            QCOMPARE(t.inserts, t.code != 21);
        }
    }

    // The label belongs to the view of a stored record and templateLabel to the blank form. They
    // are equal in all these rows but "fee price mode", where 租價模式 becomes 計價模式.
    void labelsAsTheShopKnowsThem_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("templateLabel");
        QTest::addColumn<QString>("column");
        QTest::newRow("book date") << 1 << 1 << "建檔日期*(日期)" << "建檔日期*(日期)" << "建檔日期";
        QTest::newRow("book loan") << 1 << 14 << "借出*(-1=內外借,0=當日,2=2天後)" << "借出*(-1=內外借,0=當日,2=2天後)" << "借出";
        QTest::newRow("goods category") << 3 << 1 << "類別*(字元)" << "類別*(字元)" << "類別";
        QTest::newRow("supplier D") << 11 << 13 << "備註D*(字元)" << "備註D*(字元)" << "備註D";
        QTest::newRow("per-time base") << 16 << 5 << "基數*(數字)0:不採,1:採用" << "基數*(數字)0:不採,1:採用" << "基數";
        QTest::newRow("member pledge") << 18 << 19 << "抵押物品*(文字)" << "抵押物品*(文字)" << "抵押";
        QTest::newRow("member discount") << 18 << 22 << "租書優惠折扣*(數字)100%" << "租書優惠折扣*(數字)100%" << "折扣";
        QTest::newRow("member deposit") << 18 << 23 << "自動扣押金*(數字)限 0:否,1:是" << "自動扣押金*(數字)限 0:否,1:是" << "租扣押";
        QTest::newRow("fee price mode") << 19 << 16 << "租價模式*(數字) 0:不採書價,1:採書價"
                                        << "計價模式*(數字) 0:不採書價,1:採書價" << "書價";
        QTest::newRow("due days") << 20 << 5 << "限還天數*(數字)" << "限還天數*(數字)" << "限天";
        QTest::newRow("box days") << 20 << 6 << "書箱天數*(數字)" << "書箱天數*(數字)" << "書箱";
        QTest::newRow("renewal") << 20 << 7 << "是否續租*(數字) 點數 0:否,1:是" << "是否續租*(數字) 點數 0:否,1:是" << "續租";
        QTest::newRow("rental return") << 21 << 13 << "還書日期*(日期) 2007/11/01" << "還書日期*(日期) 2007/11/01" << "還書日期";
    }
    void labelsAsTheShopKnowsThem()
    {
        QFETCH(int, code);
        QFETCH(int, row);
        QFETCH(QString, label);
        QFETCH(QString, templateLabel);
        QFETCH(QString, column);
        const EditorField &f = TableEditorDefs::table(code)->fields.at(row - 1);
        QCOMPARE(f.label, label);
        QCOMPARE(f.formLabel(), templateLabel);
        QCOMPARE(f.column, column);
    }

    // Button, title and database table are three separate names and need not agree: code 11 has
    // the button 商家 but the title 書商, and code 17 edits 折扣設定 under the title 促銷設定. Codes 0 and 22,
    // just outside the range, give null.
    void buttonsAndTitles()
    {
        QCOMPARE(TableEditorDefs::table(11)->button, QStringLiteral("商家"));
        QCOMPARE(TableEditorDefs::table(11)->title, QStringLiteral("書商"));
        QCOMPARE(TableEditorDefs::table(17)->table, QStringLiteral("折扣設定"));
        QCOMPARE(TableEditorDefs::table(17)->title, QStringLiteral("促銷設定"));
        QCOMPARE(TableEditorDefs::table(21)->title, QStringLiteral("租書記錄"));
        QVERIFY(!TableEditorDefs::table(0));
        QVERIFY(!TableEditorDefs::table(22));
    }

    void nothingPickedIsRefusedWithTheMessages()
    {
        // No table is picked yet. The three calls must refuse for that reason before they look at
        // their arguments, which is why empty lists can be passed.
        TableEditor e;
        for (const PostingResult &r : {e.insert({}), e.save({}), e.remove()}) {
            QVERIFY(r.refused());
            QCOMPARE(r.reason, int(TableEditor::NoTable));
            QCOMPARE(r.message, QStringLiteral("請先點選欲編輯之〔資料區〕"));
        }
        QCOMPARE(e.listCaption(), QStringLiteral("編輯指標:無   筆數:0"));
        QCOMPARE(e.fieldCaption(), QStringLiteral("編輯欄位指標"));

        // With a row in the table, the refusals below come from the pointer being 0 and not from
        // there being nothing to edit.
        exec(QStringLiteral("INSERT INTO 點數設定 (元, 點) VALUES (100, 110)"));
        e.pickTable(12);
        const PostingResult save = e.save(textsOf(e));
        QVERIFY(save.refused());
        QCOMPARE(save.message, QStringLiteral("目前指標為 0 , 系統無法〔儲存/修改〕資料."));
        const PostingResult remove = e.remove();
        QCOMPARE(remove.message, QStringLiteral("目前指標為 0 , 系統無法〔刪除〕資料."));
        // An empty question means there is nothing to confirm, since no row is shown.
        QVERIFY(e.deleteQuestion().isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點數設定")), 1);
    }

    void listAndRecordViews()
    {
        // Inserted out of order on purpose: 200 is expected at position 2, which holds only if the
        // list is sorted by 元 and not by insertion.
        for (int yuan : {300, 100, 200})
            exec(QStringLiteral("INSERT INTO 點數設定 (元, 點) VALUES (?, ?)"), {yuan, yuan + 10});
        TableEditor e;
        e.pickTable(12);
        QCOMPARE(e.listCaption(), QStringLiteral("編輯指標:點數設定   筆數:3"));
        QCOMPARE(e.fieldCaption(), QStringLiteral("編輯欄位指標〔0〕"));
        QCOMPARE(labelsOf(e), (QStringList{"元*(數字)", "點*(數字)"}));
        QCOMPARE(textsOf(e), (QStringList{"", ""}));
        // Column 0 carries the position, counted from 1, so model row 1 shows "2". The table's own
        // columns start at model column 1.
        QCOMPARE(e.list().data(e.list().index(1, 0)).toString(), QStringLiteral("2"));
        QCOMPARE(e.list().headerData(1, Qt::Horizontal).toString(), QStringLiteral("元"));
        QCOMPARE(e.list().data(e.list().index(1, 1)).toString(), QStringLiteral("200"));

        QVERIFY(e.loadRecord(2));
        QCOMPARE(e.editPointer(), 2);
        QCOMPARE(e.fieldCaption(), QStringLiteral("編輯欄位指標〔2〕"));
        QCOMPARE(textsOf(e), (QStringList{"200", "210"}));

        // Position 0: the header alone, the pointer and caption stay.
        QVERIFY(!e.loadRecord(0));
        QVERIFY(e.fields().isEmpty());
        QCOMPARE(e.editPointer(), 2);
        QCOMPARE(e.fieldCaption(), QStringLiteral("編輯欄位指標〔2〕"));

        // Past the last row: the pointer takes it, a save writes nothing.
        QVERIFY(!e.loadRecord(4));
        QCOMPARE(e.editPointer(), 4);
        QCOMPARE(e.fieldCaption(), QStringLiteral("編輯欄位指標〔2〕"));
        // Pointer 4 is not 0, so this save is not refused as it was with no row chosen. It finds
        // no row to write and reports done with a count of 0; a caller that needs to know whether
        // anything was stored must look at the count.
        const PostingResult r = e.save({QStringLiteral("1"), QStringLiteral("1")});
        QVERIFY(r.done());
        QCOMPARE(r.count, 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點數設定 WHERE 元 = 1")), 0);

        // 清空 empties the values and drops the row.
        QVERIFY(e.loadRecord(1));
        // Unlike loadRecord(0), which removes the fields and keeps the pointer, clearing keeps the
        // fields, empties them and sets the pointer back to 0, so a following save is refused.
        e.clearFields();
        QCOMPARE(textsOf(e), (QStringList{"", ""}));
        QCOMPARE(e.editPointer(), 0);
        QCOMPARE(e.fieldCaption(), QStringLiteral("編輯欄位指標〔0〕"));
    }

    // The blank form comes from the table's description and not from a row, so all 23 fields are
    // there for entering the first member while the list is still empty.
    void emptyTableListsNothingAndOffersTheForm()
    {
        TableEditor e;
        e.pickTable(18);
        QCOMPARE(e.listCaption(), QStringLiteral("編輯指標:客戶資料   筆數:0"));
        QCOMPARE(e.fields().size(), 23);
        QCOMPARE(e.list().rowCount(), 0);
        QCOMPARE(e.list().columnCount(), 4);
        QVERIFY(!e.loadRecord(1));
    }

    void feeRuleFormLabelChangesWithTheView()
    {
        // Only three columns are filled. The field checked below is 書價, index 15, whose label
        // depends on whether the blank form or a record is showing.
        exec(QStringLiteral("INSERT INTO 租書設定 (會員類別, 書籍類別, 書價) VALUES ('零租', '全部', 1)"));
        TableEditor e;
        e.pickTable(19);
        QCOMPARE(e.fields().at(15).label, QStringLiteral("計價模式*(數字) 0:不採書價,1:採書價"));
        QVERIFY(e.loadRecord(1));
        QCOMPARE(e.fields().at(15).label, QStringLiteral("租價模式*(數字) 0:不採書價,1:採書價"));
        QCOMPARE(e.fields().at(15).text, QStringLiteral("1"));
    }

    // Follows typed texts into the database and back. The date 2007/11/01 is stored as 2007-11-01,
    // and a quote and a semicolon in the title must arrive unchanged, as part of the value and not
    // of the statement.
    void insertConvertsByColumnKind()
    {
        TableEditor e;
        e.pickTable(1);
        // The blank form for a new book. The number fields are filled in below because an empty
        // price, for one, is refused and not taken as 0.
        QStringList texts = textsOf(e);
        texts[0] = QStringLiteral("2007/11/01");
        texts[1] = QStringLiteral("9789570000011");
        texts[6] = QStringLiteral("海賊王 'A;B'");
        texts[10] = QStringLiteral("2.5");
        texts[11] = QStringLiteral("90");
        texts[12] = QStringLiteral("1");
        texts[13] = QStringLiteral("-1");
        texts[14] = QStringLiteral("22:00:00");
        texts[15] = QStringLiteral("0");
        const PostingResult r = e.insert(texts);
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(value(QStringLiteral("SELECT 建檔日期 FROM 店內書籍")).toString(), QStringLiteral("2007-11-01"));
        QCOMPARE(value(QStringLiteral("SELECT 書名 FROM 店內書籍")).toString(), QStringLiteral("海賊王 'A;B'"));
        // Read through Money, because the test is about the amount 2.5 and not about how the
        // column stores it.
        QCOMPARE(Money::fromColumn(value(QStringLiteral("SELECT 集數 FROM 店內書籍"))).text(), QStringLiteral("2.5"));
        QCOMPARE(value(QStringLiteral("SELECT 時間 FROM 店內書籍")).toString(), QStringLiteral("22:00:00"));

        // The list was read when the table was still empty, so it is read again before position 1
        // can be loaded.
        e.listRows();
        QVERIFY(e.loadRecord(1));
        QCOMPARE(e.fields().at(0).text, QStringLiteral("2007-11-01"));
        QCOMPARE(e.fields().at(10).text, QStringLiteral("2.5"));
    }

    // Each row spoils one field of an otherwise valid book; field is the name that the refusal has
    // to give.
    void aValueItsColumnRefusesWritesNothing_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("letters for a price") << 12 << "abc" << "定價";
        // An empty text is no amount. It is refused, not stored as 0 or null.
        QTest::newRow("empty price") << 12 << "" << "定價";
        QTest::newRow("no date") << 1 << "2007/13/01" << "建檔日期";
        QTest::newRow("no time") << 15 << "25:00" << "時間";
        QTest::newRow("fraction for a whole number") << 13 << "1.5" << "庫存";
        // Format only: a third decimal (once stored cut) and a text past what both backends index.
        QTest::newRow("a third decimal") << 12 << "1.234" << "定價";
        QTest::newRow("a title of a million characters") << 7 << QString(1'000'000, QChar(0x66F8)) << "書名";
    }
    void aValueItsColumnRefusesWritesNothing()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QString, field);
        exec(QStringLiteral("INSERT INTO 店內書籍 (建檔日期, 國際書碼, 書名, 定價, 庫存, 借出, 年禁) "
                            "VALUES ('2024-01-02', 'B1', '舊書名', 10000, 1, -1, 0)"));
        TableEditor e;
        e.pickTable(1);
        QVERIFY(e.loadRecord(1));
        QStringList texts = textsOf(e);
        // A valid change goes along with the bad value, so that a partial write would show: the
        // stored title must still be 舊書名. Where the bad text is itself the title, row 7, it
        // replaces this one.
        texts[6] = QStringLiteral("新書名");
        texts[row - 1] = text;
        // Both calls are made while the list is being built, before the first check, so the row
        // count and title read after the loop cover the save and the insert together.
        for (const PostingResult &r : {e.save(texts), e.insert(texts)}) {
            QVERIFY(r.refused());
            QCOMPARE(r.reason, int(TableEditor::BadValue));
            QVERIFY2(r.message.startsWith(QStringLiteral("錯誤代碼:13 原因:〔") + field + QStringLiteral("〕")),
                     qPrintable(r.message));
            QVERIFY(r.message.endsWith(QStringLiteral(" 解決方式:請完整輸入各欄位值.")));
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")), 1);
        QCOMPARE(value(QStringLiteral("SELECT 書名 FROM 店內書籍")).toString(), QStringLiteral("舊書名"));
    }

    // The refusal says what is wrong: a whole number or an amount only too
    // large for its column (once "不是數字"), a hidden control character in a
    // "12" or a day that look right (once "不是數字", "不是日期").
    void aRefusalSaysWhatIsWrong_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        // Built as single characters because a NUL would end a C string literal early and the
        // others could not be seen in the source. QString keeps its own length, so the NUL reaches
        // the editor.
        const QChar bel(0x07), nul(0x00), esc(0x1b), del(0x7f);
        // The text fits a 64-bit whole number but not an amount: the limit shown,
        // 92233720368547758.07, is the largest 64-bit value divided by 100. The same digits would
        // be accepted as a stock count.
        QTest::newRow("price only too large") << 12 << "9223372036854775807"
                                              << "〔定價〕的值「9223372036854775807」太大,最多 92233720368547758.07";
        QTest::newRow("price only too small") << 12 << "-100000000000000000"
                                              << "〔定價〕的值「-100000000000000000」太小,最少 -92233720368547758.07";
        // One more than the largest 64-bit value. It must be reported as too large, although a
        // plain conversion to a number fails on it just as it does on letters.
        QTest::newRow("stock only too large") << 13 << "9223372036854775808"
                                              << "〔庫存〕的值「9223372036854775808」太大,最多 9223372036854775807";
        QTest::newRow("stock only too small") << 13 << "-9223372036854775809"
                                              << "〔庫存〕的值「-9223372036854775809」太小,最少 -9223372036854775808";
        QTest::newRow("a BEL after a price") << 12 << QString(QStringLiteral("12") + bel) << "〔定價〕不可含有控制字元!!";
        QTest::newRow("a NUL in a stock") << 13 << QString(QStringLiteral("1") + nul + QStringLiteral("2"))
                                          << "〔庫存〕不可含有控制字元!!";
        QTest::newRow("an Esc after a day") << 1 << QString(QStringLiteral("2026/2/28") + esc)
                                            << "〔建檔日期〕不可含有控制字元!!";
        QTest::newRow("a DEL in a time") << 15 << QString(QStringLiteral("22:00") + del) << "〔時間〕不可含有控制字元!!";
        // Control characters are refused in text columns too, not only where a number or a day is
        // expected.
        QTest::newRow("a BEL in a title") << 7 << QString(QStringLiteral("甲") + bel + QStringLiteral("乙"))
                                          << "〔書名〕不可含有控制字元!!";
        QTest::newRow("letters still no number") << 12 << "abc" << "〔定價〕的值「abc」不是數字";
        // An invisible character pasted with a number or a day is named.
        QTest::newRow("a zero-width space after a stock")
            << 13 << QString(QStringLiteral("12") + QChar(0x200B)) << "〔庫存〕的值「12」含有看不見的字元 U+200B,請刪除後再輸入";
        QTest::newRow("a byte-order mark before a price")
            << 12 << QString(QChar(0xFEFF) + QStringLiteral("120")) << "〔定價〕的值「120」含有看不見的字元 U+FEFF,請刪除後再輸入";
        QTest::newRow("a soft hyphen in a day") << 1 << QString(QStringLiteral("2026/2") + QChar(0x00AD) + QStringLiteral("/28"))
                                                << "〔建檔日期〕的值「2026/2/28」含有看不見的字元 U+00AD,請刪除後再輸入";
        // A text as long as the book editor takes it: the column's limit, in characters.
        QTest::newRow("a title past its column") << 7 << QString(256, QChar(0x66F8)) << "〔書名〕最多 255 個字";
        QTest::newRow("an author past its column") << 9 << QString(101, QChar(0x4F5C)) << "〔作者〕最多 100 個字";
    }
    void aRefusalSaysWhatIsWrong()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        exec(QStringLiteral("INSERT INTO 店內書籍 (建檔日期, 國際書碼, 書名, 定價, 庫存, 借出, 年禁) "
                            "VALUES ('2024-01-02', 'B1', '舊書名', 10000, 1, -1, 0)"));
        TableEditor e;
        e.pickTable(1);
        QVERIFY(e.loadRecord(1));
        QStringList texts = textsOf(e);
        texts[row - 1] = text;
        for (const PostingResult &r : {e.save(texts), e.insert(texts)}) {
            QVERIFY(r.refused());
            // Compares the whole message, built from the code 13 and the expected reason, so any
            // change of wording shows up here. The previous test checks only the beginning and the
            // end.
            QCOMPARE(r.message, TableEditor::errorText(13, reason, true));
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")), 1);
        QCOMPARE(value(QStringLiteral("SELECT 書名 FROM 店內書籍")).toString(), QStringLiteral("舊書名"));
    }

    // meanwhile runs between showing the record and saving it. A reason of 0 means that the save
    // must succeed; stored is the 限天 expected afterwards, left empty when the row no longer
    // exists.
    void aSaveFindsTheRowItShowedAfterAnotherStationsChange_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("stored");
        QTest::newRow("deleted") << "DELETE FROM 還書設定 WHERE 書籍類別 = '漫畫'" << int(TableEditor::RowGone) << "";
        // The other station's 9 must win over the 5 typed here: a save over a row that has changed
        // since it was shown is refused.
        QTest::newRow("changed") << "UPDATE 還書設定 SET 限天 = 9 WHERE 書籍類別 = '漫畫'"
                                 << int(TableEditor::RowChanged) << "9";
        // A new row may shift the positions in the list. The save goes by row id, so the typed 5
        // still lands in the 漫畫 rule.
        QTest::newRow("another row added before it")
            << "INSERT INTO 還書設定 (會員類別, 書籍類別, 限天) VALUES ('零租', '全部', 1)" << 0 << "5";
    }
    void aSaveFindsTheRowItShowedAfterAnotherStationsChange()
    {
        QFETCH(QString, meanwhile);
        QFETCH(int, reason);
        QFETCH(QString, stored);
        exec(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, 次數, 停租) "
                            "VALUES ('零租', '漫畫', 1, 99, 3, 0, 0, 0, 0)"));
        exec(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, 次數, 停租) "
                            "VALUES ('零租', '小說', 1, 99, 4, 0, 0, 0, 0)"));
        TableEditor e;
        e.pickTable(20);
        QVERIFY(e.loadRecord(1));
        // Finds where 漫畫 is listed instead of relying on how the database sorts Chinese text; with
        // two rows it is either 1 or 2.
        const int row = e.fields().at(1).text == QStringLiteral("漫畫") ? 1 : 2;
        QVERIFY(e.loadRecord(row));
        QCOMPARE(e.fields().at(1).text, QStringLiteral("漫畫"));
        exec(meanwhile);
        QStringList texts = textsOf(e);
        texts[4] = QStringLiteral("5");
        const PostingResult r = e.save(texts);
        if (reason == 0) {
            QVERIFY2(r.done(), qPrintable(r.message));
        } else {
            QVERIFY(r.refused());
            QCOMPARE(r.reason, reason);
        }
        if (!stored.isEmpty())
            QCOMPARE(value(QStringLiteral("SELECT 限天 FROM 還書設定 WHERE 書籍類別 = '漫畫'")).toString(), stored);
        // The neighbouring rule must keep its 4 in all three cases. A save that went by list
        // position could have hit it after the row was deleted or another was added.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 還書設定 WHERE 書籍類別 = '小說' AND 限天 = 4")), 1);
        if (reason == int(TableEditor::RowChanged))
            QCOMPARE(e.fields().at(4).text, QStringLiteral("9"));  // shown afresh
        if (reason == int(TableEditor::RowGone))
            QCOMPARE(r.message, RuleTables::goneMessage());
    }

    // The question is made from the record as shown, while the delete itself looks for the row by
    // its id and then checks that its content is still what was shown.
    void aDeleteAsksNamingTheRowAndFindsItByRowId()
    {
        for (const char *c : {"甲", "乙", "丙"})
            exec(QStringLiteral("INSERT INTO 作者 (作者) VALUES (?)"), {QString::fromUtf8(c)});
        TableEditor e;
        e.pickTable(9);
        QVERIFY(e.loadRecord(2));
        QCOMPARE(e.deleteQuestion(), QStringLiteral("確定要刪除〔作者〕第 2 筆資料:乙 ?"));
        exec(QStringLiteral("DELETE FROM 作者 WHERE 作者 = '甲'"));  // another station: 乙 is now first
        QVERIFY(e.remove().done());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 作者 WHERE 作者 = '乙'")), 0);
        // Once 甲 is gone, position 2 belongs to 丙. A delete by position would have removed 丙 and
        // left 乙.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 作者 WHERE 作者 = '丙'")), 1);

        e.listRows();
        QVERIFY(e.loadRecord(1));
        // Only 丙 is left, so this renames the shown row. The delete must refuse, because the user
        // agreed to remove 丙 and not 丁, and then show the row as it now stands.
        exec(QStringLiteral("UPDATE 作者 SET 作者 = '丁'"));
        const PostingResult changed = e.remove();
        QCOMPARE(changed.reason, int(TableEditor::RowChanged));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 作者")), 1);
        QCOMPARE(e.fields().at(0).text, QStringLiteral("丁"));
    }

    // Here the list itself is reordered: rental lines are sorted newest first, so each checkout
    // pushes older lines down.
    void aRentalLineSaveAfterACheckoutReorderedTheList()
    {
        addRentalLine(QStringLiteral("2024-06-01"), QStringLiteral("A1"), QStringLiteral("一"));
        addRentalLine(QStringLiteral("2024-06-02"), QStringLiteral("A1"), QStringLiteral("二"));
        addRentalLine(QStringLiteral("2024-06-03"), QStringLiteral("A1"), QStringLiteral("三"));
        TableEditor e;
        e.pickTable(21);
        // Refused because of the table, whatever the form holds: rental lines are not added in
        // this editor.
        QCOMPARE(e.insert(textsOf(e)).reason, int(TableEditor::NoInserts));
        // The middle one of three dates is at position 2. After the two later lines are added it
        // stands at position 4, and position 2 belongs to one of those, so a save by position
        // would rename the wrong line.
        QVERIFY(e.loadRecord(2));
        QCOMPARE(e.fields().at(6).text, QStringLiteral("二"));
        QVERIFY(e.fields().at(12).text.isEmpty());  // still out
        // A checkout at another station: newer lines sort first.
        addRentalLine(QStringLiteral("2024-06-10"), QStringLiteral("B2"), QStringLiteral("新"));
        addRentalLine(QStringLiteral("2024-06-10"), QStringLiteral("A1"), QStringLiteral("新二"));
        QStringList texts = textsOf(e);
        texts[6] = QStringLiteral("二改");
        const PostingResult r = e.save(texts);
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 書名 = '二改' AND 日期 = '2024-06-02'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 書名 IN ('新', '新二', '一', '三')")), 4);
        // The untouched empty return date must go back as null. The edit of a title must not make
        // the line look returned.
        QVERIFY(value(QStringLiteral("SELECT 還書日期 FROM 外租內閱 WHERE 書名 = '二改'")).isNull());
    }

    // A rental line of a day registered in 交班統計 is warned of before a
    // save or delete; one of another day, or a table the takings do not
    // read, is not.
    void aRegisteredDaysLineIsWarnedOf()
    {
        addRentalLine(QStringLiteral("2024-06-01"), QStringLiteral("A1"), QStringLiteral("一"));
        addRentalLine(QStringLiteral("2024-06-02"), QStringLiteral("A1"), QStringLiteral("二"));
        // Registered at 21:00:00, while the rental line carries only a day: the two are matched by
        // day, not by the full time.
        exec(QStringLiteral("INSERT INTO 每日銀收記錄 (員工, 日期, 電腦營收) VALUES ('小美', '2024-06-02 21:00:00', 0)"));
        TableEditor e;
        e.pickTable(21);
        QVERIFY(e.registeredDayWarning().isEmpty());  // no row shown
        // The loop does not assume an order, so each kind of line sets its own flag and both must
        // be true at the end. The flags start false, so a line that never appeared would fail the
        // test as well.
        bool warned = false, quiet = false;
        for (int n = 1; n <= e.list().count(); ++n) {
            QVERIFY(e.loadRecord(n));
            const QString warning = e.registeredDayWarning();
            if (e.fields().at(6).text == QStringLiteral("二"))
                warned = warning.contains(QStringLiteral("2024-06-02")) && warning.endsWith(QStringLiteral("仍要執行?"));
            else
                quiet = warning.isEmpty();
        }
        QVERIFY(warned && quiet);
    }

    // Follows one secret through each way in and out of the editor: the list, the record view, an
    // unchanged save, a copy to a new member, a new code and an emptied cell.
    void thePassCodeNeverReachesTheGrid()
    {
        const QString hash = MemberRecords::hashSecret(QStringLiteral("1234"));
        exec(QStringLiteral("INSERT INTO 客戶資料 (日期, 類別, 卡號, 保密, 密碼, 姓名) VALUES ('2024-01-01', '零租', 'A1', 1, ?, '王')"),
             {hash});
        exec(QStringLiteral("INSERT INTO 客戶資料 (日期, 類別, 卡號, 保密, 姓名) VALUES ('2024-01-01', '零租', 'A2', 0, '李')"));
        TableEditor e;
        e.pickTable(18);
        for (int c = 0; c < e.list().columnCount(); ++c)
            QVERIFY(e.list().headerData(c, Qt::Horizontal).toString() != QStringLiteral("密碼"));
        const int pass = fieldIndex(*TableEditorDefs::table(18), QStringLiteral("密碼"));
        QCOMPARE(pass, 4);
        // Reads the list afresh and loads records until the card, field index 2, matches. The
        // matching record stays loaded, and the callers depend on that for their next save. When
        // no card matches, the last record tried is left showing.
        auto showCard = [&](const QString &card) {
            e.listRows();
            for (int n = 1; n <= e.list().count(); ++n)
                if (e.loadRecord(n) && e.fields().at(2).text == card)
                    return true;
            return false;
        };

        QVERIFY(showCard(QStringLiteral("A2")));
        QVERIFY(e.fields().at(pass).text.isEmpty());
        QVERIFY(showCard(QStringLiteral("A1")));
        // The mask only tells that a code exists. A member without one shows an empty field
        // instead, so the two cases can be told apart.
        QCOMPARE(e.fields().at(pass).text, TableEditorDefs::passCodeMask());
        for (const QString &t : textsOf(e))
            QVERIFY(t != hash);

        // The mask untouched keeps the code.
        QStringList texts = textsOf(e);
        texts[9] = QStringLiteral("02-1234");
        // The texts hand the mask back in the code field. The save must take it as "no change";
        // hashing it would replace 1234 with the mask itself, and the next check would fail.
        QVERIFY(e.save(texts).done());
        QVERIFY(MemberRecords::memberPasswordMatches(QStringLiteral("A1"), QStringLiteral("1234")));
        QCOMPARE(value(QStringLiteral("SELECT 電話 FROM 客戶資料 WHERE 卡號 = 'A1'")).toString(), QStringLiteral("02-1234"));

        // A new member copied from the shown one without retyping the code gets none.
        texts[2] = QStringLiteral("A3");
        QVERIFY(e.insert(texts).done());
        QVERIFY(value(QStringLiteral("SELECT 密碼 FROM 客戶資料 WHERE 卡號 = 'A3'")).toString().isEmpty());

        // A typed code is stored hashed.
        QVERIFY(showCard(QStringLiteral("A1")));
        // Taken afresh from A1, because the old list still carries the card A3 from the insert.
        texts = textsOf(e);
        texts[pass] = QStringLiteral("5678");
        QVERIFY(e.save(texts).done());
        QVERIFY(MemberRecords::memberPasswordMatches(QStringLiteral("A1"), QStringLiteral("5678")));
        QVERIFY(value(QStringLiteral("SELECT 密碼 FROM 客戶資料 WHERE 卡號 = 'A1'")).toString() != QStringLiteral("5678"));

        // An emptied cell clears it.
        QVERIFY(showCard(QStringLiteral("A1")));
        texts = textsOf(e);
        // An empty cell and the mask mean different things to a save: empty removes the code and
        // the mask keeps it.
        texts[pass].clear();
        QVERIFY(e.save(texts).done());
        QVERIFY(value(QStringLiteral("SELECT 密碼 FROM 客戶資料 WHERE 卡號 = 'A1'")).toString().isEmpty());
    }

    // A key the book or member editor requires is refused blank, spaces alone
    // included, in that editor's words; a title of 255 Extension-B characters
    // (510 UTF-16 units) is within its column's 255.
    void aKeyOfSpacesIsRefusedAsItsEditorRefusesIt_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("book code of spaces") << 1 << 2 << "   " << "國際書碼不可空白!!";
        // Full-width spaces, which a Chinese input method can produce, count as blank just like
        // ordinary ones.
        QTest::newRow("book code of full-width spaces") << 1 << 2 << "\u3000\u3000" << "國際書碼不可空白!!";
        QTest::newRow("empty book code") << 1 << 2 << "" << "國際書碼不可空白!!";
        QTest::newRow("card of spaces") << 18 << 3 << "  " << "會員卡號不可空白!!";
    }
    void aKeyOfSpacesIsRefusedAsItsEditorRefusesIt()
    {
        QFETCH(int, code);
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QString, message);
        // Both tables get one row, so that position 1 can be loaded whichever table the data row
        // picks.
        exec(QStringLiteral("INSERT INTO 客戶資料 (日期, 類別, 卡號, 姓名, 身份證) VALUES ('2024-01-01', '零租', 'A1', '王', '')"));
        exec(QStringLiteral("INSERT INTO 店內書籍 (建檔日期, 國際書碼, 書名) VALUES ('2024-01-01', 'B1', '書')"));
        const QString table = TableEditorDefs::table(code)->table;
        const QString key = code == 1 ? QStringLiteral("國際書碼") : QStringLiteral("卡號");
        TableEditor e;
        e.pickTable(code);
        QVERIFY(e.loadRecord(1));
        QStringList texts = textsOf(e);
        texts[row - 1] = text;
        // The same texts go through both paths, because the key has to be checked when adding as
        // well as when saving.
        for (bool adding : {true, false}) {
            const PostingResult r = adding ? e.insert(texts) : e.save(texts);
            QVERIFY2(r.refused(), qPrintable(r.message));
            QCOMPARE(r.message, message);
        }
        // The first count shows that nothing was added, the second that the save did not blank the
        // existing row's key.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TRIM(%2) = '' OR %2 IS NULL").arg(table, key)), 0);
    }
    // A text the shop copies into a narrower column elsewhere is held at its
    // source to what the copy takes, in whole characters: a member's class
    // (each rental line's 會員類別), a word the book editor picks (the book's
    // 類別, 系列, 作者, 出版社), a goods category (each item's 類別, which an
    // index holds).
    void aTextIsHeldToWhatItsCopyTakes_data()
    {
        // Each row pairs an edited column with the column its text is copied to. The test compares
        // the two widths in the schema and then tries the editor at exactly that limit.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("copyTable");
        QTest::addColumn<QString>("copyColumn");
        QTest::addColumn<QString>("row");  // the row the editor shows
        QTest::newRow("member class") << 18 << "類別" << "外租內閱" << "會員類別"
                                      << "INSERT INTO 客戶資料 (卡號, 姓名, 類別) VALUES ('V1', '王', '零租')";
        QTest::newRow("book category") << 7 << "類別" << "店內書籍" << "類別" << "INSERT INTO 類別 (類別) VALUES ('漫畫')";
        QTest::newRow("series") << 10 << "系列" << "店內書籍" << "系列" << "INSERT INTO 系列 (系列) VALUES ('甲')";
        QTest::newRow("author") << 9 << "作者" << "店內書籍" << "作者" << "INSERT INTO 作者 (作者) VALUES ('甲')";
        QTest::newRow("publisher") << 8 << "出版社" << "店內書籍" << "出版社" << "INSERT INTO 出版社 (出版社) VALUES ('甲')";
        QTest::newRow("goods category") << 3 << "類別" << "商品項目" << "類別" << "INSERT INTO 商品類別 (類別) VALUES ('飲料')";
    }
    void aTextIsHeldToWhatItsCopyTakes()
    {
        QFETCH(int, code);
        QFETCH(QString, column);
        QFETCH(QString, copyTable);
        QFETCH(QString, copyColumn);
        QFETCH(QString, row);
        const EditorTable *t = TableEditorDefs::table(code);
        QVERIFY(t);
        const int most = Schema::textWidth(copyTable, copyColumn);
        QVERIFY(most > 0);
        // The source must be no wider than the copy, or a text accepted here would not fit later
        // when a rental line or book is written. Changing one width means changing the other.
        QCOMPARE(Schema::textWidth(t->table, column), most);
        exec(row);
        TableEditor e;
        e.pickTable(code);
        QVERIFY(e.loadRecord(1));
        const int at = fieldIndex(*t, column);
        QVERIFY(at >= 0);
        // The message uses the field's own name from the description, so it is asked for here and
        // not assumed to equal the column.
        const QString label = t->fields.at(at).name();
        // One Extension-B character takes two UTF-16 units in a QString, so its length and its
        // number of characters differ. With a limit of 100, the 100 characters below have a length
        // of 200 and are accepted, while 101 are refused; a check on the length would stop at 50.
        const QString wide = QString::fromUtf8("\xF0\xA0\x80\x8B");
        QStringList texts = textsOf(e);
        texts[at] = wide.repeated(most + 1);
        const PostingResult refused = e.save(texts);
        QVERIFY(refused.refused());
        QVERIFY2(refused.message.contains(QStringLiteral("〔%1〕最多 %2 個字").arg(label).arg(most)), qPrintable(refused.message));
        texts[at] = wide.repeated(most);
        const PostingResult saved = e.save(texts);
        QVERIFY2(saved.done(), qPrintable(saved.message));
        QCOMPARE(value(QStringLiteral("SELECT %1 FROM %2").arg(column, t->table)).toString(), wide.repeated(most));
    }

    // The counterpart of the refused title of 256 characters: here the QString is 510 units long,
    // yet the title is accepted and comes back whole, because it has 255 characters.
    void aTitleOfExtensionBCharactersIsWithinItsColumn()
    {
        exec(QStringLiteral("INSERT INTO 店內書籍 (建檔日期, 國際書碼, 書名) VALUES ('2024-01-01', 'B1', '書')"));
        TableEditor e;
        e.pickTable(1);
        QVERIFY(e.loadRecord(1));
        QStringList texts = textsOf(e);
        const QString title = QString::fromUtf8("\xF0\xA0\x80\x8B").repeated(255);
        texts[6] = title;
        const PostingResult r = e.save(texts);
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(value(QStringLiteral("SELECT 書名 FROM 店內書籍")).toString(), title);
    }

    // Besides exact repeats, these rows try what people would take for the same key: another case,
    // a1 for A1, and blanks before or after it.
    void repeatedKeysAreRefusedNamingTheField_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("card, other case") << 18 << 3 << "a1" << "卡號";
        QTest::newRow("id number") << 18 << 9 << "A123456789" << "身份證";
        QTest::newRow("book code") << 1 << 2 << "B1" << "國際書碼";
        QTest::newRow("card with blanks around") << 18 << 3 << " a1 " << "卡號";
        QTest::newRow("book code, trailing blank") << 1 << 2 << "B1 " << "國際書碼";
    }
    void repeatedKeysAreRefusedNamingTheField()
    {
        QFETCH(int, code);
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QString, field);
        exec(QStringLiteral("INSERT INTO 客戶資料 (日期, 類別, 卡號, 姓名, 身份證) VALUES ('2024-01-01', '零租', 'A1', '王', 'A123456789')"));
        exec(QStringLiteral("INSERT INTO 客戶資料 (日期, 類別, 卡號, 姓名, 身份證) VALUES ('2024-01-01', '零租', 'A2', '李', '')"));
        exec(QStringLiteral("INSERT INTO 店內書籍 (建檔日期, 國際書碼, 書名) VALUES ('2024-01-01', 'B1', '書')"));
        exec(QStringLiteral("INSERT INTO 店內書籍 (建檔日期, 國際書碼, 書名) VALUES ('2024-01-02', 'B2', '書二')"));
        TableEditor e;
        e.pickTable(code);
        // A second row: shown, it saves unchanged, and takes no repeated key.
        int other = 0;
        // Stops at the first record whose key field differs from the text to be tried; the texts
        // for both attempts are taken from that record.
        for (int n = 1; n <= e.list().count() && !other; ++n)
            if (e.loadRecord(n) && e.fields().at(row - 1).text.compare(text, Qt::CaseInsensitive) != 0)
                other = n;
        QVERIFY(other);
        QStringList texts = textsOf(e);
        // A save without changes must pass. The row's own key is in the table already, so the
        // check for repeats has to leave the row itself out.
        QVERIFY(e.save(texts).done());
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(TableEditorDefs::table(code)->table));
        texts[row - 1] = text;
        // An added copy of a member would repeat the card as well. When the ID number is under
        // test, the card is set to the unused A9, so that the refusal names 身份證 and not 卡號.
        if (code == 18)
            texts[2] = row == 3 ? text : QStringLiteral("A9");
        for (bool adding : {true, false}) {
            // The save needs the chosen row shown again, whatever the refused insert before it
            // left in the view.
            if (!adding)
                QVERIFY(e.loadRecord(other));
            const PostingResult r = adding ? e.insert(texts) : e.save(texts);
            QVERIFY(r.refused());
            QCOMPARE(r.reason, int(TableEditor::Duplicate));
            QVERIFY2(r.message.startsWith(QStringLiteral("〔") + field + QStringLiteral("〕")), qPrintable(r.message));
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(TableEditorDefs::table(code)->table)), before);
        // An empty ID number may repeat.
        if (code == 18) {
            // Picking the table again gives a blank form. Its ID number stays empty, as it already
            // is for A2, so this insert shows that empty IDs are not compared with each other.
            e.pickTable(18);
            QStringList fresh = textsOf(e);
            fresh[0] = QStringLiteral("2024/1/1");
            fresh[2] = QStringLiteral("A8");
            // These fields hold numbers and take no empty text, so they get a 0; otherwise the
            // insert would be refused for a reason unrelated to the ID number.
            for (int i : {14, 15, 16, 17, 20, 21, 22})
                fresh[i] = QStringLiteral("0");
            fresh[3] = QStringLiteral("0");
            const PostingResult r = e.insert(fresh);
            QVERIFY2(r.done(), qPrintable(r.message));
        }
    }

    void aChangedDueRuleIsWhatTheCounterReads()
    {
        exec(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, 次數, 停租, 次新) "
                            "VALUES ('零租', '全部', 1, 99, 3, 0, 0, 0, 0, 0)"));
        TableEditor e;
        e.pickTable(20);
        QVERIFY(e.loadRecord(1));
        QStringList texts = textsOf(e);
        texts[4] = QStringLiteral("7");
        QVERIFY(e.save(texts).done());
        // The rules are read anew after the save and matched for 漫畫. No rule names that category,
        // so the 全部 rule just edited applies, and its days must be 7 and no longer 3.
        const auto m = DueDayRules::match(DueDayRules::rulesByRowId(QStringLiteral("零租")), QStringLiteral("零租"),
                                          QStringLiteral("漫畫"), false, 1, 1);
        QVERIFY(m.found());
        QCOMPARE(m.rule.dueDays, qint64(7));
    }

    void theListIsReadAPageAtATime()
    {
        exec(QStringLiteral("INSERT INTO 作者 (作者) VALUES ('x')"));
        // Each pass inserts the table into itself and doubles it: 1 row becomes 2, then 4, and
        // after nine passes 512.
        for (int i = 0; i < 9; ++i)
            exec(QStringLiteral("INSERT INTO 作者 (作者) SELECT 作者 FROM 作者"));
        // Gives each row a text made from its own row id, so a list that mixed up its rows would
        // show it.
        exec(QStringLiteral("UPDATE 作者 SET 作者 = 'r' || rid"));
        const qint64 n = count(QStringLiteral("SELECT COUNT(*) FROM 作者"));
        QCOMPARE(n, qint64(512));
        TableEditor e;
        e.pickTable(9);
        QCOMPARE(e.list().rowCount(), 512);
        // The highest id is asked for, as ids need not run from 1 to 512 without gaps. The list is
        // expected in id order, which puts it last.
        const qint64 last = count(QStringLiteral("SELECT MAX(rid) FROM 作者"));
        QCOMPARE(e.list().rowIdAt(512), last);
        // rowIdAt counts from 1 and the model index from 0, so 512 and 511 are the same row;
        // likewise 401 and 400 below.
        QCOMPARE(e.list().data(e.list().index(511, 1)).toString(), QStringLiteral("r%1").arg(last));
        // A position past the end gives -1 and no error, so callers must check for it before using
        // the id.
        QCOMPARE(e.list().rowIdAt(513), qint64(-1));
        QVERIFY(e.loadRecord(401));
        QCOMPARE(e.fields().at(0).text, e.list().data(e.list().index(400, 1)).toString());
    }

    // The list read whole, as the window reads it, and kept in packed pages:
    // every position anywhere in it, visited in any order (pages packed,
    // unpacked for the view and dropped again), shows its own row's texts
    // and row id, and the record view at it is that row.
    void aWholeReadKeepsEveryRowByItsRowId_data()
    {
        QTest::addColumn<QList<int>>("visits");  // positions, in the order looked at
        constexpr int n = kWholeReadRows;
        // Positions 200 and 201 lie on either side of a page boundary, and n is the last row of
        // the short final page.
        QTest::newRow("front to back") << QList<int>{1, 2, 200, 201, 4000, n - 1, n};
        // n - 37 is 9000, the last row of the 45th and last full page.
        QTest::newRow("back to front") << QList<int>{n, n - 37, 8001, 200, 1};
        QList<int> far;
        // Touches one row in each full page, one place further in each time: 1, 202, 403 and so on
        // up to 8845.
        for (int page = 0; page < 45; page += 1)
            far << 1 + page * 200 + page % 200;
        far << 1 << 8999 << 3;  // after more pages than stay unpacked
        QTest::newRow("every page, then the first again") << far;
    }
    void aWholeReadKeepsEveryRowByItsRowId()
    {
        QFETCH(QList<int>, visits);
        // Fills the table in one statement. Adding 101 and dropping the first digit gives
        // two-digit days: i = 5 makes 106, hence "06". The cards are padded the same way, i = 7
        // giving M00007. Days repeat every 28 rows, so many rows tie on the date, and each 97th
        // title contains a line break that the packed pages have to keep.
        exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                            "INSERT INTO 外租內閱 (員工, 日期, 租況, 卡號, 國際書碼, 書名) "
                            "SELECT '店員', '2024-01-' || substr(CAST(101 + i % 28 AS TEXT), 2) || ' 10:00:00', '已租', "
                            "'M' || substr(CAST(100000 + i % 500 AS TEXT), 2), 'B1', "
                            "'書' || CAST(i AS TEXT) || CASE WHEN i % 97 = 0 THEN ? ELSE '' END FROM n")
                 .arg(kWholeReadRows),
             {QStringLiteral("\n下冊")});
        // A separate plain query supplies the expected rows. Its order must be the same as the
        // editor's, with rid last to settle ties, since the two are compared position by position.
        QList<qint64> ids;
        QList<QStringList> texts;
        for (Recordset rs = MSSQLMod::OpenSqlRs(
                 QStringLiteral("SELECT 日期, 卡號, 書名, rid FROM 外租內閱 ORDER BY 日期 DESC, 卡號, rid"));
             !rs.isEOF(); rs.MoveNext()) {
            texts << QStringList{rs.text(QStringLiteral("日期")), rs.text(QStringLiteral("卡號")),
                                 rs.text(QStringLiteral("書名"))};
            ids << rs.rowId();
        }
        QCOMPARE(ids.size(), kWholeReadRows);

        TableEditor e;
        // The steps that pickTable otherwise covers are taken one at a time: choose the table,
        // read the rows, add them as they arrive, then end the list. The list counts as complete
        // only after endList.
        e.chooseTable(21);
        BackgroundJob job;
        // The callback passes row ids and texts side by side, and addRows has to receive them as
        // one pair, since the id is what later loads, saves and deletes go by.
        const PostingResult read = e.readList(job, [&e](const QList<qint64> &rowIds, const QStringList &rows) {
            e.addRows(rowIds, rows);
        });
        QVERIFY2(read.done(), qPrintable(read.message));
        e.endList(TableEditor::ListEnd::Whole);
        QCOMPARE(e.list().rowCount(), kWholeReadRows);
        for (int position : visits) {
            const QString at = QStringLiteral("position %1").arg(position);
            QVERIFY2(e.list().rowIdAt(position) == ids.at(position - 1), qPrintable(at));
            QVERIFY2(e.list().textsAt(position) == texts.at(position - 1), qPrintable(at));
            // Model column 3 is the title, the third of the row's texts, because column 0 holds
            // the position.
            QCOMPARE(e.list().data(e.list().index(position - 1, 3)).toString(), texts.at(position - 1).at(2));
            QVERIFY2(e.loadRecord(position), qPrintable(at));
            QCOMPARE(e.rowId(), ids.at(position - 1));
        }
        QCOMPARE(e.list().rowIdAt(kWholeReadRows + 1), qint64(-1));
    }

    void daysOfTheMonth_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("first");
        // 2024 is a leap year, so the list must run to 29; the next row has 28 for 2023.
        QTest::newRow("leap February") << QDate(2024, 2, 10) << 29 << "2024/2/1";
        QTest::newRow("February") << QDate(2023, 2, 28) << 28 << "2023/2/1";
        QTest::newRow("April") << QDate(2024, 4, 30) << 30 << "2024/4/1";
        QTest::newRow("January") << QDate(2024, 1, 1) << 31 << "2024/1/1";
        // Guards the turn of the year, where a month length worked out from "the next month" would
        // have to step into January.
        QTest::newRow("December") << QDate(2026, 12, 17) << 31 << "2026/12/1";
    }
    void daysOfTheMonth()
    {
        QFETCH(QDate, today);
        QFETCH(int, days);
        QFETCH(QString, first);
        QStringList words;
        // Lists are asked for by their full name, number included. Today is passed in, so the test
        // does not depend on the day it runs.
        QVERIFY(TableEditorWords::words(QStringLiteral("08.日期"), today, &words).done());
        QCOMPARE(words.size(), days);
        // Days are written without leading zeros, 2024/2/1 and not 2024/02/01.
        QCOMPARE(words.first(), first);
        QCOMPARE(words.last(), QStringLiteral("%1/%2/%3").arg(today.year()).arg(today.month()).arg(days));
    }

    void wordLists()
    {
        QCOMPARE(TableEditorWords::lists().size(), 14);
        QStringList words;
        // The same variable is used for every call and then compared as a whole, so words() must
        // replace what is in it and not append to it.
        QVERIFY(TableEditorWords::words(QStringLiteral("09.時間"), QDate(2024, 1, 1), &words).done());
        QCOMPARE(words.size(), 24);
        QCOMPARE(words.first(), QStringLiteral("01:00:00"));
        // The hours run from 01 to 24, so the last word is 24:00:00 and there is no 00:00:00.
        QCOMPARE(words.last(), QStringLiteral("24:00:00"));

        QVERIFY(TableEditorWords::words(QStringLiteral("04.類別"), QDate(2024, 1, 1), &words).done());
        // 全部 is offered even though the table is still empty, because it is not a stored category.
        QCOMPARE(words, QStringList{QStringLiteral("全部")});
        exec(QStringLiteral("INSERT INTO 類別 (類別) VALUES (' 漫畫 ')"));
        exec(QStringLiteral("INSERT INTO 類別 (類別) VALUES (NULL)"));
        QVERIFY(TableEditorWords::words(QStringLiteral("04.類別"), QDate(2024, 1, 1), &words).done());
        // Stored words are trimmed, and a null gives an empty word instead of being skipped. 全部
        // stays in front.
        QCOMPARE(words, (QStringList{"全部", "漫畫", ""}));

        exec(QStringLiteral("INSERT INTO 商品類別 (類別) VALUES ('飲料')"));
        QVERIFY(TableEditorWords::words(QStringLiteral("10.商品類別"), QDate(2024, 1, 1), &words).done());
        // Goods categories come without 全部: the list is just what the table holds.
        QCOMPARE(words, QStringList{QStringLiteral("飲料")});
        QVERIFY(TableEditorWords::words(QStringLiteral("13.促銷項目"), QDate(2024, 1, 1), &words).done());
        QCOMPARE(words, (QStringList{"包時", "計時", "包廂"}));
    }
};

// The class is declared in this source file, so the generated moc code is included below, after
// the definition it needs.
QTEST_MAIN(TestTableEditor)
#include "tstdb_tableeditor.moc"
