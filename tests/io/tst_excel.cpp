// Worksheets as recordsets: both workbook formats, value kinds, queries with
// parameters, the sheet a query names, and the failures a caller sees.
#include "XlsxFixture.h"
#include "io/XlsRecordset.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList column(const XlsRecordset &rs, int i)
{
    QStringList out;
    for (const QVariantList &row : rs.rows())
        out << row.value(i).toString();
    return out;
}

}  // namespace

class TestExcel : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void readsBothFormats_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xls") << QFINDTESTDATA("fixtures/types.xls");
        QTest::newRow("xlsx") << QFINDTESTDATA("fixtures/types.xlsx");
    }
    void readsBothFormats()
    {
        QFETCH(QString, file);
        QVERIFY(!file.isEmpty());
        XlsRecordset rs = ExcelMod::OpenXlsRs(file, QStringLiteral("SELECT * FROM [Sheet1$]"));
        QVERIFY2(rs.ok(), qPrintable(rs.error()));
        // The header row names the fields; an empty header cell is F + position.
        QCOMPARE(rs.fieldNames(), (QStringList{QStringLiteral("代碼"), QStringLiteral("數量"), QStringLiteral("定價"),
                                               QStringLiteral("F4"), QStringLiteral("建檔日期"), QStringLiteral("時間"),
                                               QStringLiteral("日時"), QStringLiteral("備註")}));
        // The row with no value is left out.
        QCOMPARE(rs.RecordCount(), 2);
        QVERIFY(!rs.isEOF());
        QCOMPARE(rs.text(QStringLiteral("代碼")), QStringLiteral("A'01"));
        QCOMPARE(rs.value(QStringLiteral("數量")).toLongLong(), 12);
        QCOMPARE(rs.value(QStringLiteral("數量")).typeId(), QMetaType::LongLong);
        QCOMPARE(rs.value(QStringLiteral("定價")).toDouble(), 1.5);
        QVERIFY(rs.value(QStringLiteral("F4")).isNull());
        QCOMPARE(rs.text(QStringLiteral("F4")), QString());
        QCOMPARE(rs.text(QStringLiteral("建檔日期")), QStringLiteral("2024-02-29"));
        QCOMPARE(rs.text(QStringLiteral("時間")), QStringLiteral("13:05:09"));
        QCOMPARE(rs.text(QStringLiteral("日時")), QStringLiteral("2023-12-31 23:59:58"));
        QCOMPARE(rs.text(QStringLiteral("備註")), QStringLiteral("甲"));
        rs.MoveNext();
        QCOMPARE(rs.text(QStringLiteral("代碼")), QStringLiteral("B02"));
        QCOMPARE(rs.value(QStringLiteral("數量")).toLongLong(), -3);
        QCOMPARE(rs.text(QStringLiteral("F4")), QStringLiteral("x"));
        rs.MoveNext();
        QVERIFY(rs.isEOF());
        QVERIFY(rs.value(0).isNull());

        // Parameters, case-insensitive LIKE, and a second sheet by its name.
        XlsRecordset like = ExcelMod::OpenXlsRs(file, QStringLiteral("SELECT 代碼 FROM [Sheet1$] WHERE 代碼 LIKE ?"),
                                                {QStringLiteral("a%")});
        QCOMPARE(column(like, 0), QStringList{QStringLiteral("A'01")});
        XlsRecordset other = ExcelMod::OpenXlsRs(file, QStringLiteral("SELECT 卡號 FROM [清單$]"));
        QCOMPARE(column(other, 0), QStringList{QStringLiteral("V001")});
        ExcelMod::CloseXlsRs(other);
        QVERIFY(!other.isOpen());
    }

    // A workbook as the plainest writers make it: stored parts, inline
    // strings, custom number formats, one of them scientific (no date).
    void writtenElsewhere()
    {
        const QString path = dir.filePath(QStringLiteral("written.xlsx"));
        QVERIFY(XlsxFixture::write(path, {{QStringLiteral("書名"), QStringLiteral("日"), QStringLiteral("時"),
                                           QStringLiteral("價"), QStringLiteral("科"), QStringLiteral("碼")},
                                          {QStringLiteral(" 海賊王 <1> & "), QDate(2001, 1, 2), QTime(18, 0),
                                           1234.0, QVariant::fromValue(12.0f), qint64(100)}}));
        XlsRecordset rs = ExcelMod::OpenXlsRs(path, QStringLiteral("SELECT * FROM [SHEET1$] WHERE 碼 LIKE ?"),
                                              {QStringLiteral("10%")});
        QVERIFY2(rs.ok(), qPrintable(rs.error()));
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.text(QStringLiteral("書名")), QStringLiteral(" 海賊王 <1> & "));
        QCOMPARE(rs.text(QStringLiteral("日")), QStringLiteral("2001-01-02"));
        QCOMPARE(rs.text(QStringLiteral("時")), QStringLiteral("18:00:00"));
        QCOMPARE(rs.value(QStringLiteral("價")).toLongLong(), 1234);
        QCOMPARE(rs.value(QStringLiteral("科")).toLongLong(), 12);
        QCOMPARE(rs.text(QStringLiteral("碼")), QStringLiteral("100"));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("error");
        const QString xls = QFINDTESTDATA("fixtures/types.xls");
        const QString text = dir.filePath(QStringLiteral("notes.xls"));
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("ZIPA,ZIPB\n100,台北市\n");
        f.close();
        const QString broken = dir.filePath(QStringLiteral("broken.xlsx"));
        QFile b(broken);
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.write("PK\x03\x04 not really a zip");
        b.close();
        QTest::newRow("no file") << dir.filePath(QStringLiteral("none.xls")) << QStringLiteral("SELECT * FROM [Sheet1$]")
                                 << QStringLiteral("找不到活頁簿");
        QTest::newRow("no path") << QString() << QStringLiteral("SELECT * FROM [Sheet1$]") << QStringLiteral("找不到活頁簿");
        QTest::newRow("not a workbook") << text << QStringLiteral("SELECT * FROM [Sheet1$]") << QStringLiteral("不是 Excel");
        QTest::newRow("broken zip") << broken << QStringLiteral("SELECT * FROM [Sheet1$]") << QStringLiteral("無法讀取活頁簿");
        QTest::newRow("no such sheet") << xls << QStringLiteral("SELECT * FROM [Sheet9$]") << QStringLiteral("找不到工作表");
        QTest::newRow("no such column") << xls << QStringLiteral("SELECT ZIPQ FROM [Sheet1$]") << QStringLiteral("ZIPQ");
    }
    void failures()
    {
        QFETCH(QString, file);
        QFETCH(QString, query);
        QFETCH(QString, error);
        XlsRecordset rs = ExcelMod::OpenXlsRs(file, query);
        QVERIFY(!rs.ok());
        QVERIFY2(rs.error().contains(error), qPrintable(rs.error()));
        QCOMPARE(rs.RecordCount(), 0);
        QVERIFY(rs.isEOF() && rs.isBOF());
        QCOMPARE(rs.fieldCount(), 0);
    }
};

QTEST_MAIN(TestExcel)
#include "tst_excel.moc"
