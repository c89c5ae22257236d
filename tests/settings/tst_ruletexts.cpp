// Texts of the cumulative rules, the rest days, the due-date shift and the
// new-to-old report that need no database.
#include "settings/CumulativeRules.h"
#include "settings/DueDateShift.h"
#include "settings/NewToOldReport.h"
#include "settings/RestDays.h"

#include <QtTest>

// Compares texts and numbers from four settings modules with exact expected values, so a changed
// space, bracket or punctuation mark fails here. Category lists are checked in both directions,
// between list and stored text and between stored text and file text. The other slots give a date,
// a typed text or a condition code and compare what comes back. The slots share no state and can
// run in any order.
class TestRuleTexts : public QObject {
    Q_OBJECT

private slots:
    // The empty row matters for splitting: a plain QString::split of an empty text returns one
    // empty name, while an empty list is expected here.
    void categoryListJoinAndSplit_data()
    {
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QString>("stored");
        QTest::newRow("none") << QStringList() << QString();
        QTest::newRow("one") << QStringList{"漫畫類"} << "漫畫類";
        QTest::newRow("three, no spaces") << QStringList{"小說類", "漫畫類", "雜誌類"} << "小說類,漫畫類,雜誌類";
        QTest::newRow("names with blanks kept") << QStringList{"武俠 小說", "A"} << "武俠 小說,A";
    }
    void categoryListJoinAndSplit()
    {
        QFETCH(QStringList, picked);
        QFETCH(QString, stored);
        QCOMPARE(CumulativeRules::joinCategories(picked), stored);
        QCOMPARE(CumulativeRules::splitCategories(stored), picked);
    }

    // The file's fields are themselves separated by commas, as its header shows, so a stored list
    // like 小說類,漫畫類 would spread over two fields unless its commas become bars.
    void categoryListInTheFileUsesBars()
    {
        const SettingsFileDef &def = CumulativeRules::file();
        // The count has to agree with the 11 in the first header line and the 11 column names in
        // the second.
        QCOMPARE(def.fields.size(), 11);
        // Fields are taken by position, so moving a column in the definition breaks this lookup.
        const SettingsField &categories = def.fields.at(1);
        QCOMPARE(categories.column, QStringLiteral("書籍類別"));
        QCOMPARE(categories.toFile(QStringLiteral("小說類,漫畫類")), QStringLiteral("小說類|漫畫類"));
        QCOMPARE(categories.fromFile(QStringLiteral("小說類|漫畫類")), QStringLiteral("小說類,漫畫類"));
        QCOMPARE(SettingsTextFile::headerLines(def),
                 (QStringList{QStringLiteral("//<--表示備註 欄位計:11個"),
                              QStringLiteral("//會員類別,書籍類別,書數,書止,新書,舊書,限還,書箱,續租,次數,停租"),
                              QStringLiteral("//") + QString(137, QLatin1Char('-'))}));
    }

    // The month is unpadded in the first part and has two digits in the bracketed date: 4月 beside
    // 04-24-2017.
    void restDayCaption_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("caption");
        QTest::newRow("30 days") << QDate(2017, 4, 24) << 30 << "2017年4月,本月共30天 【今日：04-24-2017】";
        QTest::newRow("31 days") << QDate(2024, 12, 31) << 31 << "2024年12月,本月共31天 【今日：12-31-2024】";
        QTest::newRow("28 days") << QDate(2023, 2, 1) << 28 << "2023年2月,本月共28天 【今日：02-01-2023】";
        QTest::newRow("leap February") << QDate(2024, 2, 29) << 29 << "2024年2月,本月共29天 【今日：02-29-2024】";
    }
    void restDayCaption()
    {
        QFETCH(QDate, today);
        QFETCH(int, days);
        QCOMPARE(RestDays::daysInMonth(today), days);
        QTEST(RestDays::monthCaption(today), "caption");
    }

    // The years run from two before the given date to eight after it: 2017 gives 2015 to 2025,
    // both included.
    void restDayYears()
    {
        const QList<int> years = RestDays::offeredYears(QDate(2017, 4, 24));
        QCOMPARE(years.size(), 11);
        QCOMPARE(years.first(), 2015);
        QCOMPARE(years.last(), 2025);
    }

    // The number at the start of the text counts, without sign or fraction. 1e30 is read with its
    // exponent and held at 99999; stopping at the e would give 1.
    void shiftDayBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("days");
        QTest::newRow("number") << "2" << qint64(2);
        QTest::newRow("minus sign dropped") << "-3" << qint64(3);
        QTest::newRow("fraction dropped") << "1.5" << qint64(1);
        QTest::newRow("leading number") << "4天" << qint64(4);
        QTest::newRow("no number") << "abc" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("absurd") << "1e30" << qint64(99999);
    }
    void shiftDayBox()
    {
        QFETCH(QString, typed);
        QTEST(DueDateShift::boxDays(typed), "days");
    }

    void bookConditionText_data()
    {
        QTest::addColumn<QVariant>("condition");
        QTest::addColumn<QString>("text");
        // The position in this array is the condition code, so the order must not change: code 4
        // expects 遺失.
        const char *names[] = {"正常", "缺頁", "損毀", "賣出", "遺失", "其它", "下架"};
        for (int i = 0; i <= 6; ++i)
            QTest::addRow("%d", i) << QVariant(qint64(i)) << QStringLiteral(" 書況:") + QString::fromUtf8(names[i]);
        // A null condition gives no text at all, unlike code 0, which gives 正常.
        QTest::newRow("empty") << QVariant() << QString();
        // A code without a name is shown as its number.
        QTest::newRow("outside the codes") << QVariant(qint64(9)) << " 書況:9";
    }
    void bookConditionText()
    {
        QFETCH(QVariant, condition);
        QTEST(NewToOldReport::statusText(condition), "text");
    }
};

QTEST_MAIN(TestRuleTexts)
#include "tst_ruletexts.moc"
