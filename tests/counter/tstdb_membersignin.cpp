// What a member sign-in asks the shop database: the key look-up of each key
// kind, the panel values, the checks and their refusals, the visit log, the
// past overdue totals, the open rentals and their overdue estimate, the coupon
// period, the greetings and the absence alert.
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "counter/CounterCart.h"
#include "counter/CounterSession.h"
#include "counter/MemberSignIn.h"
#include "counter/Recommendations.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"
#include "members/MemberRecords.h"

#include <QtTest>
#include <tuple>

using namespace MemberSignIn;

using namespace ShopRows;

namespace {
const QDate kToday(2026, 3, 12);



void member(const QString &card, const QString &name, const QString &birthday, const QString &phone,
            const QString &mobile, const QString &id, const QString &kind = QStringLiteral("零租"))
{
    exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 生日, 電話, 手機, 身份證, 類別) VALUES (?, ?, ?, ?, ?, ?, ?)"),
         {card, name, birthday, phone, mobile, id, kind});
}

Member found(const QString &card)
{
    Recordset rs = matchingMembers(kindOfOption(0), card);
    if (rs.RecordCount() != 1)
        qFatal("member %s not found once", qPrintable(card));
    return readMember(rs);
}

// A rental line; day and due as dates, fee and per-day fee in hundredths.
void line(const char *table, const QString &card, const QString &state, const QDate &day, const QDate &due,
          qint64 feeHundredths = 0, qint64 perDayHundredths = 0, int newBook = 0, const QString &code = {},
          const QString &action = QStringLiteral("外租"), const QString &title = QStringLiteral("海賊王"))
{
    exec(QStringLiteral("INSERT INTO %1 (卡號, 租況, 日期, 限還日期, 扣金, 逾期金, 新書, 優惠碼, 動作, 書名, 國際書碼, 數量) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)")
             .arg(QString::fromUtf8(table)),
         {card, state, Clock::dateText(day), Clock::dateText(due), feeHundredths, perDayHundredths, newBook, code,
          action, title, QStringLiteral("9789570000001")});
}

QString cardsOf(Recordset rs)
{
    QStringList cards;
    for (; !rs.isEOF(); rs.MoveNext())
        cards << rs.text(QStringLiteral("卡號"));
    cards.sort();
    return cards.join(QLatin1Char(','));
}
}  // namespace

class TestMemberSignIn : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(kToday, QTime(10, 0)));
    }
    void cleanup()
    {
        shop.reset();
        Clock::reset();
    }

    void keyMatching_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("cards");
        QTest::newRow("card") << 0 << "V001" << "V001";
        QTest::newRow("card with inner blank") << 0 << "V 003" << "V 003";
        QTest::newRow("card without its blank") << 0 << "V003" << "";
        QTest::newRow("card part") << 0 << "V00" << "";
        QTest::newRow("name part, several") << 5 << "王" << "V001,V002";
        QTest::newRow("name part, one") << 5 << "小明" << "V001";
        QTest::newRow("name, none") << 5 << "張" << "";
        QTest::newRow("name: % is itself") << 5 << "%" << "V004";
        QTest::newRow("name: _ is itself") << 5 << "_" << "V 003";
        QTest::newRow("name with brackets") << 5 << "(玲)" << "V 003";
        QTest::newRow("birthday as stored") << 2 << "650312" << "V001";
        QTest::newRow("birthday another form") << 2 << "0650312" << "";
        QTest::newRow("phone whole") << 3 << "0223456789" << "V001";
        QTest::newRow("phone last four, several") << 3 << "6789" << "V 003,V001";
        QTest::newRow("phone last four, one") << 3 << "1234" << "V002";
        QTest::newRow("phone of three only whole") << 3 << "123" << "V004";
        QTest::newRow("phone of three, none") << 3 << "234" << "";
        QTest::newRow("mobile last four") << 4 << "5678" << "V001";
        QTest::newRow("mobile whole") << 4 << "0933001234" << "V002";
        QTest::newRow("ID") << 1 << "A123456789" << "V001";
        QTest::newRow("ID, none") << 1 << "A12345678" << "";
    }
    void keyMatching()
    {
        QFETCH(int, option);
        QFETCH(QString, key);
        QFETCH(QString, cards);
        member(QStringLiteral("V001"), QStringLiteral("王小明"), QStringLiteral("650312"), QStringLiteral("0223456789"),
               QStringLiteral("0912345678"), QStringLiteral("A123456789"));
        member(QStringLiteral("V002"), QStringLiteral("王大同"), QStringLiteral("700101"), QStringLiteral("0287651234"),
               QStringLiteral("0933001234"), QStringLiteral("B223456789"));
        member(QStringLiteral("V 003"), QStringLiteral("林_美(玲)"), QStringLiteral("1001122"), QStringLiteral("6789"),
               QStringLiteral("0955000555"), QStringLiteral("C100000000"));
        member(QStringLiteral("V004"), QStringLiteral("100%純"), QString(), QStringLiteral("123"), QString(),
               QStringLiteral("D100000000"));
        Recordset rs = matchingMembers(kindOfOption(option), key);
        QVERIFY(rs.ok());
        QCOMPARE(cardsOf(std::move(rs)), cards);
    }

    // A phone or mobile key of four characters finds through the index on the
    // numbers' last characters exactly the members the suffix LIKE found:
    // numbers shorter than the key or equal to it, letters (SQLite's LIKE
    // folds ASCII letters only, PostgreSQL's none), a typed % or _ as itself,
    // a key of four UTF-16 units that is three characters.
    void phoneTail_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("onSqlite");
        QTest::addColumn<QString>("onPostgres");
        QTest::newRow("digits, longer and equal") << 3 << "1234" << "T01,T02" << "T01,T02";
        QTest::newRow("upper-case letters") << 3 << "12AB" << "T04,T05" << "T04";
        QTest::newRow("lower-case letters") << 3 << "12ab" << "T04,T05" << "T05";
        QTest::newRow("% typed") << 3 << "%234" << "T06" << "T06";
        QTest::newRow("_ typed") << 3 << "1_34" << "" << "";
        QTest::newRow("a trailing blank is a character") << 3 << "234 " << "T09" << "T09";
        QTest::newRow("three characters in four units") << 3 << "😀" "12" << "T10" << "T10";
        QTest::newRow("mobile equal, phone shorter") << 4 << "1234" << "T03" << "T03";
        QTest::newRow("mobile _ typed") << 4 << "1_34" << "T06" << "T06";
        QTest::newRow("mobile % typed") << 4 << "12%4" << "T07" << "T07";
        QTest::newRow("mobile letters") << 4 << "12ab" << "T05" << "";
        QTest::newRow("non-ASCII letters are not folded") << 4 << "ÄBCD" << "T08" << "T08";
        QTest::newRow("non-ASCII lower case") << 4 << "äbcd" << "T09" << "T09";
    }
    void phoneTail()
    {
        QFETCH(int, option);
        QFETCH(QString, key);
        QFETCH(QString, onSqlite);
        QFETCH(QString, onPostgres);
        const std::array<std::array<QVariant, 3>, 10> members{{
            {QStringLiteral("T01"), QStringLiteral("0223451234"), QStringLiteral("0912345678")},
            {QStringLiteral("T02"), QStringLiteral("1234"), QVariant()},
            {QStringLiteral("T03"), QStringLiteral("234"), QStringLiteral("1234")},
            {QStringLiteral("T04"), QStringLiteral("02-12AB"), QString()},
            {QStringLiteral("T05"), QStringLiteral("0212ab"), QStringLiteral("0912Ab")},
            {QStringLiteral("T06"), QStringLiteral("50%234"), QStringLiteral("991_34")},
            {QStringLiteral("T07"), QVariant(), QStringLiteral("12%4")},
            {QStringLiteral("T08"), QString(), QStringLiteral("ÄBCD")},
            {QStringLiteral("T09"), QStringLiteral("1234 "), QStringLiteral("äbcd")},
            {QStringLiteral("T10"), QStringLiteral("99😀" "12"), QStringLiteral("x😀" "1")},
        }};
        for (const auto &m : members)
            exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 電話, 手機) VALUES (?, ?, ?)"), {m[0], m[1], m[2]});
        const KeyKind &kind = kindOfOption(option);
        const QString expected = TestShop::backend() == Backend::SQLite ? onSqlite : onPostgres;
        QCOMPARE(cardsOf(matchingMembers(kind, key)), expected);
        // The statement the sign-in ran before the index, on the same rows.
        QCOMPARE(cardsOf(MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 客戶資料 WHERE %1 = ? OR %1 LIKE ? ESCAPE '\\'")
                                                 .arg(kind.column),
                                             {key, QStringLiteral("%") + Dialect::likeLiteral(key)})),
                 expected);
    }

    // A shop made before the index gets it when the program next opens it.
    void phoneTailIndexReachesAnExistingShop()
    {
        const Dialect &d = shopDb().dialect();
        const auto indexes = [&] {
            QStringList names;
            Recordset rs = MSSQLMod::OpenSqlRs(d.indexNamesQuery(), {QStringLiteral("客戶資料")});
            for (; !rs.isEOF(); rs.MoveNext())
                names << rs.text(rs.fieldName(0));
            return names;
        };
        for (const QString &column : {QStringLiteral("電話"), QStringLiteral("手機")}) {
            const QString name = Schema::indexName(QStringLiteral("客戶資料"),
                                                   {d.likeSuffix(column, MemberRecords::kPhoneTailLength)});
            QVERIFY2(indexes().contains(name), qPrintable(name));
            exec(QStringLiteral("DROP INDEX ") + name);
            QVERIFY(!indexes().contains(name));
        }
        QString error;
        QVERIFY2(shopDb().ensureSchema(&error), qPrintable(error));
        for (const QString &column : {QStringLiteral("電話"), QStringLiteral("手機")})
            QVERIFY(indexes().contains(Schema::indexName(QStringLiteral("客戶資料"),
                                                         {d.likeSuffix(column, MemberRecords::kPhoneTailLength)})));
    }

    void keyKindsAndTheirTexts()
    {
        QCOMPARE(kindOfOption(3).box, 7);
        QCOMPARE(kindOfBox(9)->column, QStringLiteral("身份證"));
        QVERIFY(!kindOfBox(12));
        QVERIFY(!kindOfBox(3));
        QVERIFY(keyIsEmpty(QStringLiteral(" ' '' ")));
        QVERIFY(!keyIsEmpty(QStringLiteral(" a")));
        QCOMPARE(kindOfBox(9)->emptyMessage, QStringLiteral("身份證字號是空白,請重新輸入."));
        QCOMPARE(notFoundMessage(*kindOfBox(9), QStringLiteral("X1 ")),
                 QStringLiteral("〔客戶資料〕查無　身份證號：X1 \r\n請輸入正確的會員資料!!"));
    }

    void panelValuesKeepTheStoredCard()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 生日, 電話, 類別, 保密, 密碼, 租權, 限本, 新限本, 年禁, 回饋金, 押金, 租扣押) "
                            "VALUES ('V 0 1', 'O''Neil 陳', '65 0312', '02 1234', '零租', 1, ?, 2, 5, 1, 1, 3000, 50000, 1)"),
             {MemberRecords::hashSecret(QStringLiteral("4321"))});
        const Member m = found(QStringLiteral("V 0 1"));
        QCOMPARE(m.card, QStringLiteral("V 0 1"));
        QCOMPARE(m.boxes.value(1), QStringLiteral("V01"));
        QCOMPARE(m.keys[1], QStringLiteral("V 0 1"));
        QCOMPARE(m.boxes.value(2), QStringLiteral("O'Neil陳"));
        QCOMPARE(m.keys[0], QStringLiteral("ONeil 陳"));
        QCOMPARE(m.boxes.value(6), QStringLiteral("650312"));
        QCOMPARE(m.boxes.value(3), QStringLiteral("Y"));
        QVERIFY(m.hasPassCode);
        // The stored code never reaches a box.
        QCOMPARE(m.boxes.value(4), kPassCodePlaceholder);
        for (const QString &text : m.boxes)
            QVERIFY(!text.contains(QStringLiteral("4321")));
        QCOMPARE(m.right, 2);
        QCOMPARE(m.bkLimit, 5);
        QVERIFY(m.rebate);
        QVERIFY(m.depositPayer);
        QCOMPARE(m.deposit, QStringLiteral("500"));
        QCOMPARE(m.boxes.value(36), QString());
    }

    void depositPayer_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("fromDeposit");
        QTest::addColumn<bool>("payer");
        QTest::newRow("zero-rent from deposit") << "零租" << 1 << true;
        QTest::newRow("zero-rent paying") << "零租" << 0 << false;
        QTest::newRow("points member") << "點數" << 1 << false;
    }
    void depositPayer()
    {
        QFETCH(QString, kind);
        QFETCH(int, fromDeposit);
        QFETCH(bool, payer);
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 租扣押, 保密) VALUES ('V1', ?, ?, 0)"), {kind, fromDeposit});
        const Member m = found(QStringLiteral("V1"));
        QCOMPARE(m.depositPayer, payer);
        QCOMPARE(m.boxes.value(3), QStringLiteral("N"));
        QVERIFY(!m.hasPassCode);
    }

    void pointsTermsOfTheStoredCard()
    {
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 折數, 免類, 免本, 新金, 次金, 舊金, 預繳金額) "
                            "VALUES ('V 1', 1000, 90, '漫畫', 3, 5, 4, 3, 1000)"));
        const PointsTerms t = pointsTerms(QStringLiteral("V 1"));
        QVERIFY(t.found);
        QCOMPARE(t.discount, QStringLiteral("90"));
        QCOMPARE(t.freeLeft, 3);
        QCOMPARE(t.newRate, 5);
        QCOMPARE(t.oldRate, 3);
        QCOMPARE(t.prepaid, 1000);
        QVERIFY(!pointsTerms(QStringLiteral("V1")).found);
        QCOMPARE(freeBooksQuestion(t.freeCats, t.freeLeft),
                 QStringLiteral("提示:\r\n免費優惠書類:漫畫 尚有:3本,是否本次使用?"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("right");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("setup");  // a statement for the card V1, or empty
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QString>("message");
        const QString yesterday = Clock::dateText(kToday.addDays(-1));
        const QString today = Clock::dateText(kToday);
        QTest::newRow("barred and suspended: barred only")
            << "零租" << 3 << "停租" << "" << int(Refusal::Barred)
            << "會員卡號：V1　〔租書權限〕被設定〔永停租〕,無法再租閱任何書籍.";
        QTest::newRow("suspended") << "零租" << 1 << "停租" << "" << int(Refusal::Suspended)
                                   << "會員卡號：V1　已被設定〔停租〕,無法再租閱任何書籍.";
        QTest::newRow("points without a row") << "點數" << 1 << "普通" << "" << int(Refusal::PointsNotOpened)
                                              << "〔點數會員〕卡號:V1尚未開通,無法進行〔租書〕動作";
        QTest::newRow("points at 0 pass") << "點數" << 1 << "普通"
                                          << "INSERT INTO 點數會員 (卡號, 點數) VALUES ('V1', 0)" << int(Refusal::None)
                                          << "";
        QTest::newRow("monthly without a row") << "包月" << 1 << "普通" << "" << int(Refusal::MonthlyNotOpened)
                                               << "〔包月會員〕卡號尚未開通,無法進行〔租書〕動作";
        QTest::newRow("monthly ending today passes")
            << "包月" << 1 << "普通"
            << QStringLiteral("INSERT INTO 包月會員 (卡號, 書數, 期限) VALUES ('V1', 1, '%1')").arg(today)
            << int(Refusal::None) << "";
        QTest::newRow("monthly ended yesterday")
            << "包月" << 1 << "普通"
            << QStringLiteral("INSERT INTO 包月會員 (卡號, 書數, 期限) VALUES ('V1', 5, '%1')").arg(yesterday)
            << int(Refusal::MonthlyUsedUp) << "〔包月會員〕書數：0　或　期限已截止,無法進行〔租書〕動作";
        QTest::newRow("monthly used up")
            << "包月" << 1 << "普通"
            << QStringLiteral("INSERT INTO 包月會員 (卡號, 書數, 期限) VALUES ('V1', 0, '2099-01-01')")
            << int(Refusal::MonthlyUsedUp) << "〔包月會員〕書數：0　或　期限已截止,無法進行〔租書〕動作";
        QTest::newRow("monthly without an end")
            << "包月" << 1 << "普通" << QStringLiteral("INSERT INTO 包月會員 (卡號, 書數) VALUES ('V1', 5)")
            << int(Refusal::MonthlyUsedUp) << "〔包月會員〕書數：0　或　期限已截止,無法進行〔租書〕動作";
        QTest::newRow("limited plan expired")
            << "零租" << 1 << "普通"
            << QStringLiteral("INSERT INTO 會員入方案 (卡號, 模式, 方案, 期限) VALUES ('V1', 0, 1, '%1')").arg(yesterday)
            << int(Refusal::PlanExpired)
            << "系統提示：〔零租會員〕卡號：V1 , {方案} 期限已過期 ; 無法再租閱任何書籍.\r\n"
               "所加入的｛方案｝相關優惠措施,已失去!! 請至 {新增客戶｝執行｛續方案｝來復原優惠措施!!\r\n\r\n";
        QTest::newRow("limited plan ending today passes")
            << "零租" << 1 << "普通"
            << QStringLiteral("INSERT INTO 會員入方案 (卡號, 模式, 方案, 期限) VALUES ('V1', 0, 1, '%1')").arg(today)
            << int(Refusal::None) << "";
        QTest::newRow("unlimited plan never expires")
            << "零租" << 1 << "普通"
            << QStringLiteral("INSERT INTO 會員入方案 (卡號, 模式, 方案, 期限) VALUES ('V1', 1, 1, '2000-01-01')")
            << int(Refusal::None) << "";
    }
    void refusals()
    {
        QFETCH(QString, kind);
        QFETCH(int, right);
        QFETCH(QString, state);
        QFETCH(QString, setup);
        QFETCH(int, refusal);
        QFETCH(QString, message);
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 租權, 租況) VALUES ('V1', ?, ?, ?)"), {kind, right, state});
        if (!setup.isEmpty())
            exec(setup);
        const Checks c = check(found(QStringLiteral("V1")), state, QStringLiteral("V1"), 0, kToday);
        QCOMPARE(int(c.refusal), refusal);
        QCOMPARE(c.message, message);
        if (c.refusal == Refusal::PlanExpired)
            QCOMPARE(c.planExpired, -1);
        if (c.refusal == Refusal::None && kind == QStringLiteral("點數")) {
            QVERIFY(c.openPointsPurchase);
            QVERIFY(c.feederOff);
        }
    }

    // A points member's check takes the balance of the terms the sign-in
    // read, 點數會員 read once, and checks as reading it again would.
    void pointsCheckedAsTheSignInReadThem_data()
    {
        QTest::addColumn<QString>("points");  // empty: not opened
        QTest::newRow("points left") << "100";
        QTest::newRow("none left") << "0";
        QTest::newRow("not opened") << "";
    }
    void pointsCheckedAsTheSignInReadThem()
    {
        QFETCH(QString, points);
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別) VALUES ('V1', '點數')"));
        if (!points.isEmpty())
            exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES ('V1', ?)"), {points.toLongLong()});
        const Member m = found(QStringLiteral("V1"));
        int pointsReads = 0;
        setStatementObserver([&pointsReads](const QString &sql, const QVariantList &, qint64) {
            if (sql.contains(QStringLiteral("點數會員")))
                ++pointsReads;
        });
        CounterSession session;
        const CounterAnswer in = session.signIn(m);
        const Checks held = check(m, QStringLiteral("普通"), QStringLiteral("V1"), 1, kToday, session.PointsRead);
        setStatementObserver({});
        QVERIFY2(in.result.done(), qPrintable(in.result.message));
        QCOMPARE(pointsReads, 1);
        const Checks read = check(m, QStringLiteral("普通"), QStringLiteral("V1"), 1, kToday);
        QCOMPARE(int(held.refusal), int(read.refusal));
        QCOMPARE(held.message, read.message);
        QCOMPARE(held.points, read.points);
        QCOMPARE(held.feederOn, read.feederOn);
        QCOMPARE(held.openPointsPurchase, read.openPointsPurchase);
        QCOMPARE(held.pledgeText, read.pledgeText);
        QCOMPARE(int(held.refusal), int(points.isEmpty() ? Refusal::PointsNotOpened : Refusal::None));
    }

    void pointsLoads()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別) VALUES ('V1', '點數')"));
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES ('V1', 100)"));
        exec(QStringLiteral("INSERT INTO 購點記錄 (卡號, 日期, 時間, 配發點數) VALUES ('V1', '2026-03-01', '09:00:00', 100)"));
        exec(QStringLiteral("INSERT INTO 購點記錄 (卡號, 日期, 時間, 配發點數) VALUES ('V1', '2026-03-01', '15:00:00', 300)"));
        exec(QStringLiteral("INSERT INTO 購點記錄 (卡號, 日期, 時間, 配發點數) VALUES ('V1', '2026-02-01', '18:00:00', 200)"));
        const Checks c = check(found(QStringLiteral("V1")), QStringLiteral("普通"), QStringLiteral("V1"), 1, kToday);
        QCOMPARE(int(c.refusal), int(Refusal::None));
        QCOMPARE(c.points.value_or(QString()), QStringLiteral("1"));
        QCOMPARE(c.lastPurchasePoints.value_or(QString()), QStringLiteral("300"));
        QVERIFY(c.feederOn);
        QVERIFY(!c.openPointsPurchase);
        QCOMPARE(c.pledgeText, QStringLiteral("無"));
    }

    void planFields()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別) VALUES ('V1', '零租')"));
        exec(QStringLiteral("INSERT INTO 會員入方案 (卡號, 模式, 方案, 期限, 單折扣, 免書數, 外折扣, 內折扣, 外金點, 內金點) "
                            "VALUES ('V1', 1, 7, '2026-01-31', 90, 2, 80, 70, 5, 6)"));
        const Checks c = check(found(QStringLiteral("V1")), QStringLiteral("普通"), QStringLiteral("V1"), 0, kToday);
        QCOMPARE(c.planJoined, -1);
        QCOMPARE(c.planExpired, 0);
        const std::array<QString, 9> plan{QStringLiteral("7"),  QStringLiteral("無限"), QStringLiteral("2026-01-31"),
                                          QStringLiteral("90"), QStringLiteral("2"),    QStringLiteral("80"),
                                          QStringLiteral("70"), QStringLiteral("5"),    QStringLiteral("6")};
        QCOMPARE(c.plan, plan);
        QCOMPARE(planName(QStringLiteral("3")), QStringLiteral("內閱外租一律N金點"));
    }

    void pledgeList_data()
    {
        QTest::addColumn<int>("bkco");
        QTest::addColumn<QString>("depositWarn");
        QTest::addColumn<QString>("entries");
        QTest::addColumn<QString>("text");
        QTest::newRow("deposit option on, member warned") << 1 << "Y" << "手錶,證件,無,押金" << "押金";
        QTest::newRow("deposit option on, member not warned") << 1 << "N" << "手錶,證件,無,押金" << "無";
        QTest::newRow("deposit option off") << 0 << "Y" << "手錶,證件,無" << "無";
    }
    void pledgeList()
    {
        QFETCH(int, bkco);
        QFETCH(QString, depositWarn);
        QFETCH(QString, entries);
        QFETCH(QString, text);
        for (const char *item : {"證件", "手錶", "證件", "  ", "無押品", "押金單", "無"})
            exec(QStringLiteral("INSERT INTO 抵押物品 (抵押物品) VALUES (?)"), {QString::fromUtf8(item)});
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 押金提示) VALUES ('V1', '零租', ?)"), {depositWarn});
        const Checks c = check(found(QStringLiteral("V1")), QStringLiteral("普通"), QStringLiteral("V1"), bkco, kToday);
        QCOMPARE(c.pledges.join(QLatin1Char(',')), entries);
        QCOMPARE(c.pledgeText, text);
        QVERIFY(c.feederOn);
    }

    void visitLogInsertsThenUpdates()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 電話, 類別) VALUES ('V 1', '王''明', '02', '點數')"));
        const Member m = found(QStringLiteral("V 1"));
        const PostingResult first = logVisit(m, QStringLiteral("點數"));
        QVERIFY(first.done());
        QCOMPARE(first.count, 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租還會員記錄 WHERE 卡號 = 'V 1' AND 姓名 = '王明' "
                                      "AND 租況 = '租書-點數' AND 電話 = '02'")),
                 1);
        // A return earlier today wrote 還書-點數; the sign-in refreshes that row.
        exec(QStringLiteral("UPDATE 租還會員記錄 SET 租況 = '還書-點數', 日期 = '2026-03-11 08:00:00', 姓名 = '先'"));
        Clock::set(QDateTime(kToday, QTime(11, 30)));
        const PostingResult second = logVisit(m, QStringLiteral("點數"));
        QVERIFY(second.done());
        QCOMPARE(second.count, 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租還會員記錄")), 1);
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT 租況 FROM 租還會員記錄")).toString(), QStringLiteral("租書-點數"));
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT 日期 FROM 租還會員記錄")).toString(),
                 QStringLiteral("2026-03-12 11:30:00"));
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT 姓名 FROM 租還會員記錄")).toString(), QStringLiteral("先"));
    }

    // The sign-in reads the card's rental figures in one statement; each
    // figure is what the reader of that figure alone gives (past overdue,
    // last return, last rental) or what the lines say (new books out, a
    // coupon-A line today, a voucher in the month, a cumulative rule).
    void signInFiguresAsTheReadersGiveThem_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("addRule");
        QTest::addColumn<int>("startvol");
        QTest::addColumn<qint64>("newOut");
        QTest::addColumn<bool>("couponA");
        QTest::addColumn<bool>("voucher");
        QTest::newRow("lines in both tables") << "V 1" << true << 1 << qint64(2) << true << true;
        QTest::newRow("vouchers not counted") << "V 1" << false << 0 << qint64(2) << true << false;
        QTest::newRow("history only, a voucher last month") << "H2" << false << 1 << qint64(0) << false << false;
        QTest::newRow("no lines") << "N3" << true << 1 << qint64(0) << false << false;
        QTest::newRow("a blank in the stored card") << "V1" << false << 1 << qint64(1) << false << false;
        // Each figure takes only the lines of its own state: a fee on an open
        // line, a returned new book, a coupon-A line given back today.
        QTest::newRow("lines other figures take") << "X4" << false << 1 << qint64(0) << true << false;
    }
    void signInFiguresAsTheReadersGiveThem()
    {
        QFETCH(QString, card);
        QFETCH(bool, addRule);
        QFETCH(int, startvol);
        QFETCH(qint64, newOut);
        QFETCH(bool, couponA);
        QFETCH(bool, voucher);
        for (const QString &c :
             {QStringLiteral("V 1"), QStringLiteral("H2"), QStringLiteral("N3"), QStringLiteral("V1"), QStringLiteral("X4")})
            member(c, QStringLiteral("王明"), QString(), QString(), QString(), QString());
        const QString v1 = QStringLiteral("V 1");
        line("外租內閱歷史", v1, QStringLiteral("已還"), kToday.addDays(-400), kToday.addDays(-390), 3050);
        line("外租內閱", v1, QStringLiteral("已還"), kToday.addDays(-20), kToday.addDays(-15), 2000);
        line("外租內閱", v1, QStringLiteral("已租"), kToday, kToday.addDays(3), 0, 500, 1, QStringLiteral("A"));
        line("外租內閱歷史", v1, QStringLiteral("已租"), kToday.addDays(-9), kToday.addDays(-2), 0, 500, 1);
        line("外租內閱", v1, QStringLiteral("已租"), kToday.addDays(-1), kToday.addDays(2), 0, 500, 2);
        exec(QStringLiteral("UPDATE 外租內閱 SET 還書日期 = ? WHERE 卡號 = ? AND 租況 = '已還'"),
             {Clock::dateText(kToday.addDays(-15)), v1});
        exec(QStringLiteral("UPDATE 外租內閱歷史 SET 還書日期 = ? WHERE 卡號 = ? AND 租況 = '已還'"),
             {Clock::dateText(kToday.addDays(-390)), v1});
        exec(QStringLiteral("UPDATE 外租內閱 SET 方案備註 = '憑卷租書' WHERE 卡號 = ? AND 日期 = ?"),
             {v1, Clock::dateText(kToday.addDays(-1))});
        line("外租內閱歷史", QStringLiteral("H2"), QStringLiteral("已還"), kToday.addDays(-40), kToday.addDays(-33));
        exec(QStringLiteral("UPDATE 外租內閱歷史 SET 方案備註 = '憑卷租書', 還書日期 = ? WHERE 卡號 = 'H2'"),
             {Clock::dateText(kToday.addDays(-35))});
        line("外租內閱", QStringLiteral("V1"), QStringLiteral("已租"), kToday.addDays(-3), kToday.addDays(4), 0, 500, 1);
        const QString x4 = QStringLiteral("X4");
        line("外租內閱歷史", x4, QStringLiteral("已還"), kToday.addDays(-30), kToday.addDays(-23), 0, 500, 1);
        exec(QStringLiteral("UPDATE 外租內閱歷史 SET 還書日期 = ? WHERE 卡號 = ?"), {Clock::dateText(kToday.addDays(-25)), x4});
        line("外租內閱", x4, QStringLiteral("已租"), kToday.addDays(-2), kToday.addDays(5), 900, 500);
        line("外租內閱", x4, QStringLiteral("已退"), kToday, kToday.addDays(7), 500, 500, 1, QStringLiteral("A"));
        exec(QStringLiteral("UPDATE 外租內閱 SET 還書日期 = ? WHERE 卡號 = ?"), {Clock::dateText(kToday), x4});
        if (addRule)
            exec(QStringLiteral("INSERT INTO 累加設定 (會員類別) VALUES ('零租')"));
        ShopSettings.startvol = startvol;
        ShopSettings.volumepk = 1;  // the calendar month

        int rentalReads = 0;
        setStatementObserver([&rentalReads](const QString &sql, const QVariantList &, qint64) {
            if (sql.contains(QStringLiteral("外租內閱歷史")))  // the rental tables, not the cart (外租內閱暫存)
                ++rentalReads;
        });
        CounterSession session;
        const CounterSession::LookUp found = session.lookUp(kindOfOption(0), card);
        QCOMPARE(int(found.kind), int(CounterSession::LookUp::Found));
        const CounterAnswer in = session.signIn(found.found);
        setStatementObserver({});
        QVERIFY2(in.result.done() && in.messages.isEmpty(), qPrintable(in.result.message));
        QCOMPARE(rentalReads, 1);

        const CardFigures &f = session.Figures;
        const std::optional<PastOverdue> past = pastOverdue(card);
        QVERIFY(past && f.pastOverdue);
        QCOMPARE(f.pastOverdue->books, past->books);
        QCOMPARE(f.pastOverdue->fees, past->fees);
        QCOMPARE(f.lastReturn, lastReturnDay(card));
        QCOMPARE(daysSince(f.lastRental, kToday), daysSinceLastRental(card, kToday));
        QCOMPARE(f.newBksOut, newOut);
        QCOMPARE(f.couponAToday, couponA);
        QCOMPARE(f.voucherUsed, voucher);
        QCOMPARE(f.addRulesOn, addRule);
        // The open lines' context takes the figures as read; on a server the
        // open lines and returned books too, read with them: no second read,
        // the same lines as reading them afresh gives.
        const bool server = shopDb().dialect().statementsAreRoundTrips();
        QCOMPARE(f.lines.has_value(), server);
        int laterReads = 0;
        setStatementObserver([&laterReads](const QString &, const QVariantList &, qint64) { ++laterReads; });
        const RentalContext rc = rentalContext(card, false, f, kToday);
        const ReturnedBooksList returned = returnedBooks(card, f);
        setStatementObserver({});
        QCOMPARE(laterReads, server ? 0 : 2);
        QCOMPARE(rc.newBksOut, newOut);
        QCOMPARE(rc.couponAToday, couponA ? -1 : 0);
        QCOMPARE(rc.voucherUsed, voucher ? -1 : 0);
        QCOMPARE(rc.addRulesOn, addRule ? -1 : 0);
        CardFigures unread = f;
        unread.lines.reset();
        const RentalContext afresh = rentalContext(card, false, unread, kToday);
        const auto cellsOf = [](const RentalContext &c) {
            QStringList out;
            for (const OpenLine &l : c.lines)
                out << QVariant(l.cells).toStringList().join(QLatin1Char('|'))
                           + QStringLiteral("|%1%2%3").arg(l.codeMark).arg(l.newMark).arg(l.overdue);
            out.sort();
            return out;
        };
        QCOMPARE(cellsOf(rc), cellsOf(afresh));
        QCOMPARE(rc.bksOut, afresh.bksOut);
        QCOMPARE(rc.todayOut, afresh.todayOut);
        QCOMPARE(rc.books, afresh.books);
        QCOMPARE(rc.overdueTotal, afresh.overdueTotal);
        const Recordset read = returnedBooks(card);
        QVERIFY(returned.ok && read.ok());
        QCOMPARE(returned.headers, read.fieldNames());
        const auto rowsOf = [](const QList<QVariantList> &rows) {
            QStringList out;
            for (const QVariantList &r : rows)
                out << QVariant(r).toStringList().join(QLatin1Char('|'));
            out.sort();
            return out;
        };
        QCOMPARE(rowsOf(returned.rows), rowsOf(read.rows()));
        // And the visit log of the sign-in, under the stored card.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租還會員記錄 WHERE 卡號 = ? AND 租況 = '租書-零租'"), {card}), 1);
    }

    // What else a sign-in reads (the station's cart lines, the card's plan,
    // the member's secondary cards, the pledge entries): on a server in one
    // statement, with the values and types the separate reads give, so the
    // checks, the greetings and the clear of another card's lines come out
    // the same; on SQLite read apart.
    void signInRowsAsTheSeparateReadsGiveThem_data()
    {
        QTest::addColumn<bool>("rows");
        QTest::addColumn<QDate>("planEnd");
        QTest::addColumn<int>("refusal");
        QTest::newRow("secondary cards, a plan, cart lines and pledges")
            << true << kToday.addDays(30) << int(Refusal::None);
        QTest::newRow("a plan past its term") << true << kToday.addDays(-1) << int(Refusal::PlanExpired);
        QTest::newRow("none of them") << false << QDate() << int(Refusal::None);
    }
    void signInRowsAsTheSeparateReadsGiveThem()
    {
        QFETCH(bool, rows);
        QFETCH(QDate, planEnd);
        QFETCH(int, refusal);
        member(QStringLiteral("V 1"), QStringLiteral("王明"), QString(), QString(), QString(), QString());
        member(QStringLiteral("W2"), QStringLiteral("李四"), QString(), QString(), QString(), QString());
        const Member m = found(QStringLiteral("V 1"));
        const Member other = found(QStringLiteral("W2"));
        // Rows of the other member and card in every table, which no read of this one takes.
        exec(QStringLiteral("INSERT INTO 會員副卡 (序號, 副卡號, 姓名, 生日) VALUES (?, 'S9', '別人', '900312')"), {other.number});
        exec(QStringLiteral("INSERT INTO 會員入方案 (卡號, 模式, 方案, 期限) VALUES ('W2', 1, 2, '2027-01-01')"));
        if (rows) {
            for (const auto &[card, name, born] : {std::tuple{"S2", "王二", "900101"}, std::tuple{"S1", "王一", "900312"}})
                exec(QStringLiteral("INSERT INTO 會員副卡 (序號, 副卡號, 姓名, 生日) VALUES (?, ?, ?, ?)"),
                     {m.number, QString::fromUtf8(card), QString::fromUtf8(name), QString::fromUtf8(born)});
            exec(QStringLiteral("INSERT INTO 會員副卡 (序號, 副卡號) VALUES (?, 'S3')"), {m.number});  // no name, no birthday
            // Two plan rows of the card: the first written is the member's.
            exec(QStringLiteral("INSERT INTO 會員入方案 (卡號, 模式, 方案, 期限, 單折扣, 免書數, 外折扣, 內折扣, 外金點, 內金點) "
                                "VALUES ('V 1', 0, 7, ?, 90, 2, 80, 70, 5, 6)"),
                 {Clock::dateText(planEnd)});
            exec(QStringLiteral("UPDATE 會員入方案 SET 內金點 = NULL WHERE 卡號 = 'V 1'"));
            exec(QStringLiteral("INSERT INTO 會員入方案 (卡號, 模式, 方案, 期限) VALUES ('V 1', 1, 3, '2027-01-01')"));
            for (const QVariant &card : {QVariant(QStringLiteral("W2")), QVariant(QStringLiteral("V 1")), QVariant()})
                exec(QStringLiteral("INSERT INTO %1 (卡號, 國際書碼, 書名) VALUES (?, '9789570000001', '海賊王 ')")
                         .arg(CounterCart::table()),
                     {card});
            for (const QVariant &item : {QVariant(QStringLiteral("證件")), QVariant(QStringLiteral("手錶")),
                                         QVariant(QStringLiteral("證件")), QVariant(QStringLiteral("  ")),
                                         QVariant(QStringLiteral("無押品")), QVariant(), QVariant(QStringLiteral("押金單"))})
                exec(QStringLiteral("INSERT INTO 抵押物品 (抵押物品) VALUES (?)"), {item});
        }

        const bool server = shopDb().dialect().statementsAreRoundTrips();
        int statements = 0;
        setStatementObserver([&statements](const QString &, const QVariantList &, qint64) { ++statements; });
        const std::optional<SignInRows> read = signInRows(m);
        QCOMPARE(statements, server ? 1 : 0);
        statements = 0;
        const CartLinesRead cart = cartLines(read);
        const Checks checked = check(m, QStringLiteral("普通"), QStringLiteral("V1"), 1, kToday, std::nullopt, read);
        const SecondaryCards cards = secondaryCards(m.number, kToday, read);
        setStatementObserver({});
        QCOMPARE(read.has_value(), server);
        QCOMPARE(statements, server ? 0 : 4);  // the cart, the pledges, the plan, the secondary cards

        // Each value as its type and text, a null as null.
        const auto typed = [](const QList<QVariantList> &in) {
            QStringList out;
            for (const QVariantList &r : in) {
                QStringList values;
                for (const QVariant &v : r)
                    values << QString::fromLatin1(v.metaType().name()) + QLatin1Char(':')
                                  + (v.isNull() ? QStringLiteral("null") : v.toString());
                out << values.join(QLatin1Char('|'));
            }
            return out;
        };
        const CartLinesRead cartApart = cartLines(std::nullopt);
        QVERIFY(cart.ok && cartApart.ok);
        QCOMPARE(typed(cart.rows), typed(cartApart.rows));
        QCOMPARE(cart.rows.size(), rows ? 3 : 0);
        if (read) {
            const std::optional<QVariantList> plan = planRow(m.card);
            QCOMPARE(read->plan.has_value(), plan.has_value());
            if (plan)
                QCOMPARE(typed({*read->plan}), typed({*plan}));
            QCOMPARE(typed(read->secondaryCards), typed(secondaryCardRows(m.number)));
            QCOMPARE(read->pledges, pledgeEntries());
        }

        const Checks apart = check(m, QStringLiteral("普通"), QStringLiteral("V1"), 1, kToday);
        QCOMPARE(int(checked.refusal), refusal);
        QCOMPARE(int(apart.refusal), refusal);
        QCOMPARE(checked.message, apart.message);
        QCOMPARE(checked.pledges, apart.pledges);
        QCOMPARE(checked.pledges.join(QLatin1Char(',')), rows ? QStringLiteral("手錶,證件,無,押金") : QStringLiteral("無,押金"));
        QCOMPARE(checked.pledgeText, apart.pledgeText);
        QCOMPARE(checked.plan, apart.plan);
        QCOMPARE(checked.plan[0], rows ? QStringLiteral("7") : QString());
        QCOMPARE(checked.plan[2], rows ? Clock::dateText(planEnd) : QString());
        QCOMPARE(checked.plan[8], QString());  // 內金點 null
        QCOMPARE(checked.planJoined, rows ? -1 : 0);
        QCOMPARE(checked.planExpired, apart.planExpired);

        const SecondaryCards cardsApart = secondaryCards(m.number, kToday);
        QCOMPARE(cards.any, rows);
        QCOMPARE(cardsApart.any, rows);
        QCOMPARE(cards.greeting, cardsApart.greeting);
        QCOMPARE(cards.greeting, rows ? QStringLiteral("副卡:S1  王一 今天生日:900312\r\n") : QString());

        // The session's sign-in: on a server those rows, the visit log and
        // the figures (with another card's line to clear, its delete and the
        // totals of the member's own), the station's mark of the member
        // signed in, and nothing more for the checks, the
        // greetings, the grid and the repeat check; the stale line cleared
        // and logged.
        CounterSession session;
        int all = 0, sideReads = 0;
        setStatementObserver([&all, &sideReads](const QString &sql, const QVariantList &, qint64) {
            ++all;
            for (const char *table : {"會員副卡", "會員入方案", "抵押物品"})
                if (sql.contains(QString::fromUtf8(table))) {
                    ++sideReads;
                    break;
                }
        });
        const CounterAnswer in = session.signIn(m);
        const int signInStatements = all;
        (void)check(m, QStringLiteral("普通"), QStringLiteral("V1"), 1, kToday, session.PointsRead, session.SignInRows);
        (void)secondaryCards(m.number, kToday, session.SignInRows);
        (void)rentalContext(m.card, false, session.Figures, kToday);
        (void)returnedBooks(m.card, session.Figures);
        setStatementObserver({});
        QVERIFY2(in.result.done(), qPrintable(in.result.message));
        QCOMPARE(sideReads, server ? 1 : 3);
        if (server) {
            QCOMPARE(all, signInStatements);
            // The rows, the visit log and the station's signed-in mark.
            if (!rows)
                QCOMPARE(signInStatements, 4);
        }
        QCOMPARE(in.log.size(), rows ? 1 : 0);
        if (rows)
            QCOMPARE(in.log.first().text, QStringLiteral("清除前一會員未確定的刷書:卡號W2 書碼9789570000001 海賊王"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(CounterCart::table())), rows ? 2 : 0);
    }

    // The visit log commits without waiting for the disk; the connection
    // is back to synced commits afterwards (a posting waits for one sync).
    void theVisitLogDoesNotWaitForTheDisk()
    {
        member(QStringLiteral("V1"), QStringLiteral("王明"), QString(), QString(), QString(), QString());
        if (shopDb().backend() != Backend::SQLite) {
            // PostgreSQL: alone, the visit log is one statement whose own
            // transaction does not wait; the session's commits still do.
            const Member m = found(QStringLiteral("V1"));
            QStringList sent;
            setStatementObserver([&sent](const QString &sql, const QVariantList &, qint64) { sent << sql; });
            QVERIFY(logVisit(m, QStringLiteral("零租")).done());
            setStatementObserver({});
            QCOMPARE(sent.size(), 1);
            QVERIFY(sent.first().contains(QStringLiteral("synchronous_commit")));
            QCOMPARE(shopDb().scalar(QStringLiteral("SHOW synchronous_commit")).toString(), QStringLiteral("on"));
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租還會員記錄 WHERE 卡號 = 'V1'")), 1);
            // Inside a transaction it is one of its writes: undone with it.
            {
                Transaction tx;
                QVERIFY(logVisit(m, QStringLiteral("點數")).done());
            }
            QCOMPARE(shopDb().scalar(QStringLiteral("SELECT 租況 FROM 租還會員記錄 WHERE 卡號 = 'V1'")).toString(),
                     QStringLiteral("租書-零租"));
            return;
        }
        QStringList levels;
        setStatementObserver([&levels](const QString &sql, const QVariantList &, qint64) {
            if (sql.contains(QStringLiteral("租還會員記錄")))
                levels << shopDb().scalar(QStringLiteral("PRAGMA main.synchronous")).toString();
        });
        QVERIFY(logVisit(found(QStringLiteral("V1")), QStringLiteral("零租")).done());
        setStatementObserver({});
        QCOMPARE(levels, (QStringList{QStringLiteral("1"), QStringLiteral("1")}));  // NORMAL: no sync at commit
        QCOMPARE(shopDb().scalar(QStringLiteral("PRAGMA main.synchronous")).toString(), QStringLiteral("2"));  // FULL
    }

    void pastOverdueOverBothTables()
    {
        const QString card = QStringLiteral("V 1");
        line("外租內閱", card, QStringLiteral("已還"), kToday.addDays(-20), kToday.addDays(-15), 2000);
        line("外租內閱歷史", card, QStringLiteral("已還"), kToday.addDays(-400), kToday.addDays(-390), 3050);
        line("外租內閱", card, QStringLiteral("已還"), kToday.addDays(-20), kToday.addDays(-15), 0);
        line("外租內閱", card, QStringLiteral("已租"), kToday.addDays(-20), kToday.addDays(-15), 900);
        line("外租內閱歷史", card, QStringLiteral("已退"), kToday.addDays(-20), kToday.addDays(-15), 900);
        line("外租內閱", QStringLiteral("V1"), QStringLiteral("已還"), kToday.addDays(-20), kToday.addDays(-15), 700);
        const auto past = pastOverdue(card);
        QVERIFY(past);
        QCOMPARE(past->books, QStringLiteral("2"));
        QCOMPARE(past->fees, QStringLiteral("50.5"));
        const auto none = pastOverdue(QStringLiteral("V9"));
        QVERIFY(none);
        QCOMPARE(none->books, QString());
        QCOMPARE(none->fees, QString());
    }

    void overdueEstimate_data()
    {
        QTest::addColumn<qint64>("perDay");  // hundredths
        QTest::addColumn<int>("daysPast");
        QTest::addColumn<QString>("estimate");
        QTest::newRow("due yesterday") << qint64(500) << 1 << "5";
        QTest::newRow("three days") << qint64(500) << 3 << "15";
        QTest::newRow("due today") << qint64(500) << 0 << "0";
        QTest::newRow("not yet due") << qint64(500) << -2 << "0";
        QTest::newRow("negative rate counts its size") << qint64(-500) << 2 << "10";
        QTest::newRow("half units") << qint64(250) << 3 << "7.5";
    }
    void overdueEstimate()
    {
        QFETCH(qint64, perDay);
        QFETCH(int, daysPast);
        QFETCH(QString, estimate);
        QCOMPARE(MemberSignIn::overdueEstimate(Money::fromHundredths(perDay), kToday.addDays(-daysPast), kToday).text(),
                 estimate);
    }

    void openRentalsWithMarksAndTotals()
    {
        const QString card = QStringLiteral("V 1");
        // Today, take-out, new, code A, due in a week.
        line("外租內閱", card, QStringLiteral("已租"), kToday, kToday.addDays(7), 0, 500, 1, QStringLiteral("A"));
        // In-shop today: not in today's count; next-new: marked, not counted new.
        line("外租內閱", card, QStringLiteral("已租"), kToday, kToday, 100, 500, 2, QString(), QStringLiteral("內閱"));
        // Still out in the history, three days overdue at 5 a day.
        line("外租內閱歷史", card, QStringLiteral("已租"), kToday.addDays(-10), kToday.addDays(-3), 0, 500, 1);
        line("外租內閱", card, QStringLiteral("已還"), kToday, kToday, 0, 500, 1);
        line("外租內閱", QStringLiteral("V1"), QStringLiteral("已租"), kToday, kToday, 0, 500, 1);
        exec(QStringLiteral("INSERT INTO 累加設定 (會員類別) VALUES ('零租')"));

        const RentalContext rc = rentalContext(card, false, 0, 0, kToday);
        QCOMPARE(rc.addRulesOn, -1);
        QCOMPARE(rc.bksOut, 3);
        QCOMPARE(rc.newBksOut, 2);
        QCOMPARE(rc.todayOut, 1);
        QCOMPARE(rc.books, 3);
        QCOMPARE(rc.overdueTotal.text(), QStringLiteral("15"));
        QCOMPARE(rc.couponAToday, -1);
        QStringList titles;
        QStringList fees;
        for (const OpenLine &l : rc.lines) {
            QCOMPARE(l.cells.size(), kOpenLineColumns);
            titles << l.cells.at(1).toString();
            fees << l.cells.at(6).toString();
        }
        titles.sort();
        QCOMPARE(titles, (QStringList{QStringLiteral("■★海賊王"), QStringLiteral("★◆海賊王"), QStringLiteral("★海賊王")}));
        QVERIFY(fees.contains(QStringLiteral("15")));
        QVERIFY(fees.contains(QStringLiteral("1")));

        const RentalContext none = rentalContext(QStringLiteral("V9"), false, 0, 0, kToday);
        QCOMPARE(none.bksOut, 0);
        QCOMPARE(none.newBksOut, 0);
        QCOMPARE(none.overdueTotal.text(), QStringLiteral("0"));
        QCOMPARE(none.couponAToday, 0);
    }

    void couponPeriods_data()
    {
        QTest::addColumn<int>("startvol");
        QTest::addColumn<int>("volumepk");
        QTest::addColumn<QDate>("rented");
        QTest::addColumn<int>("used");
        QTest::newRow("day: today") << 1 << 0 << kToday << -1;
        QTest::newRow("day: yesterday") << 1 << 0 << kToday.addDays(-1) << 0;
        QTest::newRow("month: first of the month") << 1 << 1 << QDate(2026, 3, 1) << -1;
        QTest::newRow("month: last of the month before") << 1 << 1 << QDate(2026, 2, 28) << 0;
        QTest::newRow("month: same month last year") << 1 << 1 << QDate(2025, 3, 12) << 0;
        QTest::newRow("year: first of January") << 1 << 2 << QDate(2026, 1, 1) << -1;
        QTest::newRow("year: last year's end") << 1 << 2 << QDate(2025, 12, 31) << 0;
        QTest::newRow("coupons off") << 0 << 1 << kToday << 0;
        QTest::newRow("no such period") << 1 << 3 << kToday << 0;
    }
    void couponPeriods()
    {
        QFETCH(int, startvol);
        QFETCH(int, volumepk);
        QFETCH(QDate, rented);
        QFETCH(int, used);
        exec(QStringLiteral("INSERT INTO 外租內閱歷史 (卡號, 租況, 日期, 方案備註) VALUES ('V1', '已還', ?, '憑卷租書')"),
             {Clock::dateText(rented)});
        QCOMPARE(rentalContext(QStringLiteral("V1"), false, startvol, volumepk, kToday).voucherUsed, used);
        // The walk-in reader gets no coupon counts.
        QCOMPARE(rentalContext(QStringLiteral("V1"), true, startvol, volumepk, kToday).voucherUsed, 0);
    }

    void birthdays_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("today");
        QTest::newRow("ROC six digits") << "650312" << true;
        QTest::newRow("ROC seven digits, other year") << "1000312" << true;
        QTest::newRow("ROC five digits") << "40312" << true;
        QTest::newRow("AD form of the card reader") << "1976/03/12" << true;
        QTest::newRow("four characters never") << "0312" << false;
        QTest::newRow("another day") << "650313" << false;
        QTest::newRow("empty") << "" << false;
    }
    void birthdays()
    {
        QFETCH(QString, stored);
        QFETCH(bool, today);
        QCOMPARE(birthdayToday(stored, kToday), today);
    }

    void greetingsOfTheMemberAndTheSecondaryCards()
    {
        QCOMPARE(memberBirthdayGreeting(QStringLiteral("V1"), QStringLiteral("王明"), QStringLiteral("650312")),
                 QStringLiteral("卡號:V1 姓名:王明\r\n 今天生日:650312"));
        QVERIFY(!secondaryCards(7, kToday).any);
        for (const auto &[card, name, born] : {std::tuple{"S1", "王一", "900312"}, std::tuple{"S2", "王二", "900101"},
                                               std::tuple{"S3", "王三", "1010312"}})
            exec(QStringLiteral("INSERT INTO 會員副卡 (序號, 副卡號, 姓名, 生日) VALUES (7, ?, ?, ?)"),
                 {QString::fromUtf8(card), QString::fromUtf8(name), QString::fromUtf8(born)});
        exec(QStringLiteral("INSERT INTO 會員副卡 (序號, 副卡號, 姓名, 生日) VALUES (8, 'S9', '別人', '900312')"));
        const SecondaryCards s = secondaryCards(7, kToday);
        QVERIFY(s.any);
        QStringList lines = s.greeting.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        lines.sort();
        QCOMPARE(lines, (QStringList{QStringLiteral("副卡:S1  王一 今天生日:900312"),
                                     QStringLiteral("副卡:S3  王三 今天生日:1010312")}));
        QVERIFY(s.greeting.endsWith(QStringLiteral("\r\n")));
    }

    void absenceAlert_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<bool>("alert");
        QTest::newRow("off") << qint64(0) << qint64(400) << false;
        QTest::newRow("exactly the limit") << qint64(30) << qint64(30) << false;
        QTest::newRow("one day more") << qint64(30) << qint64(31) << true;
        QTest::newRow("never rented") << qint64(30) << qint64(0) << false;
    }
    void absenceAlert()
    {
        QFETCH(qint64, limit);
        QFETCH(qint64, days);
        QFETCH(bool, alert);
        const auto text = MemberSignIn::absenceAlert(limit, days);
        QCOMPARE(bool(text), alert);
        if (text)
            QCOMPARE(*text, QStringLiteral("目前登入的會員距離上次租書時間\r\n已超過 %1 天未再租書!!").arg(days));
    }

    void daysSinceTheLastRental()
    {
        QCOMPARE(daysSinceLastRental(QStringLiteral("V1"), kToday), 0);
        line("外租內閱歷史", QStringLiteral("V1"), QStringLiteral("已還"), kToday.addDays(-40), kToday);
        QCOMPARE(daysSinceLastRental(QStringLiteral("V1"), kToday), 40);
        line("外租內閱", QStringLiteral("V1"), QStringLiteral("已退"), kToday.addDays(-31), kToday);
        QCOMPARE(daysSinceLastRental(QStringLiteral("V1"), kToday), 31);
        line("外租內閱", QStringLiteral("V1"), QStringLiteral("已租"), kToday, kToday);
        QCOMPARE(daysSinceLastRental(QStringLiteral("V1"), kToday), 0);
    }

    void preOrderDepositsOfOpenOrders()
    {
        QCOMPARE(preOrderDeposits(QStringLiteral("V1")), QStringLiteral("0"));
        exec(QStringLiteral("INSERT INTO 預購記錄 (卡號, 訂金, 取書) VALUES ('V1', 100, 'N'), ('V1', 50, 'N'), "
                            "('V1', 80, 'Y'), ('V2', 70, 'N')"));
        QCOMPARE(preOrderDeposits(QStringLiteral("V1")), QStringLiteral("150"));
    }

    void lastReturns()
    {
        QVERIFY(!lastReturnDay(QStringLiteral("V1")).isValid());
        const QDate earlier = kToday.addDays(-9), last = kToday.addDays(-2);
        for (const auto &[table, returned] : {std::pair{"外租內閱", last}, std::pair{"外租內閱歷史", last},
                                              std::pair{"外租內閱", earlier}})
            exec(QStringLiteral("INSERT INTO %1 (卡號, 租況, 還書日期, 租金, 扣金) VALUES ('V1', '已還', ?, 1500, 500)")
                     .arg(QString::fromUtf8(table)),
                 {Clock::dateText(returned)});
        QCOMPARE(lastReturnDay(QStringLiteral("V1")), last);
        const ReturnedBooks books = lastReturnBooks(QStringLiteral("V1"), last);
        QCOMPARE(books.rows.size(), 2);
        QCOMPARE(books.rent, Money::whole(30));
        QCOMPARE(books.fees, Money::whole(10));
        QCOMPARE(books.rows.first().value(6).toString(), QStringLiteral("15"));  // 租金 as an amount
        const LastReturnLabels money = lastReturnLabels(QStringLiteral("零租"), 2, Money::whole(30), Money::whole(10));
        QCOMPARE(money.books, QStringLiteral("書數計：2 本"));
        QCOMPARE(money.rent, QStringLiteral("租金計：30 元"));
        QCOMPARE(money.fees, QStringLiteral("扣金計：10 元"));
        const LastReturnLabels points = lastReturnLabels(QStringLiteral("點數"), 2, Money::whole(30), Money::whole(10));
        QCOMPARE(points.rent, QStringLiteral("租點計：30 點"));
        QCOMPARE(points.fees, QStringLiteral("扣點計：10 點"));
        QCOMPARE(returnedBooks(QStringLiteral("V1")).RecordCount(), 3);
    }

    void theThirtyLatestReturnDaysOverBothTables()
    {
        // 32 return days; the newest also in the live table, with its charges
        // added; a line not 已還 and another card's are left out.
        for (int d = 0; d < 32; ++d)
            exec(QStringLiteral("INSERT INTO 外租內閱歷史 (卡號, 租況, 還書日期, 日期, 租金, 扣金) VALUES ('V1', '已還', ?, ?, 1000, ?)"),
                 {Clock::dateText(kToday.addDays(-d)), Clock::dateText(kToday.addDays(-d - 3)), d == 0 ? 250 : 0});
        exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 租況, 還書日期, 日期, 租金, 扣金) VALUES ('V1', '已還', ?, ?, 1000, 300)"),
             {Clock::dateText(kToday), Clock::dateText(kToday.addDays(-9))});
        exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 租況, 還書日期, 扣金) VALUES ('V1', '已退', ?, 9900)"),
             {Clock::dateText(kToday)});
        exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 租況, 還書日期, 扣金) VALUES ('V2', '已還', ?, 9900)"),
             {Clock::dateText(kToday.addDays(1))});
        const ReturnDays days = lastReturnDays(QStringLiteral("V1"));
        QVERIFY2(days.ok, qPrintable(days.error));
        QCOMPARE(days.days.size(), 30);
        QCOMPARE(days.days.first().day, kToday);
        QCOMPARE(days.days.first().fees, Money::fromHundredths(550));
        QCOMPARE(days.days.last().day, kToday.addDays(-29));
        QCOMPARE(returnDayEntry(days.days.first()), Clock::dateText(kToday) + QStringLiteral(" 扣:5.5"));
        QCOMPARE(returnDayEntry(days.days.at(1)), Clock::dateText(kToday.addDays(-1)) + QStringLiteral(" 扣:0"));
        // The day's books from both tables, oldest rental first.
        const ReturnedBooks books = lastReturnBooks(QStringLiteral("V1"), kToday);
        QCOMPARE(books.rows.size(), 2);
        QCOMPARE(books.rows.at(0).value(8).toString(), Clock::dateText(kToday.addDays(-9)));
        QCOMPARE(books.fees, Money::fromHundredths(550));
        QVERIFY(lastReturnDays(QStringLiteral("NOBODY")).days.isEmpty());
    }

    void recommendationsSkipWhatWasRead()
    {
        auto book = [](const char *code, const char *title, const char *author, int stock) {
            exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 作者, 系列, 類別, 櫃位, 庫存) VALUES (?, ?, ?, ?, '漫畫', 'A1', ?)"),
                 {QString::fromUtf8(code), QString::fromUtf8(title), QString::fromUtf8(author), QString::fromUtf8(author),
                  stock});
        };
        book("B1", "甲一", "甲", 0);
        book("B2", "甲二", "甲", 1);
        book("B3", "甲三", "甲", 0);
        book("C1", "乙一", "乙", 1);
        book("C2", "乙二", "乙", 1);
        for (const char *code : {"B1", "B1", "C1"})
            exec(QStringLiteral("INSERT INTO 外租內閱歷史 (卡號, 租況, 國際書碼, 書名, 數量) "
                                "SELECT 'V1', '已還', 國際書碼, 書名, 1 FROM 店內書籍 WHERE 國際書碼 = ?"),
                 {QString::fromUtf8(code)});
        // A volume of 甲二 still out: its title is read.
        exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 租況, 國際書碼, 書名, 數量) VALUES ('V1', '已租', 'X9', '甲二', 1)"));
        // The bar a sign-in fills: three titles per name.
        using namespace Recommendations;
        const QStringList names = rankedNames(QStringLiteral("V1"), Basis::Author);
        QCOMPARE(names.first(), QStringLiteral("甲"));
        QVERIFY(names.contains(QStringLiteral("乙")));
        const QList<Offer> offered = offers(QStringLiteral("V1"), names, Basis::Author, Grain::Title, kPerNameAtSignIn);
        QCOMPARE(offered.size(), 1);
        QCOMPARE((QStringList{QString::number(offered[0].number), offered[0].title, offered[0].category,
                              offered[0].shelf, offered[0].name}),
                 (QStringList{QStringLiteral("1"), QStringLiteral("乙二"), QStringLiteral("漫畫"), QStringLiteral("A1"),
                              QStringLiteral("乙")}));
        // X9 is not in the catalogue: it counts for no series.
        QCOMPARE(rankedNames(QStringLiteral("V1"), Basis::Series), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
        QCOMPARE(rankedNames(QStringLiteral("V9"), Basis::Author), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestMemberSignIn)
#include "tstdb_membersignin.moc"
