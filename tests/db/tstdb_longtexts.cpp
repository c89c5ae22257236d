// Lengths count characters, the same on both backends. A text column an
// index holds takes at most what every index entry fits (at 4 bytes a
// character), so a 1,000-character name, telephone, author or code is
// refused by its column's name, never left to PostgreSQL's "index row size"
// error (which SQLite would not give). Emoji and Extension-B ideographs are
// one character each: the limit takes that many of them, stored as typed.
#include "TestShop.h"
#include "ShopRows.h"
#include "TextSaves.h"

#include "books/BookFields.h"
#include "books/BookPostings.h"
#include "core/BookCode.h"
#include "db/QueryFacade.h"
#include "db/Recordset.h"
#include "db/Schema.h"
#include "members/MemberRecords.h"

#include <QtTest>
#include <functional>

using namespace ShopRows;

namespace {
using TextSaves::Save;
using TextSaves::memberBox;

const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");
const QString kExtensionB = QString::fromUtf8("\xF0\xA0\x80\x8B");

Save bookBox(int box)
{
    return [box](const QString &typed) {
        BookBoxes boxes;
        boxes.Txt[0] = QStringLiteral("2025-01-02");
        boxes.Txt[1] = QStringLiteral("9789570000001");
        boxes.Txt[5] = QStringLiteral("海賊王");
        boxes.Txt[size_t(box)] = typed;
        return BookPostings::insertBook(boxes, false);
    };
}
}  // namespace

class TestLongTexts : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    void cleanup() { shop.reset(); }

    // No index of any table can be given an entry past what PostgreSQL
    // holds, and the columns the shop types long texts into carry a limit.
    void everyIndexFitsAnEntry()
    {
        QVERIFY2(Schema::oversizedIndexes().isEmpty(), qPrintable(Schema::oversizedIndexes().join(QLatin1Char('\n'))));
        for (const auto &[table, column, width] :
             {std::tuple{"客戶資料", "姓名", 255}, {"客戶資料", "電話", 255}, {"店內書籍", "作者", 100},
              {"店內書籍", "國際書碼", 40}, {"店內書籍", "書名", 255}, {"外租內閱", "國際書碼", 40}, {"外租內閱", "書名", 255}})
            QCOMPARE(Schema::textWidth(QString::fromUtf8(table), QString::fromUtf8(column)), width);
    }

    // A book code has one width in every table that keeps one (the booth
    // orders' 條碼 is a book's code too): a code one table takes is never
    // cut or refused by another.
    void everyBookCodeColumnIsOneWidth()
    {
        QStringList faults;
        int columns = 0;
        for (const TableDef &t : Schema::tables())
            for (const Column &c : t.columns)
                if (c.name == QStringLiteral("國際書碼") || (c.name == QStringLiteral("條碼") && t.name.startsWith(QStringLiteral("點餐")))) {
                    ++columns;
                    if (c.width != BookCode::kWidth)
                        faults << QStringLiteral("%1.%2: %3").arg(t.name, c.name).arg(c.width);
                }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY(columns > 10);
    }

    // A text copied into another table's column fits there: the source is
    // held to no more than the copy takes (a member's class in each rental
    // line, a word picked into a book, a goods category in its items), and a
    // copy of a book's code is as wide as the code.
    void aCopyHoldsWhatItsSourceHolds()
    {
        for (const auto &[source, copy] :
             {std::pair{"客戶資料.類別", "外租內閱.會員類別"}, {"客戶資料.類別", "外租內閱歷史.會員類別"},
              {"類別.類別", "店內書籍.類別"}, {"系列.系列", "店內書籍.系列"}, {"作者.作者", "店內書籍.作者"},
              {"出版社.出版社", "店內書籍.出版社"}, {"商品類別.類別", "商品項目.類別"},
              {"店內書籍.類別", "外租內閱.書籍類別"}, {"店內書籍.國際書碼", "外租內閱.國際書碼"},
              {"店內書籍.國際書碼", "點餐暫存.條碼"}, {"店內書籍.國際書碼", "點餐記錄.條碼"},
              {"客戶資料.卡號", "外租內閱.卡號"}}) {
            const auto width = [](const char *at) {
                const QString c = QString::fromUtf8(at);
                return Schema::textWidth(c.section(QLatin1Char('.'), 0, 0), c.section(QLatin1Char('.'), 1));
            };
            QVERIFY2(width(source) > 0 && width(source) <= width(copy),
                     qPrintable(QStringLiteral("%1 (%2) into %3 (%4)").arg(QString::fromUtf8(source)).arg(width(source))
                                    .arg(QString::fromUtf8(copy)).arg(width(copy))));
        }
    }

    // Every table's indexed texts at their limits in Extension-B ideographs
    // (4 bytes each in UTF-8, none repeated, so nothing compresses them): the
    // row goes in on both backends, every index taking its entry.
    void everyIndexTakesTextsAtTheirLimits()
    {
        QStringList faults;
        for (const TableDef &t : Schema::tables()) {
            if (t.scratch)
                continue;
            QStringList columns;
            for (const IndexDef &ix : t.indexes)
                for (const QString &name : ix.columns)
                    if (const Column *c = t.find(name); c && c->type == ColType::Text && !columns.contains(c->name))
                        columns << c->name;
            if (columns.isEmpty())
                continue;
            QVariantList values;
            char32_t next = 0x20000;
            for (const QString &name : columns) {
                QString text;
                for (int i = 0; i < t.find(name)->width; ++i) {
                    const char32_t c = next++;
                    text += QString::fromUcs4(&c, 1);
                }
                values << text;
            }
            const SqlResult r = MSSQLMod::ExecSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                      .arg(t.name, columns.join(QStringLiteral(", ")),
                                                           QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                                                  values);
            if (!r)
                faults << t.name + QStringLiteral(": ") + r.error;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void aTextIsHeldToItsColumnsLimit_data()
    {
        QTest::addColumn<Save>("save");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");  // empty: taken
        QTest::addColumn<QString>("stored");   // the text the row holds, by a query
        const QString member = QStringLiteral("SELECT %1 FROM 客戶資料 WHERE 卡號 = 'V000000001'");
        const QString book = QStringLiteral("SELECT %1 FROM 店內書籍");
        QTest::newRow("member name, 1000 characters")
            << memberBox(&MemberRecords::MemberForm::name) << QString(1000, QChar(0x738B)) << "〔姓名〕最多 255 個字"
            << member.arg("姓名");
        QTest::newRow("member telephone, 1000 digits")
            << memberBox(&MemberRecords::MemberForm::phone) << QString(1000, QLatin1Char('9'))
            << "〔電話〕最多 255 個字" << member.arg("電話");
        QTest::newRow("member name, 256 Extension-B")
            << memberBox(&MemberRecords::MemberForm::name) << kExtensionB.repeated(256) << "〔姓名〕最多 255 個字"
            << member.arg("姓名");
        QTest::newRow("member name, 255 Extension-B")
            << memberBox(&MemberRecords::MemberForm::name) << kExtensionB.repeated(255) << "" << member.arg("姓名");
        QTest::newRow("member remark, 1000 emoji")
            << memberBox(&MemberRecords::MemberForm::remark) << kEmoji.repeated(1000) << "" << member.arg("備註");
        QTest::newRow("book author, 1000 characters")
            << bookBox(7) << QString(1000, QChar(0x4F5C)) << "〔作者〕最多 100 個字" << book.arg("作者");
        QTest::newRow("book code, 1000 characters")
            << bookBox(1) << QString(1000, QLatin1Char('1')) << "〔國際書碼〕最多 40 個字" << book.arg("國際書碼");
        QTest::newRow("book title, 255 Extension-B")
            << bookBox(5) << kExtensionB.repeated(255) << "" << book.arg("書名");
        QTest::newRow("book title, 200 emoji and 55 characters")
            << bookBox(5) << kEmoji.repeated(200) + QString(55, QChar(0x66F8)) << "" << book.arg("書名");
        QTest::newRow("book remark, 1000 emoji") << bookBox(16) << kEmoji.repeated(1000) << "" << book.arg("備註");
    }
    void aTextIsHeldToItsColumnsLimit()
    {
        QFETCH(Save, save);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        const PostingResult r = save(typed);
        if (message.isEmpty()) {
            QVERIFY2(r.done(), qPrintable(r.message));
            QCOMPARE(value(stored).toString(), typed);
            return;
        }
        QVERIFY2(r.refused(), qPrintable(r.message));
        QCOMPARE(r.message, message);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM (%1) t").arg(stored)), 0);
    }

    // A row written through a recordset is held to the index's limit too:
    // the refusal names the column, nothing of the driver's English.
    void aRecordsetWriteIsHeldToTheIndex()
    {
        Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 客戶資料"));
        QVERIFY(rs.ok());
        rs.AddNew();
        rs.setValue(QStringLiteral("卡號"), QStringLiteral("V1"));
        rs.setValue(QStringLiteral("姓名"), QString(1000, QChar(0x738B)));
        const SqlResult refused = rs.Update();
        QVERIFY(!refused);
        QCOMPARE(refused.error, QStringLiteral("〔姓名〕最多 255 個字"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")), 0);
        rs.setValue(QStringLiteral("姓名"), kExtensionB.repeated(255));
        QVERIFY(rs.Update());
        QCOMPARE(value(QStringLiteral("SELECT 姓名 FROM 客戶資料 WHERE 卡號 = 'V1'")).toString(), kExtensionB.repeated(255));
    }
};

QTEST_MAIN(TestLongTexts)
#include "tstdb_longtexts.moc"
