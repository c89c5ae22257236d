// Adding, changing and deleting members on the shop database: card-number
// proposals, the duplicate refusals, the delete guards and what a delete
// removes, and the member's secrets.
#include "TestShop.h"

#include "core/Clock.h"
#include "db/QueryFacade.h"
#include "core/Records.h"
#include "members/MemberRecords.h"

#include <QtTest>

using namespace MemberRecords;

namespace {

// Without secrets unless a test sets them: hashing is slow on purpose.
MemberForm newMember(const QString &card, const QString &id = QString())
{
    MemberForm f;
    f.date = QStringLiteral("03-14-2026");
    f.kind = QStringLiteral("點數");
    f.card = card;
    f.protect = QStringLiteral("Y");
    f.name = QStringLiteral("王小明");
    f.sex = QStringLiteral("男");
    f.birthday = QStringLiteral("721122");
    f.idNumber = id;
    f.deposit = QStringLiteral("500");
    f.discount = QStringLiteral("90");
    f.right = QStringLiteral("2");
    f.limit = QStringLiteral("5");
    f.newLimit = QStringLiteral("1");
    f.adultUnlocked = true;
    f.repeatPrompt = QStringLiteral("Y");
    f.depositPrompt = QStringLiteral("N");
    return f;
}

QVariant column(const QString &card, const QString &name)
{
    return shopDb().scalar(QStringLiteral("SELECT %1 FROM 客戶資料 WHERE 卡號 = ?").arg(name), {card});
}

qint64 count(const QString &sql, const QVariantList &params = {})
{
    return shopDb().scalar(sql, params).toLongLong();
}

void exec(const QString &sql, const QVariantList &params = {})
{
    const SqlResult r = MSSQLMod::ExecSql(sql, params);
    if (!r)
        qFatal("%s: %s", qPrintable(sql), qPrintable(r.error));
}

void rental(const char *table, const QString &card, const QString &state)
{
    exec(QStringLiteral("INSERT INTO %1 (卡號, 租況, 國際書碼) VALUES (?, ?, ?)").arg(QString::fromUtf8(table)),
         {card, state, QStringLiteral("9789570000001")});
}

}  // namespace

class TestMemberRecords : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        ShopSettings.VipCodePrefix = QStringLiteral("V");
        ShopSettings.VipCodeLen = 9;
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    void cleanup() { shop.reset(); }

    void addWritesTheBoxes()
    {
        Clock::set(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
        MemberForm f = newMember(QStringLiteral("V000000001"), QStringLiteral("A123456789"));
        f.password = QStringLiteral("AB12");
        f.netPassword = QStringLiteral("9517");
        QVERIFY(addMember(f).done());
        const QString card = QStringLiteral("V000000001");
        QCOMPARE(column(card, QStringLiteral("日期")).toString(), QStringLiteral("2026-03-14"));
        QCOMPARE(column(card, QStringLiteral("保密")).toLongLong(), 1);
        QCOMPARE(column(card, QStringLiteral("押金")).toLongLong(), 500);
        QCOMPARE(column(card, QStringLiteral("折扣")).toLongLong(), 90);
        QCOMPARE(column(card, QStringLiteral("租權")).toLongLong(), 2);
        QCOMPARE(column(card, QStringLiteral("新限本")).toLongLong(), 1);
        QCOMPARE(column(card, QStringLiteral("年禁")).toLongLong(), 1);
        QCOMPARE(column(card, QStringLiteral("租況")).toString(), QStringLiteral("普通"));
        QCOMPARE(column(card, QStringLiteral("租書次數")).toLongLong(), 0);
        QCOMPARE(column(card, QStringLiteral("押金提示")).toString(), QStringLiteral("N"));
        QVERIFY(!column(card, QStringLiteral("編號")).isNull());

        // The secrets are stored hashed and checked through the card.
        const QString stored = column(card, QStringLiteral("密碼")).toString();
        QVERIFY(!stored.isEmpty());
        QVERIFY(!stored.contains(QStringLiteral("AB12")));
        QVERIFY(column(card, QStringLiteral("網碼")).toString() != QStringLiteral("9517"));
        QVERIFY(memberPasswordMatches(card, QStringLiteral("AB12")));
        QVERIFY(!memberPasswordMatches(card, QStringLiteral("ab12")));
        QVERIFY(memberNetPasswordMatches(card, QStringLiteral("9517")));
        QVERIFY(!memberNetPasswordMatches(QStringLiteral("V999999999"), QStringLiteral("9517")));
    }

    void addRefusals_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("message");
        const QString duplicate = QStringLiteral("〔客戶：卡號 or 身份證〕已重複,無法〔新增〕!!\n請使用〔修改〕功能");
        QTest::newRow("empty card") << "" << "B123456780" << "會員卡號不可空白!!";
        QTest::newRow("stored card") << "V000000001" << "B123456780" << duplicate;
        QTest::newRow("stored card in another case") << "v000000001" << "" << duplicate;
        QTest::newRow("ID of another member") << "V000000009" << "A123456789" << duplicate;
        QTest::newRow("empty ID beside members without one") << "V000000009" << "" << "";
    }
    void addRefusals()
    {
        QFETCH(QString, card);
        QFETCH(QString, id);
        QFETCH(QString, message);
        QVERIFY(addMember(newMember(QStringLiteral("V000000001"), QStringLiteral("A123456789"))).done());
        QVERIFY(addMember(newMember(QStringLiteral("V000000002"))).done());  // no ID number
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料"));
        const Outcome o = addMember(newMember(card, id));
        QCOMPARE(o.message, message);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")), before + (message.isEmpty() ? 1 : 0));
    }

    void dateBoxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QVariant>("stored");  // null: refused, nothing written
        QTest::newRow("as the box shows it") << "03-14-2026" << QVariant("2026-03-14");
        QTest::newRow("year first with slashes") << "2026/3/4" << QVariant("2026-03-04");
        QTest::newRow("a word") << "soon" << QVariant();
        QTest::newRow("no such day") << "02-30-2026" << QVariant();
    }
    void dateBoxes()
    {
        QFETCH(QString, box);
        QFETCH(QVariant, stored);
        const QString refusal = QStringLiteral("〔日期〕不是正確的日期(月-日-西元年),無法儲存!!");
        MemberForm f = newMember(QStringLiteral("V000000001"));
        f.date = box;
        const Outcome added = addMember(f);
        QCOMPARE(added.message, stored.isNull() ? refusal : QString());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")), stored.isNull() ? 0 : 1);
        if (!stored.isNull())
            QCOMPARE(column(f.card, QStringLiteral("日期")), stored);

        // A change with the box: refused whole, the name typed with it stays unwritten.
        MemberForm kept = newMember(QStringLiteral("V000000002"));
        kept.date = QStringLiteral("01-02-2026");
        QVERIFY(addMember(kept).done());
        kept.date = box;
        kept.name = QStringLiteral("改名");
        const Outcome changed = updateMember(kept.card, kept);
        QCOMPARE(changed.message, stored.isNull() ? refusal : QString());
        QCOMPARE(column(kept.card, QStringLiteral("日期")), stored.isNull() ? QVariant("2026-01-02") : stored);
        QCOMPARE(column(kept.card, QStringLiteral("姓名")).toString() == kept.name, !stored.isNull());
    }

    void changeKeepsCountersAndUntypedSecrets()
    {
        const QString card = QStringLiteral("V000000001");
        MemberForm added = newMember(card);
        added.netPassword = QStringLiteral("9517");
        QVERIFY(addMember(added).done());
        exec(QStringLiteral("UPDATE 客戶資料 SET 租書次數 = 7, 租況 = '停租', 回饋金 = 30 WHERE 卡號 = ?"), {card});
        const QString netHash = column(card, QStringLiteral("網碼")).toString();
        QVERIFY(!netHash.isEmpty());

        MemberForm f = newMember(card);
        f.name = QStringLiteral("王大明");
        f.deposit = QStringLiteral("9999");  // deposits change only at the deposit windows
        f.password = QStringLiteral("NEW1");
        f.netPassword.clear();  // left empty: the stored one stays
        QVERIFY(updateMember(card, f).done());
        QCOMPARE(column(card, QStringLiteral("姓名")).toString(), QStringLiteral("王大明"));
        QCOMPARE(column(card, QStringLiteral("押金")).toLongLong(), 500);
        QCOMPARE(column(card, QStringLiteral("租書次數")).toLongLong(), 7);
        QCOMPARE(column(card, QStringLiteral("租況")).toString(), QStringLiteral("停租"));
        QCOMPARE(column(card, QStringLiteral("回饋金")).toLongLong(), 30);
        QCOMPARE(column(card, QStringLiteral("網碼")).toString(), netHash);
        QVERIFY(memberPasswordMatches(card, QStringLiteral("NEW1")));

        QCOMPARE(updateMember(QString(), f).message, QStringLiteral("請先指定(選取)要修改的資料項!!"));
        f.card.clear();
        QCOMPARE(updateMember(card, f).message, QStringLiteral("會員卡號不可空白!!"));

        // Deleted at another station meanwhile: nothing written, no error.
        f.card = QStringLiteral("V000000005");
        QVERIFY(updateMember(QStringLiteral("V000000005"), f).done());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 卡號 = ?"), {f.card}), 0);
    }

    void deleteGuards_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("counterCard");
        QTest::addColumn<QString>("refusal");
        const QString card = QStringLiteral("卡號:V000000001 , ");
        QTest::newRow("nothing in the way") << "" << "" << "";
        QTest::newRow("book out") << "live" << "" << card + "尚有已租未還書數:1 ;無法刪除!";
        QTest::newRow("book out in the history") << "history" << "" << card + "尚有已租未還書數:1 ;無法刪除!";
        QTest::newRow("out in both tables") << "both" << "" << card + "尚有已租未還書數:2 ;無法刪除!";
        QTest::newRow("returned books do not count") << "returned" << "" << "";
        QTest::newRow("reservation") << "reservation" << "" << card + "尚有預約書數:1 ;無法刪除!";
        QTest::newRow("in this station's cart") << "cart" << "" << card + "正在租書狀態中;無法刪除!";
        QTest::newRow("another station's cart") << "other cart" << "" << "";
        QTest::newRow("signed in at the counter") << "" << "V000000001" << card + "正登入租還狀態中;無法刪除!";
        QTest::newRow("another member at the counter") << "" << "V000000002" << "";
    }
    void deleteGuards()
    {
        QFETCH(QString, setup);
        QFETCH(QString, counterCard);
        const QString card = QStringLiteral("V000000001");
        ServerSettings.StationSuffix = QStringLiteral("A");
        QVERIFY(addMember(newMember(card)).done());
        if (setup == QLatin1String("live") || setup == QLatin1String("both"))
            rental("外租內閱", card, QStringLiteral("已租"));
        if (setup == QLatin1String("history") || setup == QLatin1String("both"))
            rental("外租內閱歷史", card, QStringLiteral("已租"));
        if (setup == QLatin1String("returned")) {
            rental("外租內閱", card, QStringLiteral("已還"));
            rental("外租內閱歷史", card, QStringLiteral("已退"));
        }
        if (setup == QLatin1String("reservation"))
            exec(QStringLiteral("INSERT INTO 書籍預約 (卡號, 預約期限) VALUES (?, '2020-01-01')"), {card});
        if (setup == QLatin1String("cart"))
            exec(QStringLiteral("INSERT INTO 外租內閱暫存A (卡號) VALUES (?)"), {card});
        if (setup == QLatin1String("other cart"))
            exec(QStringLiteral("INSERT INTO 外租內閱暫存 (卡號) VALUES (?)"), {card});
        QTEST(deleteRefusal(card, counterCard), "refusal");
    }

    void deleteRemovesTheMembersRows()
    {
        const QString card = QStringLiteral("V000000003");
        for (const char *c : {"V000000001", "V000000002", "V000000003"})
            QVERIFY(addMember(newMember(QString::fromLatin1(c))).done());
        const qint64 number = column(card, QStringLiteral("編號")).toLongLong();
        const qint64 otherNumber = column(QStringLiteral("V000000001"), QStringLiteral("編號")).toLongLong();
        for (const char *table : {"點數會員", "包月會員", "折數會員", "會員入方案"})
            exec(QStringLiteral("INSERT INTO %1 (卡號) VALUES (?)").arg(QString::fromUtf8(table)), {card});
        exec(QStringLiteral("INSERT INTO 會員副卡 (序號, 副卡號) VALUES (?, 'S1')"), {number});
        // Another member's secondary card that happens to carry this number.
        exec(QStringLiteral("INSERT INTO 會員副卡 (序號, 副卡號) VALUES (?, ?)"), {otherNumber, card});
        rental("外租內閱歷史", card, QStringLiteral("已還"));

        QCOMPARE(nextMemberCard(), QStringLiteral("V000000004"));
        QVERIFY(deleteMember(card).done());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 卡號 = ?"), {card}), 0);
        for (const char *table : {"點數會員", "包月會員", "折數會員", "會員入方案"})
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 卡號 = ?").arg(QString::fromUtf8(table)), {card}), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 會員副卡 WHERE 序號 = ?"), {number}), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 會員副卡 WHERE 副卡號 = ?"), {card}), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱歷史 WHERE 卡號 = ?"), {card}), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")), 2);

        // The newest card is proposed again, and a member given it starts clean.
        QCOMPARE(nextMemberCard(), card);
        QVERIFY(addMember(newMember(card)).done());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點數會員 WHERE 卡號 = ?"), {card}), 0);
    }

    void cardProposals()
    {
        QCOMPARE(nextMemberCard(), QStringLiteral("V000000001"));
        // A hand-typed card of the right length with letters does not restart
        // the series over a stored card.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號) VALUES ('V000000001'), ('VABCDEFGHI'), ('X000000007')"));
        QCOMPARE(nextMemberCard(), QStringLiteral("V000000002"));
        // An exhausted series proposes one card longer, and never a stored one.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號) VALUES ('V999999999'), ('V1000000000')"));
        QCOMPARE(nextMemberCard(), QStringLiteral("V1000000001"));
    }
};

QTEST_GUILESS_MAIN(TestMemberRecords)
#include "tstdb_memberrecords.moc"
