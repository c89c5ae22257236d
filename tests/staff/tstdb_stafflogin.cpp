// The staff login against 員工權限 and the built-in accounts; passwords as hashes.
#include "TestShop.h"

#include "db/QueryFacade.h"
#include "core/InputBox.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "io/Cini.h"
#include "io/ShopFolder.h"
#include "io/StationSettings.h"
#include "db/ShopDb.h"
#include "staff/StaffLogin.h"
#include "core/StaffPassword.h"

#include <QtTest>

using namespace MSSQLMod;

// Each test fills a new shop, calls StaffLogin::login and then reads what the login left behind:
// the global StaffSession, the pW column or station.ini, and the histories of messages and input
// boxes. These are shared by the whole program, so a test that expects questions sets its script
// first, and one that logs in twice clears the session where an earlier login could hide the
// result.
class TestStaffLogin : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    // The built-in accounts as a shop has them once their defaults are replaced.
    static BuiltInAccounts builtIn()
    {
        // The order is switch and password of the demonstration account, then the same for the
        // developer. The passwords are plain text here, which login() accepts as well as a hash.
        // Both have ten characters and are not defaults, so logging in with them raises no
        // question.
        return {true, QStringLiteral("TRUVO-OWN1"), true, QStringLiteral("ZELMO-OWN1")};
    }
    static QStringList shownTexts()
    {
        // Only the texts are kept, in the order shown, so one list comparison checks the wording,
        // the number and the order of the messages.
        QStringList out;
        for (const Msg::Shown &s : Msg::history())
            out << s.text;
        return out;
    }
    // Answers the input boxes in turn; past the list, every box is cancelled.
    static void answerBoxes(const QStringList &answers)
    {
        // The history must be emptied first, because the script below takes the number of boxes
        // asked so far as its index into the answers.
        InputBox::history().clear();
        // The list is captured by value, as the script is called long after this method has
        // returned.
        InputBox::setScript([answers](const InputBox::Asked &) -> std::optional<QString> {
            // The box now being asked is already in the history, hence the minus one: the first
            // box sees size 1 and gets answer 0. With two answers, a third box gives n = 2 and is
            // cancelled.
            const qsizetype n = InputBox::history().size() - 1;
            if (n < answers.size())
                return answers.at(n);
            return std::nullopt;
        });
    }
    // An account row; rights given as column → value.
    static qint64 addStaff(const QString &name, const QString &id, const QString &storedPw,
                           const QList<QPair<int, QVariant>> &rights = {})
    {
        // Columns, marks and values must grow in step. Rights {1, 0} and {2, 1} add ", U1, U2",
        // two more marks and two more values, six of each in all. The password goes in exactly as
        // given, so a test can store plain text, an empty text or a hash.
        QString cols = QStringLiteral("班次, 姓名, ID, pW");
        QString marks = QStringLiteral("?, ?, ?, ?");
        QVariantList values{QStringLiteral("早班"), name, id, storedPw};
        for (const auto &r : rights) {
            cols += QStringLiteral(", U%1").arg(r.first);
            marks += QStringLiteral(", ?");
            values << r.second;
        }
        // Only column names and marks are put into the statement text; the values are bound. A
        // failed insert gives -1, which callers catch by asking for an id above 0.
        if (!ExecSql(QStringLiteral("INSERT INTO 員工權限 (%1) VALUES (%2)").arg(cols, marks), values))
            return -1;
        // The highest rid is the new row's as long as ids grow and nothing else inserts in
        // between.
        return shopDb().scalar(QStringLiteral("SELECT MAX(rid) FROM 員工權限")).toLongLong();
    }

private slots:
    void init()
    {
        // Qt Test calls this before each test and each data row. The records are global, and the
        // checks that nobody is logged in after a refusal need a session that no earlier row has
        // filled.
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    // This runs after a failed test too, so a shop never stays open into the next one.
    void cleanup() { shop.reset(); }

    void tableAccountWithHashedPassword()
    {
        // The row starts without a password, so that the hash checked below is one written by
        // setPassword(). The rights cover a stored 0, a 1, another non-zero number, the last
        // column and, with U4, one left out.
        const qint64 rid = addStaff(QStringLiteral("王小明"), QStringLiteral("A01"), QString(),
                                    {{1, 0}, {2, 1}, {3, 5}, {50, 1}});
        QVERIFY(rid > 0);
        QVERIFY(StaffLogin::setPassword(rid, QStringLiteral("SECRET-1")));
        // The query has no WHERE, so it relies on this being the only staff row in the shop.
        const QString stored = shopDb().scalar(QStringLiteral("SELECT pW FROM 員工權限")).toString();
        QVERIFY(StaffPassword::isHash(stored));
        QVERIFY(!stored.contains(QStringLiteral("SECRET-1")));

        QVERIFY(StaffLogin::login(QStringLiteral("A01"), QStringLiteral("SECRET-1"), builtIn()));
        QCOMPARE(StaffSession.StaffName, QStringLiteral("王小明"));
        QCOMPARE(StaffSession.Shift, QStringLiteral("早班"));
        QCOMPARE(StaffSession.ID, QStringLiteral("A01"));
        QCOMPARE(StaffSession.pW, stored);
        // The index is the number in the column name, so U[1] is column U1. The session holds 0
        // for a right not given and -1 for one given, whatever number the table has.
        QCOMPARE(StaffSession.U[1], 0);
        QCOMPARE(StaffSession.U[2], -1);
        QCOMPARE(StaffSession.U[3], -1);  // any non-zero value grants
        QCOMPARE(StaffSession.U[4], 0);   // column default 0
        QCOMPARE(StaffSession.U[50], -1);
        QVERIFY(StaffSession.account == StaffSessionRecord::Account::Table);
        QVERIFY(!StaffSession.isDeveloper());
        // A password typed again is checked against the hash.
        QVERIFY(StaffSession.passwordMatches(QStringLiteral("SECRET-1")));
        QVERIFY(!StaffSession.passwordMatches(QStringLiteral("secret")));

        // A wrong password fails and leaves the session as it was.
        QVERIFY(!StaffLogin::login(QStringLiteral("A01"), QStringLiteral("SECRET-"), builtIn()));
        QCOMPARE(StaffSession.StaffName, QStringLiteral("王小明"));
        // The password is right this time, but no row has this ID.
        QVERIFY(!StaffLogin::login(QStringLiteral("A02"), QStringLiteral("SECRET-1"), builtIn()));
    }

    void nullRightIsNotGrantedAndOldPasswordIsHashedAtLogin()
    {
        // The password is stored as plain text and has eight characters, just enough to be let in
        // without being asked for a new one. U5 is written as NULL, not left to its column
        // default.
        QVERIFY(addStaff(QStringLiteral("李四"), QStringLiteral("B7"), QStringLiteral("OLDPASS1"), {{5, QVariant()}}) > 0);
        QVERIFY(StaffLogin::login(QStringLiteral("B7"), QStringLiteral("OLDPASS1"), builtIn()));
        QCOMPARE(StaffSession.U[5], 0);
        // The row is read again after the login, since it is the login that swaps the plain text
        // for a hash. The session must hold that new text, or it would no longer agree with the
        // table.
        const QString stored = shopDb().scalar(QStringLiteral("SELECT pW FROM 員工權限")).toString();
        QVERIFY(StaffPassword::isHash(stored));
        QCOMPARE(StaffSession.pW, stored);
    }

    void builtInAccounts_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("demoOn");
        QTest::addColumn<bool>("developerOn");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("name");
        QTest::newRow("demonstration") << "TRUVO" << "TRUVO-OWN1" << true << true << true << "展示者";
        QTest::newRow("developer") << "ZELMO" << "ZELMO-OWN1" << true << true << true << "開發者";
        QTest::newRow("demonstration switched off") << "TRUVO" << "TRUVO-OWN1" << false << true << false << "";
        QTest::newRow("developer switched off") << "ZELMO" << "ZELMO-OWN1" << true << false << false << "";
        // This is the other account's valid password, so the row shows that a password counts only
        // together with its own ID.
        QTest::newRow("wrong password") << "TRUVO" << "ZELMO-OWN1" << true << true << false << "";
        QTest::newRow("small letters") << "truvo" << "truvo-own1" << true << true << false << "";
    }
    void builtInAccounts()
    {
        QFETCH(QString, id);
        QFETCH(QString, password);
        QFETCH(bool, demoOn);
        QFETCH(bool, developerOn);
        QFETCH(bool, accepted);
        QFETCH(QString, name);
        // Only the switches change. In the switched-off rows ID and password are still right, so
        // the refusal can come from nothing but the switch.
        BuiltInAccounts b = builtIn();
        b.demoEnabled = demoOn;
        b.developerEnabled = developerOn;
        QCOMPARE(StaffLogin::login(id, password, b), accepted);
        if (!accepted) {
            QVERIFY(!StaffSession.loggedIn());
            return;
        }
        QCOMPARE(StaffSession.StaffName, name);
        QCOMPARE(StaffSession.Shift, QStringLiteral("全日班"));
        QCOMPARE(StaffSession.ID, id);
        // Both built-in accounts get every right from 2 to 50, but not right 1.
        QCOMPARE(StaffSession.U[1], 0);
        for (int n = 2; n <= 50; ++n)
            QCOMPARE(StaffSession.U[size_t(n)], -1);
        QCOMPARE(StaffSession.isDeveloper(), id == QStringLiteral("ZELMO"));
        // The password was handed over as plain text, yet the session must hold a hash of it.
        QVERIFY(StaffPassword::isHash(StaffSession.pW));
    }

    // The default password opens nothing: it leads to a new one, asked twice,
    // stored hashed in station.ini; a refused or cancelled change lets nobody in.
    void defaultPasswordIsReplacedAtTheFirstLogin_data()
    {
        // The answers are listed as typed, while the expected password is in capitals, the form in
        // which a new password is kept.
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("stored");  // the new password as stored; empty: nobody in
        QTest::addColumn<QStringList>("told");
        QTest::newRow("new password, small letters typed")
            << QStringList{"shop-2024x", "shop-2024x"} << "SHOP-2024X" << QStringList{};
        QTest::newRow("cancelled") << QStringList{} << "" << QStringList{"預設密碼沒有更換,無法登入.\r\n下次以預設密碼登入時會再要求設定新密碼."};
        // Five boxes are asked for four answers. The first has six characters and is refused, the
        // second is the default in small letters and is refused, the third passes and the fourth
        // fails as its repetition. The fifth box finds no answer and counts as cancelled, which
        // gives the last message.
        QTest::newRow("too short, then the default, then two that differ")
            << QStringList{"SHORT7", "truvo538", "GOODPASS1", "GOODPASS2"} << ""
            << QStringList{"新密碼至少要 8 個字元,請重新輸入.", "新密碼不可與出廠預設密碼相同,請重新輸入.",
                           "兩次輸入的新密碼不同,請重新輸入.",
                           "預設密碼沒有更換,無法登入.\r\n下次以預設密碼登入時會再要求設定新密碼."};
        // Neither built-in default is taken as a new password, whichever account is logging in.
        QTest::newRow("the other account's default, then good")
            << QStringList{"zelmo472", "OWNPASS-9", "OWNPASS-9"} << "OWNPASS-9"
            << QStringList{"新密碼不可與出廠預設密碼相同,請重新輸入."};
        // A refused entry is not asked a second time, so three answers are enough: one refused,
        // then a pair. The pair differs only in case and still counts as equal.
        QTest::newRow("too short, then good")
            << QStringList{"ABC", "LONGENOUGH", "longenough"} << "LONGENOUGH"
            << QStringList{"新密碼至少要 8 個字元,請重新輸入."};
    }
    void defaultPasswordIsReplacedAtTheFirstLogin()
    {
        QFETCH(QStringList, answers);
        QFETCH(QString, stored);
        QFETCH(QStringList, told);
        // The settings are loaded from the new shop's folder, where the password is then the
        // default as a hash. Memory and file start out equal, and a change must reach both.
        currentStation() = StationSettings::load();
        // The exact stored text is kept, so that a refused change can be shown to have altered
        // neither the file nor the settings in memory.
        const QString defaultHash = currentStation().demoPassword;
        QVERIFY(StaffLogin::isDefaultPassword(defaultHash, QStringLiteral("TRUVO538")));
        Msg::history().clear();
        answerBoxes(answers);
        StaffLogin::Refusal why = StaffLogin::Refusal::None;
        const bool in = StaffLogin::login(QStringLiteral("TRUVO"), QStringLiteral("TRUVO538"),
                                          currentStation().builtInAccounts(), &why);
        QCOMPARE(shownTexts(), told);
        // This check comes first because constFirst() must not be called on an empty list.
        QVERIFY(!InputBox::history().isEmpty());
        QVERIFY(InputBox::history().constFirst().secret);
        // The file is read directly instead of through StationSettings, so the checks see what was
        // written and not what is held in memory.
        Cini ini;
        ini.FileName = ShopFolder::file(StationSettings::kFileName);
        ini.ApplicationKey = QStringLiteral("accounts");
        const QString inFile = ini.GetValue(QStringLiteral("demo_password"));
        QVERIFY(StaffPassword::isHash(inFile));
        if (stored.isEmpty()) {
            QVERIFY(!in);
            QVERIFY(why == StaffLogin::Refusal::DefaultPasswordKept);
            QVERIFY(!StaffSession.loggedIn());
            QCOMPARE(inFile, defaultHash);
            QCOMPARE(currentStation().demoPassword, defaultHash);
            return;
        }
        QVERIFY(in);
        QVERIFY(why == StaffLogin::Refusal::None);
        QCOMPARE(StaffSession.StaffName, QStringLiteral("展示者"));
        QVERIFY(!inFile.contains(stored));
        QVERIFY(StaffPassword::verify(inFile, stored));
        // File, settings and session must all carry the same hash after the change.
        QCOMPARE(currentStation().demoPassword, inFile);
        QCOMPARE(StaffSession.pW, inFile);
        // The default no longer opens; the new password does, without a question.
        StaffSession.clear();
        // The empty script also clears the history, so the later check for an empty history proves
        // that neither of the next two logins asked anything.
        answerBoxes({});
        QVERIFY(!StaffLogin::login(QStringLiteral("TRUVO"), QStringLiteral("TRUVO538"), currentStation().builtInAccounts(), &why));
        QVERIFY(why == StaffLogin::Refusal::WrongPair);
        QVERIFY(StaffLogin::login(QStringLiteral("TRUVO"), stored, currentStation().builtInAccounts()));
        QVERIFY(InputBox::history().isEmpty());
        // So does the next start, which reads the file again.
        QVERIFY(StaffPassword::verify(StationSettings::load().demoPassword, stored));
        // The developer's default is still to be replaced on its own.
        QVERIFY(StaffLogin::isDefaultPassword(currentStation().developerPassword, QStringLiteral("ZELMO472")));

        // A deleted password line is written back as the default, and the login asks again.
        QFile file(ini.FileName);
        // The text is read in full and the file closed before it is opened for writing, which
        // empties it.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        QStringList lines = text.split(QLatin1Char('\n'));
        // The count of one shows that the key stood in the file exactly once. The expected value
        // is a qsizetype because QCOMPARE wants the same type on both sides.
        QCOMPARE(lines.removeIf([](const QString &l) { return l.startsWith(QLatin1String("demo_password")); }), qsizetype(1));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines.join(QLatin1Char('\n')).toUtf8());
        file.close();
        // The settings in memory still hold the replaced password, so they have to be loaded again
        // to notice the missing line.
        currentStation() = StationSettings::load();
        QVERIFY(StaffLogin::isDefaultPassword(currentStation().demoPassword, QStringLiteral("TRUVO538")));
        QVERIFY(StaffPassword::isHash(ini.GetValue(QStringLiteral("demo_password"))));
        QVERIFY(!StaffLogin::login(QStringLiteral("TRUVO"), stored, currentStation().builtInAccounts()));
        // The session of the last accepted login is still there, because a refused login does not
        // clear it.
        StaffSession.clear();
        answerBoxes({QStringLiteral("AGAIN-123"), QStringLiteral("AGAIN-123")});
        QVERIFY(StaffLogin::login(QStringLiteral("TRUVO"), QStringLiteral("TRUVO538"), currentStation().builtInAccounts()));
        // One box asks for the new password and one for its repetition.
        QCOMPARE(InputBox::history().size(), 2);
        QVERIFY(StaffPassword::verify(ini.GetValue(QStringLiteral("demo_password")), QStringLiteral("AGAIN-123")));
    }

    // A station.ini holding the other built-in account's published default
    // opens nothing either: it too leads to a new password first.
    void otherDefaultIsReplacedToo()
    {
        BuiltInAccounts b = builtIn();
        // The demonstration account gets the developer's default, so the pair typed below does
        // match. The refusal must therefore be DefaultPasswordKept and not WrongPair.
        b.demoPassword = StaffPassword::hash(StationSettings::kDefaultDeveloperPassword);
        answerBoxes({});
        StaffLogin::Refusal why = StaffLogin::Refusal::None;
        QVERIFY(!StaffLogin::login(QStringLiteral("TRUVO"), StationSettings::kDefaultDeveloperPassword, b, &why));
        QVERIFY(why == StaffLogin::Refusal::DefaultPasswordKept);
        QCOMPARE(InputBox::history().size(), 1);
        QVERIFY(!StaffSession.loggedIn());
    }

    // A password stored before the rule (or typed into station.ini) that the
    // rule refuses now still opens its account, but only once it is
    // replaced: asked at the login like a default, for a staff account and a
    // built-in login alike; a cancelled question lets nobody in.
    void refusedPasswordIsReplacedAtTheLogin_data()
    {
        QTest::addColumn<bool>("builtInLogin");
        QTest::addColumn<QString>("old");
        QTest::addColumn<bool>("answered");
        // The blank passwords have one to four characters, so they fall short of the eight needed
        // as well as being blank.
        QTest::newRow("staff: one blank") << false << " " << true;
        QTest::newRow("staff: blanks and a tab") << false << "  \t " << true;
        QTest::newRow("staff: a full-width blank") << false << QStringLiteral("\u3000") << true;
        QTest::newRow("staff: one character") << false << "A" << true;
        QTest::newRow("staff: one character, cancelled") << false << "A" << false;
        // Seven characters is the longest length still refused.
        QTest::newRow("built-in: seven characters") << true << "SHORT-7" << true;
        QTest::newRow("built-in: blanks, cancelled") << true << "  " << false;
    }
    void refusedPasswordIsReplacedAtTheLogin()
    {
        QFETCH(bool, builtInLogin);
        QFETCH(QString, old);
        QFETCH(bool, answered);
        BuiltInAccounts b = builtIn();
        QString id = QStringLiteral("S1");
        if (builtInLogin) {
            // The old password lies in the accounts passed to login() for the built-in case and in
            // the staff row otherwise. The new one is looked for in the matching place below.
            id = StaffLogin::kDemoId;
            b.demoPassword = StaffPassword::hash(old);
        } else {
            QVERIFY(addStaff(QStringLiteral("店員"), id, StaffPassword::hash(old)) > 0);
        }
        answerBoxes(answered ? QStringList{QStringLiteral("new-pass-2"), QStringLiteral("NEW-PASS-2")} : QStringList{});
        StaffLogin::Refusal why = StaffLogin::Refusal::None;
        const bool in = StaffLogin::login(id, old, b, &why);
        QVERIFY(!InputBox::history().isEmpty());
        QVERIFY(InputBox::history().constFirst().prompt.contains(QStringLiteral("密碼太短或只有空白")));
        QCOMPARE(in, answered);
        if (!answered) {
            // The reason is the same as for a kept default, so a caller cannot tell the two apart
            // by it.
            QVERIFY(why == StaffLogin::Refusal::DefaultPasswordKept);
            QVERIFY(!StaffSession.loggedIn());
            return;
        }
        const QString now = builtInLogin ? currentStation().demoPassword
                                         : shopDb().scalar(QStringLiteral("SELECT pW FROM 員工權限")).toString();
        QVERIFY(StaffPassword::verify(now, QStringLiteral("NEW-PASS-2")));
        QVERIFY(!StaffPassword::verify(now, old));
        QCOMPARE(StaffSession.pW, now);
    }

    // An account an older editor left without a password opens only once it
    // has one: asked at its first login (as a default is), stored hashed in
    // its row; a cancelled question lets nobody in and asks again next time.
    void emptyStaffPasswordIsAskedFor_data()
    {
        // Both forms must count as having no password, although only the first is an empty column.
        QTest::addColumn<bool>("storedAsHash");
        QTest::newRow("empty text") << false;
        QTest::newRow("hash of an empty password") << true;
    }
    void emptyStaffPasswordIsAskedFor()
    {
        QFETCH(bool, storedAsHash);
        const qint64 rid = addStaff(QStringLiteral("店長"), QStringLiteral("M1"),
                                    storedAsHash ? StaffPassword::hash(QString()) : QStringLiteral(""), {{21, 1}});
        QVERIFY(rid > 0);
        StaffLogin::Refusal why = StaffLogin::Refusal::None;
        answerBoxes({});
        QVERIFY(!StaffLogin::login(QStringLiteral("M1"), QString(), builtIn(), &why));
        QVERIFY(why == StaffLogin::Refusal::DefaultPasswordKept);
        QVERIFY(!StaffSession.loggedIn());
        QCOMPARE(InputBox::history().size(), 1);
        QVERIFY(InputBox::history().constFirst().secret);
        QVERIFY(InputBox::history().constFirst().prompt.contains(QStringLiteral("還沒有設定密碼")));

        // The cancelled attempt changed nothing, so the same row is asked for again, and this time
        // a pair is given that differs only in case.
        answerBoxes({QStringLiteral("new-pass-1"), QStringLiteral("NEW-PASS-1")});
        QVERIFY(StaffLogin::login(QStringLiteral("M1"), QString(), builtIn(), &why));
        QCOMPARE(StaffSession.StaffName, QStringLiteral("店長"));
        const QString stored = shopDb().scalar(QStringLiteral("SELECT pW FROM 員工權限 WHERE rid = ?"), {rid}).toString();
        QVERIFY(StaffPassword::isHash(stored));
        QVERIFY(StaffPassword::verify(stored, QStringLiteral("NEW-PASS-1")));
        QCOMPARE(StaffSession.pW, stored);
        // The empty password opens nothing any more; the new one opens without a question.
        StaffSession.clear();
        answerBoxes({});
        QVERIFY(!StaffLogin::login(QStringLiteral("M1"), QString(), builtIn(), &why));
        QVERIFY(why == StaffLogin::Refusal::WrongPair);
        QVERIFY(StaffLogin::login(QStringLiteral("M1"), QStringLiteral("NEW-PASS-1"), builtIn()));
        QVERIFY(InputBox::history().isEmpty());
    }

    void tableIsAskedBeforeTheBuiltInAccounts()
    {
        // The row has the demonstration account's ID, but builtIn() holds another password for it.
        // The login can therefore only succeed through the table, and U[1] shows the same, as a
        // built-in login would leave it at 0.
        QVERIFY(addStaff(QStringLiteral("店長"), QStringLiteral("TRUVO"), QStringLiteral("TRUVO538"), {{1, 1}}) > 0);
        QVERIFY(StaffLogin::login(QStringLiteral("TRUVO"), QStringLiteral("TRUVO538"), builtIn()));
        QCOMPARE(StaffSession.StaffName, QStringLiteral("店長"));
        QCOMPARE(StaffSession.U[1], -1);
    }

    void typedTextIsNeverPartOfTheQuery()
    {
        // With a row in the table, a condition that is always true would find somebody to log in.
        // The typed text must be compared as one plain value, which matches no ID.
        QVERIFY(addStaff(QStringLiteral("甲"), QStringLiteral("X"), QStringLiteral("Y")) > 0);
        QVERIFY(!StaffLogin::login(QStringLiteral("' OR '1'='1"), QStringLiteral("' OR '1'='1"), builtIn()));
        QVERIFY(!StaffSession.loggedIn());
    }
};

// The class has Q_OBJECT in a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(TestStaffLogin)
#include "tstdb_stafflogin.moc"
