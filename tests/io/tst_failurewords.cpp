// What a clerk reads when a file or the receipt printer's port fails: one
// sentence in the shop's words for the cause, naming the file or the port,
// and the system's own words on the 詳細 line only. Causes made for real:
// a missing file and folder, a folder where a file should be, a read-only
// disk and a full disk (small tmpfs mounts, as root), a folder without the
// right to read or write (as another login), a serial port that is not there, one
// another program holds, and a plain file named as the port.
#include "TestShop.h"

#include "core/Msg.h"
#include "io/Cini.h"
#include "io/FileFailure.h"
#include "io/ReceiptPrinter.h"
#include "io/ShopFolder.h"
#include "io/TextFiles.h"
#include "io/XlsxStream.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace {

// A tmpfs of its own at a fresh folder (root only): size and mount options.
class SmallDisk {
public:
    explicit SmallDisk(const QString &options)
    {
        if (::geteuid() != 0 || !m_dir.isValid())
            return;
        m_mounted = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                                QStringLiteral("-o"), options, QStringLiteral("tmpfs"),
                                                                m_dir.path()})
                    == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_dir.path()});
    }
    bool mounted() const { return m_mounted; }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

QString detailOf(const QString &text)
{
    const qsizetype at = text.indexOf(QStringLiteral("\n(詳細: "));
    return at < 0 ? QString() : text.mid(at);
}
QString sentenceOf(const QString &text)
{
    const qsizetype at = text.indexOf(QStringLiteral("\n(詳細: "));
    return at < 0 ? text : text.left(at);
}

// The system's words are on the 詳細 line, not in the sentence.
bool wordsBelowOnly(const QString &text)
{
    QString words = detailOf(text).mid(QStringLiteral("\n(詳細: ").size());
    words.chop(1);
    words = words.section(QStringLiteral(" ("), 0, 0);
    return !words.isEmpty() && !sentenceOf(text).contains(words);
}

}  // namespace

class TestFailureWords : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // Each cause of a file that cannot be read or written, through the text
    // files' reader and writer: its sentence, the file named, Qt's words below.
    void aFileFailureIsToldByItsCause_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("read: no such file") << "missing" << "找不到檔案";
        QTest::newRow("read: a folder") << "folder-read" << "是資料夾,不是檔案";
        QTest::newRow("write: no such folder") << "no-folder" << "不存在";
        QTest::newRow("write: the name is a folder") << "folder-write" << "這個名稱是一個資料夾";
        QTest::newRow("write: a read-only disk") << "read-only" << "只能讀取";
        QTest::newRow("write: a full disk") << "full" << "磁碟已滿";
        QTest::newRow("write in pieces: a full disk") << "full-pieces" << "磁碟已滿";
        QTest::newRow("write: no right to the folder") << "no-right" << "沒有寫入資料夾";
        QTest::newRow("read: no right to the file") << "no-right-read" << "沒有讀取檔案";
    }
    void aFileFailureIsToldByItsCause()
    {
        QFETCH(QString, setup);
        QFETCH(QString, sentence);
        SmallDisk ro(QStringLiteral("ro,size=64k")), full(QStringLiteral("size=64k"));
        QString path, error;
        bool ok = true;
        if (setup == QLatin1String("missing")) {
            path = dir.filePath(QStringLiteral("none.txt"));
            QString text;
            ok = TextFiles::read(path, &text, &error);
        } else if (setup == QLatin1String("folder-read")) {
            path = dir.path();
            QStringList lines;
            ok = TextFiles::readCheckedLines(path, 1 << 20, &lines, &error);
        } else if (setup == QLatin1String("no-folder")) {
            path = dir.filePath(QStringLiteral("gone/out.txt"));
            ok = TextFiles::write(path, QStringLiteral("x"), &error);
        } else if (setup == QLatin1String("folder-write")) {
            path = dir.filePath(QStringLiteral("sub"));
            QVERIFY(QDir().mkpath(path));
            ok = TextFiles::write(path, QStringLiteral("x"), &error);
        } else if (setup == QLatin1String("read-only")) {
            if (!ro.mounted())
                QSKIP("a read-only disk needs root (a tmpfs mounted read-only)");
            path = ro.file(QStringLiteral("out.txt"));
            ok = TextFiles::write(path, QStringLiteral("x"), &error);
        } else if (setup == QLatin1String("full") || setup == QLatin1String("full-pieces")) {
            if (!full.mounted())
                QSKIP("a full disk needs root (a small tmpfs)");
            path = full.file(QStringLiteral("out.txt"));
            // An earlier file there stays as it was.
            QVERIFY(TextFiles::write(path, QStringLiteral("earlier"), &error));
            const QString big(200000, QLatin1Char('x'));
            if (setup == QLatin1String("full")) {
                ok = TextFiles::write(path, big, &error);
            } else {
                TextFiles::Writer w(path, TextFiles::Encoding::Utf8);
                QVERIFY(w.open(&error));
                for (int i = 0; i < 4; ++i)
                    w.add(big);
                ok = w.commit(&error);
            }
            QString kept;
            QVERIFY(TextFiles::read(path, &kept));
            QCOMPARE(kept, QStringLiteral("earlier"));
        } else if (setup.startsWith(QLatin1String("no-right"))) {
            if (::geteuid() == 0) {
                // Root reads and writes anything: the case runs as another login.
                const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
                if (setpriv.isEmpty())
                    QSKIP("root reads and writes anything, and setpriv is not installed to run as another login");
                QProcess other;
                other.setProcessChannelMode(QProcess::MergedChannels);
                other.start(setpriv, {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                      QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
                                      QStringLiteral("aFileFailureIsToldByItsCause:") + QString::fromUtf8(QTest::currentDataTag())});
                QVERIFY(other.waitForFinished(60000));
                const QString said = QString::fromUtf8(other.readAll());
                if (!said.contains(QStringLiteral("Start testing of TestFailureWords")))
                    QSKIP(qPrintable(QStringLiteral("this build cannot run as another login: ") + said.left(200)));
                QVERIFY2(other.exitCode() == 0 && said.contains(QStringLiteral("PASS   : TestFailureWords::aFileFailureIsToldByItsCause(")),
                         qPrintable(said));
                return;
            }
            const QString locked = dir.filePath(QStringLiteral("locked"));
            QVERIFY(QDir().mkpath(locked));
            if (setup == QLatin1String("no-right")) {
                QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
                path = locked + QStringLiteral("/out.txt");
                ok = TextFiles::write(path, QStringLiteral("x"), &error);
                QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            } else {
                path = locked + QStringLiteral("/secret.txt");
                QVERIFY(TextFiles::write(path, QStringLiteral("x")));
                QFile::setPermissions(path, QFile::Permissions());
                QString text;
                ok = TextFiles::read(path, &text, &error);
            }
        }
        QVERIFY(!ok);
        QVERIFY2(sentenceOf(error).contains(sentence), qPrintable(error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())), qPrintable(error));
        QVERIFY2(wordsBelowOnly(error), qPrintable(error));
    }

    // The streamed workbook on a full disk and into a folder that is not
    // there: told as such, and no workbook cut short is left.
    void aWorkbookThatCannotBeWrittenIsToldByItsCause()
    {
        {
            const QString path = dir.filePath(QStringLiteral("gone/book.xlsx"));
            XlsxStream book(path, QString());
            QString error;
            QVERIFY(!book.close(&error));
            QVERIFY2(sentenceOf(error).contains(QStringLiteral("不存在")), qPrintable(error));
            QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        }
        SmallDisk full(QStringLiteral("size=64k"));
        if (!full.mounted())
            QSKIP("a full disk needs root (a small tmpfs)");
        const QString path = full.file(QStringLiteral("book.xlsx"));
        QString error;
        {
            XlsxStream book(path, QString());
            // Rows that do not deflate to little: each its own random-ish text.
            quint32 seed = 12345;
            for (int r = 0; r < 4000; ++r) {
                book.startRow();
                QString text;
                for (int i = 0; i < 40; ++i) {
                    seed = seed * 1103515245u + 12345u;
                    text += QChar(u'一' + int((seed >> 16) % 2000));
                }
                book.text(0, text);
                book.endRow();
            }
            QVERIFY(!book.close(&error));
        }
        QVERIFY2(sentenceOf(error).contains(QStringLiteral("磁碟已滿")), qPrintable(error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        QVERIFY(!QFile::exists(path));
    }

    // The receipt printer's port: each cause its own sentence naming the
    // device, Qt's words and code on the 詳細 line.
    void aSerialPortFailureIsToldByItsCause_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("no such port") << "missing" << "不存在";
        QTest::newRow("held by another program") << "held" << "正被另一個程式使用中";
        QTest::newRow("a plain file, not a port") << "file" << "不是序列埠";
    }
    void aSerialPortFailureIsToldByItsCause()
    {
        QFETCH(QString, setup);
        QFETCH(QString, sentence);
        TestShop shop;
        Msg::history().clear();
        QString device;
        QProcess socat;
        QSerialPort holder;
        if (setup == QLatin1String("missing")) {
            device = shop.folder() + QStringLiteral("/no-such-port");
        } else if (setup == QLatin1String("held")) {
            const QString exe = QStandardPaths::findExecutable(QStringLiteral("socat"));
            if (exe.isEmpty())
                QSKIP("socat is not installed");
            device = dir.filePath(QStringLiteral("printer"));
            socat.start(exe, {QStringLiteral("pty,raw,echo=0,link=") + device,
                              QStringLiteral("pty,raw,echo=0,link=") + dir.filePath(QStringLiteral("reader"))});
            QVERIFY(socat.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(device), 10000);
            holder.setPortName(device);
            QVERIFY2(holder.open(QIODevice::ReadWrite), qPrintable(holder.errorString()));
        } else {
            device = shop.folder() + QStringLiteral("/plain-file");
            QFile f(device);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        Cini ini;
        ini.FileName = ShopFolder::file(PrinterMod::kStationFile);
        ini.ApplicationKey = QStringLiteral("printer");
        QVERIFY(ini.SetValue(QStringLiteral("COM4"), device));
        QVERIFY(!PrinterMod::PrintListToCom(4, {QStringLiteral("測試")}));
        holder.close();
        if (socat.state() != QProcess::NotRunning) {
            socat.terminate();
            socat.waitForFinished(5000);
        }
        QCOMPARE(Msg::history().size(), 1);
        const QString told = Msg::history().first().text;
        QVERIFY2(told.startsWith(QStringLiteral("列印收據失敗!! ")), qPrintable(told));
        QVERIFY2(sentenceOf(told).contains(sentence), qPrintable(told));
        QVERIFY2(sentenceOf(told).contains(device), qPrintable(told));
        QVERIFY2(wordsBelowOnly(told), qPrintable(told));
    }
};

QTEST_GUILESS_MAIN(TestFailureWords)
#include "tst_failurewords.moc"
