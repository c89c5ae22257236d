// What the member look-up prompts decide: whole-value matching by one key
// field, the class each top-up serves and its refusals, the zero-rent to points
// conversion of the one member chosen (a points balance the card has stays),
// the timed-reading fill, and a failed query reported as a failure, never as
// "not a member".
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Records.h"
#include "counter/MemberLookup.h"

#include <QtTest>

using namespace ShopRows;
using MemberLookup::TopUp;

namespace {
// The values 0 to 5 are the field numbers the look-up takes, so their order matters. The prompt
// tests index their counter keys the same way: 0 is the name, 1 the card, 5 the ID number.
enum Field { Name, Card, Phone, Mobile, Birthday, IdNumber };

// Keeps the order in which the look-up returned the members. The tests sort the result before
// comparing, so they do not depend on row order.
QStringList cards(const QList<MemberLookup::Member> &members)
{
    QStringList out;
    for (const MemberLookup::Member &m : members)
        out << m.card;
    return out;
}

// Takes the first match, or a default-constructed Member when the card is not found. The result
// state is not checked here, so a mistyped card shows up only in the caller's later comparisons.
MemberLookup::Member member(const QString &card)
{
    const MemberLookup::Matches m = MemberLookup::find(Card, card);
    return m.members.value(0);
}

// Reads the class straight from the table rather than through MemberLookup, so a test sees what
// was stored and not what the look-up reports.
QString memberClass(const QString &card)
{
    return shopDb().scalar(QStringLiteral("SELECT 類別 FROM 客戶資料 WHERE 卡號 = ?"), {card}).toString();
}
}  // namespace

class TestMemberLookup : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    // Qt Test runs this before every test function and again before every data row. A row may
    // therefore convert members or drop tables without affecting the next one.
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // P1 and Z1 share a phone; Z2 and Z3 share another; 王大 is part of 王大明.
        exec(QStringLiteral(
            "INSERT INTO 客戶資料 (卡號, 姓名, 電話, 手機, 生日, 身份證, 類別) VALUES "
            "('P1', '王大明', '0221234', '0911000001', '0650101', 'A123456789', '點數'), "
            "('Z1', '王大', '0221234', '0911000002', '0700202', 'B123456789', '零租'), "
            "('Z2', '林美', '0331234', '0911000003', '0750303', 'C123456789', '零租'), "
            "('Z3', '林美玉', '0331234', '0911000004', '0750303', 'D123456789', '零租'), "
            "('M1', '陳包', '0441234', '0911000005', '0800404', 'E123456789', '包月')"));
    }
    void cleanup() { shop.reset(); }

    // The expected cards must be listed in sorted order, because the test sorts what it gets
    // before comparing.
    void matchesWholeValuesOnly_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("whole name") << int(Name) << "王大" << QStringList{"Z1"};
        // 林 begins both 林美 and 林美玉, so a prefix search would return Z2 and Z3 here.
        QTest::newRow("part of a name") << int(Name) << "林" << QStringList{};
        QTest::newRow("last four of a phone") << int(Phone) << "1234" << QStringList{};
        QTest::newRow("shared phone") << int(Phone) << "0331234" << QStringList{"Z2", "Z3"};
        QTest::newRow("last four of a mobile") << int(Mobile) << "0001" << QStringList{};
        QTest::newRow("mobile") << int(Mobile) << "0911000004" << QStringList{"Z3"};
        QTest::newRow("birthday") << int(Birthday) << "0750303" << QStringList{"Z2", "Z3"};
        QTest::newRow("ID number") << int(IdNumber) << "E123456789" << QStringList{"M1"};
        // The match is case-sensitive at this level. The top-up prompt turns typed letters into
        // capitals itself, which is how a typed p1 still reaches P1.
        QTest::newRow("card, other case") << int(Card) << "p1" << QStringList{};
        // Spliced into the statement text, this value would make the condition true for all five
        // members. The empty result shows that it is compared as one string.
        QTest::newRow("a quote is only a character") << int(Card) << "P1' OR '1'='1" << QStringList{};
    }
    void matchesWholeValuesOnly()
    {
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QStringList, found);
        const MemberLookup::Matches m = MemberLookup::find(field, value);
        // Finding nobody still counts as done here: an empty list is a normal answer from find().
        // The top-up and reading searches built for the prompts are what turn it into a refusal.
        QVERIFY(m.result.done());
        QStringList got = cards(m.members);
        got.sort();
        QCOMPARE(got, found);
        // A match carries the value it was searched by, not its card: both members found under
        // 0331234 have that phone number as their key.
        for (const MemberLookup::Member &one : m.members)
            QCOMPARE(one.key, value);
    }

    void aFieldOutsideTheListIsRefused()
    {
        // These are the nearest values on either side of the valid range 0 to 5. The refusal must
        // come even though P1 is an existing card.
        for (int field : {-1, 6}) {
            const MemberLookup::Matches m = MemberLookup::find(field, QStringLiteral("P1"));
            QVERIFY(m.result.refused());
            QCOMPARE(m.result.message, MemberLookup::kPickAField);
        }
    }

    // An empty refusal means that the search must succeed with an empty message. The conversion
    // flag covers the whole result, not a single member.
    void topUpCandidates_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<bool>("conversion");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("points member") << int(TopUp::Points) << int(Card) << "P1" << QStringList{"P1"} << false << "";
        // P1 and Z1 both have this phone, but a points member on the key takes precedence. Z1 is
        // left out and no conversion is offered, so the operator is not asked to choose.
        QTest::newRow("points and zero-rent on one key: the points member")
            << int(TopUp::Points) << int(Phone) << "0221234" << QStringList{"P1"} << false << "";
        QTest::newRow("zero-rent: offered a conversion")
            << int(TopUp::Points) << int(Card) << "Z1" << QStringList{"Z1"} << true << "";
        // With no points member on the key, both zero-rent members come back as candidates. Which
        // of them is converted is settled later, when one is chosen.
        QTest::newRow("two zero-rent members on one key")
            << int(TopUp::Points) << int(Phone) << "0331234" << QStringList{"Z2", "Z3"} << true << "";
        QTest::newRow("points: monthly member")
            << int(TopUp::Points) << int(Card) << "M1" << QStringList{} << false
            << "卡號：M1　並非〔點數會員或(零租會員可支援轉點數會員)〕";
        QTest::newRow("monthly member") << int(TopUp::Month) << int(Name) << "陳包" << QStringList{"M1"} << false << "";
        QTest::newRow("monthly: zero-rent member")
            << int(TopUp::Month) << int(Card) << "Z1" << QStringList{} << false << "卡號：Z1　並非〔包月會員〕";
        // The same two members as in the points search above, but a discount card serves the
        // zero-rent class directly, so the conversion flag stays false.
        QTest::newRow("discount card: zero-rent members")
            << int(TopUp::Disc) << int(Phone) << "0331234" << QStringList{"Z2", "Z3"} << false << "";
        QTest::newRow("discount card: points member")
            << int(TopUp::Disc) << int(Card) << "P1" << QStringList{} << false << "卡號：P1　並非〔零租會員〕";
        QTest::newRow("discount card: part of a phone")
            << int(TopUp::Disc) << int(Phone) << "1234" << QStringList{} << false << "電話：1234　並非〔零租會員〕";
        QTest::newRow("no field chosen")
            << int(TopUp::Points) << -1 << "P1" << QStringList{} << false << MemberLookup::kPickAField;
    }
    void topUpCandidates()
    {
        QFETCH(int, kind);
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QStringList, found);
        QFETCH(bool, conversion);
        QFETCH(QString, refusal);
        // The kind travels through the data table as an int and is cast back to the enumeration
        // here.
        const MemberLookup::TopUpSearch s = MemberLookup::searchTopUp(TopUp(kind), field, value);
        QStringList got = cards(s.members);
        got.sort();
        QCOMPARE(got, found);
        QCOMPARE(s.needsConversion, conversion);
        QCOMPARE(s.result.refused(), !refusal.isEmpty());
        QCOMPARE(s.result.message, refusal);
    }

    // The question quotes the field label and the value searched, not a card, so it reads the same
    // whichever of Z2 and Z3 was chosen.
    void conversionQuestionNamesTheKey()
    {
        QCOMPARE(MemberLookup::conversionQuestion(Phone, QStringLiteral("0331234")),
                 QStringLiteral("電話：0331234　並非〔點數會員〕\r\n系統支援{零租}轉{點數}會員,是否要進行轉換?\r\n"
                                "當確定{零租}轉{點數},★現在若是{租書狀態};請一定要重新登入會員★"));
    }

    void conversionTurnsOnlyTheChosenMember_data()
    {
        QTest::addColumn<bool>("hasBalance");
        QTest::newRow("no points row yet") << false;
        QTest::newRow("a points row with a balance") << true;
    }
    void conversionTurnsOnlyTheChosenMember()
    {
        QFETCH(bool, hasBalance);
        // Points are stored in hundredths: the 5000 written here reads back as 50 through
        // wholeAmount(). The rate of 90 differs from the 100 a new row gets, so an overwritten row
        // would show.
        if (hasBalance)
            exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 折數) VALUES ('Z3', 5000, 90)"));
        // A row without a card, and another member's row, are no business of this conversion.
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 折數) VALUES ('', 700, 100), ('P1', 1200, 100)"));
        // Z3 is looked up by card, so the conversion receives one member although Z2 has the same
        // phone.
        const PostingResult r = MemberLookup::convertToPoints(member(QStringLiteral("Z3")));
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(memberClass(QStringLiteral("Z3")), QStringLiteral("點數"));
        QCOMPARE(memberClass(QStringLiteral("Z2")), QStringLiteral("零租"));  // shares the phone
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點數會員 WHERE 卡號 = 'Z3'")), 1);
        // An existing balance survives the conversion, while a newly made row starts at 0 points
        // with a rate of 100.
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = 'Z3'")), hasBalance ? 50 : 0);
        QCOMPARE(count(QStringLiteral("SELECT 折數 FROM 點數會員 WHERE 卡號 = 'Z3'")), hasBalance ? 90 : 100);
        // Three rows in both cases: the empty card, P1, and Z3's own row, which either existed
        // already or was added by the conversion.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點數會員")), 3);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點數會員 WHERE 卡號 = 'Z2'")), 0);
    }

    void conversionOfAMemberChangedMeanwhileIsRefused()
    {
        // The member is fetched before the class changes, so it still describes Z1 as zero-rent.
        // The conversion has to go by the stored class, not by this older copy.
        const MemberLookup::Member z1 = member(QStringLiteral("Z1"));
        exec(QStringLiteral("UPDATE 客戶資料 SET 類別 = '包月' WHERE 卡號 = 'Z1'"));  // another station
        const PostingResult r = MemberLookup::convertToPoints(z1);
        QVERIFY(r.refused());
        QCOMPARE(memberClass(QStringLiteral("Z1")), QStringLiteral("包月"));
        // The refusal must leave no half-done work: no points row was added for Z1 either.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點數會員")), 0);
    }

    void aFailedConversionChangesNoClass()
    {
        const MemberLookup::Member z1 = member(QStringLiteral("Z1"));
        // Without this table the points row cannot be written. The class must then stay as it was,
        // or Z1 would be a points member without a balance row.
        exec(QStringLiteral("DROP TABLE 點數會員"));
        const PostingResult r = MemberLookup::convertToPoints(z1);
        QVERIFY(r.failed());
        QVERIFY(r.message.startsWith(QStringLiteral("零租轉點數失敗：")));
        // Something has to follow the fixed prefix, so the operator learns more than that the
        // conversion failed.
        QVERIFY(r.message.size() > QStringLiteral("零租轉點數失敗：").size());
        QCOMPARE(memberClass(QStringLiteral("Z1")), QStringLiteral("零租"));
    }

    void aFailedQueryIsNoRefusal()
    {
        exec(QStringLiteral("DROP TABLE 客戶資料"));
        const MemberLookup::TopUpSearch top = MemberLookup::searchTopUp(TopUp::Points, Card, QStringLiteral("P1"));
        QVERIFY(top.result.failed());
        QVERIFY(top.result.message.startsWith(QStringLiteral("查詢會員失敗：")));
        QVERIFY(top.members.isEmpty());
        const MemberLookup::Matches reading = MemberLookup::searchReading(Card, QStringLiteral("P1"));
        QVERIFY(reading.result.failed());
        // 並非 is the wording of the refusals. Its absence shows that a broken query does not tell
        // the operator that the person is not a member.
        QVERIFY(!reading.result.message.contains(QStringLiteral("並非")));
    }

    void eachTopUpHasItsPurchaseWindow()
    {
        QCOMPARE(MemberLookup::purchaseWindow(TopUp::Points), QStringLiteral("Frm_user_vipadd"));
        QCOMPARE(MemberLookup::purchaseWindow(TopUp::Month), QStringLiteral("Frm_user_monadd"));
        QCOMPARE(MemberLookup::purchaseWindow(TopUp::Disc), QStringLiteral("Frm_user_discadd"));
        // No top-up asked means no window name, so a caller has to handle an empty string.
        QCOMPARE(MemberLookup::purchaseWindow(TopUp::None), QString());
    }

    void readingFill_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("pointsRow");  // "" none
        QTest::addColumn<QString>("fill");       // card|class|points
        QTest::addColumn<QString>("refusal");
        QTest::newRow("zero-rent") << "Z1" << "" << "Z1|零租|0" << "";
        QTest::newRow("monthly") << "M1" << "" << "M1|包月|0" << "";
        QTest::newRow("points, 35") << "P1" << "35" << "P1|點數|35" << "";
        // The one row that expects both a fill and a refusal: the member exists, so card and class
        // are given with 0 points, and the message reports the missing balance.
        QTest::newRow("points without its row") << "P1" << "" << "P1|點數|0" << "系統在〔點數會員〕未找到卡號：P1";
    }
    void readingFill()
    {
        QFETCH(QString, card);
        QFETCH(QString, pointsRow);
        QFETCH(QString, fill);
        QFETCH(QString, refusal);
        if (!pointsRow.isEmpty())
            exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 折數) VALUES (?, ?, 100)"), {card, Money::whole(pointsRow.toLongLong()).toColumn()});
        const MemberLookup::ReadingOutcome o = MemberLookup::readingFill(member(card));
        // The fill must be present in every row, the refused one included, and it is checked
        // before being dereferenced below.
        QVERIFY(o.fill);
        QCOMPARE(QStringList({o.fill->card, o.fill->memberClass, o.fill->points}).join(QLatin1Char('|')), fill);
        QCOMPARE(o.result.refused(), !refusal.isEmpty());
        QCOMPARE(o.result.message, refusal);
    }

    void readingOfANonMemberAndAFailedPointsQuery()
    {
        const MemberLookup::Matches none = MemberLookup::searchReading(Phone, QStringLiteral("1234"));
        QVERIFY(none.result.refused());
        QCOMPARE(none.result.message, QStringLiteral("電話：1234　並非〔會員〕"));
        const MemberLookup::Member p1 = member(QStringLiteral("P1"));
        exec(QStringLiteral("DROP TABLE 點數會員"));
        // Unlike a missing points row, a failed points query gives no fill at all, so an unknown
        // balance is not passed on as 0.
        const MemberLookup::ReadingOutcome o = MemberLookup::readingFill(p1);
        QVERIFY(o.result.failed());
        QVERIFY(!o.fill);
    }
};

QTEST_MAIN(TestMemberLookup)
#include "tstdb_memberlookup.moc"
