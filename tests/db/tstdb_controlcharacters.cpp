// A NUL (or another control character) typed or pasted into a text box is
// refused naming the box, and nothing is written: on SQLite it would be
// stored, on PostgreSQL the driver's own error would reach the screen. One
// row for each kind of text the shop types: a member's boxes, a calendar
// note, a supplier, a rule table's text, a book, a staff name, a booth's
// name, the remarks of the counter and the desk, a pre-order, a payable.
#include "TestShop.h"
#include "ShopRows.h"
#include "TextSaves.h"

#include "booths/BoothTariffs.h"
#include "booths/UserCHSMod.h"
#include "books/BookFields.h"
#include "books/BookPostings.h"
#include "core/FieldReader.h"
#include "counter/Checkout.h"
#include "counter/PreOrders.h"
#include "desk/DayMembers.h"
#include "staff/StaffAccounts.h"
#include "stock/Payables.h"
#include "db/RowIdTable.h"
#include "members/MemberRecords.h"
#include "reports/ShopCalendar.h"
#include "settings/PriceLists.h"
#include "stock/Suppliers.h"

#include <QtTest>
#include <functional>

using namespace ShopRows;

namespace {
using TextSaves::Save;
using TextSaves::memberBox;

// The NUL sits between two ordinary characters, and a QString carries its own length, so the whole
// three-character text reaches the save. The leading 王 is what the LIKE '王%' queries below look
// for: they would find the text even if it had been stored cut off at the NUL.
const QString kNul = QStringLiteral("王") + QChar(0) + QStringLiteral("明");
}  // namespace

// Qt Test calls init() and cleanup() around each data row, not just around each test function.
// Each row therefore starts on a newly opened shop, and the exact counts of 0 and 1 don't depend
// on the order of the rows.
class TestControlCharacters : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    void cleanup() { shop.reset(); }

    // Qt Test fills this table before init() has opened a shop. The lambdas here merely describe a
    // save; their database work must stay inside them, to run when the test function calls
    // save(typed).
    void aControlCharacterIsRefusedByName_data()
    {
        QTest::addColumn<Save>("save");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Holds either a bare table name, whose rows are all counted, or a complete query starting
        // with SELECT. The query form is needed where the table holds rows of its own, such as the
        // booths or the member V1.
        QTest::addColumn<QString>("table");
        QTest::newRow("member name") << memberBox(&MemberRecords::MemberForm::name) << kNul
                                     << "〔姓名〕不可含有控制字元!!" << "客戶資料";
        QTest::newRow("member address") << memberBox(&MemberRecords::MemberForm::address) << kNul
                                        << "〔地址〕不可含有控制字元!!" << "客戶資料";
        // ESC (0x1B) between two letters shows that the refusal covers more than NUL.
        QTest::newRow("member remark, an escape") << memberBox(&MemberRecords::MemberForm::remark)
                                                  << QStringLiteral("a") + QChar(0x1B) + QStringLiteral("b")
                                                  << "〔備註〕不可含有控制字元!!" << "客戶資料";
        QTest::newRow("member password") << memberBox(&MemberRecords::MemberForm::password) << kNul
                                         << "〔密碼〕不可含有控制字元!!" << "客戶資料";
        QTest::newRow("calendar note") << Save([](const QString &typed) {
            return ShopCalendar::add(QStringLiteral("店員"), QDate(2026, 3, 14), QDateTime(QDate(2026, 3, 14), QTime(9, 0)),
                                     QStringLiteral("●"), QStringLiteral("紅"), typed);
        }) << kNul << "〔內容〕不可含有控制字元!!" << "行事曆";
        QTest::newRow("supplier name") << Save([](const QString &typed) {
            std::array<QString, 13> fields;
            // The code is filled in so that the name is what gets refused; a blank code has a
            // refusal of its own, checked in readerAndSupplierCode().
            fields[0] = QStringLiteral("S01");
            fields[1] = typed;
            return Suppliers::save(-1, fields);
        }) << kNul << "〔書商名稱〕不可含有控制字元!!" << "書商";
        QTest::newRow("rule table text") << Save([](const QString &typed) {
            // The boxes go in as pairs of label and text, and the refusal is expected to carry the
            // label of the pair at fault, here 項目.
            return RuleTables::save(PriceLists::timeCharges(), -1,
                                    {{QStringLiteral("項目"), typed}, {QStringLiteral("分"), QStringLiteral("60")},
                                     {QStringLiteral("元"), QStringLiteral("40")}});
        }) << kNul << "〔項目〕不可含有控制字元!!" << "計時收費設定";
        QTest::newRow("book title") << Save([](const QString &typed) {
            BookBoxes boxes;
            boxes.Txt[0] = QStringLiteral("2025-01-02");
            // The stored-row query looks the book up by this code rather than by its title, so a
            // row would be found whatever became of the title.
            boxes.Txt[1] = QStringLiteral("E1");
            boxes.Txt[5] = typed;
            return BookPostings::insertBook(boxes, false);
        }) << kNul << "〔書名〕不可含有控制字元!!" << "SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 = 'E1'";
        QTest::newRow("staff name") << Save([](const QString &typed) {
            StaffAccounts::StaffForm f;
            f.name = typed;
            return StaffAccounts::add(f);
        }) << kNul << "〔姓名〕不可含有控制字元!!" << "SELECT COUNT(*) FROM 員工權限 WHERE 姓名 LIKE '王%'";
        QTest::newRow("booth name") << Save([](const QString &typed) {
            // The booth rows must exist before the smallest rid is read. If they can't be made,
            // the text "no booths" differs from the expected message, so a failed setup can't pass
            // for the refusal.
            if (!UserCHSMod::EnsureBoothRows())
                return PostingResult::failure(QStringLiteral("no booths"));
            const qint64 rowId = count(QStringLiteral("SELECT MIN(rid) FROM 包廂設定"));
            return BoothTariffs::saveBooth(rowId, QStringLiteral("001"), typed);
        }) << kNul << "〔名稱〕不可含有控制字元!!" << "SELECT COUNT(*) FROM 包廂設定 WHERE 名稱 LIKE '王%'";
        QTest::newRow("counter remark") << Save([](const QString &typed) {
            // The rest of the sale keeps its defaults. Since the message is compared exactly, the
            // control character must be what check() reports, ahead of anything else such a bare
            // sale might raise.
            Checkout::Sale s;
            s.remark = typed;
            return Checkout::check(s);
        }) << kNul << "〔備註〕不可含有控制字元!!" << "客戶資料";
        QTest::newRow("counter pledge") << Save([](const QString &typed) {
            Checkout::Sale s;
            s.pledge = typed;
            return Checkout::check(s);
        }) << kNul << "〔抵押〕不可含有控制字元!!" << "客戶資料";
        QTest::newRow("desk remark") << Save([](const QString &typed) {
            // The member is inserted with an empty remark, so the LIKE '王%' count is 0 before the
            // save and becomes 1 if the typed text gets through.
            exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 備註) VALUES ('V1', '王小明', '')"));
            return DayMembers::saveRemark(QStringLiteral("V1"), typed);
        }) << kNul << "〔備註〕不可含有控制字元!!" << "SELECT COUNT(*) FROM 客戶資料 WHERE 備註 LIKE '王%'";
        QTest::newRow("pre-order name") << Save([](const QString &typed) {
            // The name is the first of the four texts and the notes are the fourth, left null here
            // and used by the next row.
            return PreOrders::add(QStringLiteral("V1"), {typed, QStringLiteral("0"), QStringLiteral("100"), QString()},
                                  QStringLiteral("店員"));
        }) << kNul << "〔名稱〕不可含有控制字元!!" << "預購記錄";
        QTest::newRow("pre-order notes") << Save([](const QString &typed) {
            return PreOrders::add(QStringLiteral("V1"), {QStringLiteral("海賊王"), QStringLiteral("0"),
                                                          QStringLiteral("100"), typed},
                                  QStringLiteral("店員"));
        }) << kNul << "〔備註〕不可含有控制字元!!" << "預購記錄";
        QTest::newRow("payable remark") << Save([](const QString &typed) {
            Payables::Form f;
            f.supplierChosen = true;
            f.supplierCode = QStringLiteral("S01");
            f.day = QDate(2026, 5, 18);
            f.number = QStringLiteral("N1");
            f.payable = QStringLiteral("1000");
            f.refund = f.cash = QStringLiteral("0");
            f.remark = typed;
            return Payables::add(QStringLiteral("店員"), f);
        }) << kNul << "〔備註〕不可含有控制字元!!" << "應付帳款";
        // A line break of a note is text, not a control character.
        QTest::newRow("calendar note of two lines") << Save([](const QString &typed) {
            // The empty message in this row marks a save that must succeed, leaving exactly one
            // calendar row.
            return ShopCalendar::add(QStringLiteral("店員"), QDate(2026, 3, 14), QDateTime(QDate(2026, 3, 14), QTime(9, 0)),
                                     QStringLiteral("●"), QStringLiteral("紅"), typed);
        }) << QStringLiteral("進書\r\n盤點") << "" << "行事曆";
    }
    void aControlCharacterIsRefusedByName()
    {
        QFETCH(Save, save);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, table);
        // The table's rows, or a query of the rows holding the typed text.
        const QString stored = table.startsWith(QLatin1String("SELECT")) ? table
                                                                         : QStringLiteral("SELECT COUNT(*) FROM %1").arg(table);
        // The save runs here, with the shop open; the counts that follow see its effect.
        const PostingResult r = save(typed);
        if (message.isEmpty()) {
            QVERIFY2(r.done(), qPrintable(r.message));
            QCOMPARE(count(stored), 1);
            return;
        }
        QVERIFY2(r.refused(), qPrintable(r.message));
        // Comparing the whole text also proves that the right box is named, not merely that
        // something was refused.
        QCOMPARE(r.message, message);
        QCOMPARE(count(stored), 0);
    }

    // The text reader itself, and the supplier code that names a supplier.
    void readerAndSupplierCode()
    {
        // Three characters are far below the limit of 255, so length can't be the cause of this
        // refusal.
        QCOMPARE(FieldReader::read(FieldReader::text(QStringLiteral("書名"), 255), kNul).refusal,
                 QStringLiteral("〔書名〕不可含有控制字元!!"));
        // Tab and line feed are let through, unlike NUL and ESC.
        QVERIFY(FieldReader::read(FieldReader::text(QStringLiteral("備註"), 255), QStringLiteral("a\tb\nc")).ok());
        // 201 characters are one more than a search text may have.
        QCOMPARE(FieldReader::read(FieldReader::searchText(QStringLiteral("書名")), QString(201, QLatin1Char('x'))).refusal,
                 QStringLiteral("〔書名〕最多 200 個字"));
        std::array<QString, 13> fields;
        // Two spaces count as an empty code. The name is valid, so the code alone is at fault.
        fields[0] = QStringLiteral("  ");
        fields[1] = QStringLiteral("東立");
        const PostingResult r = Suppliers::save(-1, fields);
        QVERIFY(r.refused());
        QCOMPARE(r.reason, int(Suppliers::CodeEmpty));
        QCOMPARE(r.message, QStringLiteral("〔商家代碼〕不可空白!!"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書商")), 0);
    }
};

// The .moc include below is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestControlCharacters)
#include "tstdb_controlcharacters.moc"
