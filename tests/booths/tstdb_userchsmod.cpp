// The booth table's routines on both backends: the rows made once, the ten
// counters over the booths in use, the rows the tiles take, one booth's
// state, and the session writes that land only on a booth still in the state
// its dialog showed.
#include "TestShop.h"
#include "ShopRows.h"

#include "booths/UserCHSMod.h"

#include <QtTest>

using namespace ShopRows;

class TestUserCHSMod : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    void cleanup() { shop.reset(); }

    void boothRowsOnlyIntoAnEmptyTable()
    {
        exec(QStringLiteral("INSERT INTO 包廂設定 (序號, 號碼, 名稱) VALUES (7, '007', '大包廂')"));
        QVERIFY(UserCHSMod::EnsureBoothRows());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂設定")), 1);
        exec(QStringLiteral("DELETE FROM 包廂設定"));
        QVERIFY(UserCHSMod::EnsureBoothRows());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂設定")), 66);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂設定 WHERE 狀態 = '0' AND 方式 = '0'")), 66);
        // Each booth its own number, so a refusal can say which.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT 號碼) FROM 包廂設定")), 66);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂設定 WHERE 序號 = 0 AND 號碼 = '001'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂設定 WHERE 序號 = 65 AND 號碼 = '066'")), 1);
        QVERIFY(UserCHSMod::EnsureBoothRows());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂設定")), 66);
    }

    // A shop whose booths all still carry the first "000" 一般包廂 gets them
    // numbered; one that set any booth keeps every booth as it set it.
    void untouchedBoothsAreNumbered()
    {
        QVERIFY(UserCHSMod::EnsureBoothRows());
        exec(QStringLiteral("UPDATE 包廂設定 SET 號碼 = '000'"));
        QVERIFY(UserCHSMod::EnsureBoothRows());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT 號碼) FROM 包廂設定")), 66);
        exec(QStringLiteral("UPDATE 包廂設定 SET 號碼 = '000'"));
        exec(QStringLiteral("UPDATE 包廂設定 SET 名稱 = '大包廂' WHERE 序號 = 3"));
        QVERIFY(UserCHSMod::EnsureBoothRows());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂設定 WHERE 號碼 = '000'")), 66);
    }

    void countersOverTheBoothsInUse_data()
    {
        QTest::addColumn<int>("boothCount");
        QTest::addColumn<QList<qint64>>("counts");
        QTest::newRow("none run") << 0 << QList<qint64>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("two") << 2 << QList<qint64>{2, 0, 2, 0, 0, 0, 1, 1, 0, 1};
        QTest::newRow("twenty-seven") << 27 << QList<qint64>{27, 22, 3, 1, 0, 0, 1, 1, 1, 2};
    }
    void countersOverTheBoothsInUse()
    {
        QFETCH(int, boothCount);
        QFETCH(QList<qint64>, counts);
        QVERIFY(UserCHSMod::EnsureBoothRows());
        // 0 a package on a card, 1 a walk-in timed, 26 overnight on a card, 5 cleaning,
        // 30 in use beyond the tiles, 9 a state none of the five.
        exec(QStringLiteral("UPDATE 包廂設定 SET 狀態 = '1', 方式 = '1', 卡號 = 'V1' WHERE 序號 = 0"));
        exec(QStringLiteral("UPDATE 包廂設定 SET 狀態 = '1', 方式 = '0' WHERE 序號 = 1"));
        exec(QStringLiteral("UPDATE 包廂設定 SET 狀態 = '1', 方式 = '2', 卡號 = 'V2' WHERE 序號 = 26"));
        exec(QStringLiteral("UPDATE 包廂設定 SET 狀態 = '2' WHERE 序號 = 5"));
        exec(QStringLiteral("UPDATE 包廂設定 SET 狀態 = '1', 方式 = '1', 卡號 = 'V3' WHERE 序號 = 30"));
        exec(QStringLiteral("UPDATE 包廂設定 SET 狀態 = '9' WHERE 序號 = 9"));
        const std::array<qint64, 10> got = UserCHSMod::CountBoothStates(boothCount);
        QCOMPARE(QList<qint64>(got.begin(), got.end()), counts);
    }

    void tilesTakeTheRowsInUse()
    {
        QVERIFY(UserCHSMod::EnsureBoothRows());
        exec(QStringLiteral("UPDATE 包廂設定 SET 號碼 = '001', 名稱 = '海景', 狀態 = '1', 方式 = '1', 人數 = 3, "
                            "開始 = '05-20-2026 13:00:00', 包時 = '2026-05-20 16:00:00', 提醒 = 10 WHERE 序號 = 1"));
        exec(QStringLiteral("UPDATE 包廂設定 SET 名稱 = NULL WHERE 序號 = 0"));
        const QList<UserCHSMod::BoothTileRow> rows = UserCHSMod::LoadBoothTiles(4);
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(0).title, QString());
        const UserCHSMod::BoothTileRow &b = rows.at(1);
        QCOMPARE(b.serial, 1);
        QCOMPARE(QStringList({b.id, b.title, b.people, b.start, b.end, b.state, b.remind, b.mode}),
                 (QStringList{"001", "海景", "3", "05-20-2026 13:00:00", "2026-05-20 16:00:00", "1", "10", "1"}));
        QVERIFY(UserCHSMod::LoadBoothTiles(0).isEmpty());
    }

    void boothStateAndNote()
    {
        QVERIFY(UserCHSMod::EnsureBoothRows());
        QCOMPARE(UserCHSMod::GetBoothState(4), QStringLiteral("0"));
        QCOMPARE(UserCHSMod::GetBoothState2(4), QStringLiteral("0"));
        QCOMPARE(UserCHSMod::GetBoothState(99), QString());
        QVERIFY(UserCHSMod::SetBoothState(4, 10, QStringLiteral("3"), QStringLiteral("王先生 19:00"), *UserCHSMod::ReadBooth(4)));
        QCOMPARE(UserCHSMod::GetBoothState(4), QStringLiteral("3"));
        QCOMPARE(UserCHSMod::GetBoothNote(4, QStringLiteral("3")), QStringLiteral("王先生 19:00"));
        QCOMPARE(UserCHSMod::GetBoothNote(4, QStringLiteral("2")), QString());
        // Another state drops the note.
        QVERIFY(UserCHSMod::SetBoothState(4, 10, QStringLiteral("2"), QStringLiteral("x"), *UserCHSMod::ReadBooth(4)));
        QCOMPARE(value(QStringLiteral("SELECT 備註 FROM 包廂設定 WHERE 序號 = 4")).toString(), QString());
        // A booth past the configured count is not on the board: refused, its row untouched.
        const PostingResult outside = UserCHSMod::SetBoothState(7, 4, QStringLiteral("2"), {}, *UserCHSMod::ReadBooth(7));
        QVERIFY(outside.refused());
        QCOMPARE(outside.reason, int(UserCHSMod::NotOnBoard));
        QCOMPARE(outside.message, QStringLiteral("包廂序號 7 不在設定的包廂數內 (序號 0 至 3),無法變更狀態"));
        QCOMPARE(UserCHSMod::GetBoothState(7), QStringLiteral("0"));
        QVERIFY(UserCHSMod::SetBoothState(-1, 4, QStringLiteral("2"), {}, {}).refused());
        QVERIFY(UserCHSMod::SetBoothState(3, 4, QStringLiteral("2"), {}, *UserCHSMod::ReadBooth(3)));
        // A reservation note with a control character is refused naming the
        // box, the booth as it was (a NUL failed the statement on PostgreSQL).
        for (const char16_t c : {u'\x07', u'\x00', u'\x1b', u'\x7f'}) {
            const QString note = QStringLiteral("甲") + QChar(c) + QStringLiteral("乙");
            const PostingResult r = UserCHSMod::SetBoothState(5, 10, QStringLiteral("3"), note, *UserCHSMod::ReadBooth(5));
            QVERIFY(r.refused());
            QCOMPARE(r.reason, int(UserCHSMod::NoteRefused));
            QCOMPARE(r.message, QStringLiteral("〔預約備註〕不可含有控制字元!!"));
            QCOMPARE(UserCHSMod::GetBoothState(5), QStringLiteral("0"));
            QCOMPARE(value(QStringLiteral("SELECT COALESCE(備註, '') FROM 包廂設定 WHERE 序號 = 5")).toString(), QString());
        }
        QVERIFY(UserCHSMod::SetBoothState(5, 10, QStringLiteral("3"), QStringLiteral("第一行\n第二行"),
                                          *UserCHSMod::ReadBooth(5)));
    }

    // Each write lands only while the booth is as the dialog found it.
    void sessionWritesRefuseABoothChangedMeanwhile()
    {
        QVERIFY(UserCHSMod::EnsureBoothRows());
        const UserCHSMod::BoothSession s{QStringLiteral("1"), QStringLiteral("05-20-2026 13:00:00"),
                                         QStringLiteral("2026-05-20 16:00:00"), QStringLiteral("V1"), 2, 10};
        QVERIFY(UserCHSMod::StartBoothSession(2, s));
        QCOMPARE(UserCHSMod::GetBoothState(2), QStringLiteral("1"));
        QCOMPARE(value(QStringLiteral("SELECT 卡號 FROM 包廂設定 WHERE 序號 = 2")).toString(), QStringLiteral("V1"));
        const PostingResult again = UserCHSMod::StartBoothSession(2, s);
        QVERIFY(again.refused());
        QCOMPARE(again.message, UserCHSMod::boothChangedMessage());

        const QDateTime now(QDate(2026, 5, 20), QTime(13, 30, 0));
        QVERIFY(UserCHSMod::MoveBoothDeadline(2, s.start, 1, now));
        QVERIFY(UserCHSMod::StepBoothPeople(2, s.start, 3));
        QCOMPARE(value(QStringLiteral("SELECT 包時 FROM 包廂設定 WHERE 序號 = 2")).toString(),
                 QStringLiteral("2026-05-20 17:00:00"));
        QCOMPARE(count(QStringLiteral("SELECT 人數 FROM 包廂設定 WHERE 序號 = 2")), 5);
        // A session runs: its state is not the state dialog's to change.
        QVERIFY(UserCHSMod::SetBoothState(2, 10, QStringLiteral("0"), {}, *UserCHSMod::ReadBooth(2)).refused());
        QCOMPARE(UserCHSMod::GetBoothState(2), QStringLiteral("1"));

        // A free booth has no deadline or people to change.
        QVERIFY(UserCHSMod::MoveBoothDeadline(3, s.start, 1, now).refused());
        QVERIFY(UserCHSMod::StepBoothPeople(3, s.start, 3).refused());
        QVERIFY(UserCHSMod::SetBoothState(3, 10, QStringLiteral("1"), {}, *UserCHSMod::ReadBooth(3)).refused());
    }
};

QTEST_MAIN(TestUserCHSMod)
#include "tstdb_userchsmod.moc"
