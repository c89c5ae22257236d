// What the book editor writes, on both backends: the in-shop code sequence,
// adding, changing and deleting a book with its stock-in and return records,
// the clean-ups and the transfers.
#include "TestShop.h"
#include "OtherStation.h"

#include "books/BookPostings.h"
#include "core/Clock.h"
#include "db/QueryFacade.h"
#include "core/Records.h"

#include <QtTest>

using namespace BookPostings;

// Runs the book editor's write functions against a test shop database and checks the result code,
// the message and the rows left behind. Each test fills a set of text boxes, passes it to an
// insert, update, delete or transfer call, then reads the tables back with plain SQL. The clock,
// staff name and code settings are globals that the posted rows depend on, so they are set before
// a test and put back after it. Boxes go in by reference and may come back changed, which is why
// several tests reuse or copy them after a save.
class TestBookPostings : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    // Gives a complete set of boxes that the tests then vary one or two at a time. The expected
    // amounts follow from these figures: 200 in box 11 at 60 in box 18 makes a price of 120, and
    // three copies make 360. Box 19, the price, starts at 0 so that a computed price shows.
    static BookBoxes book(const QString &code, const QString &title = QStringLiteral("書"))
    {
        BookBoxes b;
        b.Txt[0] = QStringLiteral("2025-01-02");
        b.Txt[1] = code;
        b.Txt[2] = QStringLiteral("漫畫");
        b.Txt[4] = QStringLiteral("AB000000001");
        b.Txt[5] = title;
        b.Txt[9] = QStringLiteral("S01");
        b.Txt[10] = QStringLiteral("3");
        b.Txt[11] = QStringLiteral("200");
        b.Txt[12] = QStringLiteral("3");
        b.Txt[13] = QStringLiteral("-1");
        b.Txt[14] = QStringLiteral("22:00:00");
        b.Txt[18] = QStringLiteral("60");
        b.Txt[19] = QStringLiteral("0");
        b.Txt[20] = QStringLiteral("新臺幣");
        return b;
    }
    // Goes through toLongLong, which turns a value it cannot convert into 0. An expected count of
    // 0 therefore relies on the SQL being right.
    static qint64 count(const QString &sql, const QVariantList &params = {})
    {
        return shopDb().scalar(sql, params).toLongLong();
    }
    static QVariant value(const QString &sql, const QVariantList &params = {})
    {
        return shopDb().scalar(sql, params);
    }
    // The ISBN column gets an "I" before the code, so the two columns differ and rows with
    // different codes have different ISBNs. A failing QVERIFY returns from this helper alone; the
    // calling test is marked failed but goes on.
    static void addCode(const QString &code)
    {
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 店內書碼) VALUES (?, ?)"),
                                  {QStringLiteral("I") + code, code}));
    }

private slots:
    // QtTest calls this before each test function and before each data row, so no row sees books
    // left by an earlier one.
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // A fixed time makes the posted dates predictable: stock-in and return rows are expected
        // to carry 2025-05-06.
        Clock::set(QDateTime(QDate(2025, 5, 6), QTime(9, 0)));
        StaffSession.StaffName = QStringLiteral("店員甲");
        ShopSettings.BkCodePrefix = QStringLiteral("AB");
        ShopSettings.BkCodeLen = 9;
    }
    // QtTest calls this after a failed test as well, so changed settings and the staff name do not
    // leak into the next one. The shop goes first, while the session and settings are still in
    // place.
    void cleanup()
    {
        shop.reset();
        resetRecords();
        StaffSession.clear();
        ShopSettings = ShopSettingsRecord();
    }

    // The digits column counts what follows the prefix, not the whole code: AB with 9 digits gives
    // an 11-character code.
    void codeSequence_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("next");
        QTest::newRow("first of a series") << "AB" << 9 << QStringList() << "AB000000001";
        QTest::newRow("after 99") << "AB" << 9 << QStringList{QStringLiteral("AB000000099")} << "AB000000100";
        // Only AB000000007 fits both prefix and length, so the next number is 8. Counting
        // XY000000500 would give 501, and counting AB12 would give 13.
        QTest::newRow("other length and prefix ignored")
            << "AB" << 9 << QStringList{QStringLiteral("AB000000007"), QStringLiteral("AB12"), QStringLiteral("XY000000500")}
            << "AB000000008";
        QTest::newRow("prefix in lower case gives capitals") << "ab" << 9 << QStringList{QStringLiteral("AB000000004")}
                                                             << "AB000000005";
        // 41 plus 1 is padded back to three digits, giving 042.
        QTest::newRow("three digits") << "K" << 3 << QStringList{QStringLiteral("K041")} << "K042";
        // The number outgrows its digits: one longer, and never a stored code.
        QTest::newRow("overflow") << "K" << 3 << QStringList{QStringLiteral("K999")} << "K1000";
        // K1000 has four digits where the setting says three, yet it has to count. If it were
        // skipped for its length, K999 would lead to K1000 again, a code already in use.
        QTest::newRow("overflow already stored")
            << "K" << 3 << QStringList{QStringLiteral("K999"), QStringLiteral("K1000")} << "K1001";
    }
    void codeSequence()
    {
        QFETCH(QString, prefix);
        QFETCH(int, digits);
        QFETCH(QStringList, stored);
        for (const QString &code : stored)
            addCode(code);
        // Replaces the values from init() for this row; nextBookCode() takes no arguments and
        // works from these settings and the stored codes.
        ShopSettings.BkCodePrefix = prefix;
        ShopSettings.BkCodeLen = digits;
        QTEST(nextBookCode(), "next");
    }

    void addWritesBookAndStockIn()
    {
        // The spaces around the code test trimming: the queries below find the book and its
        // stock-in row under the bare code.
        BookBoxes b = book(QStringLiteral(" 9789570001 "));
        QVERIFY(insertBook(b, true).done());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 = '9789570001'")), 1);
        QCOMPARE(value(QStringLiteral("SELECT 異動 FROM 店內書籍")).toString(), QStringLiteral("店員甲"));
        // The price is computed first: the book row holds what the stock-in row holds.
        QCOMPARE(value(QStringLiteral("SELECT 進價金額 FROM 店內書籍")).toLongLong(), 120);
        Recordset in = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 進書"));
        QCOMPARE(in.RecordCount(), 1);
        QCOMPARE(in.text(QStringLiteral("國際書碼")), QStringLiteral("9789570001"));
        QCOMPARE(in.integer(QStringLiteral("數量")), 3);
        QCOMPARE(in.integer(QStringLiteral("折數")), 60);
        QCOMPARE(in.integer(QStringLiteral("單價")), 120);
        // Price times quantity: 200 at 60 percent is 120, and 120 times 3 is 360.
        QCOMPARE(in.integer(QStringLiteral("合計")), 360);
        QCOMPARE(in.text(QStringLiteral("備註")), QStringLiteral("無"));
        // The date comes from the clock, not from box 0, which holds 2025-01-02.
        QCOMPARE(in.text(QStringLiteral("日期")), QStringLiteral("2025-05-06"));
        QCOMPARE(in.text(QStringLiteral("員工")), QStringLiteral("店員甲"));
        QCOMPARE(b.Txt[19], QStringLiteral("120"));  // the box follows the stock-in record
    }

    void addRefusals()
    {
        // A code made of spaces counts as empty, because it is trimmed before the check.
        BookBoxes blank = book(QStringLiteral("   "));
        QCOMPARE(insertBook(blank, true).reason, int(EmptyCode));
        BookBoxes first = book(QStringLiteral("978"));
        QVERIFY(insertBook(first, true).done());
        // Trimming also comes before the duplicate check, so " 978 " meets the stored 978.
        BookBoxes again = book(QStringLiteral(" 978 "));
        QCOMPARE(insertBook(again, true).reason, int(Duplicate));
        // A NUL would cut the code short in some drivers: refused by name.
        BookBoxes nul = book(QStringLiteral("978") + QChar(0) + QStringLiteral("1"));
        const PostingResult control = insertBook(nul, true);
        QCOMPARE(control.reason, int(ControlInCode));
        QCOMPARE(control.message, QStringLiteral("〔國際書碼〕不可含有控制字元!!"));
        // An update checks the newly typed code in the same way, even though the selected book 978
        // exists.
        QCOMPARE(updateBook(QStringLiteral("978"), nul, true).reason, int(ControlInCode));
        // One book and one stock-in row, both from the single accepted add: a refused save leaves
        // neither half behind.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 進書")), 1);
    }

    void addWithoutStockIn()
    {
        BookBoxes b = book(QStringLiteral("978"));
        QVERIFY(insertBook(b, false).done());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 進書")), 0);
        // The price is computed only along with a stock-in record, so without one the box keeps
        // the 0 it came with.
        QCOMPARE(b.Txt[19], QStringLiteral("0"));
    }

    void stockInKeepsTheLatestRow()
    {
        // An earlier stock-in row for the same code, with another quantity and note, which the
        // saves below are to replace.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 進書 (國際書碼, 數量, 備註) VALUES ('978', 9, '進書作業')")));
        BookBoxes b = book(QStringLiteral("978"));
        QVERIFY(insertBook(b, true).done());
        // Moving the clock on a day lets the date show which save wrote the remaining row.
        Clock::set(QDateTime(QDate(2025, 5, 7), QTime(9, 0)));
        QVERIFY(updateBook(QStringLiteral("978"), b, true).done());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 進書 WHERE 國際書碼 = '978'")), 1);
        QCOMPARE(value(QStringLiteral("SELECT 日期 FROM 進書")).toString(), QStringLiteral("2025-05-07"));
        // Without the option a save touches no stock-in row.
        QVERIFY(updateBook(QStringLiteral("978"), b, false).done());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 進書 WHERE 國際書碼 = '978'")), 1);
    }

    void changeActsOnTheSelectedBook()
    {
        BookBoxes a = book(QStringLiteral("A1"), QStringLiteral("甲"));
        BookBoxes b = book(QStringLiteral("B1"), QStringLiteral("乙"));
        QVERIFY(insertBook(a, false).done());
        QVERIFY(insertBook(b, false).done());
        // Sets rental columns behind the editor's back, to show below that a save leaves the card
        // number alone.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("UPDATE 店內書籍 SET 卡號 = 'V1', 限還日期 = '2025-05-10' WHERE 國際書碼 = 'A1'")));

        BookBoxes changed = book(QStringLiteral("A1"), QStringLiteral("甲改"));
        changed.Txt[12] = QStringLiteral("5");
        // The first argument picks the row to change, while box 1 holds the code the row is to
        // have afterwards. Here they are equal, so the book keeps its code.
        QVERIFY(updateBook(QStringLiteral("A1"), changed, false).done());
        QCOMPARE(value(QStringLiteral("SELECT 書名 FROM 店內書籍 WHERE 國際書碼 = 'A1'")).toString(), QStringLiteral("甲改"));
        QCOMPARE(value(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = 'A1'")).toLongLong(), 5);
        QCOMPARE(value(QStringLiteral("SELECT 卡號 FROM 店內書籍 WHERE 國際書碼 = 'A1'")).toString(), QStringLiteral("V1"));
        // The update must be limited to the selected code; without that limit this title would
        // have changed too.
        QCOMPARE(value(QStringLiteral("SELECT 書名 FROM 店內書籍 WHERE 國際書碼 = 'B1'")).toString(), QStringLiteral("乙"));

        // No book selected: the typed code names the book.
        BookBoxes typed = book(QStringLiteral("B1"), QStringLiteral("乙改"));
        QVERIFY(updateBook(QString(), typed, false).done());
        QCOMPARE(value(QStringLiteral("SELECT 書名 FROM 店內書籍 WHERE 國際書碼 = 'B1'")).toString(), QStringLiteral("乙改"));

        BookBoxes nobody = book(QStringLiteral("Z9"));
        QCOMPARE(updateBook(QString(), nobody, true).reason, int(NotFound));
        // The stock-in option was on, but a save that finds no book must not leave a stock-in row
        // for it.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 進書")), 0);
        BookBoxes empty = book(QStringLiteral(" "));
        // A blank box is refused while a book is selected; the selected code is not used in its
        // place. The typed code stands in for a missing selection, not the other way round.
        QCOMPARE(updateBook(QStringLiteral("A1"), empty, true).reason, int(EmptyCode));
    }

    // A change with the boxes as loaded writes only what the operator changed.
    void changeWritesOnlyTheChangedColumns()
    {
        // The stored row starts with list price 200 and stock 3, the same figures the copy below
        // keeps as loaded.
        BookBoxes a = book(QStringLiteral("A1"), QStringLiteral("甲"));
        QVERIFY(insertBook(a, false).done());
        const BookBoxes loaded = a;
        // A name different from the one that added the book, so the staff column shows who made
        // the later change.
        StaffSession.StaffName = QStringLiteral("店員乙");
        // Changes the row after the boxes were loaded. The boxes still hold the old figures, so a
        // save that wrote all of them would put 200 and 3 back.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("UPDATE 店內書籍 SET 定價 = 25050, 庫存 = 7, 異動 = '別站' WHERE 國際書碼 = 'A1'")));

        BookBoxes changed = loaded;
        changed.Txt[5] = QStringLiteral("甲改");
        // The fourth argument is the state the boxes were loaded with. Only the title differs from
        // it, so the title is written, together with the staff name, and the newer price and stock
        // stay.
        QVERIFY(updateBook(QStringLiteral("A1"), changed, false, &loaded).done());
        QCOMPARE(value(QStringLiteral("SELECT 書名 FROM 店內書籍")).toString(), QStringLiteral("甲改"));
        QCOMPARE(value(QStringLiteral("SELECT 定價 FROM 店內書籍")).toLongLong(), 25050);
        QCOMPARE(value(QStringLiteral("SELECT 庫存 FROM 店內書籍")).toLongLong(), 7);
        QCOMPARE(value(QStringLiteral("SELECT 異動 FROM 店內書籍")).toString(), QStringLiteral("店員乙"));

        // Nothing changed: the row stays as it is.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("UPDATE 店內書籍 SET 異動 = '別站'")));
        // The title saved above is now the stored one, so the baseline has to be the changed boxes
        // and no longer the first copy.
        BookBoxes same = changed;
        QVERIFY(updateBook(QStringLiteral("A1"), same, false, &changed).done());
        QCOMPARE(value(QStringLiteral("SELECT 異動 FROM 店內書籍")).toString(), QStringLiteral("別站"));
        // The stock-in record computes the price: a change the row takes too.
        QVERIFY(updateBook(QStringLiteral("A1"), same, true, &changed).done());
        // Computed from the boxes, 200 at 60 percent, and not from the 25050 in the row. Box 19
        // thereby moves from 0 to 120 and counts as a changed column, although the operator typed
        // nothing.
        QCOMPARE(value(QStringLiteral("SELECT 進價金額 FROM 店內書籍")).toLongLong(), 120);
        QCOMPARE(value(QStringLiteral("SELECT 定價 FROM 店內書籍")).toLongLong(), 25050);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 進書")), 1);
    }

    // The shelf count typed over the one shown while another station rents a
    // copy (its transaction open as this save comes): the save waits, is
    // refused naming the book and writes nothing; typed over the count as it
    // now stands, it lands.
    void aStockTypedOverAnotherStationsRentalIsRefused()
    {
        BookBoxes a = book(QStringLiteral("A1"), QStringLiteral("甲"));
        QVERIFY(insertBook(a, false).done());
        const BookBoxes loaded = a;
        // Two boxes differ from the loaded state, title and stock. That shows whether a refusal
        // over the stock also holds back the title.
        BookBoxes typed = loaded;
        typed.Txt[5] = QStringLiteral("甲改");
        typed.Txt[12] = QStringLiteral("5");
        OtherStation other;
        PostingResult mine;
        // The rental takes the stored stock from 3 to 2, while the save in the lambda still names
        // 3 as the loaded count.
        other.run(QStringLiteral("UPDATE 店內書籍 SET 庫存 = 庫存 - 1 WHERE 國際書碼 = 'A1'"), {},
                  [&] { mine = updateBook(QStringLiteral("A1"), typed, false, &loaded); });
        // Checked first, since the results below mean nothing if the other station's own statement
        // failed.
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        QCOMPARE(mine.reason, int(ChangedMeanwhile));
        // The message carries the stored title, not the typed one, so the operator recognises the
        // book as it stands.
        QCOMPARE(mine.message, QStringLiteral("書籍 A1 甲 已被其他工作站變更,請重新讀取"));
        // 3 minus the one rented copy; the typed 5 did not overwrite it.
        QCOMPARE(value(QStringLiteral("SELECT 庫存 FROM 店內書籍")).toLongLong(), 2);
        QCOMPARE(value(QStringLiteral("SELECT 書名 FROM 店內書籍")).toString(), QStringLiteral("甲"));

        // Stands for reading the book again: only the stock differs from the first load. The
        // baseline of 2 now matches the row, so the typed 5 is accepted.
        BookBoxes reread = loaded;
        reread.Txt[12] = QStringLiteral("2");
        QVERIFY(updateBook(QStringLiteral("A1"), typed, false, &reread).done());
        QCOMPARE(value(QStringLiteral("SELECT 庫存 FROM 店內書籍")).toLongLong(), 5);
        QCOMPARE(value(QStringLiteral("SELECT 書名 FROM 店內書籍")).toString(), QStringLiteral("甲改"));
    }

    void changedCodeMovesTheBookUnlessTaken()
    {
        BookBoxes a = book(QStringLiteral("A1"), QStringLiteral("甲"));
        BookBoxes b = book(QStringLiteral("B1"), QStringLiteral("乙"));
        // Added with a stock-in row, so that a record under the old code exists when the book is
        // moved below.
        QVERIFY(insertBook(a, true).done());
        QVERIFY(insertBook(b, false).done());

        BookBoxes taken = book(QStringLiteral("B1"), QStringLiteral("甲"));
        // Changing A1 to a code that another book holds is refused, and B1 keeps its own title.
        QCOMPARE(updateBook(QStringLiteral("A1"), taken, true).reason, int(Duplicate));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 = 'B1'")), 1);
        QCOMPARE(value(QStringLiteral("SELECT 書名 FROM 店內書籍 WHERE 國際書碼 = 'B1'")).toString(), QStringLiteral("乙"));

        // C1 is free, so the same row takes the new code: A1 is gone afterwards and no second book
        // appears.
        BookBoxes moved = book(QStringLiteral("C1"), QStringLiteral("甲"));
        QVERIFY(updateBook(QStringLiteral("A1"), moved, true).done());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 = 'A1'")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 = 'C1'")), 1);
        // Earlier records keep the old code; the new stock-in row has the new one.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 進書 WHERE 國際書碼 = 'A1'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 進書 WHERE 國際書碼 = 'C1'")), 1);
    }

    void deleteLeavesOneReturnRow()
    {
        BookBoxes b = book(QStringLiteral("978"));
        QVERIFY(insertBook(b, false).done());
        // An earlier return row for the same code. The delete replaces it, so one row remains,
        // with quantity 4 instead of 1.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 退書 (國際書碼, 數量) VALUES ('978', 1)")));
        b.Txt[12] = QStringLiteral("4");
        b.Txt[18] = QStringLiteral("30");  // not computed again: the box's price stands
        // Computing again would give 60, from 200 at 30 percent. Expecting 75, and 4 times 75 =
        // 300 as the total, proves that the box was used.
        b.Txt[19] = QStringLiteral("75");
        QVERIFY(deleteBook(QStringLiteral("978"), b).done());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")), 0);
        Recordset back = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 退書"));
        QCOMPARE(back.RecordCount(), 1);
        QCOMPARE(back.text(QStringLiteral("國際書碼")), QStringLiteral("978"));
        QCOMPARE(back.integer(QStringLiteral("數量")), 4);
        QCOMPARE(back.integer(QStringLiteral("單價")), 75);
        QCOMPARE(back.integer(QStringLiteral("合計")), 300);
        QCOMPARE(back.integer(QStringLiteral("折數")), 30);
        QCOMPARE(back.text(QStringLiteral("備註")), QStringLiteral("無"));
        QCOMPARE(back.text(QStringLiteral("員工")), QStringLiteral("店員甲"));
        QCOMPARE(back.text(QStringLiteral("日期")), QStringLiteral("2025-05-06"));
    }

    void deleteOfAGoneBookWritesNothing()
    {
        BookBoxes b = book(QStringLiteral("978"));
        // The boxes are filled in, but no book row exists. The return record depends on a book
        // really being deleted.
        QCOMPARE(deleteBook(QStringLiteral("978"), b).reason, int(NotFound));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 退書")), 0);
        // An empty selection is refused although box 1 holds a code; unlike a change, a delete
        // does not fall back on the typed code.
        QCOMPARE(deleteBook(QString(), b).reason, int(NothingSelected));
    }

    void deleteOfARentedBook()
    {
        BookBoxes b = book(QStringLiteral("978"));
        QVERIFY(insertBook(b, false).done());
        // An open rental does not block the delete, and its row stays, still carrying the code of
        // the deleted book.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 外租內閱 (卡號, 國際書碼, 租況) VALUES ('V1', '978', '已租')")));
        QVERIFY(deleteBook(QStringLiteral("978"), b).done());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 國際書碼 = '978'")), 1);
    }

    void cleanUps()
    {
        // Five rows: a null code, a blank code, a blank title, a null title and a complete one.
        // The first clean-up takes the blank code and the blank title, leaving three.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名) VALUES (NULL, 'a'), ('  ', 'b'), "
                                                 "('C', '  '), ('D', NULL), ('E', 'e')")));
        QVERIFY(purgeBlankTitles());
        // A blank title or code goes; a null title does not count as blank.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")), 3);
        // This one takes the null code that the first clean-up left, so D with its null title and
        // E remain.
        QVERIFY(purgeBlankIsbn());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")), 2);
        QString largest;
        QVERIFY(maxSetNumber(&largest));
        // Books without a set number give "0", whereas an empty table gives an empty string. The
        // variable still holds "0" at the second call, so that call has to overwrite it.
        QCOMPARE(largest, QStringLiteral("0"));
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 店內書籍")));
        QVERIFY(maxSetNumber(&largest));
        QCOMPARE(largest, QString());
    }

    // Actions 0, 1 and 2 are out, in and back. Out needs a stored stock above 0, in needs one
    // below 1, and back takes any. The typed stock has to be 0 or 1 and becomes the new stock.
    void transfer_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<qint64>("storedStock");
        QTest::addColumn<QString>("stock");
        QTest::addColumn<int>("reason");
        QTest::addColumn<qint64>("stockAfter");
        QTest::addColumn<QString>("message");
        // Shared ending of both refusals: a stock that does not qualify and a book that is not
        // there get one reason and one message naming both.
        const QString missing = QStringLiteral("系統未找到國際書碼:978,請先建立書籍資料!!");
        QTest::newRow("out of a book in stock") << 0 << qint64(1) << "0" << 0 << qint64(0) << "";
        QTest::newRow("out of a book not in stock")
            << 0 << qint64(0) << "0" << int(StockDoesNotQualify) << qint64(0)
            << QStringLiteral("書籍 {調出} 庫存量必須 > 0\n(或)") + missing;
        QTest::newRow("out with stock 1 typed") << 0 << qint64(2) << "1" << 0 << qint64(1) << "";
        QTest::newRow("in of a book not in stock") << 1 << qint64(0) << "1" << 0 << qint64(1) << "";
        QTest::newRow("in of a book in stock")
            << 1 << qint64(1) << "1" << int(StockDoesNotQualify) << qint64(1)
            << QStringLiteral("書籍 {調入} 庫存量必須 < 1\n(或)") + missing;
        // The typed figure replaces the stock and is not added to it: 5 becomes 1, not 6.
        QTest::newRow("back, any stock") << 2 << qint64(5) << "1" << 0 << qint64(1) << "";
        // The text is compared as a number, so "1.0" passes where a comparison with "1" as text
        // would fail.
        QTest::newRow("1.0 is 1") << 2 << qint64(0) << "1.0" << 0 << qint64(1) << "";
        QTest::newRow("2 refused") << 2 << qint64(0) << "2" << int(StockNot01) << qint64(0)
                                   << "庫存量必須是 1 或 0";
        QTest::newRow("-1 refused") << 2 << qint64(0) << "-1" << int(StockNot01) << qint64(0)
                                    << "庫存量必須是 1 或 0";
        // An empty box is not read as 0, which would pass the range check; it gets a reason of its
        // own.
        QTest::newRow("empty refused") << 2 << qint64(0) << "" << int(StockNotNumber) << qint64(0)
                                       << "庫存量必須是數值";
    }
    void transfer()
    {
        QFETCH(int, action);
        QFETCH(qint64, storedStock);
        QFETCH(QString, stock);
        QFETCH(QString, message);
        // The note starts as "old", so the last check can tell a written note from an untouched
        // one.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 庫存, 備註) VALUES ('978', ?, 'old')"),
                                  {storedStock}));
        const QString note = QStringLiteral("調出至:台中店\r\n調出日期:05-06-2025\r\n識別碼:0");
        const PostingResult r = transferBook(action, QStringLiteral("978"), stock, note);
        QTEST(r.reason, "reason");
        QCOMPARE(r.message, message);
        QTEST(value(QStringLiteral("SELECT 庫存 FROM 店內書籍")).toLongLong(), "stockAfter");
        // Stock and note go together: a transfer that is done replaces the whole note, line breaks
        // included, and a refused one leaves the old text.
        QCOMPARE(value(QStringLiteral("SELECT 備註 FROM 店內書籍")).toString(),
                 r.done() ? note : QStringLiteral("old"));
    }

    void transferOfAnUnknownCode()
    {
        // Back sets no condition on the stored stock and the typed 1 is valid, so the missing book
        // is the only ground for refusal. The message accordingly has no stock condition before
        // the line break.
        const PostingResult r = transferBook(TransferBack, QString(), QStringLiteral("1"), QString());
        QCOMPARE(r.reason, int(StockDoesNotQualify));
        QCOMPARE(r.message, QStringLiteral("書籍 {回庫} \n系統未找到國際書碼:,請先建立書籍資料!!"));
    }
};

// Supplies main() and runs the private slots. The moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp and not in a header.
QTEST_MAIN(TestBookPostings)
#include "tstdb_bookpostings.moc"
