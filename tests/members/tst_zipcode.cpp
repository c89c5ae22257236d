// The postal-code workbook: ZIPCODE.TXT, the column check, the cascading
// queries over both workbook formats, and the composed address.
#include "XlsxFixture.h"
#include "io/ShopFolder.h"
#include "io/TextFiles.h"
#include "members/ZipcodeLookup.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace ZipcodeLookup;

// Each test, and each row of a data table, starts without a settings file but shares one temporary
// directory, so a workbook written by an earlier row can still be there. The tests go from the
// saved path to the column check, then to the queries, and end with the address, which needs no
// workbook at all.
class TestZipcode : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // Qt runs this once, ahead of the first init(), so the shop folder is already the temporary
    // one when settingsFile() is first asked for.
    void initTestCase() { ShopFolder::setPath(dir.path()); }
    // Qt calls this before every data row too. Removing a file that is not there only returns
    // false, which is ignored here.
    void init() { QFile::remove(settingsFile()); }

    void savedPathKeepsCommas()
    {
        QCOMPARE(savedPath(), QString());  // no file
        const QString path = QStringLiteral("/srv/資料,2024/郵遞區號,新.xls");
        // The path holds two commas. A reader that took the line as comma-separated fields would
        // give back "/srv/資料" and lose the rest.
        QVERIFY(savePath(path));
        QString text;
        QVERIFY(TextFiles::read(settingsFile(), &text));
        QCOMPARE(text, path + QStringLiteral("\r\n"));
        QCOMPARE(savedPath(), path);
        // An empty path is saved too; leading blanks and quotes are no part of a path.
        QVERIFY(savePath(QString()));
        QCOMPARE(savedPath(), QString());
        // Written around savePath() to give the reader what it would not write itself: two leading
        // blanks, quotes and a second line. Only the first line counts, and it comes back as
        // /srv/a,b.xls.
        QVERIFY(TextFiles::write(settingsFile(), QStringLiteral("  \"/srv/a,b.xls\"\r\n第二行\r\n")));
        QCOMPARE(savedPath(), QStringLiteral("/srv/a,b.xls"));
        // A file kept from older installations, in Big5.
        QFile old(settingsFile());
        // Raw bytes go in here, not text through TextFiles::write, so the reader has to recognise
        // the encoding itself. The file is closed before savedPath() so that the bytes are on
        // disk.
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(TextFiles::toBig5(QStringLiteral("C:\\資料\\郵遞,區號.XLS\r\n")));
        old.close();
        QCOMPARE(savedPath(), QStringLiteral("C:\\資料\\郵遞,區號.XLS"));
    }

    void columnCheck_data()
    {
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<bool>("accepted");
        const QString a = QStringLiteral("ZIPA"), b = QStringLiteral("ZIPB"), c = QStringLiteral("ZIPC"),
                      d = QStringLiteral("ZIPD");
        QTest::newRow("four") << QStringList{a, b, c, d} << true;
        QTest::newRow("five, any fifth") << QStringList{a, b, c, d, QStringLiteral("備註")} << true;
        // With four columns the last name is free; only ZIPA, ZIPB and ZIPC are held to their
        // places.
        QTest::newRow("four, any fourth") << QStringList{a, b, c, QStringLiteral("路")} << true;
        QTest::newRow("six") << QStringList{a, b, c, d, QStringLiteral("E"), QStringLiteral("F")} << false;
        QTest::newRow("out of order") << QStringList{a, c, b, d} << false;
        QTest::newRow("lower case") << QStringList{a, QStringLiteral("zipb"), c, d} << false;
        // With five columns the free name is the fifth, so the fourth must be ZIPD. "X" in fourth
        // place is refused here, though "路" passes there in a sheet of four.
        QTest::newRow("fifth named ZIPE but ZIPD missing") << QStringList{a, b, c, QStringLiteral("X"), QStringLiteral("ZIPE")}
                                                            << false;
    }
    void columnCheck()
    {
        QFETCH(QStringList, header);
        QFETCH(bool, accepted);
        const QString path = dir.filePath(QStringLiteral("cols.xlsx"));
        // One row of data goes under the header, with as many cells as the header has names.
        QVariantList head, row;
        for (const QString &h : header) {
            head << h;
            row << QStringLiteral("100");
        }
        QVERIFY(XlsxFixture::write(path, {head, row}));
        const QString refusal = Workbook(path).columnRefusal();
        // An empty refusal means the columns are accepted, so one string carries both the verdict
        // and the words for the user.
        QCOMPARE(refusal.isEmpty(), accepted);
        if (!accepted)
            QCOMPARE(refusal, path + QStringLiteral(" <---指定的 Excel 裡的欄位已被更動,系統無法進行輔助"));
    }

    void unreadableWorkbook()
    {
        const QString path = dir.filePath(QStringLiteral("notes.xls"));
        // Plain text under an .xls name: the file exists, so workbookExists() says yes, and only
        // opening it as a workbook shows that it cannot be read.
        QVERIFY(TextFiles::write(path, QStringLiteral("ZIPA,ZIPB\n")));
        QVERIFY(workbookExists(path));
        const Workbook unreadable(path);
        QVERIFY(unreadable.columnRefusal().startsWith(path + QStringLiteral(" <---指定的 Excel 無法讀取")));
        // A workbook that could not be read still answers queries, with empty lists.
        QVERIFY(unreadable.postalCodes(QStringLiteral("100")).isEmpty());
        // A sheet not named Sheet1.
        const QString other = dir.filePath(QStringLiteral("other.xlsx"));
        QVERIFY(XlsxFixture::write(other, {qMakePair(QStringLiteral("郵遞區號"),
                                                     XlsxFixture::Rows{{QStringLiteral("ZIPA")}})}));
        QVERIFY(!Workbook(other).columnRefusal().isEmpty());
        QVERIFY(!workbookExists(QString()));
        QVERIFY(!workbookExists(dir.filePath(QStringLiteral("none.xls"))));
    }

    void cascadingLists_data()
    {
        QTest::addColumn<QString>("file");
        // QFINDTESTDATA gives an empty string when the fixture is not found, which the test checks
        // before it opens the workbook.
        QTest::newRow("xls") << QFINDTESTDATA("fixtures/zipcode.xls");
        QTest::newRow("xlsx") << QFINDTESTDATA("fixtures/zipcode.xlsx");
    }
    void cascadingLists()
    {
        QFETCH(QString, file);
        QVERIFY(!file.isEmpty());
        const Workbook book(file);
        QCOMPARE(book.columnRefusal(), QString());
        // Every row of the prefix, a code once per row.
        QCOMPARE(book.postalCodes(QStringLiteral("10")),
                 (QStringList{QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("103"), QStringLiteral("104"),
                              QStringLiteral("104")}));
        // Code 104 stands on two rows, as the list above shows, yet its county is listed once.
        QCOMPARE(book.counties(QStringLiteral("104")), QStringList{QStringLiteral("台北市")});
        // The districts of the county, whatever the prefix, each once in workbook order.
        QCOMPARE(book.districts(QStringLiteral("台北市")),
                 (QStringList{QStringLiteral("中正區"), QStringLiteral("大同區"), QStringLiteral("中山區")}));
        QCOMPARE(book.roads(QStringLiteral("中山區")),
                 (QStringList{QStringLiteral("中山北路一段"), QStringLiteral("南京東路二段")}));
        QVERIFY(book.postalCodes(QStringLiteral("999")).isEmpty());
        // An empty county matches nothing; it does not stand for all counties.
        QVERIFY(book.districts(QString()).isEmpty());
        // A typed value is a value, never part of the query.
        QVERIFY(book.roads(QStringLiteral("x' OR '1'='1")).isEmpty());
    }

    // The workbook is read once: the lists come from what was read, also
    // after the file has gone.
    void listsReadTheWorkbookOnce_data() { cascadingLists_data(); }
    void listsReadTheWorkbookOnce()
    {
        QFETCH(QString, file);
        const QString path = dir.filePath(QStringLiteral("once.") + QFileInfo(file).suffix());
        // QFile::copy refuses to overwrite, so a file left under this name would make the copy
        // fail.
        QFile::remove(path);
        QVERIFY(QFile::copy(file, path));
        const Workbook book(path);
        // The file goes before the first query, so a workbook that put off reading until it was
        // asked would fail the checks below.
        QVERIFY(QFile::remove(path));
        QCOMPARE(book.columnRefusal(), QString());
        QCOMPARE(book.counties(QStringLiteral("104")), QStringList{QStringLiteral("台北市")});
        QCOMPARE(book.roads(QStringLiteral("中山區")),
                 (QStringList{QStringLiteral("中山北路一段"), QStringLiteral("南京東路二段")}));
    }

    void address_data()
    {
        // The parts are in the order of the boxes: 鄰, 巷, 弄, the number before 之, 號, 樓 and 室. In
        // the row "all", the 1 and the 8 at indexes 3 and 4 become 1之8號.
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("address");
        QTest::newRow("none") << QStringList(7) << QStringLiteral("台北市中正區三元街");
        QTest::newRow("all") << QStringList{QStringLiteral("5"), QStringLiteral("12"), QStringLiteral("3"),
                                            QStringLiteral("1"), QStringLiteral("8"), QStringLiteral("4"),
                                            QStringLiteral("2")}
                             << QStringLiteral("台北市中正區三元街5鄰12巷3弄1之8號4樓之2室");
        // Box 3 is empty, so its 之 goes with it and the 8 gives plain 8號.
        QTest::newRow("number and floor") << QStringList{QString(), QString(), QString(), QString(), QStringLiteral("8"),
                                                         QStringLiteral("4"), QString()}
                                          << QStringLiteral("台北市中正區三元街8號4樓");
        // The 之 before a room belongs to the room, so it stays even when no floor comes before it.
        QTest::newRow("room alone") << QStringList{QString(), QString(), QString(), QString(), QString(), QString(),
                                                   QStringLiteral("2")}
                                    << QStringLiteral("台北市中正區三元街之2室");
    }
    void address()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, address);
        std::array<QString, 7> boxes;
        for (int i = 0; i < 7; ++i)
            boxes[size_t(i)] = parts.value(i);
        QCOMPARE(composeAddress(QStringLiteral("台北市"), QStringLiteral("中正區"), QStringLiteral("三元街"), boxes),
                 address);
        // With every part empty no unit word is left behind either.
        QCOMPARE(composeAddress(QString(), QString(), QString(), {}), QString());
    }
};

QTEST_MAIN(TestZipcode)
#include "tst_zipcode.moc"
