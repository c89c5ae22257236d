// The shop parameters editor without its window: how odd stored values fill
// the boxes, the checks of a save in their order, the save of every column it
// owns, the refresh of this station's ShopSettings, the test receipt.
#include "TestShop.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "settings/MailPassword.h"
#include "settings/ShopParameters.h"

#include <QtTest>

using ShopParameters::ShopParameterForm;

namespace {

// The order matters: category picks are indexes into this list, so 0 is 小說類 and 2 is 雜誌類 in the
// rows further down.
const QStringList kCategories{QStringLiteral("小說類"), QStringLiteral("漫畫類"), QStringLiteral("雜誌類")};

// Reads without a WHERE, so it relies on the table holding a single row. The name is spliced into
// the SQL as it stands, since a column name cannot be bound to a placeholder.
QVariant column(const QString &name)
{
    return shopDb().scalar(QStringLiteral("SELECT %1 FROM 店內參數設定").arg(name));
}

// Updates with no WHERE, and binds the values to the ? marks in order. QVERIFY returns from the
// function it stands in, so this must return void, and a failed UPDATE marks the test as failed
// while the calling test runs on.
void set(const QString &assignments, const QVariantList &values = {})
{
    QVERIFY(MSSQLMod::ExecSql(QStringLiteral("UPDATE 店內參數設定 SET ") + assignments, values));
}

// The box or choice of a form by a short name, as text.
QString boxOf(const ShopParameterForm &f, const QString &name)
{
    // Turns each box into text so that one data table can cover numbers, strings and flags alike.
    // Station numbers start at 1 and the array at 0, so station 05 is stations[4]. Joined parts
    // keep empty boxes visible: four empty ones give "|||", and an empty password box with the
    // stored flag set gives "|1".
    const QHash<QString, QString> boxes{
        {QStringLiteral("sales"), QString::number(f.sales)},
        {QStringLiteral("hourMode"), QString::number(f.hourMode)},
        {QStringLiteral("mailSsl"), QString::number(f.mailSsl)},
        {QStringLiteral("background"), QString::number(f.background)},
        {QStringLiteral("askBeforeRentalReceipt"), QString::number(f.askBeforeRentalReceipt)},
        {QStringLiteral("couponPeriod"), QString::number(f.couponPeriod)},
        {QStringLiteral("titleWrap"), QString::number(f.titleWrap)},
        {QStringLiteral("rgb0"), f.rgb[0]},
        {QStringLiteral("bar0"), QString::number(f.bars[0])},
        {QStringLiteral("bookPrefix"), f.bookPrefix},
        {QStringLiteral("bookPrefixChoice"), QString::number(f.bookPrefixChoice)},
        {QStringLiteral("receiptA"), QString::number(f.receipts[0])},
        {QStringLiteral("askAllReturns"), QString::number(f.askAllReturns)},
        {QStringLiteral("station5"), QStringList{f.stations[4].kind, f.stations[4].position, f.stations[4].port,
                                                 f.stations[4].prints}.join(QLatin1Char('|'))},
        {QStringLiteral("mailPassword"), f.mailPassword + QLatin1Char('|') + QString::number(f.mailPasswordStored)},
    };
    // A misspelt name gives a text that no data row expects, so the compare fails instead of
    // passing unnoticed.
    return boxes.value(name, QStringLiteral("<no such box>"));
}

// A form that passes every check.
ShopParameterForm validForm()
{
    // Starts from whatever the table holds at this moment, so a test must prepare the row, or drop
    // the table, in the right order around this call. The lines below overwrite the boxes that the
    // checks would otherwise judge by stored values.
    ShopParameterForm f = ShopParameters::load(kCategories);
    f.bookPrefix = QStringLiteral("B");
    // The letter's index counted from A = 0, so it must agree with the B above. A choice of -1 is
    // refused by save even when the prefix text is filled in.
    f.bookPrefixChoice = 1;
    f.memberPrefix = QStringLiteral("V");
    f.memberDigits = QStringLiteral("7");
    f.bookDigits = QStringLiteral("7");
    // An empty text would be refused here, while 0 passes.
    f.absenceDays = QStringLiteral("0");
    return f;
}

}  // namespace

// Qt Test runs init and cleanup around each data row, not just each test function. Every row
// therefore works on a newly built TestShop, and a test may delete the row or drop the table
// without harming the next one.
class TestShopParameters : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        // ShopSettings and ServerSettings are globals that outlive a single test. Later checks
        // expect an empty ShopName or MAILSSL in memory, which a value left by an earlier save
        // would spoil.
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        ServerSettings.CASHID = QStringLiteral("01");
        ServerSettings.StationSuffix = QString();
        Clock::set(QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)));
    }
    // Qt Test calls this after a failed test too, so the shop is released before the next init
    // builds another.
    void cleanup() { shop.reset(); }

    void oddStoredValuesFillTheBoxes_data()
    {
        QTest::addColumn<QString>("assignment");  // for the SET of one UPDATE
        QTest::addColumn<QVariant>("value");
        // One of the short names known to boxOf.
        QTest::addColumn<QString>("box");
        // Compared as text; for a choice, "-1" means that no entry is selected.
        QTest::addColumn<QString>("shown");
        // A default-constructed QVariant is invalid and is bound as SQL NULL.
        const QVariant null;
        // SALES has no fallback: a value other than 0 or 1 selects neither option. Save relies on
        // this -1 to leave the column as it was.
        QTest::newRow("SALES 2: neither option") << "SALES = ?" << QVariant(2) << "sales" << "-1";
        QTest::newRow("SALES null: neither option") << "SALES = ?" << null << "sales" << "-1";
        QTest::newRow("SALES 0: 不啟用") << "SALES = ?" << QVariant(0) << "sales" << "0";
        QTest::newRow("SALES 1: 啟用") << "SALES = ?" << QVariant(1) << "sales" << "1";
        // Unlike SALES, this choice has a default: 0 gives 扣元模式, while null and an unknown number
        // such as 7 both fall to entry 1.
        QTest::newRow("hourMod null: 扣點模式") << "hourMod = ?" << null << "hourMode" << "1";
        QTest::newRow("hourMod 0: 扣元模式") << "hourMod = ?" << QVariant(0) << "hourMode" << "0";
        QTest::newRow("hourMod 7: 扣點模式") << "hourMod = ?" << QVariant(7) << "hourMode" << "1";
        QTest::newRow("MAILSSL null: SSL") << "MAILSSL = ?" << null << "mailSsl" << "1";
        QTest::newRow("MAILSSL '0': 非 SSL") << "MAILSSL = ?" << QVariant(QStringLiteral("0")) << "mailSsl" << "0";
        // The choice is not the stored number: 0 and null select entry 0, 2 selects entry 1, and
        // save turns entry 1 back into 2.
        QTest::newRow("SysColor 0: picture") << "SysColor = ?" << QVariant(0) << "background" << "0";
        QTest::newRow("SysColor null: picture") << "SysColor = ?" << null << "background" << "0";
        QTest::newRow("SysColor 2: gradient") << "SysColor = ?" << QVariant(2) << "background" << "1";
        // A number past the list and a null fall back to the first entry, but -1 goes through as
        // no selection.
        QTest::newRow("printa_yn 5: first entry") << "printa_yn = ?" << QVariant(5) << "askBeforeRentalReceipt" << "0";
        QTest::newRow("printa_yn null: first entry") << "printa_yn = ?" << null << "askBeforeRentalReceipt" << "0";
        QTest::newRow("printa_yn 1") << "printa_yn = ?" << QVariant(1) << "askBeforeRentalReceipt" << "1";
        QTest::newRow("printa_yn -1: no entry") << "printa_yn = ?" << QVariant(-1) << "askBeforeRentalReceipt" << "-1";
        QTest::newRow("volumepk 2") << "volumepk = ?" << QVariant(2) << "couponPeriod" << "2";
        // 2 is still a valid entry, so 3 is the first number past the end and falls back to 0.
        QTest::newRow("volumepk 3: first entry") << "volumepk = ?" << QVariant(3) << "couponPeriod" << "0";
        QTest::newRow("書名斷行 N") << "書名斷行 = ?" << QVariant(QStringLiteral("N")) << "titleWrap" << "1";
        // N alone selects entry 1 here; an unknown text and a null both count as Y, which is entry
        // 0.
        QTest::newRow("書名斷行 x: Y") << "書名斷行 = ?" << QVariant(QStringLiteral("x")) << "titleWrap" << "0";
        QTest::newRow("書名斷行 null: Y") << "書名斷行 = ?" << null << "titleWrap" << "0";
        // The box shows the stored number as it is, even beyond the colour range, while the bar
        // stays at 0 for 300 and for -1. With 128, box and bar agree. The two are tested apart
        // because they may differ for the same column.
        QTest::newRow("SysR 300: box 300") << "SysR = ?" << QVariant(300) << "rgb0" << "300";
        QTest::newRow("SysR 300: bar 0") << "SysR = ?" << QVariant(300) << "bar0" << "0";
        QTest::newRow("SysR 128: box 128") << "SysR = ?" << QVariant(128) << "rgb0" << "128";
        QTest::newRow("SysR 128: bar 128") << "SysR = ?" << QVariant(128) << "bar0" << "128";
        QTest::newRow("SysR null: empty box") << "SysR = ?" << null << "rgb0" << "";
        QTest::newRow("SysR -1: bar stays") << "SysR = ?" << QVariant(-1) << "bar0" << "0";
        // The choice is the distance from A, so Z gives 25. It needs exactly one capital letter:
        // AB and a lowercase a select nothing, yet the text box still shows what was stored.
        QTest::newRow("書碼代碼 A: chosen") << "書碼代碼 = ?" << QVariant(QStringLiteral("A")) << "bookPrefixChoice" << "0";
        QTest::newRow("書碼代碼 Z: chosen") << "書碼代碼 = ?" << QVariant(QStringLiteral("Z")) << "bookPrefixChoice"
                                          << "25";
        QTest::newRow("書碼代碼 AB: none chosen") << "書碼代碼 = ?" << QVariant(QStringLiteral("AB"))
                                                << "bookPrefixChoice" << "-1";
        QTest::newRow("書碼代碼 AB: shown") << "書碼代碼 = ?" << QVariant(QStringLiteral("AB")) << "bookPrefix" << "AB";
        QTest::newRow("書碼代碼 a: none chosen") << "書碼代碼 = ?" << QVariant(QStringLiteral("a")) << "bookPrefixChoice"
                                               << "-1";
        QTest::newRow("PRINTA 1: ticked") << "PRINTA = ?" << QVariant(1) << "receiptA" << "1";
        // A tick stands for exactly 1, not for any value other than zero.
        QTest::newRow("PRINTA 2: unticked") << "PRINTA = ?" << QVariant(2) << "receiptA" << "0";
        QTest::newRow("BKASKHOME 1: ticked") << "BKASKHOME = ?" << QVariant(1) << "askAllReturns" << "1";
        // The column suffix follows the station: D belongs to station 05, as B belongs to station
        // 03 in the save test.
        QTest::newRow("station 05 null: four empty boxes") << "PRINTYND = ?" << null << "station5" << "|||";
        // The form learns that a password exists but not what it is. This lets save read an empty
        // password box as "keep the stored one".
        QTest::newRow("the password is never shown") << "MAILPW = ?" << QVariant(QStringLiteral("s3cret"))
                                                     << "mailPassword" << "|1";
        QTest::newRow("no password stored") << "MAILPW = ?" << null << "mailPassword" << "|0";
    }
    void oddStoredValuesFillTheBoxes()
    {
        QFETCH(QString, assignment);
        QFETCH(QVariant, value);
        QFETCH(QString, box);
        QFETCH(QString, shown);
        set(assignment, {value});
        QCOMPARE(boxOf(ShopParameters::load(kCategories), box), shown);
    }

    void couponCategoriesPickListEntries_data()
    {
        QTest::addColumn<QString>("volbk");
        QTest::addColumn<QList<int>>("picks");
        QTest::newRow("two names") << "小說類,雜誌類" << QList<int>{0, 2};
        // Picks come out in the order of the category list, not in the order of the stored names,
        // so both rows give 0 and 2.
        QTest::newRow("stored out of list order") << "雜誌類,小說類" << QList<int>{0, 2};
        // Names are matched whole and untrimmed: "小說類 " with its blank differs from "小說類", and
        // only index 2 remains.
        QTest::newRow("a trailing space picks nothing") << "小說類 ,雜誌類" << QList<int>{2};
        QTest::newRow("not a category") << "小說類,童書類" << QList<int>{0};
        QTest::newRow("empty") << "" << QList<int>{};
        // Splitting on the comma leaves two empty names, and neither matches a category.
        QTest::newRow("a lone comma") << "," << QList<int>{};
    }
    void couponCategoriesPickListEntries()
    {
        QFETCH(QString, volbk);
        QFETCH(QList<int>, picks);
        // The same rule is checked twice, first on the bare function and then through a stored
        // row, so a fault in reading volbk can be told from one in matching.
        QCOMPARE(ShopParameters::categoryPicks(volbk, kCategories), picks);
        set(QStringLiteral("volbk = ?"), {volbk});
        QCOMPARE(ShopParameters::load(kCategories).couponCategories, picks);
        // With no categories to index, the names still stored in volbk pick nothing.
        QCOMPARE(ShopParameters::load({}).couponCategories, QList<int>{});
    }

    // A missing row is not a load error: the error text stays empty and the form opens with
    // default texts. Saving such a form is another matter, as noRowIsAFailureAndMemoryStays shows.
    void noRowOpensWithTheDesignTexts()
    {
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 店內參數設定")));
        QString error;
        const ShopParameterForm f = ShopParameters::load(kCategories, &error);
        QCOMPARE(error, QString());
        QCOMPARE(f.picture, QStringLiteral("back.gif"));
        QCOMPARE(f.mealCategories, QStringLiteral("商品類"));
        QCOMPARE(f.depositRate, QStringLiteral("100"));
        QCOMPARE(f.copies, QStringLiteral("0"));
        QCOMPARE(f.stations[2].prints, QStringLiteral("0"));
        // Choices without a default stay unselected. A form opened this way therefore fails the
        // book letter check until a letter is chosen.
        QCOMPARE(f.bookPrefixChoice, -1);
        QCOMPARE(f.sales, -1);
        QVERIFY(f.couponCategories.isEmpty());
    }

    // Each row breaks one box of a valid form (and sometimes a later one too):
    // the first failing check speaks, and the member prefix is trimmed first.
    void checksRunInOrder_data()
    {
        // Steps are parted by ";", each a key with an optional "=value". An empty message means
        // that the save must pass, and prefixAfter is the member prefix left in the form, which
        // tells whether the trim was reached.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("prefixAfter");
        // Both prefixes are wrong here. The book letter is checked first and ends the save before
        // the trim, so the member prefix keeps its blanks as " 1 ".
        QTest::newRow("typed letter before a bad prefix") << "letter typed;prefix= 1 " << "書籍代碼選項請勿輸入其它文字或1碼以上"
                                                          << " 1 ";
        // Three blanks trim to nothing, so they are refused as too short, and the form is left
        // with the empty text.
        QTest::newRow("blank prefix") << "prefix=   " << "會員代碼須1碼以上(不可含空白)" << "";
        QTest::newRow("digit in the prefix, trimmed") << "prefix= v1 " << "會員代碼不可包含 0~9 " << "v1";
        QTest::newRow("member digits 3") << "memberDigits=3" << "會員流水長度至少須4碼(含)以上 " << "V";
        QTest::newRow("member digits a letter") << "memberDigits=x" << "會員流水長度至少須4碼(含)以上 " << "V";
        // The trim happens before the digit counts are checked, so it stays in the form although
        // the save is refused later.
        QTest::newRow("book digits 3, prefix trimmed") << "prefix= W ;bookDigits=3" << "書籍流水長度至少須4碼(含)以上 "
                                                       << "W";
        QTest::newRow("empty absence days") << "absenceDays=" << "租書日期超過N天提示的天數,必須是數值!!" << "V";
        // Two boxes are wrong, and the message is about the book digits: that check comes before
        // the one on the absence days.
        QTest::newRow("absence days text") << "absenceDays=abc;bookDigits=2" << "書籍流水長度至少須4碼(含)以上 " << "V";
        // A number made of blanks counts as missing, but just while the coupon is on; with it off,
        // the empty number below passes.
        QTest::newRow("coupon on, blank number") << "couponOn;couponId=   " << "啟動{憑卷租書},必須設定{憑卷號碼}" << "V";
        QTest::newRow("book digits 10 pass") << "bookDigits=10" << "" << "V";
        QTest::newRow("absence days 0 pass") << "absenceDays=0" << "" << "V";
        QTest::newRow("coupon off, empty number") << "couponId=" << "" << "V";
        QTest::newRow("prefix with blanks passes trimmed") << "prefix=  AB " << "" << "AB";
        // The whole text must be a number. boxNumber would take a leading number out of such a
        // text, so this check has to refuse it before any conversion.
        QTest::newRow("5x in the deposit rate") << "depositRate=5x" << "預算押金折數必須是數字!!" << "V";
        QTest::newRow("letters in the copies") << "copies=二" << "列印收據份數必須是整數!!" << "V";
        QTest::newRow("1.5 copies") << "copies=1.5" << "列印收據份數必須是整數!!" << "V";
        QTest::newRow("station 03's port 1a") << "station3port=1a" << "機台03RS232位置必須是整數!!" << "V";
        // -1 is an integer within the wide limits, so it gets as far as the box's own range of 0
        // to 9.
        QTest::newRow("-1 copies") << "copies=-1" << "〔列印收據份數〕必須介於 0 至 9" << "V";
        // One more than the largest signed 64-bit integer. It meets the wide limit of 99999999
        // first, hence a different message from the row above.
        QTest::newRow("2^63 copies") << "copies=9223372036854775808" << "列印收據份數必須介於 -99999999 至 99999999!!" << "V";
        QTest::newRow("-1 card digits hidden") << "hidden=-1" << "〔列印卡號隱藏碼數〕必須介於 0 至 20" << "V";
        QTest::newRow("21 card digits hidden") << "hidden=21" << "〔列印卡號隱藏碼數〕必須介於 0 至 20" << "V";
        // The upper end belongs to the range: 20 passes and 21 is refused.
        QTest::newRow("20 card digits hidden pass") << "hidden=20" << "" << "V";
        // The key carries no value, because a NUL inside the change text would end the string; the
        // loop below builds the telephone itself.
        QTest::newRow("a NUL in the telephone") << "nulTel" << "〔電話〕不可含有控制字元!!" << "V";
        QTest::newRow("an escape in the mail server") << "escSmtp" << "〔smtp〕不可含有控制字元!!" << "V";
        // Negative rents are allowed, unlike negative copies, and the save test stores this same
        // -1 in volumeco.
        QTest::newRow("coupon rent -1 passes") << "couponNewRent=-1" << "" << "V";
        // An empty port passes the integer check, whereas empty absence days are refused.
        QTest::newRow("an empty station box passes") << "station3port=" << "" << "V";
    }
    void checksRunInOrder()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(QString, prefixAfter);
        set(QStringLiteral("店名 = ?"), {QStringLiteral("舊店名")});
        // The form is loaded after the old shop name is stored, then given a new one, so the
        // column tells afterwards whether the save wrote anything.
        ShopParameterForm f = validForm();
        f.shopName = QStringLiteral("新店名");
        // The value is everything after the first "=", and a step without one, such as couponOn,
        // gives an empty value. A key that no branch knows fails the row, so a typing error cannot
        // pass as an unchanged form.
        for (const QString &step : change.split(QLatin1Char(';'))) {
            const QString key = step.section(QLatin1Char('='), 0, 0);
            const QString value = step.section(QLatin1Char('='), 1);
            if (key == QLatin1String("letter typed"))
                f.bookPrefixChoice = -1;
            else if (key == QLatin1String("prefix"))
                f.memberPrefix = value;
            else if (key == QLatin1String("memberDigits"))
                f.memberDigits = value;
            else if (key == QLatin1String("bookDigits"))
                f.bookDigits = value;
            else if (key == QLatin1String("absenceDays"))
                f.absenceDays = value;
            else if (key == QLatin1String("couponOn"))
                f.couponOn = true;
            else if (key == QLatin1String("couponId"))
                f.couponId = value;
            else if (key == QLatin1String("depositRate"))
                f.depositRate = value;
            else if (key == QLatin1String("copies"))
                f.copies = value;
            else if (key == QLatin1String("couponNewRent"))
                f.couponNewRent = value;
            else if (key == QLatin1String("nulTel"))
                f.shopTel = QStringLiteral("02") + QChar(0) + QStringLiteral("1234");
            else if (key == QLatin1String("escSmtp"))
                f.smtp = QStringLiteral("smtp") + QChar(0x1B) + QStringLiteral(".example");
            else if (key == QLatin1String("hidden"))
                f.hiddenCardDigits = value;
            else if (key == QLatin1String("station3port"))
                f.stations[2].port = value;
            else
                QFAIL(qPrintable(key));
        }
        const PostingResult r = ShopParameters::save(f, kCategories);
        // Save takes the form by reference and leaves the trimmed prefix in it, which is why the
        // caller's own copy is checked here.
        QCOMPARE(f.memberPrefix, prefixAfter);
        if (message.isEmpty()) {
            QVERIFY2(r.done(), qPrintable(r.message));
            QCOMPARE(column(QStringLiteral("店名")).toString(), QStringLiteral("新店名"));
            return;
        }
        QVERIFY(r.refused());
        QCOMPARE(r.message, message);
        // A refusal must leave both sides untouched: the row keeps the old name, and memory keeps
        // the empty one from init.
        QCOMPARE(column(QStringLiteral("店名")).toString(), QStringLiteral("舊店名"));
        QCOMPARE(ShopSettings.ShopName, QString());
    }

    // The row is seeded with values the save must leave alone: PRINTDAY, PRINTOUTX and SPP are not
    // the editor's, MAILPW stays because the password box is empty, and SALES stays because
    // neither option is chosen.
    void saveWritesEveryColumnItOwns()
    {
        set(QStringLiteral("PRINTDAY = ?, PRINTOUTX = ?, SPP = ?, MAILPW = ?, SALES = ?"),
            {QStringLiteral("2024-03-06"), 41, 5, QStringLiteral("old-pass"), 2});
        ShopParameterForm f = validForm();
        f.shopName = QStringLiteral("晴天書坊");
        f.shopTel = QStringLiteral("02-2345-6789");
        f.shopAddr = QStringLiteral("台北市中山路1號");
        // Trimmed to "v" for the table with its case kept, while memory receives a capital "V".
        f.memberPrefix = QStringLiteral(" v ");
        f.smtp = QStringLiteral("smtp.example.com");
        f.mailSsl = 0;
        f.background = 1;
        f.picture = QStringLiteral("sky.jpg");
        // Six boxes in a row, from SysR for the first to SysC for the last. The 300 is stored as
        // typed, with no limit at 255.
        f.rgb = {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("200"),
                 QStringLiteral("210"), QStringLiteral("300")};
        f.sales = -1;  // neither option: SALES keeps its value
        f.hourMode = 0;
        // The differing 1, 2 and 3 show that each box lands in its own column: PRINTYNB, printnumB
        // and PRINTCOMB.
        f.stations[2] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")};
        f.copies = QStringLiteral("2");
        f.serial = QStringLiteral("999");  // shown only
        // One tick for each of PRINTA to PRINTG. Indexes 0, 2 and 6 are ticked, so A and G are
        // expected as 1 and B as 0.
        f.receipts = {true, false, true, false, false, false, true};
        f.askAllReturns = true;
        f.absenceDays = QStringLiteral("30");
        f.couponOn = true;
        f.couponPeriod = 1;
        // The blanks are kept in volumeid; the check for a blank number does not trim what is
        // stored.
        f.couponId = QStringLiteral(" C-01 ");
        f.couponNewRent = QStringLiteral("-1");
        f.couponOldRent = QStringLiteral("5");
        // Given out of order on purpose: volbk is expected in list order, as 小說類,雜誌類.
        f.couponCategories = {2, 0};
        f.depositRate = QStringLiteral("80");
        f.titleWrap = 1;
        const PostingResult r = ShopParameters::save(f, kCategories);
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(r.message, QStringLiteral("〔店內基本設定〕儲存OK\r\n當有異動參數值,請結束並重新啟動{租書軟體}!!"));

        const QList<std::pair<const char *, QVariant>> expected{
            {"店名", QStringLiteral("晴天書坊")}, {"書碼代碼", QStringLiteral("B")}, {"會員代碼", QStringLiteral("v")},
            {"會員長度", 7}, {"書籍長度", 7}, {"smtp", QStringLiteral("smtp.example.com")},
            {"MAILSSL", QStringLiteral("0")}, {"MAILPW", QStringLiteral("old-pass")}, {"SysColor", 2},
            {"filegif", QStringLiteral("sky.jpg")}, {"SysR", 10}, {"SysC", 300}, {"SALES", 2}, {"hourMod", 0},
            {"PRINTYNB", 1}, {"printnumB", 2}, {"PRINTCOMB", 3}, {"PRINTOKB", 1}, {"PRINTOK", 1}, {"PRINTCT", 2},
            {"PRINTA", 1}, {"PRINTB", 0}, {"PRINTG", 1}, {"BKASKHOME", 1}, {"viplkbk", 30}, {"startvol", 1},
            {"volumepk", 1}, {"volumeid", QStringLiteral(" C-01 ")}, {"volumeco", -1}, {"volumecop", 5},
            {"volbk", QStringLiteral("小說類,雜誌類")}, {"押金折數", 80}, {"書名斷行", QStringLiteral("N")},
            // Never written by the editor.
            {"PRINTOUTX", 41}, {"SPP", 5}};
        // Both sides are compared as text, so the type the database driver returns for a number
        // does not matter. The message names the column, since the loop would not show which one
        // differed.
        for (const auto &[name, value] : expected)
            QVERIFY2(column(QString::fromUtf8(name)).toString() == value.toString(),
                     qPrintable(QString::fromUtf8(name) + QStringLiteral(": ") + column(QString::fromUtf8(name)).toString()));
        // Compared by its first ten characters, so a time part added by the driver does no harm.
        // The seeded day is the one before the test clock's, so a save that stamped today would
        // show.
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT PRINTDAY FROM 店內參數設定")).toString().left(10),
                 QStringLiteral("2024-03-06"));

        // This station's memory follows; the mail account waits for the next login.
        QCOMPARE(ShopSettings.ShopName, QStringLiteral("晴天書坊"));
        QCOMPARE(ShopSettings.VipCodePrefix, QStringLiteral("V"));
        QCOMPARE(ShopSettings.SysColor, 2);
        QCOMPARE(ShopSettings.SysC, 300);
        // With neither option chosen, memory holds 0 although the column keeps its 2.
        QCOMPARE(ShopSettings.SALES, 0);
        QCOMPARE(ShopSettings.hourMod, 0);
        QCOMPARE(ShopSettings.volbk, QStringLiteral("小說類,雜誌類"));
        QCOMPARE(ShopSettings.volumeco, qint64(-1));
        QCOMPARE(ShopSettings.PRINTCT, 2);
        QCOMPARE(ShopSettings.BKASKHOME, QStringLiteral("1"));
        QCOMPARE(ShopSettings.MAILSSL, QString());
        // Memory holds a path with the back folder in front of the stored file name. Its beginning
        // depends on where the program runs, so just the end is compared.
        QVERIFY(ShopSettings.filegif.endsWith(QStringLiteral("back/sky.jpg")));

        // A typed password replaces the stored one.
        f.mailPassword = QStringLiteral("new-pass");
        QVERIFY(ShopParameters::save(f, kCategories));
        // The new password is read back through MailPassword::open rather than compared with the
        // raw column. The optional must hold a value, so a text that cannot be opened fails here.
        QCOMPARE(MailPassword::open(column(QStringLiteral("MAILPW")).toString()), std::optional<QString>(QStringLiteral("new-pass")));
        // Even after a new password is written, this station's memory does not take it over.
        QCOMPARE(ShopSettings.MAILPW, QString());
    }

    void copiesThatAreNoNumberAreRefused()
    {
        set(QStringLiteral("PRINTCT = 3"));
        ShopParameterForm f = validForm();
        // boxNumber would read a leading 2 from this text, so a save without the check would
        // quietly replace the stored 3.
        f.copies = QStringLiteral("2份");
        const PostingResult r = ShopParameters::save(f, kCategories);
        QVERIFY(r.refused());
        QCOMPARE(r.message, QStringLiteral("列印收據份數必須是整數!!"));
        QCOMPARE(column(QStringLiteral("PRINTCT")).toInt(), 3);
    }

    // An UPDATE that finds no row is no SQL error, yet nothing was stored. Save must report a
    // failure, not a refusal, since the form itself passed every check.
    void noRowIsAFailureAndMemoryStays()
    {
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 店內參數設定")));
        // Memory is given a name of its own, so a refresh after the failed save would be noticed.
        ShopSettings.ShopName = QStringLiteral("記憶中的店");
        ShopParameterForm f = validForm();
        f.shopName = QStringLiteral("新店名");
        const PostingResult r = ShopParameters::save(f, kCategories);
        QVERIFY(r.failed());
        QVERIFY(r.message.startsWith(QStringLiteral("〔店內基本設定〕儲存失敗")));
        QVERIFY(!r.message.contains(QStringLiteral("儲存OK")));
        QCOMPARE(ShopSettings.ShopName, QStringLiteral("記憶中的店"));
    }

    void aFailedWriteIsReportedAndMemoryStays()
    {
        // The form has to be loaded before the table is dropped, because load reads from it.
        ShopParameterForm f = validForm();
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("DROP TABLE 店內參數設定")));
        ShopSettings.ShopName = QStringLiteral("記憶中的店");
        f.shopName = QStringLiteral("新店名");
        const PostingResult r = ShopParameters::save(f, kCategories);
        QVERIFY(r.failed());
        QVERIFY(r.message.startsWith(QStringLiteral("〔店內基本設定〕儲存失敗")));
        // The failure text must go on after its fixed beginning with some reason. The wording
        // comes from elsewhere, so only the length is tested.
        QVERIFY(r.message.size() > QStringLiteral("〔店內基本設定〕儲存失敗,設定未變更:\r\n").size());
        QCOMPARE(ShopSettings.ShopName, QStringLiteral("記憶中的店"));
    }

    // The receipt kinds reach memory only on the station whose 是否列印 box holds 1.
    void refreshGatesTheReceiptKinds_data()
    {
        // Selects the station, so "03" looks at the third entry of prints.
        QTest::addColumn<QString>("cashId");
        QTest::addColumn<QStringList>("prints");  // 是否列印 of stations 01 to 05
        QTest::addColumn<int>("kinds");
        QTest::addColumn<int>("printCom");
        const QStringList all{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                              QStringLiteral("1")};
        QTest::newRow("01 prints") << "01" << all << 1 << 11;
        // The other stations hold the opposite of station 03 here and in the next row, so reading
        // the wrong box gives the wrong result.
        QTest::newRow("03 with 0") << "03" << QStringList{"1", "1", "0", "1", "1"} << 0 << 13;
        QTest::newRow("03 with 1") << "03" << QStringList{"0", "0", "1", "0", "0"} << 1 << 13;
        // The gate wants exactly 1; being other than zero is not enough.
        QTest::newRow("05 with 2") << "05" << QStringList{"1", "1", "1", "1", "2"} << 0 << 15;
        // The box is rounded before it is compared, so 1.2 opens the gate.
        QTest::newRow("05 with 1.2 rounds to 1") << "05" << QStringList{"0", "0", "0", "0", "1.2"} << 1 << 15;
        QTest::newRow("02 empty box") << "02" << QStringList{"1", "", "1", "1", "1"} << 0 << 12;
    }
    void refreshGatesTheReceiptKinds()
    {
        QFETCH(QString, cashId);
        QFETCH(QStringList, prints);
        QFETCH(int, kinds);
        QFETCH(int, printCom);
        ShopParameterForm f = validForm();
        for (int s = 0; s < 5; ++s) {
            f.stations[size_t(s)].prints = prints.at(s);
            // Ports run from 11 to 15, so the expected printCom names the station it came from:
            // station 03 has index 2 and gives 13.
            f.stations[size_t(s)].port = QString::number(11 + s);
        }
        // With every kind ticked, the gate alone decides between 0 and 1.
        f.receipts.fill(true);
        // A leftover 1 in memory: a closed gate must write 0 over it, not merely skip the
        // assignment.
        ShopSettings.PRINTC = 1;
        // Called directly, so neither the checks nor the table take part, and the station comes in
        // as an argument.
        ShopParameters::refresh(f, kCategories, cashId);
        for (int v : {ShopSettings.PRINTA, ShopSettings.PRINTB, ShopSettings.PRINTC, ShopSettings.PRINTD,
                      ShopSettings.PRINTE, ShopSettings.PRINTF, ShopSettings.PRINTG})
            QCOMPARE(v, kinds);
        // The port reaches memory even when the gate is closed, as the rows with kinds 0 show.
        QCOMPARE(ShopSettings.PrintCom, printCom);
    }

    void testReceiptShowsWhatMemoryHolds()
    {
        // A local record instead of the global ShopSettings: the lines are built purely from the
        // arguments, including the time.
        ShopSettingsRecord s;
        s.PRINTCT = 3;
        s.ShopName = QStringLiteral("晴天書坊");
        s.ShopTel = QStringLiteral("02-1234");
        s.ShopAddr = QStringLiteral("中山路1號");
        const QStringList lines =
            ShopParameters::testReceiptLines(s, QStringLiteral("小明"), QDateTime(QDate(2024, 3, 7), QTime(9, 5, 1)));
        // The copies number is padded to five digits, so 3 prints as 00003. The date runs
        // month-day-year, with a full-width blank before the time, and the list ends with an empty
        // line.
        const QStringList expected{QStringLiteral("流水：00003"),
                                   QStringLiteral("日期：03-07-2024　09:05:01"),
                                   QStringLiteral("店名：晴天書坊"),
                                   QStringLiteral("電話：02-1234"),
                                   QStringLiteral("地址：中山路1號"),
                                   QStringLiteral("試印：小明"),
                                   QStringLiteral("＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿"),
                                   QString()};
        QCOMPARE(lines, expected);
    }

    void boxNumbersRoundHalfToEven_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("number");
        // Empty text and text without a number give 0 and no error, so boxNumber cannot tell a
        // wrong entry from a real 0; the checks in save have to do that.
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("text") << "abc" << qint64(0);
        QTest::newRow("leading number") << "12元" << qint64(12);
        // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Rounding halves up would
        // turn the first into 3.
        QTest::newRow("half to even down") << "2.5" << qint64(2);
        QTest::newRow("half to even up") << "3.5" << qint64(4);
        QTest::newRow("negative") << "-1" << qint64(-1);
    }
    void boxNumbersRoundHalfToEven()
    {
        QFETCH(QString, text);
        QFETCH(qint64, number);
        QCOMPARE(ShopParameters::boxNumber(text), number);
    }
};

// Builds a main with a QCoreApplication and no GUI, which is enough because the form is plain
// data. The .moc include must follow, since the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestShopParameters)
#include "tstdb_shopparameters.moc"
