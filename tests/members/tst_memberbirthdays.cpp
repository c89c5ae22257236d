// The member tools' rules that need no database: the filler birthday, the
// two birthday rewrites, the typed birthday of the 18禁 condition, the
// all-member settings and the text export's lines.
#include "core/RocDate.h"
#include "ui/FlexGrid.h"
#include "members/MemberBirthdays.h"
#include "members/MemberBulkTools.h"
#include "members/MemberExports.h"

#include <QtTest>

using namespace MemberBirthdays;

// Qt Test runs a slot that has a _data twin once for each row of that table. QFETCH and QTEST find
// the columns by name and type at run time, so a renamed column must change in both slots. Today
// is handed in as a fixed date, which keeps the expected fillers from moving with the clock.
class TestMemberBirthdays : public QObject {
    Q_OBJECT
private slots:
    // The filler is the day eighteen years before today in ROC digits, the ROC year being the AD
    // year less 1911: 2007 - 18 = 1989, 1989 - 1911 = 78, so 780815.
    void filler_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("filler");
        QTest::newRow("2007-08-15") << QDate(2007, 8, 15) << "780815";
        // 2024 - 18 = 2006, which has no 29 February. The day is kept as it is, where
        // QDate::addYears would move it to the 28th and give 950228.
        QTest::newRow("29 February stays the 29th") << QDate(2024, 2, 29) << "950229";
        QTest::newRow("ROC year 100 on: seven digits") << QDate(2029, 1, 2) << "1000102";
        // 1935 - 18 = 1917 is ROC year 6, padded to two digits so that month and day keep their
        // places.
        QTest::newRow("ROC year below 10 keeps six digits") << QDate(1935, 3, 4) << "060304";
    }
    void filler()
    {
        QFETCH(QDate, today);
        QTEST(fillerBirthday(today), "filler");
    }

    // The stored value is a QVariant rather than a QString so that a null database field can be a
    // row too.
    void format_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("result");
        QTest::newRow("dots removed") << QVariant("78.08.15") << "." << "780815";
        // The zero goes in front, making the year 08; month and day are read from the right-hand
        // end.
        QTest::newRow("five digits gain a zero") << QVariant("80815") << "." << "080815";
        QTest::newRow("blanks around dropped") << QVariant("  780815 ") << "." << "780815";
        QTest::newRow("seven digits stay") << QVariant("1001122") << "." << "1001122";
        QTest::newRow("empty: filler") << QVariant("") << "." << "780815";
        QTest::newRow("blanks only: filler") << QVariant("   ") << "." << "780815";
        QTest::newRow("null: filler") << QVariant(QMetaType(QMetaType::QString)) << "." << "780815";
        QTest::newRow("a symbol of two characters") << QVariant("78--08--15") << "--" << "780815";
        // Only the lower-case x goes. The X left over means the text is no number, so it is
        // returned without padding.
        QTest::newRow("case-sensitive symbol") << QVariant("78x08X15") << "x" << "7808X15";
        QTest::newRow("no number: symbol removed only") << QVariant("1989/08/15") << "." << "1989/08/15";
        // Formatting takes the symbol out but does not turn an AD year into a ROC year; that is
        // the work of convertedBirthday.
        QTest::newRow("an AD date with its symbol removed stays eight digits") << QVariant("1989/08/15") << "/"
                                                                              << "19890815";
    }
    void format()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, symbol);
        // With today at 2007-08-15 the filler is 780815, the first value in filler_data.
        QTEST(formattedBirthday(stored, symbol, QDate(2007, 8, 15)), "result");
    }

    // A text that reads as an AD date with separators becomes ROC digits: 1989 - 1911 = 78 gives
    // 780815. Other texts pass through trimmed, and an empty or null one gets the filler.
    void convert_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("result");
        QTest::newRow("slashes") << QVariant("1989/08/15") << "780815";
        QTest::newRow("dashes, one-digit month") << QVariant("1989-8-15") << "780815";
        QTest::newRow("from ROC year 100") << QVariant("2011/11/22") << "1001122";
        // 1915 - 1911 = 4, written 04. From 1921 on the ROC year has two digits of its own.
        QTest::newRow("before 1921: leading zero") << QVariant("1915/01/02") << "040102";
        QTest::newRow("ROC digits stay") << QVariant("780815") << "780815";
        // Without separators the text is not taken for an AD date, so the result of formatting
        // 1989/08/15 with "/" would stay as it is here.
        QTest::newRow("eight digits without separators stay") << QVariant("19890815") << "19890815";
        QTest::newRow("no date stays, trimmed") << QVariant(" 1989/13/45 ") << "1989/13/45";
        QTest::newRow("empty: filler") << QVariant("") << "780815";
        QTest::newRow("null: filler") << QVariant(QMetaType(QMetaType::QString)) << "780815";
    }
    void convert()
    {
        QFETCH(QVariant, stored);
        QTEST(convertedBirthday(stored, QDate(2007, 8, 15)), "result");
    }

    void typedBirthdays_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("refused");
        QTest::newRow("six digits") << "921122" << QDate(2003, 11, 22) << false;
        QTest::newRow("seven digits") << "1001122" << QDate(2011, 11, 22) << false;
        // No zero is added for a typed birthday, unlike the stored five digits in format_data.
        QTest::newRow("five characters") << "92112" << QDate() << true;
        QTest::newRow("letters") << "92A122" << QDate() << true;
        QTest::newRow("month 13") << "921322" << QDate() << true;
        QTest::newRow("an AD date") << "2003/11/22" << QDate() << true;
    }
    void typedBirthdays()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QTEST(RocDate::fromRoc(typed), "date");
        // An empty refusal means the text is accepted, so the parsed date and the refusal must
        // agree on every row.
        QCOMPARE(MemberBulkTools::adultConditionRefusal(typed).isEmpty(), !refused);
        if (refused)
            QCOMPARE(MemberBulkTools::adultConditionRefusal(typed), QStringLiteral("生日格式必須正確(民國年月日) 921122"));
    }

    void adultConditionQuestion()
    {
        QCOMPARE(MemberBulkTools::adultConditionQuestion(QStringLiteral("<"), QStringLiteral("921122")),
                 QStringLiteral("確定要執行{租書-解除18禁}設定 條件式 <921122 ?"));
    }

    // The bound is the same day eighteen years earlier, 2026 - 18 = 2008. Its number is year *
    // 10000 + month * 100 + day, so numbers compare in date order.
    void adultBoundAndDateNumbers()
    {
        QCOMPARE(adultBound(QDate(2026, 6, 15)), QDate(2008, 6, 15));
        QCOMPARE(dateNumber(QDate(2008, 6, 15)), qint64(20080615));
        QVERIFY(isComparison(QStringLiteral("<>")));
        QVERIFY(!isComparison(QStringLiteral(">=")));
    }

    // An empty column stands for a result without a setting; the value in such a row is a
    // placeholder that bookLimit() does not reach.
    void bookLimit_data()
    {
        QTest::addColumn<QVariant>("answer");  // null: Cancel
        QTest::addColumn<QString>("column");   // "": nothing happens
        QTest::addColumn<qint64>("value");
        QTest::newRow("cancel") << QVariant() << "" << qint64(0);
        QTest::newRow("empty") << QVariant("") << "" << qint64(0);
        QTest::newRow("three") << QVariant("3") << "" << qint64(0);
        QTest::newRow("one: 限本 from Txt(19)") << QVariant("1") << "限本" << qint64(5);
        // The blank before the 2 is ignored, and the value comes from the second box, whose
        // letters read as 0.
        QTest::newRow("two: 新限本 from Txt(32)") << QVariant(" 2") << "新限本" << qint64(0);
    }
    void bookLimit()
    {
        QFETCH(QVariant, answer);
        QFETCH(QString, column);
        QFETCH(qint64, value);
        // Cancel and an empty answer are kept apart: an invalid QVariant becomes nullopt, while
        // QVariant("") is valid and becomes an optional holding an empty string.
        const std::optional<QString> a = answer.isValid() ? std::optional<QString>(answer.toString()) : std::nullopt;
        // Txt(19) holds 5本, Txt(32) holds letters only: 0.
        const auto setting = MemberBulkTools::bookLimit(a, QStringLiteral("5本"), QStringLiteral("abc"));
        // This comes before the dereferences below; QCOMPARE leaves the slot on a mismatch, so an
        // empty optional is not read.
        QCOMPARE(setting.has_value(), !column.isEmpty());
        if (!setting)
            return;
        QCOMPARE(setting->column, column);
        QCOMPARE(setting->value.toLongLong(), value);
        QCOMPARE(setting->title, QStringLiteral("全體設定限制租書本數"));
        // The question quotes the box text as typed and the value holds the number read from it:
        // 5本 is shown and 5 is stored, abc is shown and 0 is stored.
        QCOMPARE(setting->question, column == QStringLiteral("限本")
                                        ? QStringLiteral("確定要對全體會員執行[限制租書本數]為:5本本 ?")
                                        : QStringLiteral("確定要對全體會員執行[限制新書本數]為:abc本 ?"));
    }

    void settingTexts()
    {
        const auto y = MemberBulkTools::repeatPrompt(true);
        QCOMPARE(y.question, QStringLiteral("確定要對全體會員執行{租書重複提示}設定為:Y"));
        QCOMPARE(y.title, QStringLiteral("全體設定租書重複提示"));
        QCOMPARE(y.done, QStringLiteral("系統已完成〔全體設定租書重複提示〕"));
        const auto n = MemberBulkTools::depositPrompt(false);
        QCOMPARE(n.question, QStringLiteral("確定要對全體會員執行{租書押金提示}設定為:N"));
        QCOMPARE(n.column, QStringLiteral("押金提示"));
        QCOMPARE(n.value.toString(), QStringLiteral("N"));
        // The third entry, index 2, stores 3, and the question repeats the whole entry text.
        const auto right = MemberBulkTools::rentRight(2, QStringLiteral("3.永停租"));
        QVERIFY(right);
        QCOMPARE(right->question, QStringLiteral("確定要對全體會員執行租書權限設定為:3.永停租 ?"));
        QCOMPARE(right->value.toLongLong(), qint64(3));
        // Index -1, which Qt combo boxes use for no selection, gives no setting even when a text
        // is present.
        QVERIFY(!MemberBulkTools::rentRight(-1, QStringLiteral("4")));
        QVERIFY(MemberBulkTools::allNormal().reload);
        QVERIFY(!y.reload);
    }

    void gridTextLines()
    {
        FlexGrid grid;
        // The null cell in the second row must still produce its trailing blank, so that line
        // starts with a blank before V2.
        grid.setData({QStringLiteral("類別"), QStringLiteral("卡號")},
                     {{QStringLiteral("零租"), QStringLiteral("V1")}, {QString(), QStringLiteral("V2")}});
        // Column 0 holds the row numbers and row 0 the headings. The 1 is set so that the
        // comparison shows it being left out.
        grid.setTextMatrix(1, 0, QStringLiteral("1"));
        // Every cell followed by a blank, the row numbers left out, CR LF.
        QCOMPARE(MemberExports::gridText(grid), QStringLiteral("類別 卡號 \r\n零租 V1 \r\n V2 \r\n"));
    }
};

// QTEST_MAIN creates the application object before the slots run; Qt widgets cannot be built
// without one. The moc include has to follow because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestMemberBirthdays)
#include "tst_memberbirthdays.moc"
