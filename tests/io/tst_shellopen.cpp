// Opening a report page on a station without a browser: the operator is told,
// naming the page, whether xdg-open is missing or finds no program for it.
// A stand-in xdg-open on PATH plays the station.
#include "core/Msg.h"
#include "io/Shell.h"
#include "io/objectMod.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Runs the page opener with PATH cut down to one temporary directory, so the xdg-open it finds is
// the script a test wrote there, or none. The script notes its argument in a file and ends with a
// chosen code, while a message script collects the texts shown into m_shown. The opener's end is
// handled after the call has returned, so tests that start it poll for the outcome.
class TestShellOpen : public QObject {
    Q_OBJECT
    QTemporaryDir m_bin;
    QByteArray m_path;
    QStringList m_shown;

    // An xdg-open that ends with `code` after writing its argument to a file.
    void opener(int code)
    {
        QFile f(m_bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The shell is named by its full path and the script needs no program from PATH, which no
        // longer leads to the system's directories.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n")
                    .arg(m_bin.filePath(QStringLiteral("asked")))
                    .arg(code)
                    .toUtf8());
        f.close();
        // Without the execute right the script could not be started.
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QString asked() const
    {
        QFile f(m_bin.filePath(QStringLiteral("asked")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_bin.isValid());
        m_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_bin.path()));
    }
    void init()
    {
        m_shown.clear();
        QFile::remove(m_bin.filePath(QStringLiteral("xdg-open")));
        QFile::remove(m_bin.filePath(QStringLiteral("asked")));
        Msg::setScript([this](const Msg::Shown &m) {
            m_shown << m.text;
            return int(Msg::AnsOk);
        });
    }
    void cleanupTestCase()
    {
        qputenv("PATH", m_path);
        Msg::clearScript();
    }

    void noOpenerAtAll()
    {
        const QString page = QStringLiteral("/tmp/shop/order-a.html");
        // Nothing could be started, so the call returns false and the message is already there.
        QVERIFY(!objectMod::ShellOpenFile(page));
        QCOMPARE(m_shown, QStringList{QStringLiteral("無法啟動瀏覽器開啟網頁,請另以瀏覽器開啟:\n/tmp/shop/order-a.html")});
    }

    void theOpenerFindsNoBrowser_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("no program for it") << 3;
        QTest::newRow("the program failed") << 4;
    }
    void theOpenerFindsNoBrowser()
    {
        QFETCH(int, code);
        opener(code);
        const QString page = m_bin.filePath(QStringLiteral("RankALL.html"));
        // True means the opener was started; its exit code arrives later.
        QVERIFY(objectMod::ShellOpenFile(page));
        QTRY_COMPARE(m_shown, QStringList{QStringLiteral("無法啟動瀏覽器開啟網頁,請另以瀏覽器開啟:\n") + page});
        QCOMPARE(asked(), QUrl::fromLocalFile(page).toString());
    }

    void aWorkbookNamesNoBrowser()
    {
        opener(3);
        const QString book = m_bin.filePath(QStringLiteral("客戶資料.xlsx"));
        QVERIFY(Shell::openFile(book));
        QTRY_COMPARE(m_shown, QStringList{QStringLiteral("找不到可開啟此檔的程式,檔案在:\n") + book});
    }

    void aBrowserThatStartsSaysNothing()
    {
        opener(0);
        QVERIFY(objectMod::ShellOpenFile(m_bin.filePath(QStringLiteral("order-b.html"))));
        // The note proves the script ran; only then does an empty message list mean anything.
        QTRY_VERIFY(!asked().isEmpty());
        QTest::qWait(200);  // the opener's end is handled
        QCOMPARE(m_shown, QStringList());
    }
};

QTEST_GUILESS_MAIN(TestShellOpen)
#include "tst_shellopen.moc"
