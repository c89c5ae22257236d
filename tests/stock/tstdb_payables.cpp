// Suppliers and the payables to them: codes kept unique, payables changed
// only while open and by row id, settlement codes of the day, running sums,
// and settlements that never cover a payable twice.
#include "TestShop.h"
#include "OtherStation.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "db/KeyLock.h"
#include "stock/Payables.h"
#include "stock/Suppliers.h"

#include <QtTest>

using namespace ShopRows;

namespace {

// Builds the thirteen supplier fields by position: 0 is the code, 1 the name, and 8 is filled so
// that a field beyond those two can be checked after saving. The others stay empty.
std::array<QString, 13> supplier(const QString &code, const QString &name)
{
    std::array<QString, 13> f;
    f[0] = code;
    f[1] = name;
    f[8] = QStringLiteral("月結");
    return f;
}

// A payable that add() accepts as it stands: the supplier is the one init() saves, and the default
// day is the day init() sets on the clock. Cases vary the amounts and the day, and change other
// members after the call.
Payables::Form form(const QString &payable, const QString &refund = QStringLiteral("0"),
                    const QString &cash = QStringLiteral("0"), const QDate &day = QDate(2026, 5, 18))
{
    Payables::Form f;
    // Whether a supplier was picked is a flag apart from the code. A case that clears it is
    // refused even though supplierCode is still filled.
    f.supplierChosen = true;
    f.supplierCode = QStringLiteral("S01");
    f.day = day;
    f.number = QStringLiteral("N1");
    f.payable = payable;
    f.refund = refund;
    f.cash = cash;
    return f;
}

// Pays in cash alone. The other boxes stay empty and count as 0, so the amount given here is the
// whole payment.
Payables::Payment cash(const QString &amount)
{
    Payables::Payment p;
    p.cash = amount;
    return p;
}

}  // namespace

// Each case opens its own shop holding one supplier, S01. The usual path is add(), then open() or
// search() to get the payables as shown on screen, then change() or settle() with those same
// objects. The later steps compare what was shown with what is stored, so the cases take care over
// when a list was read.
class TestPayables : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // Settlement codes begin with the clock's date, so the expected codes starting 20260518
        // depend on this day.
        Clock::set(QDateTime(QDate(2026, 5, 18), QTime(10, 0)));
        // A row id of -1 adds a new supplier. The spaces around the name are deliberate: later
        // cases check where they are kept and where they are trimmed.
        QVERIFY(Suppliers::save(-1, supplier(QStringLiteral("S01"), QStringLiteral(" 東立 "))).done());
    }
    void cleanup()
    {
        Clock::reset();
        shop.reset();
    }

    void supplierCodesStayUnique()
    {
        qint64 second = -1;
        // The row id of the new supplier comes back through the pointer, and the changes below
        // address the row by it.
        QVERIFY(Suppliers::save(-1, supplier(QStringLiteral("S02"), QStringLiteral("尖端")), &second).done());
        const PostingResult added = Suppliers::save(-1, supplier(QStringLiteral("S01"), QStringLiteral("另一家")));
        QVERIFY(added.refused());
        QCOMPARE(added.reason, int(Suppliers::CodeTaken));
        // Changing an existing supplier to a code in use is refused just as adding one is, so the
        // count below still finds a single S01.
        const PostingResult changed = Suppliers::save(second, supplier(QStringLiteral("S01"), QStringLiteral("尖端")));
        QVERIFY(changed.refused());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書商 WHERE 書商代碼 = 'S01'")), 1);
        // Saving a supplier under its own code is no clash.
        QVERIFY(Suppliers::save(second, supplier(QStringLiteral("S02"), QStringLiteral("尖端出版"))).done());
        const auto all = Suppliers::list();
        QVERIFY(all);
        QCOMPARE(all->size(), 2);
        QCOMPARE(all->at(1).name(), QStringLiteral("尖端出版"));
        // Field 8 was given along with the code and name, so this shows the other fields are
        // stored at their own positions.
        QCOMPARE(all->at(1).fields[8], QStringLiteral("月結"));
        const auto entries = Suppliers::entries();
        // The entry text trims the name saved as " 東立 ", leaving one space between code and name.
        QCOMPARE(entries->at(0).text, QStringLiteral("S01 東立"));
        // codeOf() takes the code back out of an entry's text, so the two formats have to change
        // together.
        QCOMPARE(Suppliers::codeOf(entries->at(0).text), QStringLiteral("S01"));
    }

    // Codes are kept trimmed ("S01 " could never be matched from the
    // payables); an empty code names no supplier and is refused.
    void supplierCodesAreTrimmed()
    {
        // Trimming comes before the search for a clash. Otherwise "S01 " would count as a new code
        // and be stored beside S01.
        const PostingResult blank = Suppliers::save(-1, supplier(QStringLiteral("S01 "), QStringLiteral("另一家")));
        QCOMPARE(blank.reason, int(Suppliers::CodeTaken));
        qint64 row = -1;
        QVERIFY(Suppliers::save(-1, supplier(QStringLiteral(" S03 "), QStringLiteral("長鴻")), &row).done());
        // Read back from the database, so it is the stored code that is trimmed, not just the one
        // compared.
        QCOMPARE(Suppliers::byRowId(row)->code(), QStringLiteral("S03"));
        // A lone space is empty after trimming, and gets its own reason rather than CodeTaken.
        const PostingResult empty = Suppliers::save(-1, supplier(QStringLiteral(" "), QStringLiteral("無代碼")));
        QVERIFY(empty.refused());
        QCOMPARE(empty.reason, int(Suppliers::CodeEmpty));
        QCOMPARE(ShopRows::count(QStringLiteral("SELECT COUNT(*) FROM 書商 WHERE 書商名稱 = '無代碼'")), 0);
    }

    // Another station adds the same code (its transaction open, the code's
    // lock taken as a save takes it) while this station adds it: this save
    // waits and is refused; one row, on either backend.
    void twoStationsAddingOneCodeLeaveOneRow()
    {
        // OtherStation runs its statements, then the callback while its transaction is still open.
        // The callback writes its outcome into mine, which has a meaning once run() has returned.
        OtherStation other;
        PostingResult mine;
        other.run({{keyLockFirst(shopDb().dialect(), QStringLiteral("書商")), {QStringLiteral("S09")}},
                   {QStringLiteral("INSERT INTO 書商 (書商代碼, 書商名稱) VALUES ('S09', '對面')"), {}}},
                  [&] { mine = Suppliers::save(-1, supplier(QStringLiteral("S09"), QStringLiteral("這邊"))); });
        // Checked first, because if the other station's own statements failed there was no
        // contest, and the results below would prove nothing.
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        // The refusal shows that the save looked for the code after its wait, when the other
        // station's row could be seen. A look taken before the wait would have found S09 free.
        QCOMPARE(mine.reason, int(Suppliers::CodeTaken));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書商 WHERE 書商代碼 = 'S09'")), 1);
    }

    void aSupplierDeletedMeanwhileIsRefused()
    {
        // The only supplier here is the one init() saved, so its row is at index 0.
        const qint64 id = Suppliers::list()->at(0).rowId;
        QVERIFY(Suppliers::remove(id).done());
        QVERIFY(Suppliers::remove(id).refused());
        // Saving under a row id that is gone must not fall back to adding a supplier; the empty
        // table below confirms it.
        QVERIFY(Suppliers::save(id, supplier(QStringLiteral("S09"), QStringLiteral("x"))).refused());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 書商")), 0);
    }

    // Unpaid is the payable less refund and cash: 1000 - 100 - 300 is 600. It may go below zero,
    // as 1000 - 1200 gives -200.
    void unpaidFollowsTheAmounts_data()
    {
        QTest::addColumn<QString>("payable");
        QTest::addColumn<QString>("refund");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("unpaid");
        QTest::newRow("600") << "1000" << "100" << "300" << "600";
        QTest::newRow("negative") << "1000" << "0" << "1200" << "-200";
        // The running display is lenient: a text that is no number counts as 0. add() refuses the
        // same text with a message.
        QTest::newRow("letters read 0") << "abc" << "0" << "0" << "0";
        // 10.5 - 0.25 is 10.25, with the empty cash box counted as 0.
        QTest::newRow("decimals") << "10.5" << "0.25" << "" << "10.25";
    }
    void unpaidFollowsTheAmounts()
    {
        QFETCH(QString, payable);
        QFETCH(QString, refund);
        QFETCH(QString, cash);
        QFETCH(QString, unpaid);
        QCOMPARE(Payables::unpaidText(payable, refund, cash), unpaid);
    }

    // Each row names the message expected from add(), so the order of the checks and the box they
    // blame are fixed along with the refusal.
    void badPayablesWriteNothing_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("payable");
        QTest::addColumn<QString>("refund");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("message");
        // The amounts in this row are valid, so the missing supplier is the cause of the refusal.
        QTest::newRow("no supplier") << false << "1" << "0" << "0" << Payables::kNoSupplier;
        QTest::newRow("letters in 應付") << true << "12元" << "0" << "0" << "應付金額,必須是數值";
        // With both boxes empty, the payable is the one reported, so it is read before the refund.
        QTest::newRow("both empty") << true << "" << "" << "0" << "應付金額,必須是數值";
        QTest::newRow("empty 退款") << true << "1000" << "" << "0" << "退款金額,必須是數值";
        QTest::newRow("letters in 付現") << true << "1000" << "0" << "x" << "付現金額,必須是數值";
        QTest::newRow("a payable below 0") << true << "-50" << "0" << "0" << "〔應付金額〕必須介於 0 至 99999999.99";
        QTest::newRow("a third decimal") << true << "1000" << "0.005" << "0" << "〔退款金額〕最多 2 位小數";
        // So large a cash amount is reported as not a number, unlike the payable below 0 above,
        // which gets the message about the range.
        QTest::newRow("cash of 10^17") << true << "1000" << "0" << "100000000000000000"
                                       << "付現金額,必須是數值";
    }
    void badPayablesWriteNothing()
    {
        QFETCH(bool, chosen);
        QFETCH(QString, payable);
        QFETCH(QString, refund);
        QFETCH(QString, cash);
        QFETCH(QString, message);
        Payables::Form f = form(payable, refund, cash);
        // The form still carries the code S01; clearing the flag alone must be enough for a
        // refusal.
        f.supplierChosen = chosen;
        const PostingResult r = Payables::add(QStringLiteral("店員"), f);
        QVERIFY(r.refused());
        QCOMPARE(r.message, message);
        // A refusal must leave no half-entered payable behind.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 應付帳款")), 0);
    }

    void payablesChangeByRowIdWhileOpen()
    {
        // Dated 1 May, well before the default day of the second payable, so the order of the list
        // below is settled by the day.
        QVERIFY(Payables::add(QStringLiteral("甲"), form(QStringLiteral("1000"), QStringLiteral("100"),
                                                         QStringLiteral("300"), QDate(2026, 5, 1))).done());
        QVERIFY(Payables::add(QStringLiteral("甲"), form(QStringLiteral("50"))).done());
        auto open = Payables::open();
        QVERIFY(open);
        QCOMPARE(open->size(), 2);
        QCOMPARE(open->at(0).payable.text(), QStringLiteral("50"));  // newest day first
        // 1000 less 100 refunded and 300 in cash.
        QCOMPARE(open->at(1).unpaid.text(), QStringLiteral("600"));
        // Here the name keeps the spaces it was saved with, so two stand between code and name.
        // The supplier entries trim them.
        QCOMPARE(open->at(1).supplier, QStringLiteral("S01  東立 "));
        // The row id is remembered because the position in the list shifts once a newer payable is
        // added.
        const qint64 older = open->at(1).rowId;
        // Another station adds a newer payable: the change still reaches the one picked.
        QVERIFY(Payables::add(QStringLiteral("乙"), form(QStringLiteral("7"), QStringLiteral("0"), QStringLiteral("0"),
                                                         QDate(2026, 5, 20))).done());
        // The last argument is the payable as it was read; change() compares it with the stored
        // row before writing. The new form has no refund or cash, so 900 is left unpaid.
        QVERIFY(Payables::change(older, QStringLiteral("乙"), form(QStringLiteral("900")), open->at(1)).done());
        QCOMPARE(Money::fromColumn(value(QStringLiteral("SELECT 未付 FROM 應付帳款 WHERE rid = ?"), {older})).text(),
                 QStringLiteral("900"));
        // A row id of -1 means nothing is picked. change() and remove() each answer with their own
        // wording.
        QCOMPARE(Payables::change(-1, QStringLiteral("乙"), form(QStringLiteral("1")), {}).message,
                 QStringLiteral("請先指定(選取)要修改的資料項!!"));
        QCOMPARE(Payables::remove(-1).message, QStringLiteral("請先指定(選取)要刪除的資料項!!"));
        // Once settled it can be neither changed nor deleted.
        exec(QStringLiteral("UPDATE 應付帳款 SET 結轉代碼 = '2026051801' WHERE rid = ?"), {older});
        // The payable passed as shown is also out of date by now, since 900 was stored after it
        // was read. Gone is still the answer, so being settled outranks having been changed.
        QCOMPARE(Payables::change(older, QStringLiteral("乙"), form(QStringLiteral("1")), open->at(1)).reason,
                 int(Payables::Gone));
        QCOMPARE(Payables::remove(older).reason, int(Payables::Gone));
        // Three were added and one is settled. The refused removal took nothing away.
        QCOMPARE(Payables::open()->size(), 2);
    }

    // The payable picked while another station records a cash payment on it
    // (its transaction open as this save comes): the save waits, is refused
    // naming the payable and writes nothing; picked again, it lands.
    void aPayableChangedAtAnotherStationIsNotOverwritten()
    {
        QVERIFY(Payables::add(QStringLiteral("甲"), form(QStringLiteral("1000"))).done());
        // What this station has on screen, 1000 unpaid and nothing in cash. It is compared with
        // the stored row when the change comes.
        const Payables::Payable shown = Payables::open()->at(0);
        Payables::Form typed = form(QStringLiteral("1000"));
        typed.remark = QStringLiteral("月底付");
        OtherStation other;
        PostingResult mine;
        // The other station writes cash and unpaid together, so the row stays consistent: 1000 -
        // 300 leaves 700. toColumn() gives the amounts in the form the columns hold.
        other.run(QStringLiteral("UPDATE 應付帳款 SET 付現 = ?, 未付 = ? WHERE rid = ?"),
                  {Money::whole(300).toColumn(), Money::whole(700).toColumn(), shown.rowId},
                  [&] { mine = Payables::change(shown.rowId, QStringLiteral("乙"), typed, shown); });
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        QCOMPARE(mine.reason, int(Payables::ChangedMeanwhile));
        QCOMPARE(mine.message, QStringLiteral("應付帳款 S01 N1 已被其他工作站變更,請重新讀取"));
        const Payables::Payable stored = Payables::open()->at(0);
        QCOMPARE(stored.cash.text(), QStringLiteral("300"));
        QCOMPARE(stored.unpaid.text(), QStringLiteral("700"));
        // The typed remark is missing, so the refused change did not write even the fields the
        // other station had left alone.
        QVERIFY(stored.remark.isEmpty());

        // The same typed form is accepted now, because the payable passed as shown matches the
        // stored row again.
        QVERIFY(Payables::change(stored.rowId, QStringLiteral("乙"), typed, stored).done());
        QCOMPARE(Payables::open()->at(0).remark, QStringLiteral("月底付"));
    }

    // The sums are kept in hundredths as the payables hold them: a half is owed.
    void runningSumsKeepHundredths_data()
    {
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("sum");
        QTest::newRow("2.5") << QStringList{"2.5"} << "2.5";
        QTest::newRow("3.5") << QStringList{"3.5"} << "3.5";
        QTest::newRow("two halves") << QStringList{"2.5", "2.5"} << "5";
        // Three times 0.01 must read exactly 0.03, which sums in binary floating point do not
        // promise.
        QTest::newRow("hundredths") << QStringList{"0.01", "0.01", "0.01"} << "0.03";
        // Negative amounts lower the sum instead of being refused; the check against amounts below
        // 0 belongs to entering a payable.
        QTest::newRow("whole") << QStringList{"1000", "-200"} << "800";
    }
    void runningSumsKeepHundredths()
    {
        QFETCH(QStringList, amounts);
        QFETCH(QString, sum);
        QList<Payables::Payable> ticked;
        for (const QString &a : amounts) {
            Payables::Payable p;
            // parse() returns an optional that is used unchecked here, so the rows above must hold
            // readable numbers. Both amounts get the same value, so one expected sum serves for
            // two.
            p.payable = p.unpaid = *Money::parse(a);
            ticked << p;
        }
        const Payables::Sums s = Payables::sums(ticked);
        QCOMPARE(s.payable.text(), sum);
        QCOMPARE(s.unpaid.text(), sum);
    }

    // 180.5 less 60 returned leaves 120.5 to pay: 120 is refused, 120.5
    // settles it, and the settlement keeps the half.
    void aPayableWithAHalfSettlesExactly()
    {
        QVERIFY(Payables::add(QStringLiteral("甲"), form(QStringLiteral("180.5"), QStringLiteral("60"))).done());
        // search() takes the supplier's code and a first and last day; the payable of 18 May lies
        // between them.
        const auto found = Payables::search(QStringLiteral("S01"), QDate(2026, 5, 1), QDate(2026, 5, 31));
        QCOMPARE(found->size(), 1);
        QCOMPARE(found->at(0).unpaid.text(), QStringLiteral("120.5"));
        const Payables::Sums s = Payables::sums(*found);
        QCOMPARE(s.payable.text(), QStringLiteral("180.5"));
        QCOMPARE(s.refund.text(), QStringLiteral("60"));
        QCOMPARE(s.unpaid.text(), QStringLiteral("120.5"));

        QString code;
        PostingResult r = Payables::settle(QStringLiteral("甲"), QStringLiteral("S01"), *found, cash(QStringLiteral("120")), &code);
        QCOMPARE(r.reason, int(Payables::Unbalanced));
        QCOMPARE(r.message, QStringLiteral("應付金額{不相等}沖銷金額;無法結轉!!"));
        // The refused settlement left the payable open, so the same list can be used for the
        // second try.
        QCOMPARE(Payables::open()->size(), 1);

        // check() applies the rules to the count, the sums and the payment alone, without payables
        // or a settlement code. settle() below is given the same payment and has to agree.
        QVERIFY(Payables::check(found->size(), s, cash(QStringLiteral("120.5"))).done());
        r = Payables::settle(QStringLiteral("甲"), QStringLiteral("S01"), *found, cash(QStringLiteral("120.5")), &code);
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(Payables::open()->size(), 0);
        const auto all = Payables::settlements();
        QCOMPARE(all->size(), 1);
        QCOMPARE(all->at(0).payable.text(), QStringLiteral("180.5"));
        // toSettle is the payable less the refund, while payable above keeps the full 180.5.
        // settled is what was paid, and it must equal toSettle.
        QCOMPARE(all->at(0).toSettle.text(), QStringLiteral("120.5"));
        QCOMPARE(all->at(0).settled.text(), QStringLiteral("120.5"));
    }

    // The code is the date followed by the day's number, padded to at least two digits: 1 becomes
    // 01. From 100 on it grows to three digits and is not cut, so codes of one day can differ in
    // length.
    void settlementCodes_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("code");
        QTest::newRow("first") << qint64(1) << "2026051801";
        QTest::newRow("twelfth") << qint64(12) << "2026051812";
        QTest::newRow("99") << qint64(99) << "2026051899";
        QTest::newRow("100") << qint64(100) << "20260518100";
    }
    void settlementCodes()
    {
        QFETCH(qint64, number);
        QFETCH(QString, code);
        QCOMPARE(Payables::settlementCode(QDate(2026, 5, 18), number), code);
    }

    void refusalsBeforeTheQuestion_data()
    {
        QTest::addColumn<int>("ticked");
        QTest::addColumn<QString>("unpaid");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("message");
        // Nothing owed and nothing paid would balance, so it is the count of 0 that refuses.
        QTest::newRow("nothing ticked") << 0 << "0" << "0" << "請先指定本次要沖銷的應付帳款";
        // The empty box counts as 0. Paying nothing against an amount owed has its own message,
        // apart from paying too little.
        QTest::newRow("nothing paid") << 1 << "1000" << "" << "有應付金額,但沖銷金額{等於零};無法結轉!!";
        QTest::newRow("short") << 1 << "1000" << "600" << "應付金額{不相等}沖銷金額;無法結轉!!";
        // -100 against 0 is also unequal, but the message for zero paid is kept for the case where
        // something is owed.
        QTest::newRow("refunds above payable") << 1 << "-100" << "0" << "應付金額{不相等}沖銷金額;無法結轉!!";
    }
    void refusalsBeforeTheQuestion()
    {
        QFETCH(int, ticked);
        QFETCH(QString, unpaid);
        QFETCH(QString, paid);
        QFETCH(QString, message);
        Payables::Sums s;
        // Only the unpaid sum is filled in, since that is what the payment is balanced against.
        // Payable and refund keep their defaults.
        s.unpaid = *Money::parse(unpaid);
        const PostingResult r = Payables::check(ticked, s, cash(paid));
        QVERIFY(r.refused());
        QCOMPARE(r.message, message);
    }

    void settlementStampsTheTickedPayables()
    {
        QVERIFY(Payables::add(QStringLiteral("甲"), form(QStringLiteral("600"))).done());
        QVERIFY(Payables::add(QStringLiteral("甲"), form(QStringLiteral("400"))).done());
        QVERIFY(Payables::add(QStringLiteral("甲"), form(QStringLiteral("55"))).done());
        const auto found = Payables::search(QStringLiteral("S01"), QDate(2026, 5, 1), QDate(2026, 5, 31));
        QCOMPARE(found->size(), 3);
        // All three have the same day, and within a day the last one added comes first: 55, 400,
        // 600. Dropping the first leaves the two to be settled.
        const QList<Payables::Payable> ticked = found->mid(1);  // 400 and 600
        Payables::Payment pay;
        // Cash and cheque add up to the 1000 owed, so the balance is taken over the whole payment
        // and not box by box.
        pay.cash = QStringLiteral("600");
        pay.cheque = QStringLiteral("400");
        pay.chequeNo = QStringLiteral("AB123");
        QVERIFY(Payables::check(ticked.size(), Payables::sums(ticked), pay).done());
        QString code;
        const PostingResult r = Payables::settle(QStringLiteral("甲"), QStringLiteral("S01"), ticked, pay, &code);
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(r.message, QStringLiteral("已完成結轉"));
        QCOMPARE(code, QStringLiteral("2026051801"));
        // The settlement's code is stamped on the two ticked payables, and through it they can be
        // found again. The one of 55 keeps no code and stays in search() and open().
        QCOMPARE(Payables::ofSettlement(code)->size(), 2);
        QCOMPARE(Payables::search(QStringLiteral("S01"), QDate(2026, 5, 1), QDate(2026, 5, 31))->size(), 1);
        QCOMPARE(Payables::open()->size(), 1);
        const auto all = Payables::settlements();
        QCOMPARE(all->size(), 1);
        QCOMPARE(all->at(0).toSettle.text(), QStringLiteral("1000"));
        QCOMPARE(all->at(0).settled.text(), QStringLiteral("1000"));
        QCOMPARE(all->at(0).cheque.text(), QStringLiteral("400"));
        QCOMPARE(all->at(0).chequeNo, QStringLiteral("AB123"));
        QCOMPARE(all->at(0).supplier, QStringLiteral("S01  東立 "));
    }

    void twoStationsSettlingGetDistinctCodesAndNeverShareAPayable()
    {
        for (const char *a : {"100", "200", "300"})
            QVERIFY(Payables::add(QStringLiteral("甲"), form(QString::fromLatin1(a))).done());
        // Added as 100, 200, 300 on the same day and listed last first: shown[0] is 300, shown[1]
        // 200 and shown[2] 100.
        const auto shown = *Payables::search(QStringLiteral("S01"), QDate(2026, 5, 18), QDate(2026, 5, 18));
        // Station A ticked 300 and 200, station B 200 and 100, both from the same list.
        const QList<Payables::Payable> a{shown[0], shown[1]};
        const QList<Payables::Payable> b{shown[1], shown[2]};
        QString first;
        QVERIFY(Payables::settle(QStringLiteral("甲"), QStringLiteral("S01"), a, cash(QStringLiteral("500")), &first).done());
        // 200 and 100 match the 300 paid, so the amounts are in order. The refusal comes from
        // shown[1], which the first settlement has already covered.
        const PostingResult late = Payables::settle(QStringLiteral("乙"), QStringLiteral("S01"), b, cash(QStringLiteral("300")));
        QVERIFY(late.refused());
        QCOMPARE(late.reason, int(Payables::SettledMeanwhile));
        // The late settlement leaves neither a settlement row nor a stamp on its free payable: the
        // 100 still has no code, as the next count shows.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 應付帳沖銷結轉")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 應付帳款 WHERE 結轉代碼 IS NULL")), 1);
        // B searches again and settles what is left, under the day's next code.
        QString second;
        QVERIFY(Payables::settle(QStringLiteral("乙"), QStringLiteral("S01"), {shown[2]},
                                 cash(QStringLiteral("100")), &second).done());
        QCOMPARE(first, QStringLiteral("2026051801"));
        // The refused attempt used up no number, so the next code follows the first directly.
        QCOMPARE(second, QStringLiteral("2026051802"));
    }

    void aCodeTakenMeanwhileIsDrawnAgain()
    {
        // Two codes of the day stand, one of them the next the count gives.
        exec(QStringLiteral("INSERT INTO 應付帳沖銷結轉 (結轉代碼, 日期) VALUES ('2026051801', '2026-05-18'), "
                            "('2026051803', '2026-05-18')"));
        // A payable of 0 keeps the amounts out of the way: it balances against the empty payment
        // given below.
        QVERIFY(Payables::add(QStringLiteral("甲"), form(QStringLiteral("0"))).done());
        const auto shown = *Payables::open();
        QString code;
        const PostingResult r = Payables::settle(QStringLiteral("甲"), QStringLiteral("S01"), shown, {}, &code);
        QVERIFY2(r.done(), qPrintable(r.message));
        // With two settlements standing, the count suggests number 3. 2026051803 is taken, so the
        // next number is drawn and 04 is used.
        QCOMPARE(code, QStringLiteral("2026051804"));
        // The payable must carry the code finally used, not the one that was first tried.
        QCOMPARE(value(QStringLiteral("SELECT 結轉代碼 FROM 應付帳款")).toString(), code);
    }

    // A ticked payable another station moved to another supplier (or one the
    // caller never searched for) is not settled under this supplier's code.
    void aPayableOfAnotherSupplierIsNotSettled()
    {
        QVERIFY(Suppliers::save(-1, supplier(QStringLiteral("S02"), QStringLiteral("尖端"))).done());
        QVERIFY(Payables::add(QStringLiteral("甲"), form(QStringLiteral("100"))).done());
        QVERIFY(Payables::add(QStringLiteral("甲"), form(QStringLiteral("50"))).done());
        // Read while both payables still belong to S01. The move to S02 comes after this, so the
        // list given to settle() is out of date.
        const auto shown = *Payables::search(QStringLiteral("S01"), QDate(2026, 5, 1), QDate(2026, 5, 31));
        Payables::Form moved = form(QStringLiteral("50"));
        moved.supplierCode = QStringLiteral("S02");
        QVERIFY(Payables::change(shown[1].rowId, QStringLiteral("乙"), moved, shown[1]).done());
        // 150 matches the two amounts as listed, so a difference in the amounts cannot be what
        // refuses.
        const PostingResult r = Payables::settle(QStringLiteral("甲"), QStringLiteral("S01"), shown,
                                                 cash(QStringLiteral("150")));
        QVERIFY(r.refused());
        // A payable no longer under this supplier gets the same reason as one settled elsewhere,
        // not ChangedMeanwhile.
        QCOMPARE(r.reason, int(Payables::SettledMeanwhile));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 應付帳沖銷結轉")), 0);
        // The payable still under S01 is left unsettled too: one that cannot be settled holds back
        // the whole set.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 應付帳款 WHERE 結轉代碼 IS NULL")), 2);
    }

    // Another station raises the amount after the list was read: the screen
    // shows 100 owed and 100 paid, so the settlement says the payables
    // changed elsewhere (not that the amounts differ) and asks for a new
    // search; the remark changed alone refuses it too.
    void aPayableChangedMeanwhileRefusesTheSettlement_data()
    {
        QTest::addColumn<QString>("payable");
        QTest::addColumn<QString>("remark");
        QTest::newRow("the amount") << "150" << "";
        // The amount stays at 100 here, so a comparison of the sums alone would let this
        // settlement through.
        QTest::newRow("the remark") << "100" << "月底付";
    }
    void aPayableChangedMeanwhileRefusesTheSettlement()
    {
        QFETCH(QString, payable);
        QFETCH(QString, remark);
        QVERIFY(Payables::add(QStringLiteral("甲"), form(QStringLiteral("100"))).done());
        // Read before the edit and not again afterwards. It plays the part of a screen left open
        // while another station works.
        const auto shown = *Payables::open();
        Payables::Form edit = form(payable);
        edit.remark = remark;
        QVERIFY(Payables::change(shown[0].rowId, QStringLiteral("乙"), edit, shown[0]).done());
        const PostingResult r = Payables::settle(QStringLiteral("甲"), QStringLiteral("S01"), shown,
                                                 cash(QStringLiteral("100")));
        QVERIFY(r.refused());
        // In the row with 150 the payment of 100 would also fall short. The comparison with the
        // shown payables has to come first, or the message would be about the amounts.
        QCOMPARE(r.reason, int(Payables::ChangedMeanwhile));
        QCOMPARE(r.message, QStringLiteral("勾選的應付帳款 S01 N1 已被其他工作站變更,請重新讀取:請按〔確定搜尋〕重新搜尋後再結轉!!"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 應付帳沖銷結轉")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 應付帳款 WHERE 結轉代碼 IS NULL")), 1);
    }

    // Two stations: one edits the payable (its transaction still open) while
    // the other settles it as its search showed it. The settlement waits, is
    // refused as changed elsewhere and writes nothing; a new search shows the
    // new amount, and settling that lands.
    void aSettlementLosingToAnotherStationsEditAsksForANewSearch()
    {
        QVERIFY(Payables::add(QStringLiteral("甲"), form(QStringLiteral("10"))).done());
        // Both stations work from this one list, which shows 10 owed.
        const auto shown = *Payables::search(QStringLiteral("S01"), QDate(2026, 5, 18), QDate(2026, 5, 18));
        OtherStation other;
        PostingResult settled;
        // post() runs the first function as the other station and the second while that
        // transaction is open, and returns the first one's result. The settlement's result comes
        // out through the captured variable.
        const PostingResult edited = other.post(
            [&] { return Payables::change(shown[0].rowId, QStringLiteral("乙"), form(QStringLiteral("20")), shown[0]); },
            [&] { settled = Payables::settle(QStringLiteral("甲"), QStringLiteral("S01"), shown, cash(QStringLiteral("10"))); });
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        // The edit has to have landed, or the settlement would have had nothing to lose to.
        QVERIFY2(edited.done(), qPrintable(edited.message));
        QVERIFY(settled.refused());
        QCOMPARE(settled.reason, int(Payables::ChangedMeanwhile));
        // The expected text is built from the payable as this station saw it, by the same function
        // that words the refusal.
        QCOMPARE(settled.message, Payables::changedSinceSearchMessage(shown[0]));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 應付帳沖銷結轉")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 應付帳款 WHERE 結轉代碼 IS NULL")), 1);

        const auto again = *Payables::search(QStringLiteral("S01"), QDate(2026, 5, 18), QDate(2026, 5, 18));
        QCOMPARE(again[0].unpaid.text(), QStringLiteral("20"));
        QVERIFY(Payables::settle(QStringLiteral("甲"), QStringLiteral("S01"), again, cash(QStringLiteral("20"))).done());
        QCOMPARE(Payables::settlements()->at(0).cashPaid.text(), QStringLiteral("20"));
    }

    // The paid amounts go through the number reader before anything is
    // asked or written: each from 0 to the money range, to the hundredth, a
    // refusal naming its box; an empty box is 0. Against a payable of 10.
    // 支票號碼 and 備註 as typed: a control character is refused naming the
    // box, nothing settled (a NUL failed the settlement on PostgreSQL with the
    // driver's own words).
    void settlementTextsRefuseControlCharacters_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        // Four characters in two boxes make eight rows. 0x7f lies outside the range below 0x20, so
        // a check of that range alone would miss it. The row names show the code in hex because
        // the character itself cannot be printed.
        for (const char16_t c : {u'\x07', u'\x00', u'\x1b', u'\x7f'})
            for (const char *box : {"支票號碼", "備註"})
                QTest::addRow("%s %02x", box, unsigned(c))
                    << QString::fromUtf8(box) << QString(QStringLiteral("甲") + QChar(c) + QStringLiteral("乙"));
    }
    void settlementTextsRefuseControlCharacters()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QVERIFY(Payables::add(QStringLiteral("甲"), form(QStringLiteral("10"))).done());
        const auto shown = *Payables::open();
        // The cash covers the 10 owed, so the text is the one thing left to refuse. The
        // conditional below yields the member itself, not a copy, so the assignment goes into the
        // chosen box.
        Payables::Payment pay = cash(QStringLiteral("10"));
        (box == QStringLiteral("備註") ? pay.remark : pay.chequeNo) = text;
        const PostingResult r = Payables::settle(QStringLiteral("甲"), QStringLiteral("S01"), shown, pay);
        QVERIFY(r.refused());
        QCOMPARE(r.reason, int(Payables::TextRefused));
        // The message names the box by its label on screen, so the data column holds that label
        // and not a member's name.
        QCOMPARE(r.message, QStringLiteral("〔%1〕不可含有控制字元!!").arg(box));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 應付帳沖銷結轉")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 應付帳款 WHERE 結轉代碼 IS NULL")), 1);
    }

    void paidAmountsAreReadByTheirBoxes_data()
    {
        QTest::addColumn<QString>("cashPaid");
        QTest::addColumn<QString>("allowance");
        QTest::addColumn<QString>("cheque");
        QTest::addColumn<QString>("refusal");  // empty: settled
        // 20 - 10 comes to the 10 owed, so a check of the total alone would accept it. The next
        // two rows balance in the same way, with the negative amount in another box.
        QTest::newRow("cheque below 0") << "20" << "0" << "-10" << "〔支票金額〕必須介於 0 至 99999999.99";
        QTest::newRow("allowance below 0") << "15" << "-5" << "0" << "〔折讓金額〕必須介於 0 至 99999999.99";
        QTest::newRow("cash below 0") << "-10" << "10" << "10" << "〔現金付款〕必須介於 0 至 99999999.99";
        QTest::newRow("letters after the number") << "10元" << "0" << "0" << "〔現金付款〕必須是數字";
        // 9.995 and 0.005 also make exactly 10. Both have a third decimal, and the cash box is
        // reported because it is read first.
        QTest::newRow("a third decimal") << "9.995" << "0.005" << "0" << "〔現金付款〕最多 2 位小數";
        QTest::newRow("past the range") << "0" << "0" << "100000000" << "〔支票金額〕必須介於 0 至 99999999.99";
        QTest::newRow("cash and allowance") << "6.5" << "3.5" << "0" << "";
        // The empty cash and allowance boxes count as 0, and the cheque alone covers the payable.
        QTest::newRow("empty boxes are 0") << "" << "" << "10" << "";
    }
    void paidAmountsAreReadByTheirBoxes()
    {
        QFETCH(QString, cashPaid);
        QFETCH(QString, allowance);
        QFETCH(QString, cheque);
        QFETCH(QString, refusal);
        QVERIFY(Payables::add(QStringLiteral("甲"), form(QStringLiteral("10"))).done());
        const auto shown = *Payables::open();
        Payables::Payment pay;
        pay.cash = cashPaid;
        pay.allowance = allowance;
        pay.cheque = cheque;
        // Both are called before either result is looked at, because a refused row must get the
        // same reason and wording from check(), which comes before the question, and from
        // settle(), which writes.
        const PostingResult checked = Payables::check(shown.size(), Payables::sums(shown), pay);
        const PostingResult r = Payables::settle(QStringLiteral("甲"), QStringLiteral("S01"), shown, pay);
        if (!refusal.isEmpty()) {
            for (const PostingResult &refused : {checked, r}) {
                QVERIFY(refused.refused());
                QCOMPARE(refused.reason, int(Payables::NotNumber));
                QCOMPARE(refused.message, refusal);
            }
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 應付帳沖銷結轉")), 0);
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 應付帳款 WHERE 結轉代碼 IS NULL")), 1);
            // A refused row ends here: no settlement was written, so at(0) below would read from
            // an empty list.
            return;
        }
        QVERIFY2(checked.done(), qPrintable(checked.message));
        QVERIFY2(r.done(), qPrintable(r.message));
        const Payables::Settlement t = Payables::settlements()->at(0);
        QCOMPARE(t.settled.text(), QStringLiteral("10"));
        // Each amount is compared with its own box, so a settlement that swapped cash and
        // allowance would fail even with the right total. value_or() supplies the 0 that an
        // unreadable or empty text stands for.
        QCOMPARE(t.cashPaid, Money::parse(cashPaid).value_or(Money()));
        QCOMPARE(t.allowance, Money::parse(allowance).value_or(Money()));
        QCOMPARE(t.cheque, Money::parse(cheque).value_or(Money()));
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc output is included below because
// the test class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestPayables)
#include "tstdb_payables.moc"
