// Text files in UTF-8 or legacy Big5, and the HTML report pages with their
// style sheets.
#include "TestShop.h"

#include "io/Cini.h"
#include "io/HtmlReport.h"
#include "ui/c_Listview.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "io/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {
// Checks text files byte by byte: how their encoding is told, how lines are written and read back
// in UTF-8 and Big5, and how HTML pages and their style sheets reach the shop folder. Files are
// prepared and inspected with two plain byte helpers, so the code under test is not used to judge
// its own output. Tests work in a temporary directory of their own or in the folder of a TestShop,
// through which ShopFolder::file() finds its paths; no state is carried from one test to the next.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened gives the same empty array as an empty one, so tests that care
// about the difference ask QFile::exists().
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

class TestTextFiles : public QObject {
    Q_OBJECT
private slots:
    void encodingIsDetected_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("big5");
        // Plain ASCII reads the same in both encodings and is reported as UTF-8, as is an empty
        // file.
        QTest::newRow("ascii") << QByteArray("// 3,a,b\r\n") << "// 3,a,b\r\n" << false;
        QTest::newRow("utf-8") << QString::fromUtf8("租書設定,零租").toUtf8() << "租書設定,零租" << false;
        // The three bytes of the mark are recognised and do not become part of the text.
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + QStringLiteral("店名").toUtf8() << "店名"
                                        << false;
        // Eight bytes for four Chinese characters, then 2c 31 for the ASCII comma and digit:
        // one-byte and two-byte characters mix in a line.
        QTest::newRow("big5") << QByteArray::fromHex("b4fab8d5aed1a9b12c31") << "測試書店,1" << true;
        QTest::newRow("empty") << QByteArray() << "" << false;
    }
    void encodingIsDetected()
    {
        QFETCH(QByteArray, bytes);
        TextFiles::Encoding found = TextFiles::Encoding::Utf8;
        // QTEST compares with the named column of the current row, so the expected values need no
        // QFETCH.
        QTEST(TextFiles::decode(bytes, &found), "text");
        QTEST(found == TextFiles::Encoding::Big5, "big5");
    }

    void writtenInUtf8AndReadBackAsLines()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("BKSETCO.TXT"));
        const QStringList lines{QStringLiteral("//2"), QStringLiteral("//類別,租金"), QStringLiteral("漫畫,10")};
        QVERIFY(TextFiles::writeLines(path, lines));
        // The last line gets its LF too, and reading back does not turn that into an extra empty
        // line.
        QCOMPARE(readBytes(path), QStringLiteral("//2\n//類別,租金\n漫畫,10\n").toUtf8());
        QStringList back;
        QVERIFY(TextFiles::readLines(path, &back));
        QCOMPARE(back, lines);

        // A file from an older installation: Big5 with CRLF line ends.
        QVERIFY(writeBytes(path, TextFiles::toBig5(QStringLiteral("漫畫,10\r\n小說,8\r\n"))));
        // The list still holds three lines from the read before; the comparison with exactly two
        // shows that it is replaced and not appended to.
        QVERIFY(TextFiles::readLines(path, &back));
        QCOMPARE(back, (QStringList{QStringLiteral("漫畫,10"), QStringLiteral("小說,8")}));

        QString error;
        // A missing file is a failure with a reason, not an empty list.
        QVERIFY(!TextFiles::readLines(dir.filePath(QStringLiteral("missing.txt")), &back, &error));
        QVERIFY(!error.isEmpty());
    }

    // A Big5 file with CR LF (as the shift report's text twin was before it
    // went to UTF-8) written a line at a time and read a piece at a time:
    // the bytes writeLegacyLines always wrote, and the pieces, however
    // small, whole lines that join into the text read at once.
    void legacyFileInPieces_data()
    {
        QTest::addColumn<qint64>("maxBytes");
        QTest::newRow("a byte") << qint64(1);
        // The first line takes 12 bytes in Big5 before its line end, so a limit of 7 falls inside
        // it.
        QTest::newRow("inside a line") << qint64(7);
        QTest::newRow("the whole file") << qint64(1 << 19);
    }
    void legacyFileInPieces()
    {
        QFETCH(qint64, maxBytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ALL_orderFile.txt"));
        // Chosen for the edges: a line with one wide blank, one with 300 added characters of two
        // bytes each, an empty line, plain ASCII, and a character Big5 does not have.
        const QStringList lines{QStringLiteral("■租書記錄■"), QStringLiteral("　"),
                                QStringLiteral("1　員工：小美　海賊-漫畫　15元") + QString(300, QChar(0x6F22)),
                                QString(), QStringLiteral("ABC"), QStringLiteral("😀 no Big5")};
        QByteArray expected;
        for (const QString &l : lines)
            expected += TextFiles::toBig5(l) + "\r\n";
        {
            // The inner block ends the writer's life before the file is compared.
            TextFiles::Writer w(path, TextFiles::Encoding::Big5);
            QVERIFY(w.open());
            for (const QString &l : lines)
                w.legacyLine(l);
            QVERIFY(!QFile::exists(path));  // nothing in place before the commit
            QVERIFY(w.commit());
        }
        QCOMPARE(readBytes(path), expected);
        // The whole-list function must give the same bytes as the line-by-line writer.
        QVERIFY(TextFiles::writeLegacyLines(path, lines));
        QCOMPARE(readBytes(path), expected);

        QString whole;
        QVERIFY(TextFiles::readLegacy(path, &whole));
        TextFiles::LegacyReader reader(path);
        QVERIFY(reader.open());
        QString joined, piece;
        // Six lines give 6 pieces at a limit of 1, more than one piece at 7, and a single piece at
        // 524288, which is larger than the file.
        int pieces = 0;
        while (reader.next(&piece, maxBytes)) {
            // A piece is stretched to the end of its line even when the limit is a single byte, so
            // no two-byte character or line end is split.
            QVERIFY(piece.endsWith(QLatin1Char('\n')));
            joined += piece;
            ++pieces;
        }
        // Asked after next() has returned false, to tell the end of the file from a read that
        // broke off.
        QVERIFY(reader.atEnd());
        QCOMPARE(joined, whole);
        // A line a piece when a piece holds a byte; one piece for a file within one.
        if (maxBytes == 1)
            QCOMPARE(pieces, int(lines.size()));
        else
            QVERIFY(maxBytes < 1000 ? pieces > 1 : pieces == 1);

        // Released uncommitted: the file before stays, nothing beside it.
        {
            TextFiles::Writer w(path, TextFiles::Encoding::Big5);
            QVERIFY(w.open());
            w.legacyLine(QStringLiteral("半途"));
        }
        QCOMPARE(readBytes(path), expected);
        // Hidden files are listed as well, so a temporary file left behind would be noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ALL_orderFile.txt")});
    }

    void iniReadsALegacyBig5File()
    {
        QTemporaryDir dir;
        Cini ini;
        ini.FileName = dir.filePath(QStringLiteral("SERVER.INI"));
        ini.ApplicationKey = QStringLiteral("SQLIP");
        QVERIFY(writeBytes(ini.FileName, TextFiles::toBig5(QStringLiteral("[SQLIP]\r\nNETDB=書店\r\nCASHID=02\r\n"))));
        QCOMPARE(ini.GetValue(QStringLiteral("NETDB")), QStringLiteral("書店"));
        QVERIFY(ini.SetValue(QStringLiteral("CASHID"), QStringLiteral("03")));
        // Changing one key rewrites the whole file: Big5 becomes UTF-8, CR LF becomes LF, and the
        // untouched key keeps its value.
        QCOMPARE(readBytes(ini.FileName), QStringLiteral("[SQLIP]\nNETDB=書店\nCASHID=03\n").toUtf8());
    }

    void reportPageEscapesValuesAndLinksItsStyleSheet()
    {
        TestShop shop;
        HtmlReport page(QStringLiteral("進書 <記錄>"), HtmlReport::kFormalCss);
        page.heading(QStringLiteral("A & B"));
        page.beginTable();
        page.headerRow({QStringLiteral("書名"), QStringLiteral("備註")});
        // One cell with markup and one without text: the first must come out escaped, the second
        // as a non-breaking space.
        page.row({QStringLiteral("<script>alert(1)</script>"), QString()});
        page.endTable();
        const QString html = page.html();
        QVERIFY(html.contains(QStringLiteral("<title>進書 &lt;記錄&gt;</title>")));
        QVERIFY(html.contains(QStringLiteral("href=\"Formal.css\"")));
        QVERIFY(html.contains(QStringLiteral("<h2>A &amp; B</h2>")));
        QVERIFY(html.contains(QStringLiteral("<td>&lt;script&gt;alert(1)&lt;/script&gt;</td><td>&nbsp;</td>")));
        QVERIFY(!html.contains(QStringLiteral("<script>")));

        // The shop's own edit of a style sheet is kept; a missing one is put back.
        QVERIFY(writeBytes(ShopFolder::file(QStringLiteral("Tamrel.css")), "body { color: red; }\n"));
        // Saving the page also sees to the style sheets, which is why one was given foreign
        // content beforehand and the other is looked for afterwards.
        QVERIFY(page.saveAndOpen(QStringLiteral("order.html")));
        QCOMPARE(Shell::opened(), QStringList{ShopFolder::file(QStringLiteral("order.html"))});
        QCOMPARE(readBytes(ShopFolder::file(QStringLiteral("order.html"))), html.toUtf8());
        QCOMPARE(readBytes(ShopFolder::file(QStringLiteral("Tamrel.css"))), QByteArray("body { color: red; }\n"));
        QVERIFY(readBytes(ShopFolder::file(QStringLiteral("Formal.css"))).contains("border"));
    }

    // A page of personal data written as it is made is owner-only from its
    // first byte, also over an earlier page others could read; another page
    // keeps what the folder gives.
    void streamedPageKeepsItsOwnerOnly_data()
    {
        QTest::addColumn<bool>("ownerOnly");
        QTest::newRow("owner only") << true;
        QTest::newRow("kept") << false;
    }
    void streamedPageKeepsItsOwnerOnly()
    {
        QFETCH(bool, ownerOnly);
        TestShop shop;
        const QString path = ShopFolder::file(QStringLiteral("order-c.html"));
        QVERIFY(writeBytes(path, "old"));
        // The earlier page is made readable by group and others, so that rights taken over from it
        // would show in the result.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        HtmlReport page(QStringLiteral("逾期名單"));
        // Set before the page file is made, since the rights must hold from the first byte
        // written.
        page.setOwnerOnly(ownerOnly);
        HtmlPageFile file(page, QStringLiteral("order-c.html"));
        page.paragraph(QStringLiteral("A123456789"));
        file.rowAdded();
        QString error;
        QVERIFY2(file.commit(&error), qPrintable(error));
        QVERIFY(readBytes(path).contains("A123456789"));
        const QFile::Permissions others = QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther;
        // With ownerOnly true none of the four rights may remain; with false at least one must,
        // which relies on the folder's defaults granting group or others something.
        QCOMPARE((QFile::permissions(path) & others) == QFile::Permissions(), ownerOnly);
    }

    void newShopFolderGetsTheStyleSheets()
    {
        QTemporaryDir dir;
        // The folder does not exist yet; init() has to create it as well as fill it.
        const QString home = dir.filePath(QStringLiteral("shop"));
        QVERIFY(ShopFolder::init({QStringLiteral("tamrel"), QStringLiteral("--home"), home}));
        QVERIFY(QFile::exists(QDir(home).filePath(QStringLiteral("Tamrel.css"))));
        QVERIFY(QFile::exists(QDir(home).filePath(QStringLiteral("Formal.css"))));
        // The shop may edit its style sheets, so the copies must be writable by their owner.
        QVERIFY(QFile(QDir(home).filePath(QStringLiteral("Tamrel.css"))).permissions() & QFile::WriteOwner);
    }

    void listExportWritesATableOrNothing()
    {
        TestShop shop;
        QTreeWidget list;
        list.setHeaderLabels({QStringLiteral("日期"), QStringLiteral("書名"), QStringLiteral("數量")});
        const QString path = ShopFolder::file(QStringLiteral("order.html"));
        c_Listview exporter;
        // Headers without rows count as nothing to export: the call returns false and leaves no
        // file.
        QVERIFY(!exporter.Export_LisviewToHTML(&list, path, QStringLiteral("進退書"), HtmlReport::kFormalCss));
        QVERIFY(!QFile::exists(path));

        // The list becomes the owner of the new item, so it is not deleted here. Its empty third
        // cell must appear as a non-breaking space.
        new QTreeWidgetItem(&list, {QStringLiteral("2026-03-14"), QStringLiteral("A&B"), QString()});
        QVERIFY(exporter.Export_LisviewToHTML(&list, path, QStringLiteral("進退書"), HtmlReport::kFormalCss));
        const QString html = QString::fromUtf8(readBytes(path));
        QVERIFY(html.contains(QStringLiteral("<tr><th>日期</th><th>書名</th><th>數量</th></tr>")));
        QVERIFY(html.contains(QStringLiteral("<tr><td>2026-03-14</td><td>A&amp;B</td><td>&nbsp;</td></tr>")));
        QVERIFY(Shell::opened().isEmpty());  // the caller opens the page
    }
};

QTEST_MAIN(TestTextFiles)
#include "tst_textfiles.moc"
