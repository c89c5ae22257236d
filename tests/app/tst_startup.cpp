// SERVER.INI and the station number, the station settings file, and the
// single running copy.
#include "TestShop.h"

#include "db/ShopDb.h"
#include "io/Cini.h"
#include "io/ReceiptPrinter.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "io/ShopFolder.h"
#include "app/SingleInstance.h"
#include "io/StationSettings.h"

#include "io/TextFiles.h"
#include "core/StaffPassword.h"
#include "app/Startup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

// The shop folder's database.ini names a PostgreSQL server.
static bool onPostgreSQL()
{
    // Writes backend=postgresql into the [database] section and returns whether the write
    // succeeded, so callers wrap it in QVERIFY. They create their TestShop first, because
    // ShopFolder::file() has to resolve to the test's folder by then.
    Cini db;
    db.FileName = ShopFolder::file(QStringLiteral("database.ini"));
    db.ApplicationKey = QStringLiteral("database");
    return db.SetValue(QStringLiteral("backend"), QStringLiteral("postgresql"));
}

// The tests share process-wide state: ServerSettings, the message history and the shop folder's
// files. Each test that touches them makes its own TestShop. readOnlyFolder is a member because
// the data rows of the lock test hold paths into it, and the folder has to outlive the function
// that builds those rows.
class TestStartup : public QObject {
    Q_OBJECT
    QTemporaryDir readOnlyFolder;
private slots:
    // Qt Test calls this before each test function and again before each data row, so the records
    // are reset between rows too.
    void init() { resetRecords(); }

    // Accepted numbers run from 01 to 05: the first has an empty suffix and the others take A to D
    // in order. The suffix column of a refused row is a filler that stationSuffix() doesn't
    // compare.
    void stationSuffix_data()
    {
        QTest::addColumn<QString>("cashId");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("01") << "01" << true << "";
        QTest::newRow("02") << "02" << true << "A";
        QTest::newRow("03") << "03" << true << "B";
        QTest::newRow("04") << "04" << true << "C";
        QTest::newRow("05") << "05" << true << "D";
        QTest::newRow("06") << "06" << false << "";
        QTest::newRow("00") << "00" << false << "";
        QTest::newRow("1 without its zero") << "1" << false << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("letters") << "A1" << false << "";
    }
    void stationSuffix()
    {
        QFETCH(QString, cashId);
        QFETCH(bool, accepted);
        QFETCH(QString, suffix);
        TestShop shop;
        ServerSettings.CASHID = cashId;
        // No row expects X, so the row for 01 passes only if checkStation() really writes the
        // empty suffix over it.
        ServerSettings.StationSuffix = QStringLiteral("X");
        QCOMPARE(Startup::checkStation(), accepted);
        if (accepted) {
            QCOMPARE(ServerSettings.StationSuffix, suffix);
            QCOMPARE(StationSuffix(), suffix);
            QVERIFY(Msg::history().isEmpty());
        } else {
            QCOMPARE(Msg::history().size(), 1);
            QCOMPARE(Msg::history().first().title, QStringLiteral("提示"));
            QCOMPARE(Msg::history().first().text,
                     QStringLiteral("機台代號設定不符合,無法正常運作!!\n請重新設定正確後,再執行!!"));
        }
    }

    void serverIniIsCreatedWithDefaults()
    {
        TestShop shop;
        Startup::readServerSettings();
        QCOMPARE(ServerSettings.NETIP, QStringLiteral("127.0.0.1"));
        QCOMPARE(ServerSettings.NETDB, QStringLiteral("TAMREL"));
        QCOMPARE(ServerSettings.CASHID, QStringLiteral("01"));
        QCOMPARE(ServerSettings.SQLBK, QStringLiteral("N"));
        QVERIFY(QFile::exists(ShopFolder::file(QStringLiteral("SERVER.INI"))));
        // Readable by its owner only, made so and kept so at every start.
        const auto ownerOnly = [] {
            // Masks out the owner's bits and requires the rest to be empty. Mode 0600 leaves
            // nothing and passes; 0640 leaves ReadGroup and fails.
            return (QFile::permissions(ShopFolder::file(QStringLiteral("SERVER.INI")))
                    & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther))
                   == QFile::Permissions();
        };
        QVERIFY(ownerOnly());

        // An existing file is read as it stands; DBIP is rewritten.
        Cini ini;
        // This Cini edits the same file behind the program's back, as a person with an editor
        // would. Both values must be written before the second readServerSettings(), which has to
        // pick them up instead of the defaults.
        ini.FileName = ShopFolder::file(QStringLiteral("SERVER.INI"));
        ini.ApplicationKey = QStringLiteral("SQLIP");
        QVERIFY(ini.SetValue(QStringLiteral("CASHID"), QStringLiteral("03")));
        QVERIFY(ini.SetValue(QStringLiteral("DBIP"), QStringLiteral("10.1.1.1")));
        Startup::readServerSettings();
        QCOMPARE(ServerSettings.CASHID, QStringLiteral("03"));
        QCOMPARE(ServerSettings.DBIP, QStringLiteral("10.1.1.1"));
        Startup::resolveMakerHost(StationSettings());  // no maker's host configured
        QCOMPARE(ini.GetValue(QStringLiteral("DBIP")), QString());
        QVERIFY(ownerOnly());
        QVERIFY(Msg::history().isEmpty());

        // With a host configured, memory and file must both change to it; checking only one would
        // miss a setting lost at the next start.
        StationSettings station;
        station.makerHost = QStringLiteral("10.2.3.4");
        Startup::resolveMakerHost(station);
        QCOMPARE(ServerSettings.DBIP, QStringLiteral("10.2.3.4"));
        QCOMPARE(ini.GetValue(QStringLiteral("DBIP")), QStringLiteral("10.2.3.4"));
    }

    void sqliteNeedsNoHostCheck()
    {
        TestShop shop;
        Startup::readServerSettings();
        // The .invalid domain is reserved and never resolves, so the check can pass only by not
        // looking at the host at all.
        ServerSettings.NETIP = QStringLiteral("no-such-host.invalid");
        QVERIFY(Startup::checkDatabaseHost(100));
        QVERIFY(Msg::history().isEmpty());
    }

    void unreachableDatabaseServerIsRefused()
    {
        TestShop shop;
        Startup::readServerSettings();
        // Without this switch the check would pass without trying the port, as in
        // sqliteNeedsNoHostCheck().
        QVERIFY(onPostgreSQL());
        // A port on loopback where nothing listens.
        QTcpServer probe;
        // Listening without a port number lets the system pick a free one. It has to be read
        // before close(), because a closed QTcpServer reports port 0.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        ServerSettings.NETIP = QStringLiteral("127.0.0.1,%1").arg(port);
        QVERIFY(!Startup::checkDatabaseHost(500));
        QCOMPARE(Msg::history().size(), 1);
        // In the expected text, arg(port) fills both places marked %1; the three strings then fill
        // %2 to %4 in order: database name, SERVER.INI path, database.ini path.
        QCOMPARE(Msg::history().first().title, QStringLiteral("網路主機"));
        // The refusal names the server and port it tried and the settings files.
        QCOMPARE(Msg::history().first().text,
                 QStringLiteral("主機IP:127.0.0.1,%1\n偵測不存在,無法正常運作;請檢查 SERVER.INI 設定值!"
                                "\n\n已嘗試: 127.0.0.1 連接埠 %1 (資料庫 %2)\n設定檔: %3, %4")
                     .arg(port)
                     .arg(ServerSettings.NETDB, ShopFolder::file(QStringLiteral("SERVER.INI")),
                          ShopFolder::file(QStringLiteral("database.ini"))));

        // A listening server passes.
        QTcpServer server;
        // Nothing handles the incoming connection and no byte is ever sent, so this check needs
        // only a port that accepts. A server that accepts but stays silent is the next test's
        // case.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        ServerSettings.NETIP = QStringLiteral("127.0.0.1,%1").arg(server.serverPort());
        QVERIFY(Startup::checkDatabaseHost(2000));
        // Still the one message from the refusal above; the passing check adds none.
        QCOMPARE(Msg::history().size(), 1);
    }

    // The first connection to a server that takes the connection and then
    // says nothing waits off the screen's thread: the screen's timers tick
    // meanwhile (the server here lets the connection go once they have, so
    // the open fails at once instead of after its time-out); the station's
    // own connection is not opened on a server that did not answer.
    void theFirstConnectionIsWaitedOffTheScreensThread()
    {
        TestShop shop;
        Startup::readServerSettings();
        QVERIFY(onPostgreSQL());
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QList<QTcpSocket *> held;
        // This slot and the timer's run in the test's own thread, so they fire only if
        // openShopDatabase() lets that thread's event loop turn while it waits. If it blocked,
        // held would stay empty and the tick count would stay 0.
        QObject::connect(&silent, &QTcpServer::newConnection, &silent, [&] {
            while (QTcpSocket *s = silent.nextPendingConnection())
                held << s;
        });
        int ticksWhileHeld = 0;
        QTimer tick;
        tick.setInterval(20);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            // Ticks before the first connection don't count, because the empty check
            // short-circuits the increment. Ticks 1 and 2 return, tick 3 goes on to drop the
            // sockets, and later ticks return but still count, which is why the final check is >=
            // 3 and not == 3.
            if (held.isEmpty() || ++ticksWhileHeld != 3)
                return;
            for (QTcpSocket *s : std::as_const(held))
                s->abort();
        });
        // The timer has to run before the blocking-looking call below, as nothing else ends the
        // wait early.
        tick.start();
        ServerSettings.NETIP = QStringLiteral("127.0.0.1,%1").arg(silent.serverPort());
        QString error;
        const bool opened = openShopDatabase(ServerSettings.NETIP, ServerSettings.NETDB, &error);
        tick.stop();
        QVERIFY(!opened);
        QVERIFY2(ticksWhileHeld >= 3, qPrintable(QString::number(ticksWhileHeld)));
        QVERIFY(!shopDb().isOpen());
        QVERIFY2(error.contains(QStringLiteral("已嘗試: 127.0.0.1 連接埠 %1").arg(silent.serverPort())), qPrintable(error));
    }

    void stationSettingsFile()
    {
        // load() both reads and writes: in a fresh folder it leaves a file with the defaults
        // behind, which the rest of this test reads and edits.
        TestShop shop;
        StationSettings s = StationSettings::load();
        QVERIFY(s.demoEnabled);
        QVERIFY(s.developerEnabled);
        // The default passwords log in; the file holds their hashes, never the passwords.
        QVERIFY(StaffPassword::isHash(s.demoPassword));
        QVERIFY(StaffPassword::verify(s.demoPassword, QStringLiteral("TRUVO538")));
        QVERIFY(StaffPassword::verify(s.developerPassword, QStringLiteral("ZELMO472")));
        QVERIFY(s.onlineTest.isEmpty());
        QVERIFY(s.timeServer.isEmpty());
        // A new station leaves the clock to the system's time service, and
        // reaches no maker's web site until one is named.
        QVERIFY(!s.setClock);
        QVERIFY(!StationSettings().setClock);
        QVERIFY(s.makerWeb.isEmpty());
        QVERIFY(s.backupCommand.isEmpty());
        QCOMPARE(s.boothCount, 2);
        const QString path = ShopFolder::file(StationSettings::kFileName);
        QVERIFY(QFile::exists(path));
        QString text;
        QVERIFY(TextFiles::read(path, &text));
        // Searches the raw text of the whole file, so a clear password under any key or in a
        // comment would be found.
        QVERIFY2(!text.contains(QStringLiteral("TRUVO538")) && !text.contains(QStringLiteral("ZELMO472")), qPrintable(text));
        QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());

        Cini ini;
        ini.FileName = path;
        // The receipt printer's section is written with its defaults, as the
        // README lists it, and the receipt routine reads it so.
        ini.ApplicationKey = QStringLiteral("printer");
        QCOMPARE(ini.GetValue(QStringLiteral("COM1")), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(ini.GetValue(QStringLiteral("encoding")), QStringLiteral("big5"));
        // Only the presence of the key is checked here; its effect shows in the two
        // serialHandshake() results below, which differ by kind of receipt.
        QVERIFY(ini.hasValue(QStringLiteral("flow")));
        QCOMPARE(ini.GetValue(QStringLiteral("pdf")), QStringLiteral("receipts"));
        QCOMPARE(PrinterMod::comDevicePath(1), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(PrinterMod::serialHandshake(PrinterMod::ReceiptKind::Rental), PrinterMod::Handshake::None);
        QCOMPARE(PrinterMod::serialHandshake(PrinterMod::ReceiptKind::Booth), PrinterMod::Handshake::RtsCts);

        // One Cini serves all sections: each SetValue() and GetValue() goes to the section named
        // last, so ApplicationKey must be changed before touching another one.
        ini.ApplicationKey = QStringLiteral("accounts");
        QVERIFY(ini.SetValue(QStringLiteral("developer"), QStringLiteral("0")));
        QVERIFY(ini.SetValue(QStringLiteral("demo_password"), QStringLiteral("OTHER1")));
        ini.ApplicationKey = QStringLiteral("booths");
        QVERIFY(ini.SetValue(QStringLiteral("count"), QStringLiteral("40")));
        ini.ApplicationKey = QStringLiteral("online");
        QCOMPARE(ini.GetValue(QStringLiteral("set_clock")), QStringLiteral("0"));
        // The spaces around the address are deliberate; the loaded value must come out without
        // them.
        QVERIFY(ini.SetValue(QStringLiteral("maker_web"), QStringLiteral(" https://maker.example ")));
        s = StationSettings::load();
        QCOMPARE(s.makerWeb, QStringLiteral("https://maker.example"));
        QVERIFY(!s.developerEnabled);
        QVERIFY(s.demoEnabled);
        // The password typed in the clear is hashed at this start.
        QVERIFY(StaffPassword::verify(s.demoPassword, QStringLiteral("OTHER1")));
        QVERIFY(!StaffPassword::verify(s.demoPassword, QStringLiteral("TRUVO538")));
        // The section was last set to online, so it is switched back. The file must now hold the
        // very hash that load() returned, which shows that the clear password was replaced on disk
        // and not only in memory.
        ini.ApplicationKey = QStringLiteral("accounts");
        QCOMPARE(ini.GetValue(QStringLiteral("demo_password")), s.demoPassword);
        QVERIFY(StaffPassword::isHash(ini.GetValue(QStringLiteral("demo_password"))));
        // The 40 written above is not taken as it stands: it loads as 27.
        QCOMPARE(s.boothCount, 27);
        QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }

    void backupCommandOnlyWhenAsked()
    {
        // A true result means that nothing went wrong, not that a backup was started. With Y and
        // no command it is true, with Y and a program that can't be started it is false, and with
        // N the same bad command is never an issue.
        TestShop shop;
        StationSettings station;
        ServerSettings.SQLBK = QStringLiteral("Y");
        QVERIFY(Startup::startBackup(station));  // none configured: nothing to start
        station.backupCommand = QStringLiteral("/nonexistent/backup-tool --now");
        QVERIFY(!Startup::startBackup(station));
        ServerSettings.SQLBK = QStringLiteral("N");
        QVERIFY(Startup::startBackup(station));  // not asked for
    }

    void secondCopyIsRefused()
    {
        TestShop shop;
        SingleInstance first;
        QVERIFY(first.acquire(shop.folder()));
        // Two objects in one process already exclude each other, so the test needs no second
        // process. The failed acquire() and refuse() together must produce exactly one message.
        SingleInstance second;
        QVERIFY(!second.acquire(shop.folder()));
        second.refuse();
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().first().text, QStringLiteral("Tamrel 程式已經在執行中,不可重複執行"));
        QCOMPARE(Msg::history().first().title, QStringLiteral("錯誤"));
        QCOMPARE(Msg::history().first().icon, Msg::Critical);

        // Another shop folder is another shop.
        QTemporaryDir other;
        SingleInstance elsewhere;
        QVERIFY(elsewhere.acquire(other.path()));

        // Releasing hands the folder on, and an object whose acquire() failed can try again.
        first.release();
        QVERIFY(second.acquire(shop.folder()));
    }

    void aFolderWithoutTheLockIsNamedNotTakenForASecondCopy_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("refusal");
        // A folder the program may not write into; /sys refuses even root.
        QString readOnly = readOnlyFolder.path();
        // The owner may list and enter the folder but not write. Root ignores these bits, so the
        // probe file finds out whether they hold; if it can be created, it is removed and the row
        // uses /sys instead.
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
        QFile probe(readOnly + QStringLiteral("/probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            readOnly = QStringLiteral("/sys");
        }
        QTest::newRow("read-only folder")
            << readOnly
            << QStringLiteral("無法在商店資料夾 %1 建立 tamrel.lock:沒有寫入此資料夾的權限.\n"
                              "請讓執行 Tamrel 的使用者可以寫入此資料夾,再重新執行.")
                   .arg(QDir::toNativeSeparators(readOnly));
        // A child that is never created, so the parent's permissions don't matter to the row's
        // point: the refusal names the folder and uses the other wording.
        const QString missing = readOnlyFolder.path() + QStringLiteral("/gone");
        QTest::newRow("missing folder")
            << missing
            << QStringLiteral("無法在商店資料夾 %1 建立 tamrel.lock (資料夾不存在、磁碟已滿或無法寫入),請檢查後再重新執行.")
                   .arg(QDir::toNativeSeparators(missing));
    }
    void aFolderWithoutTheLockIsNamedNotTakenForASecondCopy()
    {
        QFETCH(QString, folder);
        // The text is read straight from refusal() and no message box is involved, so no TestShop
        // is needed. QTEST compares it with the row's column of that name.
        SingleInstance instance;
        QVERIFY(!instance.acquire(folder));
        QTEST(instance.refusal(), "refusal");
    }
};

// Since the class with Q_OBJECT is defined in this .cpp, its moc output has to be included after
// it.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
