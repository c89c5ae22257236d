// Worksheets as recordsets: both workbook formats, value kinds, queries with
// parameters, the sheet a query names, and the failures a caller sees.
#include "XlsFixture.h"
#include "XlsxFixture.h"
#include "core/FieldReader.h"
#include "io/NumberFormat.h"
#include "io/XlsRecordset.h"
#include "io/XlsxStream.h"
#include "io/ZipReader.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One column of the result as texts. A null cell, and a position the row does not have, both
// become an empty string, so null and empty can't be told apart here.
QStringList column(const XlsRecordset &rs, int i)
{
    QStringList out;
    for (const QVariantList &row : rs.rows())
        out << row.value(i).toString();
    return out;
}

}  // namespace

// The temporary folder lives as long as the test object, so workbooks written by a _data function
// are still there when its rows run; it is deleted with the object.
class TestExcel : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // Both fixtures must satisfy the same checks, which holds the two readers to the same types
    // and texts.
    void readsBothFormats_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xls") << QFINDTESTDATA("fixtures/types.xls");
        QTest::newRow("xlsx") << QFINDTESTDATA("fixtures/types.xlsx");
    }
    void readsBothFormats()
    {
        QFETCH(QString, file);
        // QFINDTESTDATA gives an empty string when it finds no file; caught here, that does not
        // show up as a puzzling read error.
        QVERIFY(!file.isEmpty());
        XlsRecordset rs = ExcelMod::OpenXlsRs(file, QStringLiteral("SELECT * FROM [Sheet1$]"));
        QVERIFY2(rs.ok(), qPrintable(rs.error()));
        // The header row names the fields; an empty header cell is F + position.
        QCOMPARE(rs.fieldNames(), (QStringList{QStringLiteral("代碼"), QStringLiteral("數量"), QStringLiteral("定價"),
                                               QStringLiteral("F4"), QStringLiteral("建檔日期"), QStringLiteral("時間"),
                                               QStringLiteral("日時"), QStringLiteral("備註")}));
        // The row with no value is left out.
        QCOMPARE(rs.RecordCount(), 2);
        // A fresh recordset stands on its first row, with no call needed to move there.
        QVERIFY(!rs.isEOF());
        QCOMPARE(rs.text(QStringLiteral("代碼")), QStringLiteral("A'01"));
        QCOMPARE(rs.value(QStringLiteral("數量")).toLongLong(), 12);
        // Workbooks hold numbers as doubles. A whole one comes out as a 64-bit integer, and 1.5 in
        // the next column stays a double.
        QCOMPARE(rs.value(QStringLiteral("數量")).typeId(), QMetaType::LongLong);
        QCOMPARE(rs.value(QStringLiteral("定價")).toDouble(), 1.5);
        // value() keeps the empty cell as null, while text() turns it into an empty string.
        QVERIFY(rs.value(QStringLiteral("F4")).isNull());
        QCOMPARE(rs.text(QStringLiteral("F4")), QString());
        // Date and time cells come as ISO text, with the date, the time or both as the cell has
        // it.
        QCOMPARE(rs.text(QStringLiteral("建檔日期")), QStringLiteral("2024-02-29"));
        QCOMPARE(rs.text(QStringLiteral("時間")), QStringLiteral("13:05:09"));
        QCOMPARE(rs.text(QStringLiteral("日時")), QStringLiteral("2023-12-31 23:59:58"));
        QCOMPARE(rs.text(QStringLiteral("備註")), QStringLiteral("甲"));
        rs.MoveNext();
        QCOMPARE(rs.text(QStringLiteral("代碼")), QStringLiteral("B02"));
        QCOMPARE(rs.value(QStringLiteral("數量")).toLongLong(), -3);
        QCOMPARE(rs.text(QStringLiteral("F4")), QStringLiteral("x"));
        rs.MoveNext();
        // Past the last row, reading is allowed and gives null, so a caller that steps too far
        // gets no stale value.
        QVERIFY(rs.isEOF());
        QVERIFY(rs.value(0).isNull());

        // Parameters, case-insensitive LIKE, and a second sheet by its name.
        XlsRecordset like = ExcelMod::OpenXlsRs(file, QStringLiteral("SELECT 代碼 FROM [Sheet1$] WHERE 代碼 LIKE ?"),
                                                {QStringLiteral("a%")});
        // The lower-case pattern finds A'01 and leaves out B02.
        QCOMPARE(column(like, 0), QStringList{QStringLiteral("A'01")});
        XlsRecordset other = ExcelMod::OpenXlsRs(file, QStringLiteral("SELECT 卡號 FROM [清單$]"));
        QCOMPARE(column(other, 0), QStringList{QStringLiteral("V001")});
        // Closing acts on the caller's own recordset, which then says it is no longer open.
        ExcelMod::CloseXlsRs(other);
        QVERIFY(!other.isOpen());
    }

    // A sheet as a spreadsheet saved it: each formula cell is the result it
    // shows, an empty text (typed or a formula's) is an empty text, and a
    // text of 30,000 characters is read whole.
    void formulasEmptyAndLongTexts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xls") << QFINDTESTDATA("fixtures/cells.xls");
        QTest::newRow("xlsx") << QFINDTESTDATA("fixtures/cells.xlsx");
    }
    // The three rows mix typed cells with formula cells, and each column must read the same
    // whichever kind a cell is.
    void formulasEmptyAndLongTexts()
    {
        QFETCH(QString, file);
        QVERIFY(!file.isEmpty());
        XlsRecordset rs = ExcelMod::OpenXlsRs(file, QStringLiteral("SELECT * FROM [Sheet1$]"));
        QVERIFY2(rs.ok(), qPrintable(rs.error()));
        QCOMPARE(rs.RecordCount(), 3);
        QCOMPARE(column(rs, 0), (QStringList{QStringLiteral("F01"), QStringLiteral("F02"), QStringLiteral("F03")}));
        QCOMPARE(column(rs, 1), (QStringList{QStringLiteral("120"), QStringLiteral("80"), QStringLiteral("200")}));
        // A formula's numeric result gets the same integer type as a typed number.
        QCOMPARE(rs.value(QStringLiteral("定價")).typeId(), QMetaType::LongLong);
        QCOMPARE(column(rs, 2), (QStringList{QStringLiteral("公式"), QString(), QStringLiteral("書名")}));
        rs.MoveNext();
        // QString() equals any empty string in QCOMPARE, so this checks that the text is empty and
        // says nothing about null.
        QCOMPARE(rs.text(QStringLiteral("書名")), QString());
        QCOMPARE(rs.text(QStringLiteral("備註")), QString());
        rs.MoveNext();
        // In the .xls, a record holds at most 8,224 bytes, so a text of 30,000 wide characters is
        // spread over several continued records and has to be joined again.
        QCOMPARE(rs.text(QStringLiteral("備註")), QString(30000, QChar(0x9577)));
    }

    // A workbook as the plainest writers make it: stored parts, inline
    // strings, custom number formats, one of them scientific (no date).
    void writtenElsewhere()
    {
        // Written by the test's own fixture, so what goes into each cell is known exactly.
        const QString path = dir.filePath(QStringLiteral("written.xlsx"));
        QVERIFY(XlsxFixture::write(path, {{QStringLiteral("書名"), QStringLiteral("日"), QStringLiteral("時"),
                                           QStringLiteral("價"), QStringLiteral("科"), QStringLiteral("碼")},
                                          {QStringLiteral(" 海賊王 <1> & "), QDate(2001, 1, 2), QTime(18, 0),
                                           1234.0, QVariant::fromValue(12.0f), qint64(100)}}));
        // The query writes the sheet name in capitals, and LIKE is applied to a number cell: 100
        // has to match 10% as its text.
        XlsRecordset rs = ExcelMod::OpenXlsRs(path, QStringLiteral("SELECT * FROM [SHEET1$] WHERE 碼 LIKE ?"),
                                              {QStringLiteral("10%")});
        QVERIFY2(rs.ok(), qPrintable(rs.error()));
        QCOMPARE(rs.RecordCount(), 1);
        // The spaces at both ends and the markup characters have to survive both the XML and the
        // reader.
        QCOMPARE(rs.text(QStringLiteral("書名")), QStringLiteral(" 海賊王 <1> & "));
        QCOMPARE(rs.text(QStringLiteral("日")), QStringLiteral("2001-01-02"));
        QCOMPARE(rs.text(QStringLiteral("時")), QStringLiteral("18:00:00"));
        // Written as the double 1234.0 and read as a whole number.
        QCOMPARE(rs.value(QStringLiteral("價")).toLongLong(), 1234);
        QCOMPARE(rs.value(QStringLiteral("科")).toLongLong(), 12);
        QCOMPARE(rs.text(QStringLiteral("碼")), QStringLiteral("100"));
    }

    // Workbooks of a few KB that name cells far away or unpack to hundreds of
    // MB are refused with a message, never loaded.
    void hostileWorkbooks_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("error");
        // A sound first row placed before each crafted one, so that the refusal comes from the row
        // under test.
        const QByteArray header = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>ZIPA</t></is></c></row>";
        // Gives an empty path when the workbook can't be written, which hostileWorkbooks() checks
        // first; otherwise a missing file would be refused for the wrong reason.
        auto sheet = [&](const QString &name, const QByteArray &cells) {
            const QString path = dir.filePath(name + QStringLiteral(".xlsx"));
            return XlsxFixture::writeSheetData(path, header + cells) ? path : QString();
        };
        const QString query = QStringLiteral("SELECT * FROM [Sheet1$]");
        const QString tooLarge = QStringLiteral("工作表 Sheet1 超過可讀取的大小 (最多 1048576 列、256 欄)");
        QTest::newRow("row two billion")
            << sheet(QStringLiteral("far"), "<row r=\"2000000000\"><c r=\"A2000000000\"><v>1</v></c></row>")
            << query << tooLarge;
        // The row is the last one allowed, so it is the column that is refused: XFD is column
        // 16,384 and the reader stops at 256.
        QTest::newRow("last cell of the format")
            << sheet(QStringLiteral("xfd"), "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>") << query
            << tooLarge;
        // Read as a number in base 26, these letters come to more than 26 to the 13th, far past 32
        // bits. The count must stop or be capped before it wraps round to a small column.
        QTest::newRow("reference of 14 letters")
            << sheet(QStringLiteral("letters"), "<row r=\"2\"><c r=\"ABCDEFGHIJKLMN2\"><v>1</v></c></row>") << query
            << tooLarge;
        // Thirty digits don't fit in 64 bits either. A failed conversion must not pass for row 0
        // or for no row number at all.
        QTest::newRow("row number of 30 digits")
            << sheet(QStringLiteral("digits"), "<row r=\"999999999999999999999999999999\"><c><v>1</v></c></row>")
            << query << tooLarge;
        // A row without a number follows the one before it, so this is row 1,048,577, one past the
        // last.
        QTest::newRow("row past the last, no reference")
            << sheet(QStringLiteral("next"), "<row r=\"1048576\"/><row><c><v>1</v></c></row>") << query << tooLarge;
        // Cells without references are counted by position, and the 257th is the first one too
        // many.
        QTest::newRow("column past IV, no reference")
            << sheet(QStringLiteral("wide"), "<row r=\"2\">" + QByteArray("<c><v>1</v></c>").repeated(257) + "</row>")
            << query << tooLarge;

        // Rows of spaces: 70 MB unpacked in some 70 KB.
        const QByteArray spaces(1024, ' ');
        // Enough blocks of 1 KB to reach the limit for a part and 1,024 more, which puts the sheet
        // 1 MB past it whatever the limit is.
        const qint64 count = ExcelMod::kMaxPartBytes / spaces.size() + 1024;
        const QString bomb = dir.filePath(QStringLiteral("bomb.xlsx"));
        QVERIFY(XlsxFixture::writeDeflatedSheetData(bomb, header, spaces, count));
        // Shows that the packed file is small, so its size on disk can't be what gets it refused.
        QVERIFY(QFileInfo(bomb).size() < 512 * 1024);
        const QString partTooLarge = QStringLiteral("活頁簿解開後超過可讀取的大小");
        QTest::newRow("part past the limit") << bomb << query << partTooLarge;
        // A part that states a small size is never unpacked past it.
        const QString liar = dir.filePath(QStringLiteral("liar.xlsx"));
        // The same content, with the part's stated size given as 4,096 bytes. Trusting that figure
        // would let the size check pass, so unpacking has to stop there and report a sheet that
        // can't be read.
        QVERIFY(XlsxFixture::writeDeflatedSheetData(liar, header, spaces, count, 4096));
        QTest::newRow("part larger than it states") << liar << query << QStringLiteral("無法讀取工作表 Sheet1");
        // Two sheets, each within the limit of a part, together past the workbook's.
        const QString pair = dir.filePath(QStringLiteral("pair.xlsx"));
        QVERIFY(XlsxFixture::writeDeflatedSheetData(pair, header, spaces, ExcelMod::kMaxWorkbookBytes / 2 / spaces.size() + 1024,
                                                    -1, 2));
        // The query names both sheets so that both are unpacked; each alone would be within the
        // limits.
        QTest::newRow("parts together past the limit")
            << pair << QStringLiteral("SELECT * FROM [Sheet1$], [Sheet2$]") << partTooLarge;
    }
    // A refused workbook gives no rows at all, not the ones that came before the bad cell.
    void hostileWorkbooks()
    {
        QFETCH(QString, file);
        QFETCH(QString, query);
        QFETCH(QString, error);
        QVERIFY(!file.isEmpty());
        const XlsRecordset rs = ExcelMod::OpenXlsRs(file, query);
        QVERIFY(!rs.ok());
        // Just the start of the message is compared, so it may go on with details.
        QVERIFY2(rs.error().startsWith(error), qPrintable(rs.error()));
        QCOMPARE(rs.RecordCount(), 0);
    }

    // The crafted .xls below is sound before it is broken: its one row reads.
    // A number in a date style reads as its date, unless no date is that far.
    void craftedXlsReads_data()
    {
        using namespace XlsFixture;
        QTest::addColumn<QByteArray>("cell");
        QTest::addColumn<QVariant>("value");
        // Builds a number record by hand: row 1, column 0, a style, then the eight bytes of the
        // double in little-endian order, as the format stores them.
        auto number = [](double d) {
            QByteArray bits(8, '\0');
            qToLittleEndian(d, bits.data());
            return record(0x0203, le16(1) + le16(0) + le16(1) + bits);  // in style 1
        };
        QTest::newRow("whole number") << rk(1, 0, 42) << QVariant(qint64(42));
        QTest::newRow("date") << number(45000) << QVariant(QStringLiteral("2023-03-15"));
        // No calendar date is that far, so the number itself comes back and the conversion must
        // not overflow on the way.
        QTest::newRow("date serial past 9999") << number(3.4e207) << QVariant(3.4e207);
        // A serial below zero names no date, so the cell stays the whole number -5.
        QTest::newRow("negative date serial") << number(-5) << QVariant(qint64(-5));
    }
    // Establishes that the builders make readable files. Without it, the refusals in
    // hostileXlsWorkbooks() might come from a mistake in the builders and not from the damage
    // under test.
    void craftedXlsReads()
    {
        using namespace XlsFixture;
        QFETCH(QByteArray, cell);
        QFETCH(QVariant, value);
        const QString path = dir.filePath(QStringLiteral("crafted.xls"));
        QFile f(path);
        // Each data row writes the same file name, so the previous contents are cut off first.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Style 0 is General, style 1 a date (format 14).
        const QByteArray styles =
            record(0x00E0, le16(0) + le16(0) + QByteArray(16, '\0')) + record(0x00E0, le16(0) + le16(14) + QByteArray(16, '\0'));
        // The label in row 0 is the header, and the cell under test in row 1 becomes the single
        // record.
        f.write(compound(workbook(label(0, 0, QStringLiteral("ZIPA")) + cell, styles)));
        f.close();
        const XlsRecordset rs = ExcelMod::OpenXlsRs(path, QStringLiteral("SELECT * FROM [Sheet1$]"));
        QVERIFY2(rs.ok(), qPrintable(rs.error()));
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.rows().first().first(), value);
    }

    // Damaged and hostile .xls files, a few KB each, are refused with a
    // message and no rows: never a crash, a hang or a read past their end.
    void hostileXlsWorkbooks_data()
    {
        using namespace XlsFixture;
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("error");
        const QString query = QStringLiteral("SELECT * FROM [Sheet1$]");
        const QString damaged = QStringLiteral("無法讀取活頁簿 (不是 Excel 97-2003 格式或已損毀)");
        const QByteArray header = label(0, 0, QStringLiteral("ZIPA"));
        const QByteArray stream = workbook(header + rk(1, 0, 1));
        // The undamaged file that the container cases are cut from or patched in.
        const QByteArray sound = compound(stream);
        // Overwrites one 32-bit value in a copy, so each case has exactly one fault and the sound
        // file stays as it was.
        auto broken = [&](qsizetype at, quint32 value) {
            QByteArray b = sound;
            patch32(b, at, value);
            return b;
        };

        // The container's header alone takes 512 bytes, so this cut falls inside it.
        QTest::newRow("truncated in the header") << sound.left(300) << query << damaged;
        QTest::newRow("truncated before the directory") << sound.left(1100) << query << damaged;
        QTest::newRow("truncated in the stream") << sound.left(kStreamAt + 2048) << query << damaged;
        // The FAT holds four bytes per sector, each entry giving the next sector. Here the
        // stream's second sector names itself as its successor, and a reader that just follows the
        // chain would never end.
        QTest::newRow("stream chain loops") << broken(kFatAt + 4 * (kStreamSector + 1), kStreamSector + 1) << query
                                            << damaged;
        // A loop over two sectors: comparing each sector with the one before it would not notice
        // this one.
        QTest::newRow("stream chain back to its start") << broken(kFatAt + 4 * (kStreamSector + 1), kStreamSector)
                                                        << query << damaged;
        QTest::newRow("directory chain loops") << broken(kFatAt + 4, 1) << query << damaged;
        // Sector 100 is a plausible number that this small file does not have.
        QTest::newRow("sector past the end") << broken(kFatAt + 4 * kStreamSector, 100) << query << damaged;
        // A number so large that multiplying it by the sector size overflows 32 bits; a wrapped
        // offset could land inside the file again.
        QTest::newRow("sector past the FAT") << broken(kFatAt + 4 * kStreamSector, 0x7FFFFFF0u) << query << damaged;
        // Offset 0x4C of the header is where the list of FAT sectors begins, so here the table
        // itself can't be found.
        QTest::newRow("FAT sector past the end") << broken(0x4C, 5000) << query << damaged;
        // The directory entry claims a stream of 2 GB. The size has to be held against the file
        // before memory is set aside for it.
        QTest::newRow("stream size past the file") << broken(kWorkbookEntryAt + 0x78, 0x7FFFFFFFu) << query << damaged;
        QTest::newRow("directory names no stream") << broken(kWorkbookEntryAt + 0x74, 0xFFFFFFFEu) << query
                                                   << damaged;

        // A record whose length runs past the stream's end.
        QTest::newRow("record length past the stream")
            << compound(workbook(header + le16(0x027E) + le16(0xFFFF) + le16(1))) << query
            << QStringLiteral("無法讀取工作表 Sheet1");
        // The same fault as in the row above, now in the part all sheets share, so the message is
        // about the workbook and names no sheet.
        QTest::newRow("record length past the stream, in the globals")
            << compound(workbook(header, le16(0x00E0) + le16(0xFFFF) + le16(1))) << query << damaged;

        const QString strings = QStringLiteral("活頁簿的共用字串已損毀");
        // The table claims over four billion strings and holds one. The count can't be used to
        // reserve memory.
        QTest::newRow("SST count of billions")
            << compound(workbook(header, sst(0xFFFFFFFFu, 0xFFFFFFFFu, {QStringLiteral("a")}))) << query << strings;
        // The text claims 60,000 wide characters and four bytes follow. The explicit 4 is needed
        // because the bytes contain zeros, at which a plain C string would end.
        QTest::newRow("SST text longer than the table")
            << compound(workbook(header, record(0x00FC, le32(1) + le32(1) + le16(60000) + QByteArray(1, '\1')
                                                            + QByteArray("a\0b\0", 4))))
            << query << strings;
        // The one-letter text is complete, but it announces 60,000 formatting runs after it that
        // are not there, so skipping over them would leave the table.
        QTest::newRow("SST rich-text runs past the table")
            << compound(workbook(header, record(0x00FC, le32(1) + le32(1) + le16(1) + QByteArray(1, '\x08') + le16(60000)
                                                            + QByteArray("a", 1))))
            << query << strings;

        // Records count rows and columns from 0, so the cells below, written at row 1 and column
        // 1, are B2 to the user.
        const QString cellB2 = QStringLiteral("工作表 Sheet1 的儲存格 B2 (第 2 列第 2 欄) 無法讀取");
        // Index 5 into a table of one string.
        QTest::newRow("shared string past the table")
            << compound(workbook(header + labelSst(1, 1, 5), sst(1, 1, {QStringLiteral("a")}))) << query << cellB2;
        QTest::newRow("text longer than its record")
            << compound(workbook(header + record(0x0204, le16(1) + le16(1) + le16(0) + le16(60000) + QByteArray(1, '\1')
                                                             + QByteArray("a\0b\0", 4))))
            << query << cellB2;
        // The marker 0xFFFF at the end of the result says that the text follows in a record of its
        // own, and the sheet ends without one.
        QTest::newRow("formula text without its STRING record")
            << compound(workbook(header + record(0x0006, le16(1) + le16(1) + le16(0) + QByteArray(6, '\0') + le16(0xFFFF)
                                                             + QByteArray(8, '\0'))))
            << query << cellB2;
        // Two bytes stand where a number needs eight.
        QTest::newRow("number cut short")
            << compound(workbook(header + record(0x0203, le16(1) + le16(1) + le16(0) + le16(1)))) << query << cellB2;

        // BIFF8 rows end at 65,536, within the limit; its columns can name far past IV.
        const QString tooLarge = QStringLiteral("工作表 Sheet1 超過可讀取的大小 (最多 1048576 列、256 欄)");
        // The row, 65,535 from 0, is the last one the format has, so the refusal is due to column
        // 300, past the last allowed 255.
        QTest::newRow("column past IV") << compound(workbook(header + rk(65535, 300, 1))) << query << tooLarge;
        // One record with ten cells from column 250 on: the first six fit, up to 255, and the rest
        // run past. Checking the first column alone would miss it.
        QByteArray mulrk = le16(1) + le16(250);
        for (int i = 0; i < 10; ++i)
            mulrk += le16(0) + le32(2);
        QTest::newRow("MULRK running past IV") << compound(workbook(header + record(0x00BD, mulrk + le16(259)))) << query
                                               << tooLarge;

        // Sheets that claim the same records, or records past the stream.
        QTest::newRow("two sheets on the same records")
            << compound(workbook({{QStringLiteral("Sheet1"), header + rk(1, 0, 1)}, {QStringLiteral("Sheet2"), {}, 0}}))
            << QStringLiteral("SELECT * FROM [Sheet1$], [Sheet2$]") << QStringLiteral("無法讀取工作表 Sheet2");
        // The offset is counted over the records that workbook() writes ahead of this one, so
        // adding or resizing any of them means changing the sum. Four bytes replace four, which
        // leaves the rest in place.
        QByteArray far = stream;
        far.replace(20 + 4104 + 4, 4, le32(0x7FFFFFFFu));  // the BOUNDSHEET's offset
        QTest::newRow("sheet past the stream") << compound(far) << query << QStringLiteral("無法讀取工作表 Sheet1");
        // Sheet names are matched without regard to case, so a query for Sheet1 could mean either
        // of the two and the workbook is refused.
        QTest::newRow("two sheets of one name")
            << compound(workbook({{QStringLiteral("Sheet1"), header}, {QStringLiteral("SHEET1"), header}})) << query
            << QStringLiteral("活頁簿中有兩張工作表同名 SHEET1");
    }
    // Tries each file twice: through a query, and through readSheets() without one.
    void hostileXlsWorkbooks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, query);
        QFETCH(QString, error);
        const QString path = dir.filePath(QStringLiteral("hostile.xls"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        const XlsRecordset rs = ExcelMod::OpenXlsRs(path, query);
        QVERIFY(!rs.ok());
        QVERIFY2(rs.error().startsWith(error), qPrintable(rs.error()));
        QCOMPARE(rs.RecordCount(), 0);
        QList<ExcelMod::Sheet> sheets;
        QString why;
        // The empty list of names asks for all sheets, so damage in a sheet that no query
        // mentioned is found as well.
        QVERIFY(!ExcelMod::readSheets(path, {}, &sheets, &why));
        // Sheets read before the fault was met must not be left in the caller's list.
        QVERIFY(sheets.isEmpty());
    }

    // The shared strings and the sheet are read from their parts a piece
    // (1 MB) at a time: texts, escapes and cells that lie across two pieces
    // come whole, in parts of several MB, shared and inline alike.
    void partsReadInPieces_data()
    {
        QTest::addColumn<bool>("shared");
        QTest::newRow("shared strings") << true;
        QTest::newRow("inline strings") << false;
    }
    // Builds the same 80,000 rows in either form and compares each row with what its text should
    // decode to.
    void partsReadInPieces()
    {
        QFETCH(bool, shared);
        constexpr int kRows = 80000;
        QByteArray data, strings;
        for (int r = 0; r < kRows; ++r) {
            // Decoded, this is 書, the number, A&_x0042_尾: _x0041_ becomes A, &amp; becomes &, and
            // _x005F_ becomes an underscore, so the x0042_ after it stays as written. Since rows
            // differ in length with their number, the piece borders fall at different places in
            // the text.
            const QByteArray text = "書" + QByteArray::number(r) + "_x0041_&amp;_x005F_x0042_尾";
            if (shared) {
                strings += "<si><t>" + text + "</t></si>";
                // The cell holds the row's index into the shared strings, which are added in the
                // same order.
                data += "<row><c t=\"s\"><v>" + QByteArray::number(r) + "</v></c><c><v>" + QByteArray::number(r)
                        + "</v></c></row>";
            } else {
                data += "<row><c t=\"inlineStr\"><is><t>" + text + "</t></is></c><c><v>" + QByteArray::number(r)
                        + "</v></c></row>";
            }
        }
        const QString path = dir.filePath(QStringLiteral("pieces.xlsx"));
        QVERIFY(XlsxFixture::writeSheetData(path, data, strings));
        // Makes sure the file is big enough to need several pieces; a smaller one would pass
        // without crossing a border.
        QVERIFY(QFileInfo(path).size() > 3 * 1024 * 1024);
        QList<ExcelMod::Sheet> sheets;
        QString why;
        QVERIFY2(ExcelMod::readSheets(path, {}, &sheets, &why), qPrintable(why));
        QCOMPARE(sheets.size(), 1);
        const ExcelMod::Sheet &sheet = sheets.first();
        // readSheets() returns the rows as they are, and the first one is not taken away as a
        // header.
        QCOMPARE(sheet.rows.size(), kRows);
        // Mismatches are counted and compared once at the end, which keeps 80,000 rows from each
        // running their own check macros.
        int wrong = 0;
        for (int r = 0; r < kRows; ++r) {
            const QVariantList &cells = sheet.rows.value(r);
            if (cells.value(0).toString() != QStringLiteral("書%1A&_x0042_尾").arg(r) || cells.value(1).toLongLong() != r)
                ++wrong;
        }
        QCOMPARE(wrong, 0);
    }

    // The far corner the reader takes is read, with nothing between filled in;
    // cells without a value may lie anywhere.
    void largestSheetTaken()
    {
        const QString path = dir.filePath(QStringLiteral("corner.xlsx"));
        // IV is column 256, the last one allowed. The XFD cells lie far beyond it but carry just a
        // style, and a cell without a value must neither widen the sheet nor get it refused.
        QVERIFY(XlsxFixture::writeSheetData(
            path, "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>ZIPA</t></is></c><c r=\"XFD1\" s=\"1\"/></row>"
                  "<row r=\"1048576\"><c r=\"IV1048576\"><v>7</v></c><c r=\"XFD1048576\" s=\"1\"/></row>"));
        const XlsRecordset rs = ExcelMod::OpenXlsRs(path, QStringLiteral("SELECT * FROM [Sheet1$]"));
        QVERIFY2(rs.ok(), qPrintable(rs.error()));
        // The header row has one name, yet the value in IV makes the sheet 256 columns wide, and
        // the unnamed ones are called by position, up to F256.
        QCOMPARE(rs.fieldCount(), ExcelMod::kMaxColumns);
        QCOMPARE(rs.fieldName(ExcelMod::kMaxColumns - 1), QStringLiteral("F256"));
        // The 1,048,574 rows between the two are absent from the result and not there as empty
        // records.
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.value(ExcelMod::kMaxColumns - 1).toLongLong(), 7);
        QVERIFY(rs.value(0).isNull());
    }

    // One read serves several queries.
    void workbookReadOnce()
    {
        const QString path = dir.filePath(QStringLiteral("once.xlsx"));
        QVERIFY(XlsxFixture::write(path, {{QStringLiteral("碼")}, {qint64(1)}, {qint64(2)}}));
        ExcelMod::XlsWorkbook book;
        QVERIFY2(book.open(path, {QStringLiteral("Sheet1")}), qPrintable(book.error()));
        // Deleted before the first query, so whatever the queries return has to come from memory.
        QVERIFY(QFile::remove(path));
        // The number parameter is compared with the cell as a number: 2 is above 1, and the row
        // with 1 is left out.
        QCOMPARE(column(book.query(QStringLiteral("SELECT 碼 FROM [Sheet1$] WHERE 碼 > ?"), {1}), 0),
                 QStringList{QStringLiteral("2")});
        QCOMPARE(book.query(QStringLiteral("SELECT * FROM [Sheet1$]")).RecordCount(), 2);
        // Asking for a sheet that isn't there fails that query alone; the workbook stays open for
        // others until close().
        QVERIFY(!book.query(QStringLiteral("SELECT * FROM [Sheet2$]")).ok());
        book.close();
        QVERIFY(!book.query(QStringLiteral("SELECT * FROM [Sheet1$]")).ok());
        // The object can be opened again after closing, and here the attempt reports that the file
        // is gone.
        QVERIFY(!book.open(path, {}));
        QVERIFY(book.error().startsWith(QStringLiteral("找不到活頁簿")));
    }

    // Covers the way from a missing file to a missing column, each with the part of the message
    // that tells the user what to do about it.
    void failures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("error");
        const QString xls = QFINDTESTDATA("fixtures/types.xls");
        const QString text = dir.filePath(QStringLiteral("notes.xls"));
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Plain comma-separated text under the name of a workbook: the extension alone must not be
        // believed.
        f.write("ZIPA,ZIPB\n100,台北市\n");
        f.close();
        const QString broken = dir.filePath(QStringLiteral("broken.xlsx"));
        QFile b(broken);
        QVERIFY(b.open(QIODevice::WriteOnly));
        // Begins with the signature of a zip file, so it is taken for an .xlsx and fails later,
        // with another message than the text file.
        b.write("PK\x03\x04 not really a zip");
        b.close();
        QTest::newRow("no file") << dir.filePath(QStringLiteral("none.xls")) << QStringLiteral("SELECT * FROM [Sheet1$]")
                                 << QStringLiteral("找不到活頁簿");
        // An empty path gets the same message as a path to nothing.
        QTest::newRow("no path") << QString() << QStringLiteral("SELECT * FROM [Sheet1$]") << QStringLiteral("找不到活頁簿");
        QTest::newRow("not a workbook") << text << QStringLiteral("SELECT * FROM [Sheet1$]") << QStringLiteral("不是 Excel");
        QTest::newRow("broken zip") << broken << QStringLiteral("SELECT * FROM [Sheet1$]") << QStringLiteral("無法讀取活頁簿");
        QTest::newRow("no such sheet") << xls << QStringLiteral("SELECT * FROM [Sheet9$]") << QStringLiteral("找不到工作表");
        QTest::newRow("no such column") << xls << QStringLiteral("SELECT ZIPQ FROM [Sheet1$]")
                                        << QStringLiteral("工作表沒有〔ZIPQ〕欄:工作表的第一列必須是欄位名稱.");
        // A sheet whose XML breaks off after its first rows: refused, never read in part.
        const QString malformed = dir.filePath(QStringLiteral("malformed.xlsx"));
        // The first two rows are complete and the third stops in mid-value. Returning the two
        // would look like a shorter sheet, and the caller could not know that data was lost.
        QVERIFY(XlsxFixture::writeSheetData(malformed,
                                            "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>ZIPA</t></is></c></row>"
                                            "<row r=\"2\"><c r=\"A2\"><v>100</v></c></row><row r=\"3\"><c r=\"A3\"><v>2"));
        QTest::newRow("malformed sheet") << malformed << QStringLiteral("SELECT ZIPA FROM [Sheet1$]")
                                         << QStringLiteral("工作表 Sheet1的內容已損毀,無法讀取");
        // Values without a header row: the column the query needs is not there.
        const QString headless = dir.filePath(QStringLiteral("headless.xlsx"));
        // The data begins in row 2, so row 1 counts as an empty header and ZIPA is unknown.
        QVERIFY(XlsxFixture::writeSheetData(headless, "<row r=\"2\"><c r=\"A2\"><v>100</v></c></row>"));
        QTest::newRow("empty header") << headless << QStringLiteral("SELECT ZIPA FROM [Sheet1$]")
                                      << QStringLiteral("工作表沒有〔ZIPA〕欄");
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
        // At its end and at its beginning at once, so a caller that loops until the end without
        // asking ok() simply does nothing.
        QVERIFY(rs.isEOF() && rs.isBOF());
        QCOMPARE(rs.fieldCount(), 0);
    }

    // A number cell read for a text column is the text its number format
    // shows, or refused naming the format; spaces, a leading U+FEFF and a
    // long text as the spreadsheet holds them (LibreOffice keeps a cell's
    // first 32,767 characters); the date serials as a spreadsheet shows them,
    // 60 (29 February 1900, which no calendar has) refused. Workbooks saved
    // by LibreOffice (fixtures/make_cells.py).
    void shownAsTheSpreadsheetShows_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");     // as a text column takes it
        QTest::addColumn<QString>("refusal");  // or the refusal
        QTest::addColumn<qint64>("number");    // as a number column takes it (-1: not asked)
        const QString unknown = QStringLiteral("〔值〕是以「0.00E+00」格式顯示的數字,無法確定它顯示的文字:"
                                               "請在試算表中把這一欄設為文字格式,重新輸入後再匯入");
        const QString leap = QStringLiteral("〔值〕是試算表的 1900/02/29,這一天並不存在:請改為正確的日期後再匯入 "
                                            "(工作表 Sheet1 的儲存格 B16)");
        for (const char *kind : {"xls", "xlsx"}) {
            const QString file = QFINDTESTDATA(QStringLiteral("fixtures/texts.") + QLatin1String(kind));
            // Adds the format to the row's tag, since the same names occur for the .xls and the
            // .xlsx and tags have to differ.
            const auto row = [&](const char *name, const QString &text, const QString &refusal, qint64 number) {
                QTest::addRow("%s %s", name, kind) << file << QString::fromUtf8(name) << text << refusal << number;
            };
            // The cell holds the number 123 and its format shows 13 digits. The text column has to
            // get the zeros, the number column the value.
            row("zeros13", QStringLiteral("0000000000123"), {}, 123);
            row("zeros3 7", QStringLiteral("007"), {}, 7);
            row("zeros3 45", QStringLiteral("045"), {}, 45);
            // More than 32 bits can hold, which is why the number column is 64 bits wide.
            row("barcode", QStringLiteral("0012345678905"), {}, 12345678905);
            row("grouped", QStringLiteral("1,234.50"), {}, -1);
            // The letter comes from the number format and not from the value, so a text column
            // takes A012 and a number column 12.
            row("literal", QStringLiteral("A012"), {}, 12);
            row("percent", QStringLiteral("12.5%"), {}, -1);
            // Refused as text, because what the cell shows can't be told for certain; as a number
            // it is usable.
            row("exponent", {}, unknown, 12345);
            row("general", QStringLiteral("12.5"), {}, -1);
            // Three spaces are a text and are not trimmed to nothing.
            row("spaces", QStringLiteral("   "), {}, -1);
            row("padded", QStringLiteral(" 海 港 "), {}, -1);
            // Read with its U+FEFF, which a text field refuses: no database keeps it.
            row("bom", {}, QStringLiteral("〔值〕開頭是看不見的字元 U+FEFF,存入後會遺失:請刪除它後再輸入"), -1);
            row("long", QString(32767, QChar(0x9577)), {}, -1);
            // The serials on either side of 60 are the last of February and the first of March
            // 1900, with no day lost or doubled between them.
            row("serial 59", QStringLiteral("1900-02-28"), {}, -1);
            row("serial 60", {}, leap, -1);
            row("serial 61", QStringLiteral("1900-03-01"), {}, -1);
        }
        // What LibreOffice shows of cells whose stored value says otherwise
        // (fixtures/shown.*): #N/A was read as the text "#N/A", TRUE as "1", 17
        // digits as digits no one saw (and otherwise in the .xls and the
        // .xlsx), 1.005 under "0.00" as "1.00", 23:59:59.999 as 00:00:00.
        const QString error = QStringLiteral("〔值〕是公式的錯誤值 %1,不是資料:請在試算表中改正這一格 (或改為它該有的值) 後再匯入 "
                                             "(工作表 Sheet1 的儲存格 %2)");
        const QString digits = QStringLiteral("〔值〕是 17 位數的數字,試算表只顯示它的前 15 位數:請在試算表中把這一欄設為文字格式,"
                                              "重新輸入後再匯入");
        for (const char *kind : {"xls", "xlsx"}) {
            const QString file = QFINDTESTDATA(QStringLiteral("fixtures/shown.") + QLatin1String(kind));
            // The two formats store the long number differently, so the 17-digit row expects a
            // different ending for each.
            const bool xls = QLatin1String(kind) == QLatin1String("xls");
            const auto row = [&](const char *name, const QString &text, const QString &refusal, qint64 number) {
                QTest::addRow("%s %s", name, kind) << file << QString::fromUtf8(name) << text << refusal << number;
            };
            // The message names the error value and the cell, so the user can find it.
            row("#N/A", {}, error.arg(QStringLiteral("#N/A"), QStringLiteral("B2")), -1);
            row("#DIV/0!", {}, error.arg(QStringLiteral("#DIV/0!"), QStringLiteral("B3")), -1);
            row("TRUE", {}, QStringLiteral("〔值〕是真假值 TRUE,不是文字:請在試算表中改為文字後再匯入"), -1);
            // The .xls holds the 17 digits, the .xlsx the 15 shown and zeros.
            row("17 digits", {}, xls ? digits + QStringLiteral(" (工作表 Sheet1 的儲存格 B5)") : digits, -1);
            // The longest number that is shown in full, and therefore still accepted.
            row("15 digits", QStringLiteral("123456789012345"), {}, -1);
            row("1.005", QStringLiteral("1.01"), {}, -1);
            row("2.675", QStringLiteral("2.68"), {}, -1);
            // The fraction is dropped and not rounded, since rounding up would turn the last
            // moment of a day into 00:00:00.
            row("23:59:59.999", QStringLiteral("23:59:59"), {}, -1);
            row("12:00:00", QStringLiteral("12:00:00"), {}, -1);
        }
    }
    // Reads one cell twice, as a text field and as a number field, because the field asked for
    // decides what is refused.
    void shownAsTheSpreadsheetShows()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QFETCH(qint64, number);
        QVERIFY(!file.isEmpty());
        // The row is picked by its name in 案例, passed as a parameter, so names such as #N/A need
        // no quoting.
        const XlsRecordset rs =
            ExcelMod::OpenXlsRs(file, QStringLiteral("SELECT 值 FROM [Sheet1$] WHERE 案例 = ?"), {name});
        QVERIFY2(rs.ok(), qPrintable(rs.error()));
        QCOMPARE(rs.RecordCount(), 1);
        const QVariant cell = rs.rows().first().value(0);
        // The limit of 40,000 lies above the longest cell, 32,767, so the field's own length can't
        // cut or refuse that case.
        const FieldReader::Reading r = FieldReader::readCell(FieldReader::text(QStringLiteral("值"), 40000), cell);
        QCOMPARE(r.refusal, refusal);
        QCOMPARE(r.text, text);
        if (number >= 0) {
            // The upper bound has 13 digits, room enough for the barcode row.
            const FieldReader::Reading n = FieldReader::readCell(FieldReader::count(QStringLiteral("值"), 0, 9'999'999'999'999), cell);
            QVERIFY2(n.ok(), qPrintable(n.refusal));
            QCOMPARE(n.whole, number);
        }
    }

    // The text a number format shows, beyond the formats LibreOffice wrote
    // above: sections for negatives and zero, places that show nothing or
    // a space, literals among the digits, halves rounded away from zero; a
    // format with a fraction, a condition or a scaling comma shows nothing.
    void numberFormats_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");  // "?none": no text
        // A section for negatives brings its own sign, here the brackets, so no minus is added.
        QTest::newRow("negative section") << "0;(0)" << -5.0 << "(5)";
        QTest::newRow("zero section") << "0;-0;\"無\"" << 0.0 << "無";
        // Without such a section the minus goes in front of the padded digits.
        QTest::newRow("minus without a section") << "000" << -7.0 << "-007";
        // After rounding nothing is left of the value, and the minus goes with it; -0 would be
        // wrong.
        QTest::newRow("rounds to nothing") << "0" << -0.2 << "0";
        QTest::newRow("grouping") << "#,##0" << 1234567.0 << "1,234,567";
        // The mark # shows no digit for a zero, so nothing stands before the point.
        QTest::newRow("no integer digit") << "#.##" << 0.5 << ".5";
        // 0.125 is exact in binary and so a true half. Rounding halves to the even digit would
        // give 0.12.
        QTest::newRow("half away from zero") << "0.00" << 0.125 << "0.13";
        // Rounded from the 15 digits a sheet shows, not the binary value
        // (1.005 is 1.00499999999999989 and showed "1.00").
        QTest::newRow("1.005 at two places") << "0.00" << 1.005 << "1.01";
        QTest::newRow("2.675 at two places") << "0.00" << 2.675 << "2.68";
        QTest::newRow("-1.005 at two places") << "0.00" << -1.005 << "-1.01";
        // The percent sign multiplies first: 0.0105 becomes 1.05, and the half is then rounded up
        // to 1.1.
        QTest::newRow("1.05% at one place") << "0.0%" << 0.0105 << "1.1%";
        QTest::newRow("a tiny number") << "0.00" << 1e-20 << "0.00";
        QTest::newRow("a large whole number") << "0" << 123456789012345.0 << "123456789012345";
        // A question mark keeps the width with a space where a zero would stand.
        QTest::newRow("space for a trailing zero") << "0.0?" << 1.5 << "1.5 ";
        // The value is padded to six digits over both groups, and the dash is then set among them.
        QTest::newRow("literal among the digits") << "000-000" << 12345.0 << "012-345";
        // Places are a minimum; digits beyond them are shown and not cut off.
        QTest::newRow("more digits than places") << "00" << 12345.0 << "12345";
        QTest::newRow("colour and locale") << "[Red][$-404]0" << 5.0 << "5";
        QTest::newRow("quoted currency") << "\"NT$\"#,##0" << 1500.0 << "NT$1,500";
        QTest::newRow("unit without quotes") << "0本" << 3.0 << "3本";
        QTest::newRow("fraction") << "# ?/?" << 1.5 << "?none";
        QTest::newRow("condition") << "[>100]0" << 5.0 << "?none";
        // A comma at the end divides what is shown by a thousand. Showing 5000 would contradict
        // the sheet, so no text is given.
        QTest::newRow("scaling comma") << "0," << 5000.0 << "?none";
        // Filling repeats a character to the width of the column, which the format and the value
        // don't tell.
        QTest::newRow("fill") << "0*-" << 5.0 << "?none";
        QTest::newRow("currency of the locale") << NumberFormat::builtinCode(5) << 5.0 << "?none";
    }
    void numberFormats()
    {
        QFETCH(QString, code);
        QFETCH(double, value);
        QFETCH(QString, shown);
        const std::optional<QString> text = NumberFormat::shown(code, value);
        QCOMPARE(text.value_or(QStringLiteral("?none")), shown);
    }

    // Texts an export writes come back exactly: a literal "_xHHHH_" has its
    // underscore escaped, whatever the case of its digits; what only looks
    // like one is written as it stands; a text past what a cell holds is cut
    // to its first 32,767 characters (a pair of surrogates kept whole) and
    // the cell named.
    void writtenTextsReadBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");  // what comes back
        QTest::addColumn<bool>("cut");
        // Both this and the next character lie beyond the 16-bit plane and take two units each in
        // a QString.
        const QString emoji = QStringLiteral("\U0001F600");
        const QString extB = QStringLiteral("\U00020000");
        for (const QString &t : {QStringLiteral("底線_x0041_字"), QStringLiteral("_x005F_"), QStringLiteral("_xD83D_"),
                                 QStringLiteral("_x005f_x0041_"), QStringLiteral("__x0041__"), QStringLiteral("_x004_ _xZZZZ_"),
                                 QStringLiteral("a\u00A0b"), emoji + extB + QStringLiteral("漫畫"),
                                 QStringLiteral(" 前後 "), QStringLiteral("\uFEFF書名")})
            QTest::addRow("%s", qPrintable(t)) << t << t << false;
        QTest::newRow("longest a cell holds") << QString(32767, QLatin1Char('x')) << QString(32767, QLatin1Char('x')) << false;
        QTest::newRow("32,768 characters") << QString(32768, QLatin1Char('x')) << QString(32767, QLatin1Char('x')) << true;
        QString pairs;
        for (int i = 0; i < 32768; ++i)
            pairs += extB;
        // 65,536 units in all, of which 2 x 32,767 = 65,534 are kept: the limit counts characters,
        // and the cut falls between two pairs.
        QTest::newRow("32,768 of Extension-B") << pairs << pairs.left(2 * 32767) << true;
    }
    void writtenTextsReadBack()
    {
        QFETCH(QString, text);
        QFETCH(QString, read);
        QFETCH(bool, cut);
        // The writer takes texts by two ways, QString and UTF-8, and both must escape and cut
        // alike.
        for (const bool asUtf8 : {false, true}) {
            const QString path = dir.filePath(QStringLiteral("written.xlsx"));
            QFile::remove(path);
            XlsxStream book(path, QStringLiteral("Sheet1"));
            book.startRow();
            // The header takes row 1, which puts the text in A2, the cell that cutCells() must
            // name.
            book.text(0, QStringLiteral("值"));
            book.endRow();
            book.startRow();
            if (asUtf8) {
                const QByteArray utf8 = text.toUtf8();
                QVERIFY(book.utf8Text(0, utf8.constData(), utf8.size()));
            } else {
                book.text(0, text);
            }
            book.endRow();
            QString why;
            // Writing errors are reported on closing, so this comes before the file is read back.
            QVERIFY2(book.close(&why), qPrintable(why));
            QCOMPARE(book.cutCount(), cut ? 1 : 0);
            QCOMPARE(book.cutCells(), cut ? QStringList{QStringLiteral("A2")} : QStringList());
            const XlsRecordset rs = ExcelMod::OpenXlsRs(path, QStringLiteral("SELECT 值 FROM [Sheet1$]"));
            QVERIFY2(rs.ok(), qPrintable(rs.error()));
            QCOMPARE(rs.rows().first().value(0).toString(), read);
        }
    }

    // A text handed to the workbook writer as UTF-8 makes the sheet its
    // QString makes, byte for byte; bytes that are not well-formed UTF-8
    // are refused with nothing written.
    void utf8TextAsText_data()
    {
        // wellFormed says whether utf8Text() should take the bytes. A text that is too long is
        // still well-formed: it is taken and cut.
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<bool>("wellFormed");
        QTest::newRow("plain") << QByteArray("abc 123") << true;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("markup") << QByteArray("A&B <C> \"D\" 'E'") << true;
        QTest::newRow("spaces at the ends") << QString::fromUtf8("  前後  ").toUtf8() << true;
        QTest::newRow("tab at the end") << QByteArray("x\t") << true;
        QTest::newRow("line feed, return, controls")
            << QByteArray("a\nb\rc\x01d\x1f\x7f") << true;
        // The length is given because the zero byte would otherwise end the text after its first
        // letter.
        QTest::newRow("a nul inside") << QByteArray("a\0b", 3) << true;
        QTest::newRow("wide and beyond the 16-bit plane") << QString::fromUtf8("漫畫\U00020000é").toUtf8() << true;
        QTest::newRow("longest kept") << QByteArray(32767, 'x') << true;
        QTest::newRow("one too long") << QByteArray(32768, 'x') << true;
        // 20,000 characters make 40,000 units in a QString. Counted in units the text would be
        // cut, counted in characters it fits.
        const QList<char32_t> beyond(20000, U'\U00020000');
        QTest::newRow("too long in 16-bit units only")
            << QString::fromUcs4(beyond.constData(), beyond.size()).toUtf8() << true;
        QTest::newRow("literal escapes") << QString::fromUtf8("底線_x0041_字 _x005F_ _xd83d_ _x12_ __x0041__").toUtf8() << true;
        // 32,761 letters and the seven of the escape make 32,768, one too many. The cut takes the
        // closing underscore, so what remains is no longer an escape, and both ways have to agree
        // on that.
        QTest::newRow("escape at the cut")
            << (QByteArray(32761, 'x') + "_x0041_") << true;
        // The first byte announces three, and the text ends after two.
        QTest::newRow("cut short") << QByteArray("ab\xe6\xbc") << false;
        QTest::newRow("overlong") << QByteArray("\xc0\xaf") << false;
        // These bytes would encode U+D800, half of a pair, which UTF-8 does not allow by itself.
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
        QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
        QTest::newRow("stray continuation") << QByteArray("a\x80") << false;
    }
    void utf8TextAsText()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(bool, wellFormed);
        // Writes a one-row workbook, lets the caller fill the middle, and returns the sheet's XML.
        // A failure comes back as a message in place of the XML, which then fails the comparison.
        const auto sheet = [this](const std::function<void(XlsxStream &)> &cells) {
            const QString path = dir.filePath(QStringLiteral("cells.xlsx"));
            QFile::remove(path);
            {
                // The block ends the writer's life before the archive is opened for reading.
                XlsxStream book(path, QStringLiteral("Sheet1"));
                book.startRow();
                // Cells on both sides of those under test, so that leftovers of a refused text
                // would be seen between them.
                book.text(0, QStringLiteral("before"));
                cells(book);
                book.text(3, QStringLiteral("after"));
                book.endRow();
                QString why;
                if (!book.close(&why))
                    return QByteArray("not written: ") + why.toUtf8();
            }
            ZipReader zip;
            QString why;
            if (!zip.open(path, &why))
                return QByteArray("not read: ") + why.toUtf8();
            return zip.read(QStringLiteral("xl/worksheets/sheet1.xml"));
        };
        bool taken = false;
        const QByteArray fromUtf8 = sheet([&](XlsxStream &book) {
            taken = book.utf8Text(1, utf8.constData(), utf8.size());
            // The second cell is in bold to cover a styled cell too. Its return value is not kept,
            // since the bytes of the sheet show the result.
            book.utf8Text(2, utf8.constData(), utf8.size(), XlsxStream::Bold);
        });
        QCOMPARE(taken, wellFormed);
        if (!wellFormed) {
            // Compared with a sheet in which nothing was written between the two outer cells: a
            // refusal may leave no empty cell or opened tag behind.
            QCOMPARE(fromUtf8, sheet([](XlsxStream &) {}));
            return;
        }
        const QString text = QString::fromUtf8(utf8);
        QCOMPARE(fromUtf8, sheet([&](XlsxStream &book) {
            book.text(1, text);
            book.text(2, text, XlsxStream::Bold);
        }));
    }
};

QTEST_MAIN(TestExcel)
#include "tst_excel.moc"
