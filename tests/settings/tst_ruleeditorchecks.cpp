// The checks of the discount-day, rebate and spend-threshold editors, in
// their order: each row breaks the fields named and expects only the first
// failing check's message.
#include "settings/DiscountDayRules.h"
#include "settings/RebateRules.h"

#include <QtTest>

namespace {

// A discount-day rule that passes: a category rule, old books, day 5.
RuleControls goodDay()
{
    // The cleared controls alone are not taken as a passing rule; the lines below fill in what the
    // checks ask for. Chk counts from 0, so Chk(4) is day 5 and Chk(30) is day 31.
    RuleControls c = DiscountDayRules::clearedControls();
    c.insert(QStringLiteral("Cmba"), QStringLiteral("漫畫類"));
    c.insert(QStringLiteral("Cmbb"), QStringLiteral("零租外租"));
    // 0 stands for 單次 and 1 for 單日, as the birthday and category rows show.
    c.insert(QStringLiteral("Opta"), QStringLiteral("0"));
    // The one book box ticked here: switching it off is enough to fail the first check.
    c.insert(QStringLiteral("Chka(1)"), QStringLiteral("1"));
    c.insert(QStringLiteral("Chk(4)"), QStringLiteral("1"));
    return c;
}

// "name=value;name=value" over the controls.
RuleControls with(RuleControls c, const QString &changes)
{
    // Empty parts are dropped, so an empty text leaves the controls as they were. Entries apply
    // from left to right, and a later one for the same control replaces the earlier.
    for (const QString &change : changes.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // What follows the sign may be empty, which is how a row clears a box, as in Txt(0)= with
        // nothing after it.
        const qsizetype eq = change.indexOf(QLatin1Char('='));
        c.insert(change.left(eq), change.mid(eq + 1));
    }
    return c;
}

RuleControls goodRebate()
{
    // Only the category and the condition are filled in; the number and time boxes keep their
    // cleared values, which therefore have to pass the checks themselves.
    RuleControls c = RebateRules::clearedControls();
    c.insert(QStringLiteral("Cmba"), QStringLiteral("漫畫類"));
    c.insert(QStringLiteral("Cmbb"), QStringLiteral("0:單次書數"));
    return c;
}

}  // namespace

// Runs the three refusal functions over control values held as text. Each takes the controls,
// whether an existing entry is being saved, and whether one is picked, and returns the first
// failing check's message or an empty text. The discount-day and rebate rows are changes to a
// passing rule, so a message can be traced to the fields named in the row; the spend rows give all
// three boxes outright. The last slots pin the cleared values, the file headers and the target
// codes.
class TestRuleEditorChecks : public QObject {
    Q_OBJECT

private slots:
    // The number in a row's name is the place of the check in the order. Many rows also break a
    // later check, to prove that the earlier one answers.
    void discountDayChecks_data()
    {
        QTest::addColumn<QString>("changes");
        QTest::addColumn<bool>("change");  // 儲存 (else 新增)
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QString>("message");
        // Builds the changes that untick all 31 days, Chk(0)=0 to Chk(30)=0, joined in the form
        // with() reads.
        const QString noDays = [] {
            QStringList off;
            for (int i = 0; i < 31; ++i)
                off << QStringLiteral("Chk(%1)=0").arg(i);
            return off.join(QLatin1Char(';'));
        }();
        QTest::newRow("passes") << "" << false << false << "";
        // Fails at the book boxes although the birthday mode, 限本, the days and the missing pick
        // are wrong too.
        QTest::newRow("1 no book box, everything else wrong too")
            << "Chka(1)=0;Cmba=生日;Txt(0)=x;" + noDays << true << false << "{新書}{舊書}必須有一項是{優惠}";
        // The passing rule uses 單次, so changing the category to 生日 is enough to break the pairing.
        QTest::newRow("2 birthday with 單次, numbers wrong") << "Cmba=生日;Txt(0)=x;Txt(4)=" << false << false
                                                            << "當執行{生日優惠},必須是採用{單日}為主";
        QTest::newRow("2 passes: birthday with 單日") << "Cmba=生日;Opta=1" << false << false << "";
        // 全部書類 is held to the same mode as a single category.
        QTest::newRow("3 全部書類 with 單日") << "Cmba=全部書類;Opta=1;Txt(1)=x" << false << false
                                             << "當執行{書類優惠},必須是採用{單次}為主";
        QTest::newRow("3 a category with 單日") << "Opta=1" << false << false << "當執行{書類優惠},必須是採用{單次}為主";
        QTest::newRow("4 限本 letters before 本起") << "Txt(0)=三;Txt(1)=x" << false << false << "同書類須滿N本,必須是數值";
        QTest::newRow("4 限本 empty") << "Txt(0)=" << false << false << "同書類須滿N本,必須是數值";
        // A readable number with a fraction gets its own message, separate from the one for text
        // that is no number.
        QTest::newRow("4 限本 a fraction") << "Txt(0)=1.5" << false << false << "同書類須滿N本,必須是整數";
        QTest::newRow("5 本起") << "Txt(1)=1x;Txt(2)=x" << false << false << "第N1本,必須是數值";
        QTest::newRow("6 本止") << "Txt(2)=;Txt(3)=x" << false << false << "第N2本,必須是數值";
        QTest::newRow("7 租金") << "Txt(3)=x;Txt(4)=x" << false << false << "租金,必須是數值";
        // The rent may have a fraction, while the book counts before it may not.
        QTest::newRow("7 租金 takes a fraction") << "Txt(3)=2.5" << false << false << "";
        // The days are cleared as well, which shows that the boxes are checked before the days.
        QTest::newRow("8 折數") << "Txt(4)=九十;" + noDays << false << false << "折數,必須是數值";
        // Accepted as they stand: 本起 may exceed 本止, and 折數 has no limit of 100 in this editor.
        QTest::newRow("no upper order or cap: 10 to 2, 150") << "Txt(1)=10;Txt(2)=2;Txt(4)=150" << false << false << "";
        // A book count below 0 means nothing to the counter: refused by name.
        QTest::newRow("4 限本 -3") << "Txt(0)=-3;Txt(1)=-1" << false << false << "〔同書類須滿N本〕必須介於 0 至 1000000";
        QTest::newRow("5 本起 -1") << "Txt(1)=-1" << false << false << "〔第N1本〕必須介於 0 至 1000000";
        // One above the upper bound of 1000000.
        QTest::newRow("6 本止 past the file's range") << "Txt(2)=1000001" << false << false
                                                      << "〔第N2本〕必須介於 0 至 1000000";
        // The message carries the category text from Cmba, here the one set by goodDay.
        QTest::newRow("9 no day: add") << noDays << false << false << "沒有設定優惠日,{漫畫類}無法增加!!";
        // Saving gets the same wording as adding, and the missing day is reported before the
        // missing pick.
        QTest::newRow("9 no day: save, nothing picked") << "Cmba=全部書類;" + noDays << true << false
                                                        << "沒有設定優惠日,{全部書類}無法增加!!";
        // Moves the single ticked day to the last box, so a search that stopped one short would
        // fail here.
        QTest::newRow("9 only day 31") << "Chk(4)=0;Chk(30)=1" << false << false << "";
        // The pick is asked for last and just when saving; the passing rows above add a rule with
        // nothing picked.
        QTest::newRow("10 save, nothing picked") << "" << true << false << "請先指定(選取)要修改的資料項!!";
        QTest::newRow("10 save, picked") << "" << true << true << "";
    }
    void discountDayChecks()
    {
        QFETCH(QString, changes);
        QFETCH(bool, change);
        QFETCH(bool, picked);
        QTEST(DiscountDayRules::refusal(with(goodDay(), changes), change, picked), "message");
    }

    // The boxes are checked in index order from Txt(0) to Txt(6), and the pick comes after them.
    void rebateChecks_data()
    {
        QTest::addColumn<QString>("changes");
        QTest::addColumn<bool>("change");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QString>("message");
        QTest::newRow("passes") << "" << false << false << "";
        // All seven boxes hold letters and nothing is picked for the save, yet the message is
        // about the first box.
        QTest::newRow("1 n1, all boxes wrong") << "Txt(0)=a;Txt(1)=a;Txt(2)=a;Txt(3)=a;Txt(4)=a;Txt(5)=a;Txt(6)=a" << true
                                               << false << "範圍從N1,必須是數值";
        QTest::newRow("2 n2") << "Txt(1)=;Txt(5)=x" << false << false << "範圍從N2,必須是數值";
        QTest::newRow("3 點數金") << "Txt(2)=5元;Txt(6)=x" << false << false << "點數回饋金,必須是數值";
        QTest::newRow("4 零租金") << "Txt(3)=x;Txt(4)=x" << false << false << "零租回饋金,必須是數值";
        QTest::newRow("5 生效天數") << "Txt(4)=2.5;Txt(5)=x" << false << false << "生效天數,必須是整數";
        QTest::newRow("6 時間 letters") << "Txt(5)=noon;Txt(6)=x" << true << false << "時間,必須是時間24hr制(例:12:00:00)";
        QTest::newRow("6 時間 25:00:00") << "Txt(5)=25:00:00" << false << false << "時間,必須是時間24hr制(例:12:00:00)";
        QTest::newRow("6 時間 empty") << "Txt(5)=" << false << false << "時間,必須是時間24hr制(例:12:00:00)";
        // A date without a time is refused, so a reader that accepts any date or time text would
        // not do.
        QTest::newRow("6 時間 a date") << "Txt(5)=2024-06-01" << false << false << "時間,必須是時間24hr制(例:12:00:00)";
        // A single-digit hour is accepted, and the next row shows that the seconds may be left
        // out.
        QTest::newRow("6 時間 9:30:00 passes") << "Txt(5)=9:30:00" << false << false << "";
        QTest::newRow("6 時間 9:30 passes") << "Txt(5)=9:30" << false << false << "";
        QTest::newRow("6 時間 9.30") << "Txt(5)=9.30" << false << false << "時間,必須是時間24hr制(例:12:00:00)";
        QTest::newRow("7 倍數") << "Txt(6)=x" << false << false << "倍數,必須是數值";
        QTest::newRow("7 倍數 whole only") << "Txt(6)=1.5" << false << false << "倍數,必須是整數";
        QTest::newRow("1 n1 -1") << "Txt(0)=-1;Txt(1)=-1" << false << false << "〔範圍從N1〕必須介於 0 至 1000000";
        QTest::newRow("5 生效天數 -2") << "Txt(4)=-2" << false << false << "〔生效天數〕必須介於 0 至 1000000";
        // The lower bound is 1 here, unlike the 0 of the ranges above.
        QTest::newRow("7 倍數 0 gives no rebate") << "Txt(6)=0" << false << false << "〔倍數〕必須介於 1 至 1000000";
        // The two ends are not compared with each other, so 9 to 2 is accepted.
        QTest::newRow("n1 above n2 passes") << "Txt(0)=9;Txt(1)=2" << false << false << "";
        QTest::newRow("save without pick: after the boxes") << "" << true << false << "請先指定(選取)要修改的資料項!!";
        QTest::newRow("save, picked") << "" << true << true << "";
    }
    void rebateChecks()
    {
        QFETCH(QString, changes);
        QFETCH(bool, change);
        QFETCH(bool, picked);
        QTEST(RebateRules::refusal(with(goodRebate(), changes), change, picked), "message");
    }

    // All three boxes are tested for being numbers before any percentage is tested for its range,
    // and the whole-number and threshold checks give way to both.
    void spendChecks_data()
    {
        QTest::addColumn<QString>("boxes");  // Txt(0), Txt(1), Txt(2)
        QTest::addColumn<bool>("change");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QString>("message");
        QTest::newRow("the cleared fields pass") << "0,100,100" << false << false << "";
        QTest::newRow("1 letters in all three") << "a,b,c" << true << false << "租滿額,必須是數值";
        // 150 is out of range, but the letters in the box before it are reported first.
        QTest::newRow("2 點數 letters, 零租 out of range") << "500,b,150" << false << false << "點數會員折扣,必須是數值";
        QTest::newRow("3 零租 empty") << "500,90," << false << false << "零租會員折扣,必須是數值";
        // 100.5 is outside the range and not whole; the range message wins. The -1 in the last box
        // waits its turn.
        QTest::newRow("4 點數 100.5") << "500,100.5,-1" << false << false << "點數會員,折扣範圍界於 0~100";
        QTest::newRow("4 點數 -1") << "500,-1,90" << false << false << "點數會員,折扣範圍界於 0~100";
        QTest::newRow("5 零租 -1") << "500,90,-1" << false << false << "零租會員,折扣範圍界於 0~100";
        QTest::newRow("5 零租 101") << "500,90,101" << false << false << "零租會員,折扣範圍界於 0~100";
        QTest::newRow("0 and 100 are rates") << "500,0,100" << false << false << "";
        QTest::newRow("a threshold below 0 is refused") << "-10,90,90" << false << false
                                                        << "〔租滿額〕必須介於 0 至 99999999";
        // Within the range, so this rate gets as far as the whole-number check and fails there.
        QTest::newRow("a fractional rate: whole percentages only") << "500,90.5,90" << false << false
                                                                   << "點數會員折扣,必須是整數";
        QTest::newRow("a fractional threshold") << "99.5,90,90" << false << false << "租滿額,必須是整數";
        QTest::newRow("save without pick: after the boxes") << "500,90,90" << true << false
                                                            << "請先指定(選取)要修改的資料項!!";
        // The wrong box is reported although the save has no pick either.
        QTest::newRow("save with a wrong box, no pick") << "500,x,90" << true << false << "點數會員折扣,必須是數值";
    }
    void spendChecks()
    {
        QFETCH(QString, boxes);
        QFETCH(bool, change);
        QFETCH(bool, picked);
        // Empty parts are kept, so 500,90, still gives three boxes with the last one empty. A box
        // value in these rows cannot contain a comma itself.
        const QStringList b = boxes.split(QLatin1Char(','));
        const RuleControls c{{QStringLiteral("Txt(0)"), b.at(0)}, {QStringLiteral("Txt(1)"), b.at(1)},
                             {QStringLiteral("Txt(2)"), b.at(2)}};
        QTEST(SpendDiscounts::refusal(c, change, picked), "message");
    }

    // The first row of spendChecks uses the same three values; change both together if the cleared
    // fields change.
    void spendFieldsClearToAThresholdNoCartUses()
    {
        const RuleControls c = SpendDiscounts::clearedControls();
        QCOMPARE(c.value(QStringLiteral("Txt(0)")), QStringLiteral("0"));
        QCOMPARE(c.value(QStringLiteral("Txt(1)")), QStringLiteral("100"));
        QCOMPARE(c.value(QStringLiteral("Txt(2)")), QStringLiteral("100"));
    }

    // A header has three lines: the announced number of fields, the field names, and a ruler. The
    // texts are compared in full, so a changed comma or field name shows up here.
    void fileHeaders()
    {
        QStringList favorable = SettingsTextFile::headerLines(DiscountDayRules::file());
        // 42 is the sum of the 11 named fields and the 31 day columns A1 to A31.
        QCOMPARE(favorable.at(0), QStringLiteral("//<--表示備註 欄位計:42個"));
        QCOMPARE(favorable.at(1),
                 QStringLiteral("//對象,類別,新書,舊書,執行,限本,本起,本止,租金,折數,金0/折1,A1,A2,A3,A4,A5,A6,A7,A8,A9,A10,"
                                "A11,A12,A13,A14,A15,A16,A17,A18,A19,A20,A21,A22,A23,A24,A25,A26,A27,A28,A29,A30,A31"));
        QCOMPARE(favorable.at(2), QStringLiteral("//") + QString(155, QLatin1Char('-')));
        // Two slashes and 155 dashes.
        QCOMPARE(favorable.at(2).size(), 157);
        const QStringList feedback = SettingsTextFile::headerLines(RebateRules::file());
        // The shops' files have always announced 10 fields for their 12.
        QCOMPARE(feedback.at(0), QStringLiteral("//<--表示備註 欄位計:10個"));
        QCOMPARE(feedback.at(1), QStringLiteral("//啟動,類別,新書,舊書,條件,N1,N2,點數金,零租金,生效天數,時間,倍數"));
        QCOMPARE(feedback.at(2), QStringLiteral("//") + QString(155, QLatin1Char('-')));
        // The announced number is not the size of the field list, so it must not be derived from
        // it.
        QCOMPARE(RebateRules::file().fields.size(), 12);
    }

    // A target's code is its position in this list, counted from 0, so 內閱 is 3 and 零租內閱 is 5.
    // Reordering the list would change the meaning of the codes.
    void targets()
    {
        // The parentheses around the list keep its commas from being taken as separate macro
        // arguments.
        QCOMPARE(DiscountDayRules::targetTexts(),
                 (QStringList{"點數零租", "點數外租", "零租外租", "內閱", "點數內閱", "零租內閱"}));
        QCOMPARE(DiscountDayRules::targetCode(QStringLiteral("零租內閱")), 5);
        // An unknown text gives 0, which is also the code of 點數零租, so the code alone cannot tell
        // the two apart.
        QCOMPARE(DiscountDayRules::targetCode(QStringLiteral("其他")), 0);
        QCOMPARE(DiscountDayRules::targetText(3), QStringLiteral("內閱"));
        // A code past the end of the list gives an empty text.
        QCOMPARE(DiscountDayRules::targetText(7), QString());
    }
};

QTEST_GUILESS_MAIN(TestRuleEditorChecks)
#include "tst_ruleeditorchecks.moc"
