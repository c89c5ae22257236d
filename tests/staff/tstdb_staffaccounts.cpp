// Staff accounts as the rights editor keeps them: ticks and stored rights,
// hashed passwords, accounts by row id, unique login names, the last editor.
#include "OtherStation.h"
#include "TestShop.h"

#include "core/Records.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "staff/StaffAccounts.h"
#include "staff/StaffLogin.h"
#include "core/StaffPassword.h"
#include "staff/StaffRights.h"

#include <QtTest>

using namespace MSSQLMod;
using StaffAccounts::StaffForm;

namespace {

// Fills in a form as the editor would hand it over. The ticks are indexed by the number of the
// right itself, so ticks[4] belongs to column U4, and rights not listed stay unticked. An empty
// password stands for a box left empty.
StaffForm form(const QString &name, const QString &id, const QString &password, const QList<int> &ticked = {})
{
    StaffForm f;
    f.shift = QStringLiteral("早班");
    f.name = name;
    f.id = id;
    f.password = password;
    for (int n : ticked)
        f.ticks[size_t(n)] = true;
    return f;
}

// The database gives out the row ids, so tests find them by login name. This relies on login names
// being unique.
qint64 rowIdOf(const QString &id)
{
    return shopDb().scalar(QStringLiteral("SELECT rid FROM 員工權限 WHERE ID = ?"), {id}).toLongLong();
}

// Reads one column past the account functions, to see what is really in the table. A placeholder
// can stand for a value but not for a column name, so the column is put into the SQL text and must
// be a fixed name from the test; the login name is bound.
QVariant stored(const QString &id, const QString &column)
{
    return shopDb().scalar(QStringLiteral("SELECT %1 FROM 員工權限 WHERE ID = ?").arg(column), {id});
}

// Both flags are off and their values empty, so a login in these tests depends on the stored
// accounts alone.
BuiltInAccounts noBuiltIns()
{
    return {false, {}, false, {}};
}

}  // namespace

// Tests of the account functions and of the login that reads what they store. Each test and each
// data row gets a fresh shop with an empty account table, which is why the cases can reuse A1 and
// why statements without a WHERE touch just the accounts added in the same case.
class TestStaffAccounts : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    void cleanup() { shop.reset(); }

    void catalogue()
    {
        // Rights 1 to 46 have captions; the table goes on to U50, and 47 is the first number
        // without one.
        QCOMPARE(StaffRights::captions().size(), 46);
        QCOMPARE(StaffRights::caption(1), QStringLiteral("須打上下班卡"));
        QCOMPARE(StaffRights::caption(21), QStringLiteral("員工權限設定"));
        QCOMPARE(StaffRights::caption(46), QStringLiteral("點數續點可調金.點.折"));
        QVERIFY(StaffRights::caption(47).isEmpty());
    }

    // A stored value shows ticked only when exactly 1; the login grants any non-zero one.
    void tickAndGrant_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("granted");
        QTest::newRow("1") << QVariant(1) << true << true;
        QTest::newRow("0") << QVariant(0) << false << false;
        QTest::newRow("2") << QVariant(2) << false << true;
        QTest::newRow("-1") << QVariant(-1) << false << true;
        // A null counts as a right not given, both in the editor and at the login.
        QTest::newRow("null") << QVariant() << false << false;
    }
    void tickAndGrant()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, ticked);
        QFETCH(bool, granted);
        // The account is added without ticks, so U4 starts at 0 and the next statement alone
        // decides its value.
        QVERIFY(StaffAccounts::add(form(QStringLiteral("甲"), QStringLiteral("A1"), QStringLiteral("PASSWORD"))).done());
        QVERIFY(ExecSql(QStringLiteral("UPDATE 員工權限 SET U4 = ?"), {value}));
        const std::optional<StaffForm> shown = StaffAccounts::load(rowIdOf(QStringLiteral("A1")));
        QVERIFY(shown);
        // The two readings part for values such as 2 or -1: the box shows empty although the login
        // grants the right. Saving such a form would store the right as not ticked.
        QCOMPARE(shown->ticks[4], ticked);
        QVERIFY(StaffLogin::login(QStringLiteral("A1"), QStringLiteral("PASSWORD"), noBuiltIns()));
        QCOMPARE(StaffSession.right(4), granted);
    }

    void addStoresTicksAndZeroesTheUncaptionedRights()
    {
        QVERIFY(StaffAccounts::add(form(QStringLiteral("甲"), QStringLiteral("A1"), QStringLiteral("PASSWORD"), {1, 21, 46})).done());
        // The loop runs to 50, past the last caption, so U47 to U50 must be stored as 0 rather
        // than left null.
        for (int n = 1; n <= 50; ++n)
            QCOMPARE(stored(QStringLiteral("A1"), StaffRights::column(n)).toLongLong(),
                     qint64(n == 1 || n == 21 || n == 46 ? 1 : 0));
    }

    // The editor shows no box for these four rights, so a change made there must not overwrite
    // what is stored in them.
    void changeLeavesU47ToU50()
    {
        QVERIFY(StaffAccounts::add(form(QStringLiteral("甲"), QStringLiteral("A1"), QStringLiteral("PASSWORD"), {21})).done());
        // The values differ from one another, so a change that cleared them, turned them all into
        // 1 or mixed up the columns would show.
        QVERIFY(ExecSql(QStringLiteral("UPDATE 員工權限 SET U47 = 1, U48 = 5, U49 = -1, U50 = 0")));
        // Right 21 stays ticked because this is the only account that may edit rights; without it
        // the change would be refused as taking away the last editor.
        QVERIFY(StaffAccounts::update(rowIdOf(QStringLiteral("A1")),
                                      form(QStringLiteral("甲"), QStringLiteral("A1"), QString(), {2, 21}))
                    .done());
        // U2 was 0 before, which proves that the change was written and that the four values below
        // outlasted a real update.
        QCOMPARE(stored(QStringLiteral("A1"), QStringLiteral("U2")).toLongLong(), 1);
        QCOMPARE(stored(QStringLiteral("A1"), QStringLiteral("U47")).toLongLong(), 1);
        QCOMPARE(stored(QStringLiteral("A1"), QStringLiteral("U48")).toLongLong(), 5);
        QCOMPARE(stored(QStringLiteral("A1"), QStringLiteral("U49")).toLongLong(), -1);
        QCOMPARE(stored(QStringLiteral("A1"), QStringLiteral("U50")).toLongLong(), 0);
    }

    void passwordIsHashedNeverShownAndKeptByAnEmptyBox()
    {
        QVERIFY(StaffAccounts::add(form(QStringLiteral("甲"), QStringLiteral("A1"), QStringLiteral("SECRET-1"), {21})).done());
        const QString hash = stored(QStringLiteral("A1"), QStringLiteral("pW")).toString();
        // The column holds a hash and not the typed text, so a forgotten password can be replaced
        // but not read back.
        QVERIFY(StaffPassword::isHash(hash));
        const qint64 rid = rowIdOf(QStringLiteral("A1"));
        // The loaded form has an empty password. Saved again as it is, it therefore means keep the
        // password, not remove it.
        QVERIFY(StaffAccounts::load(rid)->password.isEmpty());

        // An empty box keeps the stored password.
        QVERIFY(StaffAccounts::update(rid, form(QStringLiteral("甲二"), QStringLiteral("A1"), QString(), {21})).done());
        // The stored hash is the same text as before, while the new name read back after the login
        // shows that the rest of the form was saved.
        QCOMPARE(stored(QStringLiteral("A1"), QStringLiteral("pW")).toString(), hash);
        QVERIFY(StaffLogin::login(QStringLiteral("A1"), QStringLiteral("SECRET-1"), noBuiltIns()));
        QCOMPARE(StaffSession.StaffName, QStringLiteral("甲二"));

        // A typed one replaces it.
        QVERIFY(StaffAccounts::update(rid, form(QStringLiteral("甲二"), QStringLiteral("A1"), QStringLiteral("NEW-PASS"), {21})).done());
        // The old password has to stop working as well; a login with the new one alone would not
        // show that.
        QVERIFY(!StaffLogin::login(QStringLiteral("A1"), QStringLiteral("SECRET-1"), noBuiltIns()));
        QVERIFY(StaffLogin::login(QStringLiteral("A1"), QStringLiteral("NEW-PASS"), noBuiltIns()));
    }

    // One rule for every password typed into the editor, on a new account
    // and on a change: not blanks alone (of any kind), at least 8 characters
    // as a person counts them. A refused one changes nothing.
    void passwordRule_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("refusal");  // empty: kept, and it logs in
        const QString blank = QStringLiteral("密碼不可只有空白,請重新輸入.");
        const QString shortOne = QStringLiteral("密碼至少要 8 個字元,請重新輸入.");
        // One blank breaks both rules, and the expected message shows that the check for blanks
        // comes before the one for length.
        QTest::newRow("one blank") << " " << blank;
        QTest::newRow("blanks and a tab") << "  \t " << blank;
        QTest::newRow("a full-width blank") << QStringLiteral("\u3000") << blank;
        // Two blanks, a tab, a full-width blank, a no-break blank and three more blanks make 2 + 1
        // + 1 + 1 + 3 = 8 characters. The length is enough, so the rule about blanks has to refuse
        // it.
        QTest::newRow("eight blanks of three kinds") << QStringLiteral("  \t\u3000\u00a0   ") << blank;
        QTest::newRow("one character") << "A" << shortOne;
        QTest::newRow("seven characters") << "ABCDEFG" << shortOne;
        // Each of these characters takes two UTF-16 units in a QString, so size() gives 14.
        // Measured that way the password would pass; counted as characters it is 7 and too short.
        QTest::newRow("seven characters beyond the basic plane")
            << QString::fromUcs4(U"\U00020000\U00020001\U00020002\U00020003\U00020004\U00020005\U00020006")
            << shortOne;
        QTest::newRow("eight characters") << "ABCDEFGH" << "";
        // Blanks between other characters count towards the length: 2 + 1 + 2 + 1 + 2 = 8.
        QTest::newRow("eight with blanks inside") << "AB CD EF" << "";
        QTest::newRow("eight Chinese characters") << QStringLiteral("一二三四五六七八") << "";
    }
    // Runs each password through both ways in: first for a new account, then for a change to an
    // account that already has a good password.
    void passwordRule()
    {
        QFETCH(QString, password);
        QFETCH(QString, refusal);
        PostingResult r = StaffAccounts::add(form(QStringLiteral("店長"), QStringLiteral("A1"), password, {21}));
        if (!refusal.isEmpty()) {
            QVERIFY(r.refused());
            QCOMPARE(r.reason, int(StaffAccounts::WeakPassword));
            QCOMPARE(r.message, refusal);
            QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 員工權限")).toLongLong(), 0);
        } else {
            QVERIFY2(r.done(), qPrintable(r.message));
            QVERIFY(StaffLogin::login(QStringLiteral("A1"), password, noBuiltIns()));
            // The row is deleted by SQL because remove() refuses to delete the last account
            // holding right 21. It has to go, since the add below uses the login name A1 again.
            QVERIFY(ExecSql(QStringLiteral("DELETE FROM 員工權限")));
        }
        // A change typing it into the box of an account that has a good one.
        QVERIFY(StaffAccounts::add(form(QStringLiteral("店長"), QStringLiteral("A1"), QStringLiteral("GOOD-PASS1"), {21})).done());
        // Kept to show that a refused change leaves the stored hash as it was.
        const QString before = stored(QStringLiteral("A1"), QStringLiteral("pW")).toString();
        r = StaffAccounts::update(rowIdOf(QStringLiteral("A1")), form(QStringLiteral("店長"), QStringLiteral("A1"), password, {21}));
        if (!refusal.isEmpty()) {
            QVERIFY(r.refused());
            QCOMPARE(r.message, refusal);
            QCOMPARE(stored(QStringLiteral("A1"), QStringLiteral("pW")).toString(), before);
        } else {
            QVERIFY2(r.done(), qPrintable(r.message));
            QVERIFY(StaffLogin::login(QStringLiteral("A1"), password, noBuiltIns()));
        }
    }

    // Names may repeat, login names may not, so an account is addressed by its row id. A change or
    // deletion by name would reach both rows here.
    void twoStaffOfOneNameAreTwoAccounts()
    {
        QVERIFY(StaffAccounts::add(form(QStringLiteral("小明"), QStringLiteral("A1"), QStringLiteral("PASSWORD1"), {21})).done());
        QVERIFY(StaffAccounts::add(form(QStringLiteral("小明"), QStringLiteral("A2"), QStringLiteral("PASSWORD2"), {3})).done());
        const auto accounts = StaffAccounts::list();
        QVERIFY(accounts);
        QCOMPARE(accounts->size(), 2);
        // The second account is changed and deleted, never the first.
        const qint64 second = rowIdOf(QStringLiteral("A2"));
        // The form ticks 5 and not 21, so had it reached the first account, U21 there would have
        // become 0 and U5 would have become 1.
        QVERIFY(StaffAccounts::update(second, form(QStringLiteral("小明"), QStringLiteral("A2"), QString(), {5})).done());
        QCOMPARE(stored(QStringLiteral("A1"), QStringLiteral("U21")).toLongLong(), 1);
        QCOMPARE(stored(QStringLiteral("A1"), QStringLiteral("U5")).toLongLong(), 0);
        QCOMPARE(stored(QStringLiteral("A2"), QStringLiteral("U5")).toLongLong(), 1);
        // The second account does not hold right 21, so the rule about the last editor does not
        // stand in the way of its deletion.
        QVERIFY(StaffAccounts::remove(second).done());
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 員工權限")).toLongLong(), 1);
        QVERIFY(stored(QStringLiteral("A1"), QStringLiteral("姓名")).isValid());
    }

    // Two stations each take the editor's right from the other's account at
    // once: the one that comes second sees the first's change and is refused,
    // whether it changes or deletes the account, so one editor stays.
    void lastEditorRace_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::newRow("right taken") << false;
        QTest::newRow("account deleted") << true;
    }
    // Both accounts start as editors. The other station takes the right from A1 while this one
    // takes it from A2 or deletes A2; if both went through, nobody could edit rights any more.
    void lastEditorRace()
    {
        QFETCH(bool, remove);
        QVERIFY(StaffAccounts::add(form(QStringLiteral("店長"), QStringLiteral("A1"), QStringLiteral("P1PASSWORD"), {21})).done());
        QVERIFY(StaffAccounts::add(form(QStringLiteral("副店長"), QStringLiteral("A2"), QStringLiteral("P2PASSWORD"), {21})).done());
        const qint64 second = rowIdOf(QStringLiteral("A2"));
        OtherStation other;
        PostingResult r;
        // Each pair is a statement with its bound values. The other station first runs the lock
        // statement that StaffAccounts provides and then its update, so the two stations meet at
        // the same lock.
        other.run({{StaffAccounts::editorsLock(), {QStringLiteral("U21")}},
                   {QStringLiteral("UPDATE 員工權限 SET U21 = 0 WHERE ID = 'A1'"), {}}},
                  [&] {
                      // An update and a deletion are separate functions, and either one could
                      // remove the last editor, so both have to hold to the rule. The update's
                      // form ticks 2 alone, which drops right 21.
                      r = remove ? StaffAccounts::remove(second)
                                 : StaffAccounts::update(second, form(QStringLiteral("副店長"), QStringLiteral("A2"), QString(), {2}));
                  });
        // Checked first, because if the other station's update had failed, A1 would still be an
        // editor and the result below would say nothing about the race.
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        QVERIFY2(r.refused(), qPrintable(r.message));
        QCOMPARE(r.reason, int(StaffAccounts::LastEditor));
        // The account left is A2. The count takes any value but 0 as holding the right, as the
        // login does.
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 員工權限 WHERE U21 <> 0")).toLongLong(), 1);
    }

    // The text in the first column selects a branch in refusals(), so a new row needs a branch of
    // the same name there.
    void refusals_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("message");
        QTest::newRow("add without a name") << "addNoName" << int(StaffAccounts::NoName) << "員工姓名不可空白!!";
        QTest::newRow("add a taken login name")
            << "addTakenId" << int(StaffAccounts::IdTaken) << "帳號 A1 已有其他員工使用,請改用其他帳號!!";
        QTest::newRow("change to a taken login name")
            << "updateTakenId" << int(StaffAccounts::IdTaken) << "帳號 A1 已有其他員工使用,請改用其他帳號!!";
        QTest::newRow("change nothing picked")
            << "updateNone" << int(StaffAccounts::NotPicked) << "請先指定(選取)要修改的員工姓名!!";
        QTest::newRow("delete nothing picked")
            << "removeNone" << int(StaffAccounts::NotPicked) << "請先指定(選取)要刪除的員工姓名!!";
        QTest::newRow("last editor loses the right")
            << "updateLastEditor" << int(StaffAccounts::LastEditor)
            << "至少須有一個帳號保有〔員工權限設定〕,不可取消此帳號的這項權限!!";
        QTest::newRow("last editor deleted")
            << "removeLastEditor" << int(StaffAccounts::LastEditor) << "至少須有一個帳號保有〔員工權限設定〕,不可刪除此帳號!!";
        QTest::newRow("add a login name without a password")
            << "addNoPassword" << int(StaffAccounts::NoPassword) << "有登入帳號的員工必須設定密碼,請輸入密碼!!";
        QTest::newRow("change an account without a password, the box empty")
            << "updateNoPassword" << int(StaffAccounts::NoPassword) << "有登入帳號的員工必須設定密碼,請輸入密碼!!";
        QTest::newRow("change a deleted account")
            << "updateGone" << int(StaffAccounts::Gone) << "此員工帳號已不存在(可能已被其他機台刪除)!!";
    }
    // The shop has one editor, A1, and one clerk, B1, who holds right 2 alone. Taking the right
    // from A1 or deleting it is thus a case of the last editor, while B1 can be changed or deleted
    // freely. Each branch makes one call, and the checks at the end are common to all.
    void refusals()
    {
        QFETCH(QString, what);
        QFETCH(int, reason);
        QFETCH(QString, message);
        QVERIFY(StaffAccounts::add(form(QStringLiteral("店長"), QStringLiteral("A1"), QStringLiteral("PASSWORD1"), {21})).done());
        QVERIFY(StaffAccounts::add(form(QStringLiteral("店員"), QStringLiteral("B1"), QStringLiteral("PASSWORD2"), {2})).done());
        const qint64 boss = rowIdOf(QStringLiteral("A1"));
        const qint64 clerk = rowIdOf(QStringLiteral("B1"));
        PostingResult r;
        // The login name is free and the password good, so the missing name is the one thing left
        // to refuse.
        if (what == QLatin1String("addNoName"))
            r = StaffAccounts::add(form(QString(), QStringLiteral("C1"), QStringLiteral("PASSWORD")));
        else if (what == QLatin1String("addTakenId"))
            r = StaffAccounts::add(form(QStringLiteral("新人"), QStringLiteral("A1"), QStringLiteral("PASSWORD")));
        else if (what == QLatin1String("addNoPassword"))
            r = StaffAccounts::add(form(QStringLiteral("新人"), QStringLiteral("C1"), QString()));
        else if (what == QLatin1String("updateNoPassword")) {
            // The password is emptied by SQL because the editor would not store an account in this
            // state. An empty box normally keeps the stored password, but here there is none to
            // keep, so the change is refused.
            QVERIFY(ExecSql(QStringLiteral("UPDATE 員工權限 SET pW = '' WHERE ID = 'B1'")));
            r = StaffAccounts::update(clerk, form(QStringLiteral("店員"), QStringLiteral("B1"), QString(), {3}));
        } else if (what == QLatin1String("updateTakenId"))
            r = StaffAccounts::update(clerk, form(QStringLiteral("店員"), QStringLiteral("A1"), QString()));
        else if (what == QLatin1String("updateNone"))
            r = StaffAccounts::update(-1, form(QStringLiteral("店員"), QStringLiteral("B1"), QString()));
        else if (what == QLatin1String("removeNone"))
            r = StaffAccounts::remove(-1);
        else if (what == QLatin1String("updateLastEditor"))
            r = StaffAccounts::update(boss, form(QStringLiteral("店長"), QStringLiteral("A1"), QString(), {2}));
        else if (what == QLatin1String("removeLastEditor"))
            r = StaffAccounts::remove(boss);
        else if (what == QLatin1String("updateGone")) {
            // The deletion comes first, so the row id is a real one that no longer exists, as when
            // another station deletes the account while it is shown. This gives Gone, where -1
            // gives NotPicked.
            QVERIFY(StaffAccounts::remove(clerk).done());
            r = StaffAccounts::update(clerk, form(QStringLiteral("店員"), QStringLiteral("B1"), QString()));
        }
        QVERIFY(r.refused());
        QCOMPARE(r.reason, reason);
        QCOMPARE(r.message, message);
        // Nothing changed: both accounts (or the one left) as they were.
        QCOMPARE(stored(QStringLiteral("A1"), QStringLiteral("U21")).toLongLong(), 1);
        // The checks look at A1 because it is there in every case, while B1 is deleted in one of
        // them.
        QCOMPARE(stored(QStringLiteral("A1"), QStringLiteral("姓名")).toString(), QStringLiteral("店長"));
        // A count of 1 shows that neither the refused new account nor the refused change of B1 has
        // made a second A1.
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 員工權限 WHERE ID = 'A1'")).toLongLong(), 1);
    }

    // The rule protects the last editor, not a particular account: A1 may give up the right while
    // A2 holds it, and can then be deleted like any other account.
    void theEditorsRightMovesWhenAnotherHoldsIt()
    {
        QVERIFY(StaffAccounts::add(form(QStringLiteral("店長"), QStringLiteral("A1"), QStringLiteral("PASSWORD1"), {21})).done());
        QVERIFY(StaffAccounts::add(form(QStringLiteral("副店長"), QStringLiteral("A2"), QStringLiteral("PASSWORD2"), {21})).done());
        QVERIFY(StaffAccounts::update(rowIdOf(QStringLiteral("A1")),
                                      form(QStringLiteral("店長"), QStringLiteral("A1"), QString(), {2}))
                    .done());
        QVERIFY(StaffAccounts::remove(rowIdOf(QStringLiteral("A1"))).done());
        // Now A2 is the last one.
        QVERIFY(StaffAccounts::remove(rowIdOf(QStringLiteral("A2"))).refused());
    }

    void nameWithPunctuation()
    {
        // The single quote would end a text in SQL, the semicolon a statement, and two dashes
        // begin a comment. The name must come back unchanged from both the list and the loaded
        // form, which would fail if it were pasted into the statement as it is.
        const QString name = QStringLiteral("O'Neil \"阿\" ; --");
        QVERIFY(StaffAccounts::add(form(name, QStringLiteral("Q1"), QStringLiteral("PASSWORD"), {21})).done());
        const auto accounts = StaffAccounts::list();
        QVERIFY(accounts);
        QCOMPARE(accounts->first().name, name);
        QCOMPARE(StaffAccounts::load(accounts->first().rowId)->name, name);
    }
};

QTEST_MAIN(TestStaffAccounts)
#include "tstdb_staffaccounts.moc"
