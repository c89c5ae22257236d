// Adding, changing and deleting members on the shop database: card-number
// proposals, the duplicate refusals, the delete guards and what a delete
// removes, the member's secrets, the member list with its counts, the find
// and a new member's defaults.
#include "TestShop.h"
#include "OtherStation.h"

#include "core/Clock.h"
#include "db/KeyLock.h"
#include "db/QueryFacade.h"
#include "core/Records.h"
#include "members/MemberRecords.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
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
    // Y and N in this box are stored as 1 and 0 in 保密.
    f.protect = QStringLiteral("Y");
    f.name = QStringLiteral("王小明");
    f.sex = QStringLiteral("男");
    f.birthday = QStringLiteral("721122");
    f.idNumber = id;
    // A deposit held refuses the delete, so tests that delete such a member first set 押金 to 0.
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

// The column name goes into the SQL text, so pass literals only; the card is bound. A card with no
// row reads as null, which newMemberDefaults uses to show that nothing was written.
QVariant column(const QString &card, const QString &name)
{
    return shopDb().scalar(QStringLiteral("SELECT %1 FROM 客戶資料 WHERE 卡號 = ?").arg(name), {card});
}

qint64 count(const QString &sql, const QVariantList &params = {})
{
    return shopDb().scalar(sql, params).toLongLong();
}

// Used to stage rows behind the back of MemberRecords, such as keys with blanks or rentals. A
// failure ends the run, since the checks after it would mean nothing.
void exec(const QString &sql, const QVariantList &params = {})
{
    const SqlResult r = MSSQLMod::ExecSql(sql, params);
    if (!r)
        qFatal("%s: %s", qPrintable(sql), qPrintable(r.error));
}

// The table name comes as a narrow literal and is read as UTF-8. State 已租 means the book is still
// out; 已還 and 已退 do not count as out.
void rental(const char *table, const QString &card, const QString &state)
{
    exec(QStringLiteral("INSERT INTO %1 (卡號, 租況, 國際書碼) VALUES (?, ?, ?)").arg(QString::fromUtf8(table)),
         {card, state, QStringLiteral("9789570000001")});
}

}  // namespace

// QtTest calls init() and cleanup() around each test and each data row, so every case starts on a
// new shop. That is why the tests can compare whole-table counts with fixed numbers.
class TestMemberRecords : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        ShopSettings.VipCodePrefix = QStringLiteral("V");
        // Nine digits after the prefix: the first card is V000000001, ten characters long.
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
        // The date box is month first; the checks below expect it in the column year first,
        // 2026-03-14.
        QVERIFY(addMember(f).done());
        const QString card = QStringLiteral("V000000001");
        QCOMPARE(column(card, QStringLiteral("日期")).toString(), QStringLiteral("2026-03-14"));
        QCOMPARE(column(card, QStringLiteral("保密")).toLongLong(), 1);
        // Amounts are compared as Money because the column keeps hundredths: 500 is stored as
        // 50000, as deleteGuards writes it.
        QCOMPARE(Money::fromColumn(column(card, QStringLiteral("押金"))), Money::whole(500));
        QCOMPARE(column(card, QStringLiteral("折扣")).toLongLong(), 90);
        QCOMPARE(column(card, QStringLiteral("租權")).toLongLong(), 2);
        QCOMPARE(column(card, QStringLiteral("新限本")).toLongLong(), 1);
        QCOMPARE(column(card, QStringLiteral("年禁")).toLongLong(), 1);
        // The state and the rental count are not among the boxes newMember fills; a new member has
        // to start as 普通 with 0.
        QCOMPARE(column(card, QStringLiteral("租況")).toString(), QStringLiteral("普通"));
        QCOMPARE(column(card, QStringLiteral("租書次數")).toLongLong(), 0);
        QCOMPARE(column(card, QStringLiteral("押金提示")).toString(), QStringLiteral("N"));
        // Secondary cards refer to their member by 編號, so a new row must have one.
        QVERIFY(!column(card, QStringLiteral("編號")).isNull());

        // The secrets are stored hashed and checked through the card.
        const QString stored = column(card, QStringLiteral("密碼")).toString();
        QVERIFY(!stored.isEmpty());
        QVERIFY(!stored.contains(QStringLiteral("AB12")));
        QVERIFY(column(card, QStringLiteral("網碼")).toString() != QStringLiteral("9517"));
        QVERIFY(memberPasswordMatches(card, QStringLiteral("AB12")));
        // Passwords are case-sensitive, unlike card numbers, which the duplicate check compares in
        // any case.
        QVERIFY(!memberPasswordMatches(card, QStringLiteral("ab12")));
        QVERIFY(memberNetPasswordMatches(card, QStringLiteral("9517")));
        // A card that no member holds matches no password, not even one that another member uses.
        QVERIFY(!memberNetPasswordMatches(QStringLiteral("V999999999"), QStringLiteral("9517")));
    }

    void addRefusals_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("message");
        // A repeated card and a repeated ID number give the same message. An empty message in the
        // rows below means that the add goes through.
        const QString duplicate = QStringLiteral("〔客戶：卡號 or 身份證〕已重複,無法〔新增〕!!\n請使用〔修改〕功能");
        QTest::newRow("empty card") << "" << "B123456780" << "會員卡號不可空白!!";
        QTest::newRow("stored card") << "V000000001" << "B123456780" << duplicate;
        QTest::newRow("stored card in another case") << "v000000001" << "" << duplicate;
        QTest::newRow("ID of another member") << "V000000009" << "A123456789" << duplicate;
        // V000000002 is stored without an ID number; two empty ones are not duplicates of each
        // other.
        QTest::newRow("empty ID beside members without one") << "V000000009" << "" << "";
        QTest::newRow("blank card") << "  " << "" << "會員卡號不可空白!!";
        QTest::newRow("stored card, trailing blank") << "V000000001 " << "" << duplicate;
        QTest::newRow("stored card, leading blank") << " V000000001" << "" << duplicate;
        QTest::newRow("ID with blanks") << "V000000009" << " A123456789 " << duplicate;
        // Control characters are refused with a message naming the box, not taken as part of the
        // key.
        QTest::newRow("a NUL in the card") << QStringLiteral("V00000000") + QChar(0) + QStringLiteral("1") << ""
                                           << "〔卡號〕不可含有控制字元!!";
        QTest::newRow("a tab in the ID") << "V000000009" << "B12345\t6780" << "〔身份證〕不可含有控制字元!!";
    }
    void addRefusals()
    {
        QFETCH(QString, card);
        QFETCH(QString, id);
        QFETCH(QString, message);
        // Two members stand ready: one with a card and an ID to collide with, one without an ID.
        QVERIFY(addMember(newMember(QStringLiteral("V000000001"), QStringLiteral("A123456789"))).done());
        QVERIFY(addMember(newMember(QStringLiteral("V000000002"))).done());  // no ID number
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料"));
        const PostingResult o = addMember(newMember(card, id));
        QCOMPARE(o.message, message);
        // A refusal leaves the number of rows as it was; an accepted add raises it by exactly one,
        // here from 2 to 3.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")), before + (message.isEmpty() ? 1 : 0));
    }

    // A card stored with blanks around it (before keys were trimmed) is
    // still the card, and a new member's keys are stored trimmed.
    void keysAreStoredTrimmed()
    {
        // Written by plain SQL, since addMember would trim the blank away. The lookup with "e1"
        // then has to get past both the blank and the case.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名) VALUES ('E1 ', '舊會員')"));
        QCOMPARE(addMember(newMember(QStringLiteral("e1"))).message,
                 QStringLiteral("〔客戶：卡號 or 身份證〕已重複,無法〔新增〕!!\n請使用〔修改〕功能"));
        QVERIFY(addMember(newMember(QStringLiteral(" E2 "), QStringLiteral(" C123456789 "))).done());
        QCOMPARE(column(QStringLiteral("E2"), QStringLiteral("身份證")).toString(), QStringLiteral("C123456789"));
    }

    // Another station adds the same card (its transaction still open, the
    // card's lock taken as the add takes it) while this station adds it:
    // this add waits, then is refused; one row.
    void twoStationsAddingOneCardLeaveOneRow_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("lockKey");
        QTest::newRow("one card") << "V000000007" << "" << "V000000007";
        // The cards differ and only the ID collides, so the lock in question is the ID's. It is
        // typed in lower case but locked in upper case: both stations must form the same key or
        // neither would wait.
        QTest::newRow("one ID, two cards") << "V000000008" << "a123456789" << "A123456789";
    }
    void twoStationsAddingOneCardLeaveOneRow()
    {
        QFETCH(QString, card);
        QFETCH(QString, id);
        QFETCH(QString, lockKey);
        OtherStation other;
        PostingResult mine;
        // The other station locks first and inserts second, and the lambda runs this station's add
        // in between its insert and its commit. The inserted row is the same for both data rows.
        other.run({{keyLockFirst(shopDb().dialect(), QStringLiteral("客戶資料")), {lockKey}},
                   {QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 身份證) VALUES ('V000000007', '對面', 'A123456789')"), {}}},
                  [&] { mine = addMember(newMember(card, id)); });
        // Checked first: had the other station failed, the result on this side would say nothing
        // about waiting.
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        QVERIFY(mine.refused());
        QCOMPARE(mine.message, QStringLiteral("〔客戶：卡號 or 身份證〕已重複,無法〔新增〕!!\n請使用〔修改〕功能"));
        // The single row is the other station's, so the refused add left nothing behind.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")), 1);
    }

    void dateBoxes_data()
    {
        QTest::addColumn<QString>("box");
        // One column serves two purposes: the expected date, and by being null the sign that the
        // box is refused.
        QTest::addColumn<QVariant>("stored");  // null: refused, nothing written
        QTest::newRow("as the box shows it") << "03-14-2026" << QVariant("2026-03-14");
        // One-digit parts are padded when stored: 2026/3/4 becomes 2026-03-04, read as year,
        // month, day.
        QTest::newRow("year first with slashes") << "2026/3/4" << QVariant("2026-03-04");
        QTest::newRow("a word") << "soon" << QVariant();
        // February 30 is refused and not carried over into March.
        QTest::newRow("no such day") << "02-30-2026" << QVariant();
    }
    void dateBoxes()
    {
        QFETCH(QString, box);
        QFETCH(QVariant, stored);
        const QString refusal = QStringLiteral("〔日期〕不是正確的日期(月-日-西元年),無法儲存!!");
        MemberForm f = newMember(QStringLiteral("V000000001"));
        // The same box goes through both paths, add and change, since each must read it alike.
        f.date = box;
        const PostingResult added = addMember(f);
        QCOMPARE(added.message, stored.isNull() ? refusal : QString());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")), stored.isNull() ? 0 : 1);
        if (!stored.isNull())
            QCOMPARE(column(f.card, QStringLiteral("日期")), stored);

        // A change with the box: refused whole, the name typed with it stays unwritten.
        MemberForm kept = newMember(QStringLiteral("V000000002"));
        // Saved with a good date first, so that after a refused change the old date 2026-01-02 can
        // be told from the typed one.
        kept.date = QStringLiteral("01-02-2026");
        QVERIFY(addMember(kept).done());
        kept.date = box;
        kept.name = QStringLiteral("改名");
        const PostingResult changed = updateMember(kept.card, kept);
        QCOMPARE(changed.message, stored.isNull() ? refusal : QString());
        QCOMPARE(column(kept.card, QStringLiteral("日期")), stored.isNull() ? QVariant("2026-01-02") : stored);
        // Both sides are truth values: the name is the new one exactly when the date was accepted.
        QCOMPARE(column(kept.card, QStringLiteral("姓名")).toString() == kept.name, !stored.isNull());
    }

    void changeKeepsCountersAndUntypedSecrets()
    {
        const QString card = QStringLiteral("V000000001");
        MemberForm added = newMember(card);
        added.netPassword = QStringLiteral("9517");
        QVERIFY(addMember(added).done());
        // These columns are not for the form to set, so they are staged by SQL with values a new
        // member would not have. A change that wrote defaults over them would show.
        exec(QStringLiteral("UPDATE 客戶資料 SET 租書次數 = 7, 租況 = '停租', 回饋金 = 30 WHERE 卡號 = ?"), {card});
        // The stored text is kept for comparison, which shows more than a password match would:
        // the column itself must not have changed.
        const QString netHash = column(card, QStringLiteral("網碼")).toString();
        QVERIFY(!netHash.isEmpty());

        MemberForm f = newMember(card);
        f.name = QStringLiteral("王大明");
        f.deposit = QStringLiteral("9999");  // deposits change only at the deposit windows
        f.password = QStringLiteral("NEW1");
        f.netPassword.clear();  // left empty: the stored one stays
        // Two arguments: no form as first shown is handed over. changeWritesOnlyWhatWasChanged
        // covers the call with three.
        QVERIFY(updateMember(card, f).done());
        QCOMPARE(column(card, QStringLiteral("姓名")).toString(), QStringLiteral("王大明"));
        QCOMPARE(Money::fromColumn(column(card, QStringLiteral("押金"))), Money::whole(500));
        QCOMPARE(column(card, QStringLiteral("租書次數")).toLongLong(), 7);
        QCOMPARE(column(card, QStringLiteral("租況")).toString(), QStringLiteral("停租"));
        QCOMPARE(column(card, QStringLiteral("回饋金")).toLongLong(), 30);
        QCOMPARE(column(card, QStringLiteral("網碼")).toString(), netHash);
        QVERIFY(memberPasswordMatches(card, QStringLiteral("NEW1")));

        // The first argument is the member selected, f.card what stands in the box. Each has its
        // own message when empty.
        QCOMPARE(updateMember(QString(), f).message, QStringLiteral("請先指定(選取)要修改的資料項!!"));
        f.card.clear();
        QCOMPARE(updateMember(card, f).message, QStringLiteral("會員卡號不可空白!!"));

        // Deleted at another station meanwhile: nothing written, no error.
        f.card = QStringLiteral("V000000005");
        // An update that finds no row counts as done, and it must not insert the member again
        // either.
        QVERIFY(updateMember(QStringLiteral("V000000005"), f).done());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 卡號 = ?"), {f.card}), 0);
    }

    void deleteGuards_data()
    {
        QTest::addColumn<QString>("setup");
        // The card signed in at this counter is handed in by the caller; sign-ins at other
        // stations are read from 櫃台登入.
        QTest::addColumn<QString>("counterCard");
        QTest::addColumn<QString>("refusal");
        // The refusals below open with the card; an empty refusal means that the delete goes
        // through.
        const QString card = QStringLiteral("卡號:V000000001 , ");
        QTest::newRow("nothing in the way") << "" << "" << "";
        QTest::newRow("book out") << "live" << "" << card + "尚有已租未還書數:1 ;無法刪除!";
        QTest::newRow("book out in the history") << "history" << "" << card + "尚有已租未還書數:1 ;無法刪除!";
        // The two tables are added up: one book in each makes 2.
        QTest::newRow("out in both tables") << "both" << "" << card + "尚有已租未還書數:2 ;無法刪除!";
        QTest::newRow("returned books do not count") << "returned" << "" << "";
        // The reservation staged for this row ran out in 2020 and still refuses the delete.
        QTest::newRow("reservation") << "reservation" << "" << card + "尚有預約書數:1 ;無法刪除!";
        QTest::newRow("in this station's cart") << "cart" << "" << card + "正在租書狀態中;無法刪除!";
        // A cart belongs to the station its table is named after: with suffix A the own cart is
        // 外租內閱暫存A, while the table without a suffix is reported as station 01.
        QTest::newRow("another station's cart") << "other cart" << "" << card + "正在機台 01 租書狀態中;無法刪除!";
        QTest::newRow("signed in at the counter") << "" << "V000000001" << card + "正登入租還狀態中;無法刪除!";
        QTest::newRow("another member at the counter") << "" << "V000000002" << "";
        QTest::newRow("signed in at another station") << "other counter" << ""
                                                      << card + "正登入於機台 01 的租還櫃台;請先在該機台清除會員後再刪除;無法刪除!";
        QTest::newRow("another member at another station") << "other member there" << "" << "";
        // The deposit and the debt go with the member row: given back or repaid first.
        QTest::newRow("deposit held") << "deposit" << ""
                                      << card + "尚有押金:500元;請先在櫃台〔退押金物〕退還押金後再刪除;無法刪除!";
        QTest::newRow("open pre-order") << "pre-order" << ""
                                        << card + "尚有未取書的代購:1 筆(已收訂金 30 元);請先在櫃台〔代購〕取書或刪除後再刪除;無法刪除!";
        QTest::newRow("pre-order handed over") << "collected" << "" << "";
        QTest::newRow("debt held") << "debt" << ""
                                   << card + "尚有租欠:12.5元;請先在櫃台〔租欠還金〕收回(或以〔異動租欠〕調整為 0)後再刪除;無法刪除!";
        QTest::newRow("debt below 0 (owed to the member)") << "credit" << ""
                                                           << card + "尚有租欠:-3元;請先在櫃台〔租欠還金〕收回(或以〔異動租欠〕調整為 0)後再刪除;無法刪除!";
    }
    void deleteGuards()
    {
        QFETCH(QString, setup);
        QFETCH(QString, counterCard);
        const QString card = QStringLiteral("V000000001");
        // Set before the carts are staged, since it decides which cart table counts as this
        // station's.
        ServerSettings.StationSuffix = QStringLiteral("A");
        QVERIFY(addMember(newMember(card)).done());
        // newMember leaves a deposit of 500, which would refuse each of these rows. It is cleared
        // here and put back for the one row that is about it.
        exec(QStringLiteral("UPDATE 客戶資料 SET 押金 = 0 WHERE 卡號 = ?"), {card});
        if (setup == QLatin1String("deposit"))
            exec(QStringLiteral("UPDATE 客戶資料 SET 押金 = 50000 WHERE 卡號 = ?"), {card});
        // The debt is in hundredths: 1250 shows as 12.5元, and -300 further down as -3元.
        if (setup == QLatin1String("debt"))
            exec(QStringLiteral("UPDATE 客戶資料 SET 租欠金額 = 1250 WHERE 卡號 = ?"), {card});
        // The two cases differ only in 取書: N is still to be collected and blocks the delete, Y is
        // settled. The 30 paid down appears in the message as 30 元, so this table does not hold
        // hundredths.
        if (setup == QLatin1String("pre-order") || setup == QLatin1String("collected"))
            exec(QStringLiteral("INSERT INTO 預購記錄 (員工, 日期, 卡號, 訂金, 預金, 差金, 名稱, 取書) "
                                "VALUES ('店員', '2026-03-14 10:00:00', ?, 30, 120, 90, '全套', ?)"),
                 {card, setup == QLatin1String("collected") ? QStringLiteral("Y") : QStringLiteral("N")});
        if (setup == QLatin1String("credit"))
            exec(QStringLiteral("UPDATE 客戶資料 SET 租欠金額 = -300 WHERE 卡號 = ?"), {card});
        // The same sign-in for both cases, only the card differs: another member at that station
        // must not stand in the way.
        if (setup == QLatin1String("other counter") || setup == QLatin1String("other member there"))
            exec(QStringLiteral("INSERT INTO 櫃台登入 (卡號, 日期) VALUES (?, '2026-03-14 10:00:00')"),
                 {setup == QLatin1String("other counter") ? card : QStringLiteral("V000000002")});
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
        // deleteRefusal only asks and changes nothing, so deleteMember below meets the same rows.
        QTEST(deleteRefusal(card, counterCard), "refusal");
        // The delete checks again inside its own transaction, whatever the window asked.
        QFETCH(QString, refusal);
        const PostingResult deleted = deleteMember(card, counterCard);
        if (refusal.isEmpty()) {
            QVERIFY2(deleted.done(), qPrintable(deleted.message));
            // The second delete shows that the first one removed the row, and that a member
            // already gone is a refusal with its own words, not a success.
            const PostingResult again = deleteMember(card, counterCard);
            QVERIFY(again.refused());
            QVERIFY2(again.message.contains(QStringLiteral("會員已被刪除")), qPrintable(again.message));
        } else {
            QVERIFY(deleted.refused());
            QCOMPARE(deleted.message, refusal);
            // A refused delete leaves the member where it was.
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 卡號 = ?"), {card}), 1);
        }
    }

    // The delete removes the member row and the secondary cards numbered as
    // the card; prepaid rows, history and the member's own secondary cards
    // stay, and their card is never proposed again.
    void deleteRemovesTheMemberRowOnly()
    {
        const QString card = QStringLiteral("V000000003");
        // The member to be deleted holds the highest card, so that its number would be the next
        // one proposed if only 客戶資料 were looked at.
        for (const char *c : {"V000000001", "V000000002", "V000000003"})
            QVERIFY(addMember(newMember(QString::fromLatin1(c))).done());
        // Both numbers are read now, because the row that holds the first is gone after the
        // delete.
        const qint64 number = column(card, QStringLiteral("編號")).toLongLong();
        const qint64 otherNumber = column(QStringLiteral("V000000001"), QStringLiteral("編號")).toLongLong();
        for (const char *table : {"點數會員", "包月會員", "折數會員", "會員入方案"})
            exec(QStringLiteral("INSERT INTO %1 (卡號) VALUES (?)").arg(QString::fromUtf8(table)), {card});
        // Filed under the deleted member's own number: this one stays.
        exec(QStringLiteral("INSERT INTO 會員副卡 (序號, 副卡號) VALUES (?, 'S1')"), {number});
        // Another member's secondary card that carries this number.
        exec(QStringLiteral("INSERT INTO 會員副卡 (序號, 副卡號) VALUES (?, ?)"), {otherNumber, card});
        rental("外租內閱歷史", card, QStringLiteral("已還"));

        // Taken before the delete for comparison: with three members the next card is 4, and the
        // delete must not bring 3 back.
        QCOMPARE(nextMemberCard(), QStringLiteral("V000000004"));
        // The deposit of 500 from newMember would refuse the delete.
        exec(QStringLiteral("UPDATE 客戶資料 SET 押金 = 0 WHERE 卡號 = ?"), {card});
        QVERIFY(deleteMember(card).done());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 卡號 = ?"), {card}), 0);
        for (const char *table : {"點數會員", "包月會員", "折數會員", "會員入方案"})
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 卡號 = ?").arg(QString::fromUtf8(table)), {card}), 1);
        // Told apart by column: 序號 finds the secondary cards the member owned, 副卡號 the one that
        // carried its card number.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 會員副卡 WHERE 序號 = ?"), {number}), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 會員副卡 WHERE 副卡號 = ?"), {card}), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱歷史 WHERE 卡號 = ?"), {card}), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")), 2);

        // The card the old rows still hold is not proposed again.
        QCOMPARE(nextMemberCard(), QStringLiteral("V000000004"));
        // Exact, order included. The optional is set because the tables could be read; with the
        // database lost it is empty, so "held nowhere" and "could not look" stay distinct.
        QCOMPARE(tablesHoldingCard(card),
                 std::optional<QStringList>(QStringList{QStringLiteral("點數會員"), QStringLiteral("包月會員"),
                                                        QStringLiteral("外租內閱歷史"), QStringLiteral("折數會員"),
                                                        QStringLiteral("會員入方案")}));
    }

    // A card that only a deleted member's rows hold: skipped by the proposal,
    // in any table that keys rows by card, and in any case.
    void proposalSkipsCardsOtherTablesHold_data()
    {
        // Each row stages one table and leaves 客戶資料 empty, so nothing but that table can move the
        // proposal on.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("stored");
        QTest::newRow("points") << "點數會員" << "V000000001";
        QTest::newRow("history") << "外租內閱歷史" << "V000000001";
        QTest::newRow("suspensions") << "停租記錄" << "V000000001";
        QTest::newRow("lower case") << "停租記錄" << "v000000001";
        QTest::newRow("a station's cart") << "外租內閱暫存" << "V000000001";
    }
    void proposalSkipsCardsOtherTablesHold()
    {
        QFETCH(QString, table);
        QFETCH(QString, stored);
        exec(QStringLiteral("INSERT INTO %1 (卡號) VALUES (?)").arg(table), {stored});
        // On an empty shop the proposal would be V000000001; the row just written moves it to 2.
        QCOMPARE(nextMemberCard(), QStringLiteral("V000000002"));
        // Asked in upper case even where the stored card is in lower case.
        QCOMPARE(tablesHoldingCard(QStringLiteral("V000000001")), std::optional<QStringList>(QStringList{table}));
    }

    // Adding under a card other tables hold asks first, naming them.
    void addUnderAHeldCardAsks()
    {
        const QString card = QStringLiteral("V000000001");
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES (?, 12000)"), {card});
        exec(QStringLiteral("INSERT INTO 停租記錄 (卡號) VALUES (?)"), {card});
        QStringList asked;
        // The callback gets the tables that hold the card and decides: false refuses the add with
        // CardKept, true lets it go on.
        const PostingResult no = addMember(newMember(card), [&](const QStringList &tables) {
            asked = tables;
            return false;
        });
        QVERIFY(no.refused());
        QCOMPARE(no.reason, int(AddRefusal::CardKept));
        QCOMPARE(asked, QStringList({QStringLiteral("點數會員"), QStringLiteral("停租記錄")}));
        // The answer is awaited before anything is written, so a no leaves no member row.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")), 0);
        QVERIFY(reuseCardQuestion(card, asked).contains(QStringLiteral("點數會員、停租記錄")));

        QVERIFY(addMember(newMember(card), [](const QStringList &) { return true; }).done());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")), 1);
        // A card nothing holds is not asked about.
        bool askedAgain = false;
        // Returns false on purpose: if it were called after all, the add would be refused as well.
        QVERIFY(addMember(newMember(QStringLiteral("V000000002")), [&](const QStringList &) {
                    askedAgain = true;
                    return false;
                }).done());
        QVERIFY(!askedAgain);
    }

    void deleteQuestionNamesPrepaidBalances()
    {
        const QString card = QStringLiteral("V000000001");
        QVERIFY(addMember(newMember(card)).done());
        // A debt of 30 in hundredths. It must not show up in the balances below.
        exec(QStringLiteral("UPDATE 客戶資料 SET 租欠金額 = 3000 WHERE 卡號 = ?"), {card});
        // Points are kept in hundredths, so 12000 reads as 120點; the 5 books of 包月 are a plain
        // count.
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES (?, 12000)"), {card});
        exec(QStringLiteral("INSERT INTO 包月會員 (卡號, 書數, 期限) VALUES (?, 5, '2027-01-31')"), {card});
        exec(QStringLiteral("INSERT INTO 會員入方案 (卡號, 方案, 期限) VALUES (?, 1, '2027-02-28')"), {card});
        exec(QStringLiteral("UPDATE 客戶資料 SET 回饋金 = 750 WHERE 卡號 = ?"), {card});
        // What stays: the class rows. The deposit and the debt held refuse the delete instead.
        const std::optional<QStringList> balances = prepaidBalances(card);
        QCOMPARE(balances, std::optional<QStringList>(QStringList{
                               QStringLiteral("點數:120點"), QStringLiteral("包月:5本 期限:2027-01-31"),
                               QStringLiteral("方案:單本折扣 期限:2027-02-28")}));
        // A read that failed would show as -1 here and fail the comparison without dereferencing
        // an empty optional.
        QCOMPARE(storedRebate(card).value_or(Money::whole(-1)).text(), QStringLiteral("7.5"));
        // The rebate is handed over apart from the balances because it is a column of the member
        // row and goes with it, while the class rows stay in their own tables.
        const QString question = deleteQuestion(card, *balances, *storedRebate(card));
        QCOMPARE(question, QStringLiteral("此會員尚有預付餘額(刪除後仍保留於資料庫,同一卡號重新加入時沿用):\n"
                                          "點數:120點\n包月:5本 期限:2027-01-31\n方案:單本折扣 期限:2027-02-28\n"
                                          "回饋金:7.5元 (隨會員資料一併刪除)\n確定要刪除卡號:V000000001 ?"));
        QVERIFY(!question.contains(QStringLiteral("押金")));
        // The 500 deposit from newMember is still held; it is the refusal that names it, not the
        // question.
        QVERIFY(deleteRefusal(card, {}).contains(QStringLiteral("尚有押金:500元")));
        // Nothing prepaid: the plain question.
        QCOMPARE(prepaidBalances(QStringLiteral("V000000009")), std::optional<QStringList>(QStringList{}));
        QCOMPARE(deleteQuestion(card, {}), QStringLiteral("確定要刪除卡號:V000000001 ?"));
    }

    // Station A saves a new phone while station B has the member open; B's
    // save of a new name keeps A's phone.
    void changeWritesOnlyWhatWasChanged()
    {
        const QString card = QStringLiteral("V000000001");
        MemberForm stored = newMember(card);
        stored.phone = QStringLiteral("02-1111");
        QVERIFY(addMember(stored).done());
        {
            // A second connection stands for the other station. The braces end the life of the
            // handle before its name is removed.
            QSqlDatabase a = ShopDb::addConnection(shopDb().config(), QStringLiteral("station-a"));
            QVERIFY2(a.open(), qPrintable(a.lastError().text()));
            QSqlQuery q(a);
            q.prepare(QStringLiteral("UPDATE 客戶資料 SET 電話 = ? WHERE 卡號 = ?"));
            q.addBindValue(QStringLiteral("02-2222"));
            q.addBindValue(card);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            // The query has to let go of the connection before it is closed. Otherwise
            // removeDatabase would find it still in use.
            q = QSqlQuery();
            a.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("station-a"));

        MemberForm edited = stored;
        edited.name = QStringLiteral("王大明");
        // The third argument is the form as it was opened. The phone is the same 02-1111 in both
        // forms, so it counts as untouched and the stored 02-2222 is not overwritten.
        QVERIFY(updateMember(card, edited, stored).done());
        QCOMPARE(column(card, QStringLiteral("姓名")).toString(), QStringLiteral("王大明"));
        QCOMPARE(column(card, QStringLiteral("電話")).toString(), QStringLiteral("02-2222"));
        // A box put back to what was shown is no change either; one changed to
        // another station's value is written as typed.
        edited = stored;
        edited.phone = QStringLiteral("02-3333");
        // Started again from the old form, so the name equals what was shown and is not written:
        // 王大明 from the save before stays, and only the phone changes.
        QVERIFY(updateMember(card, edited, stored).done());
        QCOMPARE(column(card, QStringLiteral("電話")).toString(), QStringLiteral("02-3333"));
        QCOMPARE(column(card, QStringLiteral("姓名")).toString(), QStringLiteral("王大明"));
    }

    // A database that cannot be reached is never a duplicate nor "not found":
    // each says why.
    void lostDatabaseSaysWhy()
    {
        if (TestShop::backend() != Backend::SQLite)
            QSKIP("the lost database is staged with the SQLite file");
        // Added while the database is still there, so that the lookups below ask for a member who
        // does exist.
        QVERIFY(addMember(newMember(QStringLiteral("V000000001"))).done());
        LostDatabase lost;
        QVERIFY(lost.staged());

        const PostingResult added = addMember(newMember(QStringLiteral("V000000002")));
        QVERIFY(added.failed());
        QVERIFY2(added.message.startsWith(QStringLiteral("會員資料無法新增!!\n無法連接商店資料庫: ")), qPrintable(added.message));
        QString error;
        // The return value is the same as for "not found"; only the error text tells the two
        // apart.
        QCOMPARE(findCard(QStringLiteral("卡號"), QStringLiteral("V000000001"), &error), std::nullopt);
        QVERIFY2(error.startsWith(QStringLiteral("無法連接商店資料庫: ")), qPrintable(error));
        QVERIFY(vipDetails(QStringLiteral("V000000001")).error.startsWith(QStringLiteral("無法連接商店資料庫: ")));
        QVERIFY(deleteRefusal(QStringLiteral("V000000001"), QString()).contains(QStringLiteral("無法連接商店資料庫: ")));
        // No value at all, as opposed to the empty list a member without prepaid balances gets.
        QVERIFY(!prepaidBalances(QStringLiteral("V000000001")));
        QVERIFY(!tablesHoldingCard(QStringLiteral("V000000001")));

        QVERIFY(lost.restore());
        // The add that failed left nothing to appear later: only the first member is there.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")), 1);
    }

    void cardProposals()
    {
        // An empty shop starts the series at 1.
        QCOMPARE(nextMemberCard(), QStringLiteral("V000000001"));
        // A hand-typed card of the right length with letters does not restart
        // the series over a stored card.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號) VALUES ('V000000001'), ('VABCDEFGHI'), ('X000000007')"));
        // VABCDEFGHI has the right length but no number, and X000000007 another prefix. Only
        // V000000001 counts, so 2 follows, not 8.
        QCOMPARE(nextMemberCard(), QStringLiteral("V000000002"));
        // An exhausted series proposes one card longer, and never a stored one.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號) VALUES ('V999999999'), ('V1000000000')"));
        // 999999999 + 1 needs ten digits. V1000000000 is already taken, so the proposal is the one
        // after it.
        QCOMPARE(nextMemberCard(), QStringLiteral("V1000000001"));
    }

    // Members as "card|class|租況|租權" (an empty part: null).
    void listCounts_data()
    {
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<QStringList>("cards");  // the list order: class, then card
        QTest::addColumn<QList<qint64>>("counts");  // normal, other, may, never, always
        QTest::newRow("no members") << QStringList{} << QStringList{} << QList<qint64>{0, 0, 0, 0, 0};
        QTest::newRow("states and rights")
            << QStringList{"V3|點數|普通|1", "V1|點數|停租|2", "V2|包月|普通|3", "V4|包月|普通|1"}
            << QStringList{"V2", "V4", "V1", "V3"} << QList<qint64>{3, 1, 2, 1, 1};
        // A state that is not 普通 (none included) counts as another state; a
        // right other than 1, 2 or 3 counts nowhere.
        QTest::newRow("nulls and unknown rights")
            << QStringList{"V1|零租||", "V2|零租|凍結|4", "V3|零租|普通|0"} << QStringList{"V1", "V2", "V3"}
            << QList<qint64>{1, 2, 0, 0, 0};
    }
    void listCounts()
    {
        QFETCH(QStringList, members);
        for (const QString &m : members) {
            const QStringList p = m.split(QLatin1Char('|'));
            // Only an empty part becomes null. The 0 of V3 is a real 0, and the 0 that toLongLong
            // makes of an empty text is dropped here.
            auto orNull = [](const QString &t, const QVariant &v) { return t.isEmpty() ? QVariant() : v; };
            exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 租況, 租權) VALUES (?, ?, ?, ?)"),
                 {p[0], p[1], orNull(p[2], p[2]), orNull(p[3], p[3].toLongLong())});
        }
        const MemberList list = memberList();
        QVERIFY(list.rows.ok());
        QStringList cards;
        // The card is looked up by field name, so the test does not depend on the order of the
        // list's columns.
        for (const QVariantList &row : list.rows.rows())
            cards << row.value(list.rows.fieldIndex(QStringLiteral("卡號"))).toString();
        QTEST(cards, "cards");
        QTEST((QList<qint64>{list.normal, list.other, list.may, list.never, list.always}), "counts");
    }

    void findAndNameSearch()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 電話) VALUES ('V1', '王小明', '0212'), "
                            "('V2', '王大明', '0212'), ('V3', 'Amy_Li', '0400')"));
        // Two members share this phone; the first card is returned.
        QCOMPARE(findCard(QStringLiteral("電話"), QStringLiteral("0212")), std::optional<QString>(QStringLiteral("V1")));
        QCOMPARE(findCard(QStringLiteral("電話"), QStringLiteral("0999")), std::nullopt);
        // Only the offered fields are looked in, never a text taken as a column.
        QCOMPARE(findCard(QStringLiteral("1 = 1 OR 卡號"), QStringLiteral("V2")), std::nullopt);
        // A real column, but not one of the fields offered for the find.
        QCOMPARE(findCard(QStringLiteral("密碼"), QString()), std::nullopt);

        auto named = [](const QString &typed) {
            QStringList cards;
            // MoveNext() stands in the loop header: without it isEOF() would never become true.
            for (Recordset rs = membersNamed(typed); !rs.isEOF(); rs.MoveNext())
                cards << rs.text(QStringLiteral("卡號"));
            return cards;
        };
        QCOMPARE(named(QStringLiteral("明")), (QStringList{QStringLiteral("V1"), QStringLiteral("V2")}));
        // Names are matched on any part and without regard to case.
        QCOMPARE(named(QStringLiteral("amy")), QStringList{QStringLiteral("V3")});
        // Wildcards and quotes typed are dropped, not matched as wildcards.
        QCOMPARE(named(QStringLiteral("王%明'")), QStringList{});
        // With the % dropped nothing is left to look for, and an empty text lists all three
        // members. In the line before, 王%明' becomes 王明, which is in neither name, while a live
        // wildcard would have found both.
        QCOMPARE(named(QStringLiteral("%")).size(), 3);
    }

    void newMemberDefaults()
    {
        Clock::set(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
        // The shop's own default, which a new member's form must bring along.
        ShopSettings.VipNetPassword = QStringLiteral("2468");
        // With card 3 stored the form has to propose 4, so the proposal is seen to come from the
        // database.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號) VALUES ('V000000003')"));
        MemberForm f = newMemberForm();
        QCOMPARE(f.date, QStringLiteral("03-14-2026"));
        QCOMPARE(f.kind, QStringLiteral("零租"));
        QCOMPARE(f.card, QStringLiteral("V000000004"));
        QCOMPARE(f.protect, QStringLiteral("N"));
        QCOMPARE(f.netPassword, QStringLiteral("2468"));
        QCOMPARE((QStringList{f.deposit, f.discount, f.right, f.limit, f.newLimit, f.rebate}),
                 (QStringList{"0", "100", "1", "0", "0", "0"}));
        QCOMPARE((QStringList{f.repeatPrompt, f.depositPrompt}), (QStringList{"Y", "Y"}));
        QVERIFY(!f.depositPays);
        QVERIFY(!f.adultUnlocked);
        // Nothing of the member shown before: every personal box is empty.
        for (const QString &box : {f.password, f.name, f.sex, f.birthday, f.idNumber, f.phone, f.mobile, f.email,
                                   f.address, f.address2, f.remark, f.pledge, f.department})
            QVERIFY(box.isEmpty());
        // Saved as it stands (no name) it is refused; with a name it is a valid new member.
        const PostingResult empty = addMember(f);
        QVERIFY(empty.refused());
        QCOMPARE(empty.message, QStringLiteral("會員姓名不可空白!!"));
        // No row under the proposed card: the refusal wrote nothing and the number is still free
        // for the next try.
        QVERIFY(column(f.card, QStringLiteral("類別")).isNull());
        f.name = QStringLiteral("林新");
        QVERIFY(addMember(f).done());
        QCOMPARE(column(f.card, QStringLiteral("類別")).toString(), QStringLiteral("零租"));
        // Once 4 is saved the next form moves on to 5; until then the proposal reserved nothing.
        QCOMPARE(newMemberForm().card, QStringLiteral("V000000005"));
    }
};

// No widgets are used here, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(TestMemberRecords)
#include "tstdb_memberrecords.moc"
