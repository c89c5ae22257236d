// The counter's side postings of a member's account: the overdue-fee cut of
// a return (both branches, with a change at another station meanwhile), the
// arrears repayment and the deposit return racing a counter checkout of the
// same member, the deposit taken, a deposit for a member deleted meanwhile,
// a refund another station's refund got to first, and the refusals that
// write nothing.
#include "TestShop.h"
#include "ShopRows.h"
#include "OtherStation.h"

#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/AccountPostings.h"
#include "counter/CounterCart.h"
#include "counter/CounterSession.h"
#include "db/StoredBalance.h"

#include <QtTest>

using namespace ShopRows;
using namespace AccountPostings;

namespace {
// Every test runs at this instant: init() hands it to Clock, and the repayment test expects its
// date, 2026-05-20, in the 日期 of the log row.
const QDateTime kNow(QDate(2026, 5, 20), QTime(10, 0));
const QString kStaff = QStringLiteral("店員甲");

// 租欠金額 and 押金 in hundredths.
void member(const QString &card, const QString &cls, qint64 debt, qint64 deposit, const QString &pledge = QStringLiteral("無"))
{
    // The opening balances get no row in any journal, so sums over the journals start from what
    // was inserted here. 租扣押 is written as 0; a test that needs the rent taken from the deposit
    // has to set it to 1 itself.
    exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密, 租欠金額, 押金, 抵押, 消費金額, 租書次數, 租扣押) "
                        "VALUES (?, '會員', ?, 0, ?, ?, ?, 0, 0, 0)"),
         {card, cls, debt, deposit, pledge});
}

// count() reads any single integer cell here, not just row counts, so the result is the stored
// balance in hundredths: 10500 means 105.
qint64 debtOf(const QString &card) { return count(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = ?"), {card}); }
qint64 depositOf(const QString &card) { return count(QStringLiteral("SELECT 押金 FROM 客戶資料 WHERE 卡號 = ?"), {card}); }
// A table name cannot be bound as a parameter, so it goes into the SQL text. The names are Chinese
// literals, hence fromUtf8.
qint64 rows(const char *table) { return count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromUtf8(table))); }

// A counter at another station signs the member in, rents one book and
// checks out: with a typed deposit, or (a deposit payer short of the rent)
// putting the shortfall on the debt.
void checkoutAtTheCounter(const QString &card, const QString &typedDeposit, bool shortfallToDebt)
{
    // The session is local and ends with the call, while its checkout stays in the shop's tables,
    // where the calling test finds it. A failed QVERIFY in here leaves only this helper, not the
    // calling test; the callers compare the stored balance right afterwards.
    CounterSession s;
    const CounterSession::LookUp found = s.lookUp(MemberSignIn::kindOfOption(0), card);
    QVERIFY(found.kind == CounterSession::LookUp::Found);
    QVERIFY(s.signIn(found.found).result.done());
    // Makes the signed-in member one who pays from the deposit, starting with all of the deposit
    // held. With 5 held and a rent of 10 the scan then comes up 5 short.
    if (shortfallToDebt) {
        s.Member.depositPayer = true;
        s.Member.depositBalance = s.Member.depositHeld;
    }
    s.State.ScanMode = 1;
    CounterChoices c;
    c.pledge = c.pledgeChoice = QStringLiteral("無");
    c.depositTyped = typedDeposit;
    CounterAnswer a = s.scan(QStringLiteral("B1"), c);
    // The overrun question comes only when the deposit does not cover the rent, so the plain
    // checkout with a typed deposit passes by here. The answer No carries on without a top-up, and
    // the 5 short ends on the debt.
    if (a.ask == CounterAnswer::Ask::DepositOverrun)
        a = s.answerDepositOverrun(QStringLiteral("B1"), Msg::AnsNo, c);
    QVERIFY2(a.result.done(), qPrintable(a.result.message));
    const CounterAnswer out = s.checkout(c, false);
    QVERIFY2(out.result.done(), qPrintable(out.result.message));
    QVERIFY(CounterCart::clear());
}
}  // namespace

// Each posting is given what the operator typed and, for repayments and deposit returns, the
// balance the window showed. It has to work from the balance stored at the moment of saving. The
// tests therefore change that balance in between, then check three things together: the result
// (done, refused or failed), the stored balance, and the journal row with its before and after
// values. A refusal must leave both tables as they were.
class TestAccountPostings : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    // Runs before every data row, so each starts on a shop of its own. The shop has to be open
    // before the rows below go in, and the staff name is set after resetRecords() so that the
    // reset cannot undo it.
    void init()
    {
        resetRecords();
        StaffSession.StaffName = kStaff;
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(kNow);
        Msg::setScript(nullptr);
        // The only rates are for 零租, so checkoutAtTheCounter() is used with members of that class.
        // The 1000 is a rent of 10, which the shortfall test counts on: a deposit of 5 against 10
        // leaves 5 for the debt.
        exec(QStringLiteral("INSERT INTO 租書設定 (會員類別, 書籍類別, 書價, 預繳金額, 新舊, 新限還, 外租, 內閱, 舊外租, 舊內閱) "
                            "VALUES ('零租', '全部', 0, 0, 0, 0, 0, 0, 1000, 1000)"));
        // One rented book falls in the 1 to 30 range of this rule.
        exec(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, 次數, 停租, 次新) "
                            "VALUES ('零租', '全部', 1, 30, 3, 0, 0, 0, 0, 0)"));
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 店內書碼, 書名, 集數, 類別, 櫃位, 庫存, 建檔日期, 定價, 折扣, 書況, "
                            "借出, 年禁) VALUES ('B1', 'B1', '書', 100, '漫畫', 'A1', 2, '2025-01-01', 18000, 0, 0, -1, 0)"));
    }
    // QtTest calls this after a failed row as well, so the fixed clock does not outlive the row
    // that set it.
    void cleanup()
    {
        shop.reset();
        Clock::reset();
    }

    // 零租 and 包月 get the cut back as arrears, 點數 as points; a return
    // posted meanwhile at another station (its fee charged) stays.
    void theFeeCutGivesTheDifferenceBack_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<qint64>("start");      // the balance, hundredths
        QTest::addColumn<qint64>("meanwhile");  // another station's change
        QTest::addColumn<qint64>("after");
        // Three names joined by a bar: the journal table, its column for the balance before, and
        // its column for the balance after. The test splits them to build its queries.
        QTest::addColumn<QString>("log");
        // Fees 50 cut to 20: 30 back.
        QTest::newRow("arrears") << "零租" << "客戶資料" << "租欠金額" << qint64(15000) << qint64(1000) << qint64(13000)
                                 << "租欠異動記錄|原租欠|異租欠";
        // The other station lowers the debt here: 15000 - 500 = 14500, less the 3000 given back is
        // 11500.
        QTest::newRow("monthly") << "包月" << "客戶資料" << "租欠金額" << qint64(15000) << qint64(-500) << qint64(11500)
                                 << "租欠異動記錄|原租欠|異租欠";
        // Points are a credit, so the cut adds to them where it lowers a debt: 10000 - 750 + 3000
        // = 12250.
        QTest::newRow("points") << "點數" << "點數會員" << "點數" << qint64(10000) << qint64(-750) << qint64(12250)
                                << "點數異動記錄|原點數|異點數";
    }
    void theFeeCutGivesTheDifferenceBack()
    {
        QFETCH(QString, cls);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(qint64, start);
        QFETCH(qint64, meanwhile);
        QFETCH(qint64, after);
        QFETCH(QString, log);
        // The starting amount goes only into the balance the class uses and the other one is 0. A
        // cut posted to the wrong table would miss the expected figure.
        member(QStringLiteral("V1"), cls, cls == QStringLiteral("點數") ? 0 : start, 0);
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES ('V1', ?)"), {cls == QStringLiteral("點數") ? start : 0});
        // This change is already committed when the cut starts. cutFees() is not told any balance,
        // so it can only arrive at the expected figure by reading the stored one.
        exec(QStringLiteral("UPDATE %1 SET %2 = %2 + ? WHERE 卡號 = 'V1'").arg(table, column), {meanwhile});
        const Posted p = cutFees({cls, QStringLiteral("V1"), Money::whole(50), QStringLiteral("20"), kStaff});
        QVERIFY2(p.result.done(), qPrintable(p.result.message));
        QCOMPARE(count(QStringLiteral("SELECT %1 FROM %2 WHERE 卡號 = 'V1'").arg(column, table)), after);
        const QStringList l = log.split(QLatin1Char('|'));
        // The journal must start from the balance found at the save, not from the earlier one: in
        // the arrears row 15000 + 1000 = 16000 before and 13000 after.
        QCOMPARE(count(QStringLiteral("SELECT %1 FROM %2").arg(l[1], l[0])), start + meanwhile);
        QCOMPARE(count(QStringLiteral("SELECT %1 FROM %2").arg(l[2], l[0])), after);
        QCOMPARE(value(QStringLiteral("SELECT 備註 FROM %1").arg(l[0])).toString(), QStringLiteral("直接調整"));
        // The posting also hands back the new balance, which must agree with the stored one.
        QCOMPARE(p.after.hundredths(), after);
    }

    void aFeeCutOutOfRangeWritesNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Text that is no number gets one message, a number outside 0 to the original fee another,
        // and too many decimals a third. Each row fails just one of these checks.
        QTest::newRow("letters") << "abc" << "請輸入數字(金額)";
        QTest::newRow("a comma") << "1,0" << "請輸入數字(金額)";
        // One hundredth above the fee of 50, so the upper bound is tested exactly.
        QTest::newRow("above the fees") << "50.01" << "調整逾期金不可大於[原逾期金]或小於0";
        QTest::newRow("below 0") << "-1" << "調整逾期金不可大於[原逾期金]或小於0";
        // 10.005 lies within 0 to 50, so only its third decimal can refuse it; it is not rounded
        // to a neighbouring amount.
        QTest::newRow("a third decimal") << "10.005" << "〔調整逾期金〕最多 2 位小數";
    }
    void aFeeCutOutOfRangeWritesNothing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        member(QStringLiteral("V1"), QStringLiteral("零租"), 15000, 0);
        const Posted p = cutFees({QStringLiteral("零租"), QStringLiteral("V1"), Money::whole(50), typed, kStaff});
        // refused() stands for a posting turned down by a rule. A database error comes back as
        // failed(), as in the test with the renamed log table.
        QVERIFY(p.result.refused());
        QCOMPARE(p.result.message, message);
        QCOMPARE(debtOf(QStringLiteral("V1")), 15000);
        QCOMPARE(rows("租欠異動記錄"), 0);
        // The whole fee back, and a class with no balance to take it: nothing written.
        QVERIFY(cutFees({QStringLiteral("內閱"), QStringLiteral("V1"), Money::whole(50), QStringLiteral("0"), kStaff}).result.done());
        // The call before this one succeeds, since 0 is a valid new fee, and still leaves no
        // journal row because the class 內閱 has no balance to credit.
        QCOMPARE(rows("租欠異動記錄"), 0);
    }

    void aRepaymentRefusedWritesNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // One hundredth more than the 100 owed.
        QTest::newRow("above the arrears") << "100.01" << "錯誤：清付金額〔大過〕原欠金額";
        // Zero is refused for a repayment, although a fee cut to 0 and a deposit return of 0 are
        // both accepted.
        QTest::newRow("zero") << "0" << "錯誤：清付金額〔小於等於〕0 ";
        QTest::newRow("negative") << "-5" << "錯誤：清付金額〔小於等於〕0 ";
        // An empty field counts as 0 here and gets the message for zero. The deposit return treats
        // a blank as an error of its own.
        QTest::newRow("empty") << "" << "錯誤：清付金額〔小於等於〕0 ";
        QTest::newRow("a comma") << "1,000" << "清付金額必須是數字!!";
        QTest::newRow("letters") << "abc" << "清付金額必須是數字!!";
        QTest::newRow("a third decimal") << "12.345" << "〔清付金額〕最多 2 位小數";
    }
    void aRepaymentRefusedWritesNothing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        member(QStringLiteral("V1"), QStringLiteral("零租"), 10000, 0);
        // The third argument is the debt the window showed. It equals the stored 100 in these
        // rows, so the refusals come from the typed text alone.
        const Posted p = repay(QStringLiteral("V1"), typed, Money::whole(100), kStaff);
        QVERIFY(p.result.refused());
        QCOMPARE(p.result.message, message);
        QCOMPARE(debtOf(QStringLiteral("V1")), 10000);
        QCOMPARE(rows("租欠還金"), 0);
    }

    // The window showed 100; a checkout at the counter put a 5 shortfall on
    // the debt, then the member pays 100: 5 stays, and the log says 105.
    void aRepaymentRacingACheckoutKeepsItsDebt()
    {
        member(QStringLiteral("V1"), QStringLiteral("零租"), 10000, 500);
        // member() writes 0 here. With 1 the member's rent is paid from the deposit, which the
        // shortfall checkout below needs.
        exec(QStringLiteral("UPDATE 客戶資料 SET 租扣押 = 1 WHERE 卡號 = 'V1'"));
        // Read before the checkout on purpose: shown.account->debt stays at 100 while the stored
        // debt moves on to 105.
        const Found shown = accountByCard(QStringLiteral("V1"));
        QVERIFY(shown.account);
        QCOMPARE(shown.account->debt, Money::whole(100));
        checkoutAtTheCounter(QStringLiteral("V1"), QStringLiteral("0"), true);
        QCOMPARE(debtOf(QStringLiteral("V1")), 10500);
        // The payment has to come off the stored debt, 10500 - 10000 = 500. Writing back the shown
        // debt less the payment would give 0 and lose the 5 from the checkout.
        const Posted p = repay(QStringLiteral("V1"), QStringLiteral("100"), shown.account->debt, kStaff);
        QVERIFY2(p.result.done(), qPrintable(p.result.message));
        QCOMPARE(debtOf(QStringLiteral("V1")), 500);
        QCOMPARE(count(QStringLiteral("SELECT 原欠 FROM 租欠還金")), 10500);
        QCOMPARE(count(QStringLiteral("SELECT 清還 FROM 租欠還金")), 10000);
        QCOMPARE(value(QStringLiteral("SELECT 日期 FROM 租欠還金")).toString(), QStringLiteral("2026-05-20"));
        // A second station that showed 100 too cannot pay it again.
        const Posted twice = repay(QStringLiteral("V1"), QStringLiteral("100"), shown.account->debt, kStaff);
        // The amount still fits the 100 that was shown, but only 5 is stored by now. The check
        // against the stored debt is what stops the second payment, and the log keeps its single
        // row.
        QVERIFY(twice.result.refused());
        QCOMPARE(twice.result.reason, int(AboveBalance));
        QCOMPARE(debtOf(QStringLiteral("V1")), 500);
        QCOMPARE(rows("租欠還金"), 1);
    }

    // Fees of 50 on the debt; the member repays them at another station
    // while this one cuts them to 20: giving 30 back off a debt of nothing
    // would leave the shop owing, so the cut is refused and writes nothing.
    void aFeeCutRacingARepaymentIsRefused()
    {
        // The debt is exactly the fee of 50, so once it is repaid nothing is left to take the 30
        // off.
        member(QStringLiteral("V1"), QStringLiteral("零租"), 5000, 0);
        OtherStation there;
        Posted p;
        // The repayment is made at the other station and the cut is posted from the callback while
        // that is under way. The cut must see the debt as 0 in the end: 0 - 3000 would be a debt
        // of -30.
        there.run(QStringLiteral("UPDATE 客戶資料 SET 租欠金額 = 租欠金額 - 5000 WHERE 卡號 = 'V1'"), {},
                  [&] { p = cutFees({QStringLiteral("零租"), QStringLiteral("V1"), Money::whole(50), QStringLiteral("20"), kStaff}); });
        // Checked before the cut's own result, because a refusal proves nothing if the other
        // station's repayment did not go through.
        QVERIFY2(there.error.isEmpty(), qPrintable(there.error));
        QVERIFY(p.result.refused());
        QCOMPARE(debtOf(QStringLiteral("V1")), 0);
        QCOMPARE(rows("租欠異動記錄"), 0);
    }

    void aFailedRepaymentLogLeavesTheArrears()
    {
        member(QStringLiteral("V1"), QStringLiteral("零租"), 10000, 0);
        // With the table renamed, the log insert has nowhere to go. This forces an error after all
        // typing checks have passed: 30 of 100 is a valid repayment.
        exec(QStringLiteral("ALTER TABLE 租欠還金 RENAME TO 租欠還金_gone"));
        const Posted p = repay(QStringLiteral("V1"), QStringLiteral("30"), Money::whole(100), kStaff);
        // Renamed back before any check, since a failing QVERIFY leaves the function at once and
        // the row count further down needs the table under its own name.
        exec(QStringLiteral("ALTER TABLE 租欠還金_gone RENAME TO 租欠還金"));
        QVERIFY(p.result.failed());
        // The debt and its log row stand or fall together: without the log, the 30 must not come
        // off the 100 either.
        QCOMPARE(debtOf(QStringLiteral("V1")), 10000);
        // A member gone since the look-up: refused, nothing logged.
        const Posted gone = repay(QStringLiteral("V9"), QStringLiteral("30"), Money::whole(100), kStaff);
        // V9 was never inserted, which looks the same to the posting as a member deleted after the
        // look-up.
        QVERIFY(gone.result.refused());
        QCOMPARE(gone.result.reason, int(NoMember));
        QCOMPARE(rows("租欠還金"), 0);
    }

    // The window showed a deposit of 100; the counter took 50 more with a
    // checkout; 100 is given back: 50 stays, and the log starts from 150.
    void aDepositReturnRacingACheckoutKeepsItsDeposit()
    {
        // A deposit and a pledged object are both held, so the return has to settle two columns of
        // the member's row.
        member(QStringLiteral("V1"), QStringLiteral("零租"), 0, 10000, QStringLiteral("身分證"));
        const Found shown = accountByCard(QStringLiteral("V1"));
        QVERIFY(shown.account);
        checkoutAtTheCounter(QStringLiteral("V1"), QStringLiteral("50"), false);
        // Confirms that the checkout took the typed 50 on top: 10000 + 5000. The shown deposit is
        // still 100.
        QCOMPARE(depositOf(QStringLiteral("V1")), 15000);
        DepositReturn r{QStringLiteral("V1"), QStringLiteral("零租"), QStringLiteral("無"), QStringLiteral("100"),
                        shown.account->deposit, false, kStaff};
        // The typed 100 comes off the stored 150, leaving 50. The third field of the request is
        // the pledge to store from now on, so 身分證 becomes 無 in the same posting.
        const Posted p = returnDeposit(r);
        QVERIFY2(p.result.done(), qPrintable(p.result.message));
        QCOMPARE(depositOf(QStringLiteral("V1")), 5000);
        QCOMPARE(value(QStringLiteral("SELECT 抵押 FROM 客戶資料 WHERE 卡號 = 'V1'")).toString(), QStringLiteral("無"));
        QCOMPARE(count(QStringLiteral("SELECT 原押金 FROM 退押金記錄")), 15000);
        QCOMPARE(count(QStringLiteral("SELECT 退押金 FROM 退押金記錄")), 10000);
        QCOMPARE(value(QStringLiteral("SELECT 類別 FROM 退押金記錄")).toString(), QStringLiteral("零租"));
        // What the deposit logs record adds up to what is stored.
        QCOMPARE(count(QStringLiteral("SELECT SUM(押金) FROM 押金記錄")) - count(QStringLiteral("SELECT SUM(退押金) FROM 退押金記錄")),
                 depositOf(QStringLiteral("V1")) - 10000);
    }

    void aDepositReturnOutOfRangeWritesNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("stored");  // the deposit stored at the save, hundredths
        QTest::addColumn<QString>("message");
        const QString range = QStringLiteral("錯誤：退押金　大於　原押金 (或) 退押金　小於　0");
        // Half a unit above the 100 shown, and the stored deposit is 100 as well, so this is a
        // plain typing error.
        QTest::newRow("above the deposit shown") << "100.5" << qint64(10000) << range;
        QTest::newRow("below 0") << "-1" << qint64(10000) << range;
        QTest::newRow("letters") << "abc" << qint64(10000) << "〔退押金〕必須是數字";
        QTest::newRow("grouped") << "1,200" << qint64(10000) << "〔退押金〕必須是數字";
        // Full-width digits are refused like letters and are not converted to 1200.
        QTest::newRow("full-width digits") << "１２００" << qint64(10000) << "〔退押金〕必須是數字";
        // A blank is refused, while a typed 0 is accepted and returns the pledged object alone.
        QTest::newRow("empty") << "" << qint64(10000) << "〔退押金〕不可空白";
        QTest::newRow("a third decimal") << "0.001" << qint64(10000) << "〔退押金〕最多 2 位小數";
        QTest::newRow("12.345") << "12.345" << qint64(10000) << "〔退押金〕最多 2 位小數";
        // Given back at another station meanwhile: no typing error, the
        // member changed there.
        QTest::newRow("above the deposit stored") << "80" << qint64(5000)
                                                  << "會員 V1 的押金已在其他櫃台變更 (畫面上 100 元,現在 50 元),本次沒有寫入任何資料.";
    }
    void aDepositReturnOutOfRangeWritesNothing()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, stored);
        member(QStringLiteral("V1"), QStringLiteral("零租"), 0, stored, QStringLiteral("身分證"));
        // The window always shows 100 here, whatever is stored. In the last row 80 is within the
        // 100 shown but above the 50 stored, and that order of checks decides the message: a
        // changed member, not a typing error.
        const Posted p = returnDeposit({QStringLiteral("V1"), QStringLiteral("零租"), QStringLiteral("無"), typed,
                                        Money::whole(100), false, kStaff});
        QVERIFY(p.result.refused());
        // QTEST takes the expected value straight from the data column of that name, so it needs
        // no QFETCH.
        QTEST(p.result.message, "message");
        QCOMPARE(depositOf(QStringLiteral("V1")), stored);
        // The pledge must stay too; a refused return may not release the object while keeping the
        // money.
        QCOMPARE(value(QStringLiteral("SELECT 抵押 FROM 客戶資料 WHERE 卡號 = 'V1'")).toString(), QStringLiteral("身分證"));
        QCOMPARE(rows("退押金記錄"), 0);
    }

    void theObjectAloneGoesBack()
    {
        member(QStringLiteral("V1"), QStringLiteral("零租"), 0, 10000, QStringLiteral("身分證"));
        // An amount of 0 is a valid return: the posting succeeds, the deposit of 100 stays, and no
        // 退押金記錄 row is written for a refund of nothing.
        QVERIFY(returnDeposit({QStringLiteral("V1"), QStringLiteral("零租"), QStringLiteral("無"), QStringLiteral("0"),
                               Money::whole(100), false, kStaff}).result.done());
        QCOMPARE(depositOf(QStringLiteral("V1")), 10000);
        QCOMPARE(rows("退押金記錄"), 0);
        // Puts an object back so that clearPledge() has something to clear. No WHERE is needed
        // with a single member in the table.
        exec(QStringLiteral("UPDATE 客戶資料 SET 抵押 = '手錶'"));
        QVERIFY(clearPledge(QStringLiteral("V1")).done());
        QCOMPARE(value(QStringLiteral("SELECT 抵押 FROM 客戶資料")).toString(), QStringLiteral("無"));
        // An empty card is turned down with a request to identify the member first.
        QCOMPARE(clearPledge(QString()).message, QStringLiteral("請先確認會員身份"));
    }

    void aDepositIsTakenOnlyFromAMemberHoldingNone_data()
    {
        QTest::addColumn<QString>("typed");
        // The card signed in at the counter at that moment, empty if there is none. It blocks the
        // posting only when it is the same member: X9 does not stand in the way of V1, V1 does.
        QTest::addColumn<QString>("counterCard");
        QTest::addColumn<qint64>("heldMeanwhile");  // a deposit taken at another station since the desk looked
        QTest::addColumn<QString>("refusal");        // empty: taken
        QTest::newRow("with an object") << "50.5" << "" << qint64(0) << "";
        QTest::newRow("the object alone") << "0" << "X9" << qint64(0) << "";
        QTest::newRow("negative") << "-10" << "" << qint64(0) << "預押金額必須是數值,請輸入正確!";
        QTest::newRow("letters") << "5元" << "" << qint64(0) << "預押金額必須是數值,請輸入正確!";
        // All digits, yet refused. In hundredths it would be 9 x 10^18, which still fits a qint64
        // (about 9.22 x 10^18), so an overflow check alone would let it pass.
        QTest::newRow("9 x 10^16") << "90000000000000000" << "" << qint64(0) << "預押金額必須是數值,請輸入正確!";
        QTest::newRow("a third decimal") << "12.345" << "" << qint64(0) << "預押金額最多 2 位小數,請輸入正確!";
        // Zeros beyond the second decimal do not count as extra decimals; 12.3400 is taken as 1234
        // hundredths.
        QTest::newRow("trailing zeros") << "12.3400" << "" << qint64(0) << "";
        QTest::newRow("signed in at the counter") << "50" << "V1" << qint64(0)
            << "會員已登入,無法執行〔抵押物品 | 押金〕\n請先退出會員登入後,再執行! (防止租書重覆寫入[押金記錄])";
        // The pledge is still 無 in this row. The deposit of 30 on its own is enough to refuse
        // another one.
        QTest::newRow("taken at another station meanwhile") << "50" << "" << qint64(3000)
            << "會員已有抵押物品.押金,無法再執行! (執行條件->押物=無{或空白},押金=0)\n請使用{退押金物}";
    }
    void aDepositIsTakenOnlyFromAMemberHoldingNone()
    {
        QFETCH(QString, typed);
        QFETCH(QString, counterCard);
        QFETCH(qint64, heldMeanwhile);
        QFETCH(QString, refusal);
        member(QStringLiteral("V1"), QStringLiteral("點數"), 0, heldMeanwhile);
        const Posted p = takeDeposit({QStringLiteral("V1"), QStringLiteral("點數"), QStringLiteral("手錶"), typed, kStaff, counterCard});
        // On a refusal the stored deposit must equal what was there before, which is 3000 in the
        // last row and 0 in the others, and the watch offered must not be recorded.
        if (!refusal.isEmpty()) {
            QVERIFY(p.result.refused());
            QCOMPARE(p.result.message, refusal);
            QCOMPARE(depositOf(QStringLiteral("V1")), heldMeanwhile);
            QCOMPARE(value(QStringLiteral("SELECT 抵押 FROM 客戶資料")).toString(), QStringLiteral("無"));
            QCOMPARE(rows("押金記錄"), 0);
            return;
        }
        QVERIFY2(p.result.done(), qPrintable(p.result.message));
        // Dereferenced without a check, which holds because only rows with a valid amount get this
        // far: 50.5 gives 5050, 0 gives 0 and 12.3400 gives 1234.
        const qint64 amount = Money::parse(typed)->hundredths();
        QCOMPARE(depositOf(QStringLiteral("V1")), amount);
        QCOMPARE(value(QStringLiteral("SELECT 抵押 FROM 客戶資料")).toString(), QStringLiteral("手錶"));
        // The object is recorded even with no money, but a journal row is written only for an
        // amount above 0.
        QCOMPARE(rows("押金記錄"), amount > 0 ? 1 : 0);
        if (amount > 0) {
            QCOMPARE(count(QStringLiteral("SELECT 押金 FROM 押金記錄")), amount);
            QCOMPARE(value(QStringLiteral("SELECT 類別 FROM 押金記錄")).toString(), QStringLiteral("點數"));
        }
        QCOMPARE(p.after.hundredths(), amount);
    }

    // A deposit taken or given back for a member deleted since the window
    // read it (before the posting, or at another station while it waits):
    // refused naming the member deleted, nothing journalled, nothing moved.
    void aDepositForAMemberDeletedIsRefused_data()
    {
        QTest::addColumn<bool>("taking");         // a deposit taken, else one given back
        QTest::addColumn<bool>("whileWaiting");   // deleted at another station, its transaction open
        QTest::newRow("taken, deleted before") << true << false;
        QTest::newRow("taken, being deleted") << true << true;
        QTest::newRow("given back, deleted before") << false << false;
        QTest::newRow("given back, being deleted") << false << true;
    }
    void aDepositForAMemberDeletedIsRefused()
    {
        QFETCH(bool, taking);
        QFETCH(bool, whileWaiting);
        // The member starts in a state where the posting would be valid: nothing held when taking,
        // 100 and an object when giving back. The deletion is then the only possible reason for
        // the refusal.
        member(QStringLiteral("V1"), QStringLiteral("零租"), 0, taking ? 0 : 10000, taking ? QStringLiteral("無") : QStringLiteral("身分證"));
        Posted p;
        // Both ways of deleting the member run the same posting, which leaves its outcome in p.
        const auto post = [&] {
            p = taking ? takeDeposit({QStringLiteral("V1"), QStringLiteral("零租"), QStringLiteral("手錶"), QStringLiteral("40"),
                                      kStaff, {}})
                       : returnDeposit({QStringLiteral("V1"), QStringLiteral("零租"), QStringLiteral("無"), QStringLiteral("40"),
                                        Money::whole(100), false, kStaff});
        };
        const QString drop = QStringLiteral("DELETE FROM 客戶資料 WHERE 卡號 = 'V1'");
        // Either the posting starts while the other station's delete is still open, or the delete
        // is complete before it starts. Both must end in the same refusal.
        if (whileWaiting) {
            OtherStation there;
            there.run(drop, {}, post);
            QVERIFY2(there.error.isEmpty(), qPrintable(there.error));
            // The delete has to have hit V1; with no row deleted the posting would rightly
            // succeed.
            QCOMPARE(there.rows, qint64(1));
        } else {
            exec(drop);
            post();
        }
        QVERIFY(p.result.refused());
        QCOMPARE(p.result.reason, int(NoMember));
        QCOMPARE(p.result.message, StoredBalance::memberGoneMessage(QStringLiteral("V1")));
        // The refused posting must not bring the member's row back, so the table stays empty.
        QCOMPARE(rows("客戶資料"), 0);
        QCOMPARE(rows("押金記錄"), 0);
        QCOMPARE(rows("退押金記錄"), 0);
    }

    // Station 2 gives back 80 of the 100 the window here showed, its
    // transaction open while this station gives back 50: refused as the
    // member changed at another station (no typing error), the 20 left
    // stays, and the refund read again lands.
    void aDepositGivenBackTwiceIsRefusedAsChangedThere()
    {
        member(QStringLiteral("V1"), QStringLiteral("零租"), 0, 10000, QStringLiteral("身分證"));
        // Built once from the 100 on screen and not refreshed, so it is out of date by the time it
        // is posted.
        const DepositReturn here{QStringLiteral("V1"), QStringLiteral("零租"), QStringLiteral("無"), QStringLiteral("50"),
                                 Money::whole(100), false, kStaff};
        OtherStation there;
        Posted mine;
        // The first callback is the other station's refund and the second is this station's,
        // posted while the first one's transaction is open. The other refund passes 身分證 as the
        // pledge, so the object remains held.
        const PostingResult theirs = there.post(
            [] {
                return returnDeposit({QStringLiteral("V1"), QStringLiteral("零租"), QStringLiteral("身分證"), QStringLiteral("80"),
                                      Money::whole(100), false, QStringLiteral("店員乙")})
                    .result;
            },
            [&] { mine = returnDeposit(here); });
        QVERIFY2(theirs.done(), qPrintable(theirs.message));
        QVERIFY(mine.result.refused());
        // 50 is within the 100 shown but above the 20 left, 10000 - 8000 = 2000. That difference
        // makes it ChangedMeanwhile and not an amount out of range.
        QCOMPARE(mine.result.reason, int(ChangedMeanwhile));
        QCOMPARE(mine.result.message, QStringLiteral("會員 V1 的押金已在其他櫃台變更 (畫面上 100 元,現在 20 元),本次沒有寫入任何資料."));
        QCOMPARE(depositOf(QStringLiteral("V1")), 2000);
        QCOMPARE(rows("退押金記錄"), 1);
        // Read again: the 20 there is given back.
        const Found now = accountByCard(QStringLiteral("V1"));
        QVERIFY(now.account);
        // With the deposit read again, shown and stored agree at 20 and the return goes through.
        QVERIFY(returnDeposit({QStringLiteral("V1"), QStringLiteral("零租"), QStringLiteral("無"), QStringLiteral("20"),
                               now.account->deposit, false, kStaff})
                    .result.done());
        QCOMPARE(depositOf(QStringLiteral("V1")), 0);
        // The two refunds that landed, 8000 and 2000, add up to the deposit first held; the
        // refused 50 left no trace.
        QCOMPARE(count(QStringLiteral("SELECT SUM(退押金) FROM 退押金記錄")), 10000);
    }
};

// Supplies main() with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(TestAccountPostings)
#include "tstdb_accountpostings.moc"
