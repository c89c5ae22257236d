// A member's balance set by hand with its log row: the typed value read
// whole (the panel's leading-number rule refused beside it), the balance
// set only while it holds what the window showed, so another station's
// change is never overwritten (a second station at work meanwhile), the log
// carrying the balance as stored, nothing written on a refusal or a failed
// log row; the arrears window's returned rentals with their overdue days.
#include "TestShop.h"
#include "OtherStation.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "core/MoneyRange.h"
#include "core/Records.h"
#include "members/AccountChanges.h"

#include <QtTest>

using namespace ShopRows;
using AccountChanges::Kind;

namespace {
// The clock is held at this moment, so the log rows can be compared with a fixed text such as
// 2026-05-20 10:00:00.
const QDateTime kNow(QDate(2026, 5, 20), QTime(10, 0));

// Amounts are stored in hundredths: 15000 is arrears of 150 and 3000 a rebate of 30. Every member
// is named 會員, which is why the refusals below read "會員 M1 會員": the word, the card, then the name.
void member(const QString &card, const QString &cls)
{
    exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 租欠金額, 回饋金) VALUES (?, '會員', ?, 15000, 3000)"),
         {card, cls});
}

// Builds what the window hands to save(): the balance it showed, which save() compares with the
// stored one, and the text typed. The term stays unset, so a test of the monthly kind sets it
// itself. The apostrophe in the remark would end an SQL literal if the text were pasted into the
// statement; the tests read the remark back unchanged.
AccountChanges::Change change(const QString &card, const AccountChanges::Balance &shown, const QString &typed)
{
    AccountChanges::Change c;
    c.card = card;
    c.staff = QStringLiteral("店員甲");
    c.remark = QStringLiteral("客人's 調整");
    c.shown = shown;
    c.typed = typed;
    return c;
}

// Reads the balance as the window does when it opens. A card without a record gives a default
// Balance, so a wrong card does not stop here but shows up later, in the save.
AccountChanges::Balance shownOf(Kind kind, const QString &card)
{
    const AccountChanges::Loaded l = AccountChanges::load(kind, card);
    return l.found.value_or(AccountChanges::Balance{});
}
}  // namespace

// Most tests follow one path: shownOf() loads a balance, change() wraps it with the typed text,
// save() compares and writes, and the tables are then read directly to see what was stored. A save
// ends in one of three ways: done; refused, with a reason code and words for the user; or failed,
// when a statement could not run. The balance must be loaded before anything else changes it,
// because the outcome hangs on the difference between what was shown and what is stored. Every
// data row gets a new shop with the same three members.
class TestAccountChanges : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    // P1 has 100 points, M1 has 5 books until 2026-06-30, and Z1 serves the rebate and arrears
    // tests with the 30 and 150 that member() gives everyone. The points and the books have tables
    // of their own, while the rebate and the arrears are columns of 客戶資料.
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(kNow);
        member(QStringLiteral("P1"), QStringLiteral("點數"));
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES ('P1', 10000)"));
        member(QStringLiteral("M1"), QStringLiteral("包月"));
        exec(QStringLiteral("INSERT INTO 包月會員 (卡號, 書數, 期限) VALUES ('M1', 5, '2026-06-30')"));
        member(QStringLiteral("Z1"), QStringLiteral("零租"));
    }
    void cleanup()
    {
        // The shop goes while the clock still stands at the test's time; the clock is put back
        // last.
        shop.reset();
        Clock::reset();
    }

    // The panel's old rule took the number a text begins with; a balance
    // box now takes a whole number of its kind or refuses.
    void typedValuesAreReadWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("leading");  // Money::leading, the old reading
        QTest::addColumn<QString>("points");   // accepted value, or "refused"
        QTest::addColumn<QString>("rebate");
        QTest::addColumn<QString>("books");
        QTest::newRow("whole") << "1000" << "1000" << "1000" << "1000" << "1000";
        QTest::newRow("a comma") << "1,000" << "1" << "refused" << "refused" << "refused";
        // The old reading skips the inner blank and gives 1000, where a comma stops it at 1. Read
        // whole, both texts are refused.
        QTest::newRow("an inner blank") << "1 000" << "1000" << "refused" << "refused" << "refused";
        QTest::newRow("letters") << "abc" << "0" << "refused" << "refused" << "refused";
        QTest::newRow("trailing letters") << "12x" << "12" << "refused" << "refused" << "refused";
        QTest::newRow("empty") << "" << "0" << "refused" << "refused" << "refused";
        // Only points may be negative; rebate, arrears and books all start at 0.
        QTest::newRow("negative") << "-5" << "-5" << "-5" << "refused" << "refused";
        // Points and amounts take decimals, books are counted whole.
        QTest::newRow("a fraction") << "2.5" << "2.5" << "2.5" << "2.5" << "refused";
        QTest::newRow("zero") << "0" << "0" << "0" << "0" << "0";
        QTest::newRow("blanks around") << " 30 " << "30" << "30" << "30" << "30";
    }
    void typedValuesAreReadWhole()
    {
        QFETCH(QString, text);
        QFETCH(QString, leading);
        QFETCH(QString, points);
        QFETCH(QString, rebate);
        QFETCH(QString, books);
        QCOMPARE(Money::leading(text).text(), leading);
        // Turns a reading into one word to compare. A refusal counts as "refused" only when its
        // text is the one typedRefusal() gives for the kind; otherwise the text itself is
        // returned, so the failed comparison shows it. The books come from their own integer
        // field, the other kinds from the optional amount, which is read only after ok().
        const auto read = [&](Kind kind) {
            const AccountChanges::Typed t = AccountChanges::readTyped(kind, text);
            if (!t.ok()) {
                if (t.refusal != AccountChanges::typedRefusal(kind))
                    return QStringLiteral("wrong words: ") + t.refusal;
                return QStringLiteral("refused");
            }
            return kind == Kind::Month ? QString::number(t.books) : t.amount->text();
        };
        QCOMPARE(read(Kind::Points), points);
        QCOMPARE(read(Kind::Rebate), rebate);
        QCOMPARE(read(Kind::Arrears), rebate);  // the arrears take what the rebate takes
        QCOMPARE(read(Kind::Month), books);
    }

    void aRefusedValueWritesNothing_data()
    {
        // The kind travels as an int and is cast back in the test, so the enum needs no
        // registration with Qt's meta-type system.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("points, 1,000") << int(Kind::Points) << "P1" << "1,000" << "調點數為必須是數字!!";
        QTest::newRow("rebate below 0") << int(Kind::Rebate) << "Z1" << "-1" << "回饋金必須是數值且正數值";
        QTest::newRow("arrears, letters") << int(Kind::Arrears) << "Z1" << "abc" << "租欠金額必須是數值且正數值";
        QTest::newRow("books below 0") << int(Kind::Month) << "M1" << "-2" << "書數必須是整數且不小於0";
        QTest::newRow("half a book") << int(Kind::Month) << "M1" << "2.5" << "書數必須是整數且不小於0";
        // Sizes and places past the money range: refused, never cut or wrapped.
        QTest::newRow("points 10^15") << int(Kind::Points) << "P1" << "1000000000000000"
                                      << "〔調點數為〕必須介於 -99999999.99 至 99999999.99";
        // Points name the limit that was broken, size or decimals. Rebate and arrears answer with
        // their one general message in both cases, as the rows below show.
        QTest::newRow("points, a third decimal") << int(Kind::Points) << "P1" << "12.345" << "〔調點數為〕最多 2 位小數";
        QTest::newRow("rebate 0.001") << int(Kind::Rebate) << "Z1" << "0.001" << "回饋金必須是數值且正數值";
        // In hundredths this is 9 x 10^18, still just below the largest signed 64-bit value of
        // about 9.22 x 10^18. Nothing overflows, so it takes the range check to refuse it.
        QTest::newRow("arrears 9 x 10^16") << int(Kind::Arrears) << "Z1" << "90000000000000000"
                                           << "租欠金額必須是數值且正數值";
        // One more than the largest signed 64-bit integer. Forced into that type it would turn
        // negative.
        QTest::newRow("books 2^63") << int(Kind::Month) << "M1" << "9223372036854775808" << "書數必須是整數且不小於0";
    }
    void aRefusedValueWritesNothing()
    {
        QFETCH(int, kind);
        QFETCH(QString, card);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        const Kind k = Kind(kind);
        AccountChanges::Change c = change(card, shownOf(k, card), typed);
        // A valid term, so that in the monthly rows the typed text is the only thing to refuse.
        c.term = QDate(2026, 7, 31);
        const AccountChanges::Saved s = AccountChanges::save(k, c);
        QVERIFY(s.result.refused());
        QCOMPARE(s.result.message, message);
        // Size and decimals share this reason with texts that are no number; only the message
        // tells them apart.
        QCOMPARE(s.result.reason, int(AccountChanges::NotANumber));
        // All four logs are counted, not just the one of the kind being saved, so a row written to
        // the wrong log would show as well.
        for (const char *log : {"點數異動記錄", "包月異動記錄", "回饋金異動記錄", "租欠異動記錄"})
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromUtf8(log))), 0);
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 點數 FROM 點數會員")), 100);
        QCOMPARE(count(QStringLiteral("SELECT 書數 FROM 包月會員")), 5);
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 回饋金 FROM 客戶資料 WHERE 卡號 = 'Z1'")), 30);
    }

    // A balance another station moved to the edge of the range: the typed
    // value lands only on the balance the window showed, so the save is
    // refused with nothing written (never moved past the range).
    void aBalanceMovedToTheEdgeMeanwhileIsRefused()
    {
        // Loaded before the update below, so it still holds 150 when the save comes.
        const AccountChanges::Balance shown = shownOf(Kind::Arrears, QStringLiteral("Z1"));
        exec(QStringLiteral("UPDATE 客戶資料 SET 租欠金額 = ? WHERE 卡號 = 'Z1'"), {MoneyRange::max().toColumn()});
        // 151 is one more than the balance shown. A save that added this difference to the stored
        // balance would go from 99999999.99 past the end of the range; comparing with the shown
        // balance stops it before any sum is made.
        const AccountChanges::Saved s = AccountChanges::save(Kind::Arrears, change(QStringLiteral("Z1"), shown, QStringLiteral("151")));
        QVERIFY(s.result.refused());
        QCOMPARE(s.result.reason, int(AccountChanges::ChangedMeanwhile));
        QVERIFY(s.result.message.contains(QStringLiteral("已被其他工作站變更,請重新讀取")));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租欠異動記錄")), 0);
        QCOMPARE(count(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = 'Z1'")), MoneyRange::kMaxHundredths);
    }

    // The window showed the balance at load; another station changed it
    // before the save (its transaction still open as the save comes). The
    // typed value would undo that change: the save is refused naming the
    // member, nothing is written, and read again the balance takes the value.
    void aChangeAtAnotherStationMeanwhileIsNotOverwritten_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("log");
        // The last column packs three names, split at the bar in the test: the log table, its
        // column for the balance before, and its column for the balance after.
        QTest::newRow("points") << int(Kind::Points) << "P1" << "點數會員" << "點數" << "點數異動記錄|原點數|異點數";
        QTest::newRow("rebate") << int(Kind::Rebate) << "Z1" << "客戶資料" << "回饋金" << "回饋金異動記錄|原回饋金|異回饋金";
        QTest::newRow("arrears") << int(Kind::Arrears) << "Z1" << "客戶資料" << "租欠金額" << "租欠異動記錄|原租欠|異租欠";
    }
    // Each kind goes through two saves. The first carries the outdated balance and must be
    // refused; the second loads the balance again and must go through, with the log starting from
    // the other station's figure and not from the one first shown.
    void aChangeAtAnotherStationMeanwhileIsNotOverwritten()
    {
        QFETCH(int, kind);
        QFETCH(QString, card);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, log);
        const Kind k = Kind(kind);
        const AccountChanges::Balance shown = shownOf(k, card);
        const QString balance = QStringLiteral("SELECT %1 FROM %2 WHERE 卡號 = ?").arg(column, table);
        const QStringList l = log.split(QLatin1Char('|'));
        // Another station takes 12.5 off (a repayment) while the window is open.
        OtherStation other;
        AccountChanges::Saved s;
        // The save runs inside the callback, between the other station's update and the end of its
        // transaction. 1250 hundredths are the 12.5 taken off.
        other.run(QStringLiteral("UPDATE %1 SET %2 = %2 - 1250 WHERE 卡號 = ?").arg(table, column), {card},
                  [&] { s = AccountChanges::save(k, change(card, shown, QStringLiteral("0"))); });
        // Had the other station's update failed, there would have been no conflict, and the checks
        // below would say nothing about one.
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        QVERIFY(s.result.refused());
        QCOMPARE(s.result.reason, int(AccountChanges::ChangedMeanwhile));
        QCOMPARE(s.result.message, QStringLiteral("會員 %1 會員 已被其他工作站變更,請重新讀取").arg(card));
        // The expected balance after the repayment: 87.5 points, a rebate of 17.5 or arrears of
        // 137.5.
        const Money stored = shown.amount - Money::whole(12) - *Money::parse(QStringLiteral("0.5"));
        QCOMPARE(Money::fromColumn(value(balance, {card})), stored);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(l[0])), 0);

        // Read again, the value typed is what is stored.
        const AccountChanges::Saved again = AccountChanges::save(k, change(card, shownOf(k, card), QStringLiteral("0")));
        QVERIFY2(again.result.done(), qPrintable(again.result.message));
        QCOMPARE(Money::fromColumn(value(balance, {card})), Money());
        // The log's "before" is the stored 87.5 in the points row, not the 100 the window first
        // showed.
        QCOMPARE(Money::fromColumn(value(QStringLiteral("SELECT %1 FROM %2").arg(l[1], l[0]))), stored);
        QCOMPARE(Money::fromColumn(value(QStringLiteral("SELECT %1 FROM %2").arg(l[2], l[0]))), Money());
        QCOMPARE(value(QStringLiteral("SELECT 備註 FROM %1").arg(l[0])).toString(), QStringLiteral("客人's 調整"));
        QCOMPARE(value(QStringLiteral("SELECT 員工 FROM %1").arg(l[0])).toString(), QStringLiteral("店員甲"));
        // The result reports the same pair as the log row, so a caller can show the new balance
        // without loading it again.
        QCOMPARE(again.before.amount, stored);
        QCOMPARE(again.after.amount, Money());
    }

    void aPointsBalanceMayGoBelowZero()
    {
        // From 100 straight to -7.5: the sign and the half must survive both in the balance and in
        // the log.
        const AccountChanges::Saved s = AccountChanges::save(Kind::Points, change(QStringLiteral("P1"), shownOf(Kind::Points, QStringLiteral("P1")), QStringLiteral("-7.5")));
        QVERIFY(s.result.done());
        QCOMPARE(Money::fromColumn(value(QStringLiteral("SELECT 點數 FROM 點數會員"))).text(), QStringLiteral("-7.5"));
        QCOMPARE(Money::fromColumn(value(QStringLiteral("SELECT 異點數 FROM 點數異動記錄"))).text(), QStringLiteral("-7.5"));
    }

    // The monthly window writes the books and the term it holds: only while
    // neither moved since it read them (a checkout takes a book, a renewal
    // moves the term), else a renewal would be undone by a change of books.
    void theMonthlySaveWritesBooksAndTermTogether_data()
    {
        // Expected values after the save: 8 books if nobody interfered, 4 if the checkout came
        // first (5 - 1), and 5 if the renewal did, as that moves only the term.
        QTest::addColumn<QString>("meanwhile");  // another station's statement, or none
        QTest::addColumn<qint64>("books");       // as stored after the save
        QTest::addColumn<QString>("term");
        QTest::newRow("untouched") << QString() << qint64(8) << "2026-06-30";
        QTest::newRow("a checkout") << QStringLiteral("UPDATE 包月會員 SET 書數 = 書數 - 1") << qint64(4) << "2026-06-30";
        // The books still match what was shown, so comparing them alone would let the save through
        // and put 2026-06-30 back over the new term. The term has to be compared too.
        QTest::newRow("a renewal") << QStringLiteral("UPDATE 包月會員 SET 期限 = '2026-07-30'") << qint64(5) << "2026-07-30";
    }
    void theMonthlySaveWritesBooksAndTermTogether()
    {
        QFETCH(QString, meanwhile);
        QFETCH(qint64, books);
        QFETCH(QString, term);
        const AccountChanges::Balance shown = shownOf(Kind::Month, QStringLiteral("M1"));
        QCOMPARE(shown.books, 5);
        QCOMPARE(shown.term, QDate(2026, 6, 30));
        AccountChanges::Change c = change(QStringLiteral("M1"), shown, QStringLiteral("8"));
        // The term is sent along even though it was not edited, since the save writes both.
        c.term = shown.term;  // only the books changed in the window
        AccountChanges::Saved s;
        if (meanwhile.isEmpty()) {
            s = AccountChanges::save(Kind::Month, c);
        } else {
            OtherStation other;
            other.run(meanwhile, {}, [&] { s = AccountChanges::save(Kind::Month, c); });
            QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        }
        QCOMPARE(count(QStringLiteral("SELECT 書數 FROM 包月會員")), books);
        QCOMPARE(value(QStringLiteral("SELECT 期限 FROM 包月會員")).toString(), term);
        // A conflict leaves no log row, so the history checks below apply only to the untouched
        // case.
        if (!meanwhile.isEmpty()) {
            QCOMPARE(s.result.reason, int(AccountChanges::ChangedMeanwhile));
            QCOMPARE(s.result.message, QStringLiteral("會員 M1 會員 已被其他工作站變更,請重新讀取"));
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包月異動記錄")), 0);
            return;
        }
        QVERIFY2(s.result.done(), qPrintable(s.result.message));
        const AccountChanges::History h = AccountChanges::history(Kind::Month, QStringLiteral("M1"));
        QCOMPARE(h.headers, QStringLiteral("日期 卡號 原書數 原期限 異書數 異期限 員工 備註").split(QLatin1Char(' ')));
        QCOMPARE(h.rows.size(), 1);
        // The books appear as integers and the terms as text. The unchanged term is logged on both
        // sides, before and after.
        QCOMPARE(h.rows[0], (QVariantList{QStringLiteral("2026-05-20 10:00:00"), QStringLiteral("M1"), 5,
                                          QStringLiteral("2026-06-30"), 8, QStringLiteral("2026-06-30"),
                                          QStringLiteral("店員甲"), QStringLiteral("客人's 調整")}));
    }

    void aMemberWithoutItsRowIsRefused()
    {
        // A points member whose points record was never opened.
        member(QStringLiteral("P2"), QStringLiteral("點數"));
        // A missing points record is not an error to load(): the result is done, and only the
        // empty found tells that there is no balance.
        const AccountChanges::Loaded l = AccountChanges::load(Kind::Points, QStringLiteral("P2"));
        QVERIFY(l.result.done());
        QVERIFY(!l.found);
        // The typed 10 is a valid value, so the refusal can come only from the missing record. It
        // has its own reason, MemberGone, apart from ChangedMeanwhile.
        const AccountChanges::Saved s = AccountChanges::save(Kind::Points, change(QStringLiteral("P2"), {}, QStringLiteral("10")));
        QVERIFY(s.result.refused());
        QCOMPARE(s.result.reason, int(AccountChanges::MemberGone));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點數異動記錄")), 0);
    }

    // The log row cannot be written: the balance stays as it was.
    void aFailedLogRowLeavesTheBalance()
    {
        // With its table renamed the log row cannot be inserted, while every other table still
        // works. The name is put back right after the save, because the last check counts the rows
        // in it.
        exec(QStringLiteral("ALTER TABLE 租欠異動記錄 RENAME TO 租欠異動記錄_gone"));
        const AccountChanges::Saved s =
            AccountChanges::save(Kind::Arrears, change(QStringLiteral("Z1"), shownOf(Kind::Arrears, QStringLiteral("Z1")), QStringLiteral("0")));
        exec(QStringLiteral("ALTER TABLE 租欠異動記錄_gone RENAME TO 租欠異動記錄"));
        // A statement that cannot run is failed(), not refused(): the input was fine, but the
        // database did not take it. If balance and log were not written as one unit, the arrears
        // would now be 0 instead of 150.
        QVERIFY(s.result.failed());
        QVERIFY(!s.result.message.isEmpty());
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = 'Z1'")), 150);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租欠異動記錄")), 0);
    }

    void theHistoryIsNewestFirst()
    {
        for (const char *typed : {"100", "90"}) {
            // The balance is loaded anew on each turn, as the second save has to start from the
            // 100 the first one stored.
            const AccountChanges::Saved s = AccountChanges::save(
                Kind::Rebate, change(QStringLiteral("Z1"), shownOf(Kind::Rebate, QStringLiteral("Z1")), QString::fromLatin1(typed)));
            QVERIFY(s.result.done());
            // One minute on, so the two rows get different times, 10:00:00 and 10:01:00, and their
            // order is certain.
            Clock::advance(60);
        }
        const AccountChanges::History h = AccountChanges::history(Kind::Rebate, QStringLiteral("Z1"));
        QCOMPARE(h.headers, QStringLiteral("日期 卡號 原回饋金 異回饋金 員工 備註").split(QLatin1Char(' ')));
        QCOMPARE(h.rows.size(), 2);
        // The newest row comes first, with its before value of 100 equal to the after value of the
        // row below. Amounts are given as text, unlike the books in the monthly history.
        QCOMPARE(h.rows[0].mid(0, 4), (QVariantList{QStringLiteral("2026-05-20 10:01:00"), QStringLiteral("Z1"),
                                                    QStringLiteral("100"), QStringLiteral("90")}));
        QCOMPARE(h.rows[1].mid(2, 2), (QVariantList{QStringLiteral("30"), QStringLiteral("100")}));
        QVERIFY(AccountChanges::history(Kind::Points, QStringLiteral("P1")).rows.isEmpty());
    }

    void returnedRentalsShowTheirOverdueDays()
    {
        // Adds one rental line to the given table. The volume 250 is in hundredths and shows as
        // 第2.5集. A null return day is stored as NULL, the state of a book still out.
        const auto line = [](const char *table, const char *title, const char *rented, const char *due, const char *back,
                             const char *state = "已還") {
            exec(QStringLiteral("INSERT INTO %1 (員工, 日期, 租況, 卡號, 會員類別, 國際書碼, 書名, 集數, 書籍類別, 限還日期, 還書日期) "
                                "VALUES ('甲', ?, ?, 'Z1', '零租', 'B1', ?, 250, '漫畫', ?, ?)").arg(QString::fromUtf8(table)),
                 {QString::fromLatin1(rented), QString::fromUtf8(state), QString::fromUtf8(title),
                  QString::fromLatin1(due), back ? QVariant(QString::fromLatin1(back)) : QVariant()});
        };
        line("外租內閱", "乙書", "2026-05-01", "2026-05-04", "2026-05-07");     // 3 days late
        line("外租內閱歷史", "甲書", "2026-05-01", "2026-05-04", "2026-05-04");  // on the day
        // Selected by its return day, not its rental day. 2026-05-02 is the first day of the
        // period and counts as inside. From 04-23 to 05-02 makes 9 days overdue.
        line("外租內閱歷史", "丙書", "2026-04-20", "2026-04-23", "2026-05-02");  // rented before the period, returned in it
        line("外租內閱", "丁書", "2026-05-01", "2026-05-04", "2026-05-20");     // after the period
        line("外租內閱", "戊書", "2026-05-01", "2026-05-04", nullptr, "已租");  // still out
        const AccountChanges::Returned r =
            AccountChanges::returnedLines(QStringLiteral("Z1"), QDate(2026, 5, 2), QDate(2026, 5, 10));
        QVERIFY(r.result.done());
        QStringList shown;
        for (const AccountChanges::ReturnedLine &l : r.lines)
            shown << QStringList{l.category, l.title, l.overdue, l.rentDay, l.dueDay, l.returnDay}.join(QLatin1Char('|'));
        // Lines from 外租內閱 and 外租內閱歷史 come in one list. The line returned on 05-20 and the one
        // still out are missing from it.
        QCOMPARE(shown, (QStringList{QStringLiteral("漫畫|丙書 第2.5集|9|2026-04-20|2026-04-23|2026-05-02"),
                                     QStringLiteral("漫畫|乙書 第2.5集|3|2026-05-01|2026-05-04|2026-05-07"),
                                     QStringLiteral("漫畫|甲書 第2.5集|--|2026-05-01|2026-05-04|2026-05-04")}));
        // The flag follows the days: set for 3 days, clear for "--", which stands for a return on
        // the due day.
        QVERIFY(r.lines[1].late);
        QVERIFY(!r.lines[2].late);
        // A period whose first day is after its last lists nothing.
        QVERIFY(AccountChanges::returnedLines(QStringLiteral("Z1"), QDate(2026, 5, 10), QDate(2026, 5, 2)).lines.isEmpty());
        // The numbers count the lines passed in, not their places in the full list, so the second
        // line of the list becomes number 1. A line that was on time keeps its "--" in the remark.
        QCOMPARE(AccountChanges::remarkLines({r.lines[1], r.lines[2]}),
                 QStringLiteral("1.漫畫-乙書 第2.5集 逾:3天\r\n2.漫畫-甲書 第2.5集 逾:--天\r\n"));
        // Without a due day there is nothing to count from, and the result is the same "--".
        QCOMPARE(AccountChanges::overdueDays(QDate(), QDate(2026, 5, 1)), QStringLiteral("--"));
    }
};

// Runs on a core application without a GUI, so this test needs no display.
QTEST_GUILESS_MAIN(TestAccountChanges)
#include "tstdb_accountchanges.moc"
