// The points packages without a database: the category limit (限類, 不折) of
// the tick list written and read back, the order of the package's checks,
// and what reads as a number and as a rent percentage.
#include "settings/PointPackages.h"
#include "settings/PriceLists.h"

#include <QtTest>

using Ticks = QList<bool>;

// Checks the rules behind the points package editor on plain values, from ticks to stored text and
// from box texts to the first refusal. A tick list is stored as a flag and the names of the
// unticked categories, and the tests run it both ways so that saving what was read changes
// nothing. The form tests hand in seven box texts and a tick state and expect one message and the
// box to focus. The number and percentage tests pin the strict reading of such boxes.
class TestPointPackages : public QObject {
    Q_OBJECT

private slots:
    // The stored list names the categories left out, not those ticked: with only 乙 ticked the text
    // is 甲,丙. The flag is 1 as soon as one category is unticked.
    void ticksAreWritten_data()
    {
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<Ticks>("ticked");
        QTest::addColumn<QString>("limited");
        QTest::addColumn<QString>("unticked");
        const QStringList abc{"甲", "乙", "丙"};
        QTest::newRow("all ticked") << abc << Ticks{true, true, true} << "0" << "";
        QTest::newRow("only 乙 ticked: two names, one comma") << abc << Ticks{false, true, false} << "1" << "甲,丙";
        QTest::newRow("only 甲 unticked") << abc << Ticks{false, true, true} << "1" << "甲";
        QTest::newRow("none ticked") << abc << Ticks{false, false, false} << "1" << "甲,乙,丙";
        // With no categories nothing is unticked, so the result is the same as for a full set of
        // ticks.
        QTest::newRow("no categories") << QStringList() << Ticks() << "0" << "";
        // The comma is the separator; a blank inside a name belongs to the name and must survive.
        QTest::newRow("names kept as listed") << QStringList{"少女 漫畫", "漫畫"} << Ticks{false, true} << "1"
                                              << "少女 漫畫";
    }
    void ticksAreWritten()
    {
        QFETCH(QStringList, categories);
        QFETCH(Ticks, ticked);
        QFETCH(QString, limited);
        QFETCH(QString, unticked);
        const PointPackages::CategoryLimit limit = PointPackages::encodeTicks(categories, ticked);
        QCOMPARE(limit.limited, limited);
        QCOMPARE(limit.unticked, unticked);
        // What is written reads back as the same ticks.
        QCOMPARE(PointPackages::ticksFrom(categories, limit.limited, limit.unticked), ticked);
    }

    // Covers stored texts that encodeTicks does not write itself, such as an empty flag, padded
    // names or names of categories that are gone.
    void ticksAreRead_data()
    {
        QTest::addColumn<QString>("limited");
        QTest::addColumn<QString>("unticked");
        QTest::addColumn<Ticks>("ticks");  // of 漫畫, 少女漫畫, 小說
        // The flag wins over the list: with 0, names still standing in 不折 untick nothing.
        QTest::newRow("限類 0 ignores 不折") << "0" << "漫畫,小說" << Ticks{true, true, true};
        QTest::newRow("限類 1 with 不折") << "1" << "漫畫,小說" << Ticks{false, true, false};
        // Names must be compared whole. 漫畫 is contained in 少女漫畫, so a search for it inside the
        // stored text would untick both.
        QTest::newRow("a name inside a longer one unticks only the longer")
            << "1" << "少女漫畫" << Ticks{true, false, true};
        // Only an explicit 0 switches the list off; an empty flag is treated like 1.
        QTest::newRow("empty 限類 reads 不折") << "" << "小說" << Ticks{true, true, false};
        QTest::newRow("限類 1, 不折 empty") << "1" << "" << Ticks{true, true, true};
        QTest::newRow("blanks around a stored name") << "1" << " 小說 ,漫畫" << Ticks{false, true, false};
        // An unknown name is passed over and does not disturb the ticks of the known categories.
        QTest::newRow("a name no longer a category") << "1" << "武俠" << Ticks{true, true, true};
    }
    void ticksAreRead()
    {
        QFETCH(QString, limited);
        QFETCH(QString, unticked);
        QFETCH(Ticks, ticks);
        // The order matters, because the expected ticks are matched to the categories by position.
        const QStringList categories{"漫畫", "少女漫畫", "小說"};
        QCOMPARE(PointPackages::ticksFrom(categories, limited, unticked), ticks);
    }

    void rereadingAndSavingAgainKeepsTheLimit()
    {
        // A stored 限類 "0" with a leftover 不折 saves back as no limit; a
        // contained name never joins the list on a second save.
        const QStringList categories{"漫畫", "少女漫畫"};
        // One round of opening and saving: the stored pair is turned into ticks and the ticks are
        // written out again.
        auto resave = [&](const QString &l, const QString &u) {
            return PointPackages::encodeTicks(categories, PointPackages::ticksFrom(categories, l, u));
        };
        QCOMPARE(resave(QStringLiteral("0"), QStringLiteral("漫畫")).unticked, QString());
        QCOMPARE(resave(QStringLiteral("0"), QStringLiteral("漫畫")).limited, QStringLiteral("0"));
        QCOMPARE(resave(QStringLiteral("1"), QStringLiteral("少女漫畫")).unticked, QStringLiteral("少女漫畫"));
    }

    // Most failing rows break more than one rule, and the expected message shows which check comes
    // first. The focus column is the index of the box to return to, -1 when the message concerns
    // the categories and not a box, and -2 as a filler in passing rows, where it is not compared.
    void checksRunInTheirOrder_data()
    {
        // Txt[0] 元, [1] 點, [2] 折數, [3] 免本, [4] 新金, [5] 次金, [6] 舊金.
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<int>("focus");
        QTest::addColumn<QString>("message");
        const QStringList blank{"0", "0", "100", "0", "0", "0", "0"};
        // Starts from a copy of the passing package and replaces the named boxes, so a row shows
        // nothing but what differs.
        auto with = [&](std::initializer_list<std::pair<int, const char *>> changes) {
            QStringList b = blank;
            for (const auto &[box, text] : changes)
                b[box] = QString::fromUtf8(text);
            return b;
        };
        QTest::newRow("the blank package passes") << blank << true << -2 << "";
        QTest::newRow("0 and 100 pass") << with({{2, "0"}}) << true << -2 << "";
        QTest::newRow("blanks around a number") << with({{2, " 80 "}, {3, "+2"}}) << true << -2 << "";
        QTest::newRow("1: 折數 letters") << with({{2, "八十"}}) << true << 2 << "折數必須是數值";
        QTest::newRow("1 before 2: 折數 and 免本 empty") << with({{2, ""}, {3, ""}}) << true << 2 << "折數必須是數值";
        // 120 is a number, so the first check lets it through, and the empty 免本 is refused before
        // the range of 折數 is looked at.
        QTest::newRow("2 before 3: 折數 120, 免本 empty") << with({{2, "120"}, {3, ""}}) << true << 3
                                                       << "免費本數必須是數值";
        // The range comes before the whole-number check: 100.5 fails both and gets the range
        // message, while 50.5 further down gets the whole-number one.
        QTest::newRow("3: 100.5") << with({{2, "100.5"}}) << true << 2 << "折數必須界於 0～100 範圍內";
        QTest::newRow("3: -1") << with({{2, "-1"}}) << true << 2 << "折數必須界於 0～100 範圍內";
        QTest::newRow("3 before 4") << with({{2, "101"}, {4, "x"}}) << true << 2 << "折數必須界於 0～100 範圍內";
        QTest::newRow("4: 新金") << with({{4, "5元"}, {5, "x"}}) << true << 4 << "新書租金必須是數值";
        QTest::newRow("5: 次金") << with({{5, ""}, {6, "x"}}) << true << 5 << "次新租金必須是數值";
        // No category is ticked either, yet the rent is reported, which places the category check
        // after the rents. The grouping comma makes the text no number.
        QTest::newRow("6: 舊金") << with({{6, "1,000"}}) << false << 6 << "舊書租金必須是數值";
        QTest::newRow("7: no category ticked") << blank << false << -1 << "指定書類折扣必須1個書類(含)以上";
        // 元 holds letters but the category message comes first, so 購買金額 is not among the boxes
        // tested for being numbers in the early checks.
        QTest::newRow("7 before the whole numbers") << with({{0, "abc"}}) << false << -1
                                                    << "指定書類折扣必須1個書類(含)以上";
        QTest::newRow("whole: 元 letters") << with({{0, "abc"}, {1, "x"}}) << true << 0 << "購買金額必須是整數!!";
        QTest::newRow("whole: 點 a fraction") << with({{1, "2.5"}}) << true << 1 << "配發點數必須是整數!!";
        QTest::newRow("whole: 折數 a fraction within range") << with({{2, "50.5"}}) << true << 2 << "折數必須是整數!!";
        QTest::newRow("whole: 免本 before the rents") << with({{3, "1.5"}, {4, "2.5"}}) << true << 3
                                                      << "免費本數必須是整數!!";
        QTest::newRow("whole: 舊金") << with({{6, "0.5"}}) << true << 6 << "舊書租金必須是整數!!";
        // 購買金額 and 配發點數 are what a package is: never saved empty as 0.
        QTest::newRow("empty 元") << with({{0, ""}, {1, " "}}) << true << 0 << "〔購買金額〕不可空白";
        // A lone blank counts as empty and gets the message for a missing value, not the one for a
        // wrong number.
        QTest::newRow("empty 點") << with({{1, " "}}) << true << 1 << "〔配發點數〕不可空白";
        QTest::newRow("元 below 0") << with({{0, "-5"}}) << true << 0 << "〔購買金額〕必須介於 0 至 99999999";
        // One above the upper bound of 99999999.
        QTest::newRow("點 past the range") << with({{1, "100000000"}}) << true << 1 << "〔配發點數〕必須介於 0 至 99999999";
        QTest::newRow("新金 below 0") << with({{4, "-5"}}) << true << 4 << "〔新書租金〕必須介於 0 至 99999999";
        // Whole is judged by value, not by the absence of a decimal point.
        QTest::newRow("30.0 is whole") << with({{0, "30.0"}}) << true << -2 << "";
    }
    void checksRunInTheirOrder()
    {
        QFETCH(QStringList, boxes);
        QFETCH(bool, ticked);
        QFETCH(int, focus);
        QFETCH(QString, message);
        PointPackages::Form form;
        for (int i = 0; i < 7; ++i)
            form.Txt[size_t(i)] = boxes.at(i);
        form.anyCategoryTicked = ticked;
        const auto refusal = PointPackages::firstRefusal(form);
        // An empty expected message marks a row that must pass.
        if (message.isEmpty()) {
            // The refusal's text is read only when there is one, so that an unexpected refusal is
            // named in the test output.
            QVERIFY2(!refusal, refusal ? qPrintable(refusal->message) : "");
            return;
        }
        // A failed QVERIFY leaves the slot, so the lines below can rely on a refusal being
        // present.
        QVERIFY(refusal);
        QCOMPARE(refusal->message, message);
        QCOMPARE(refusal->box, focus);
    }

    // A rate is a number from 0 to 100 with both ends included, so the rate column is never true
    // where the number column is false.
    void numbersAndRates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<bool>("rate");
        QTest::newRow("0") << "0" << true << true;
        QTest::newRow("100") << "100" << true << true;
        QTest::newRow("100.00") << "100.00" << true << true;
        // No tolerance at the upper end: a value above 100 by a trillionth is refused, which a
        // comparison with rounding would miss.
        QTest::newRow("100.000000000001") << "100.000000000001" << true << false;
        QTest::newRow(".5") << ".5" << true << true;
        // Minus zero equals 0 and stays within the range, while -0.5 falls below it.
        QTest::newRow("-0") << "-0" << true << true;
        QTest::newRow("-0.5") << "-0.5" << true << false;
        QTest::newRow("blanks") << "  85  " << true << true;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("sign alone") << "-" << false << false;
        // Stricter than NumberText::Val, which reads the same text as 100.
        QTest::newRow("exponent") << "1e2" << false << false;
        QTest::newRow("grouping") << "1,00" << false << false;
        QTest::newRow("full-width digits") << "８０" << false << false;
        // The whole text must be a number; a leading number followed by a sign is not enough.
        QTest::newRow("trailing letters") << "80%" << false << false;
    }
    void numbersAndRates()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(bool, rate);
        QCOMPARE(PriceLists::isNumber(text), number);
        QCOMPARE(PriceLists::isRate(text), rate);
    }
};

// Runs with a core application and no GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestPointPackages)
#include "tst_pointpackages.moc"
