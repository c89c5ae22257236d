// The settings text files of the rule editors: export, import with the whole
// file checked first, the question, the file choice and the file's encodings;
// the buttons' reads and writes off the screen's thread.
#include "TestShop.h"

#include "db/QueryFacade.h"
#include "core/Msg.h"
#include "db/StationLink.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "io/TextFiles.h"
#include "db/Schema.h"
#include "settings/CumulativeRules.h"
#include "settings/DiscountDayRules.h"
#include "settings/DueDayRules.h"
#include "settings/FeeRules.h"
#include "settings/RebateRules.h"
#include "settings/SettingsTextFileUi.h"
#include "ui/ShopWindow.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QtTest>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so callers must
// compare against content that is not empty for a missing file to fail the test.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file opened and took every byte. WriteOnly empties a file that already
// exists, so a test may write the same path again and the import sees just the new content; f
// closes, and so flushes, before the caller goes on.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The join puts CR LF between lines only, so one more is added to end the last line, as the export
// ends its own. The result is UTF-8; a Big5 file has to be built with TextFiles::toBig5 instead.
QByteArray crlf(const QStringList &lines)
{
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// The table's rows in the file's field order, each value as text; a null
// shows as "<null>".
QStringList tableRows(const SettingsFileDef &def)
{
    // The columns are selected in the order of def.fields, which is what lets cell i below be
    // formatted by the kind of field i and lets a test pick a cell by its field number.
    QStringList cols;
    for (const SettingsField &f : def.fields)
        cols << f.column;
    QStringList out;
    // Sorting by the definition's own order makes two calls comparable as plain lists, whatever
    // order the rows were inserted in.
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(cols.join(QStringLiteral(", ")), def.table, def.orderBy));
    for (const QVariantList &row : rs.rows()) {
        QStringList cells;
        // A null is marked apart from an empty text and from 0, since several tests depend on
        // which of the three an empty field became. Amounts come out as the file writes them: a
        // stored 1250 reads "12.5".
        for (int i = 0; i < row.size(); ++i)
            cells << (row.at(i).isNull() ? QStringLiteral("<null>") : fieldText(def.fields.at(i).kind, row.at(i)));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// An amount written as the file writes it ("12.5") in a money column.
QVariant amount(const QVariant &text)
{
    // A null passes through and is stored as null. Other values are read as decimal text and
    // scaled to hundredths, so "12.5" becomes 1250 and the number 10 becomes 1000. The parse
    // result is used unchecked, so the text must be a valid amount.
    return text.isNull() ? text : Money::parse(text.toString())->toColumn();
}

// Amounts below in whole hundredths: 10 is 1000, 2.5 is 250, 0.62 is 62.
void addFeeRule(const QString &cls, const QString &category, const QVariant &inShop, const QVariant &prepaid,
                const QVariant &low = 0)
{
    // The values are bound in the order of the placeholders, not of the parameters: low comes
    // before prepaid. prepaid is bound as given, without amount(), so 3000 stays 3000 in the table
    // and in the file, while the fixed 250 for 逾期 is written as 2.5. A failed QVERIFY returns from
    // this helper alone: the test is marked failed but its caller runs on.
    QVERIFY(MSSQLMod::ExecSql(
        QStringLiteral("INSERT INTO 租書設定 (會員類別, 書籍類別, 內閱, 外租, 本數, 月份, 逾期, 損毀, 新舊, 新限還, 新數還, "
                       "舊內閱, 舊外租, 舊逾期, 舊損毀, 書價, 書低價, 書高價, 次新N1, 次新N2, 次限還, 次內閱, 次外租, "
                       "次逾期, 次損毀, 預繳金額) VALUES (?, ?, ?, 1000, 0, 0, 250, 10000, 30, 0, 0, 500, 500, 100, 5000, 1, "
                       "?, 20000, 31, 60, 3, 62, 700, 100, 8000, ?)"),
        {cls, category, amount(inShop), amount(low), prepaid}));
}

// from and to are the book count band 書數N1 to 書數N2. The rest is fixed, so a rule for 零租, 全部, 1 to
// 30 with nextNew 0 appears in the file as "零租,全部,1,30,7,1,0,0,30,0", the line the export test
// looks for.
void addDueRule(const QString &cls, const QString &category, qint64 from, qint64 to, const QVariant &nextNew)
{
    QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, "
                                             "次數, 停租, 次新) VALUES (?, ?, ?, ?, 7, 1, 0, 0, 30, ?)"),
                              {cls, category, from, to, nextNew}));
}

// The rule files whose every text field is tried at its width.
const QList<const SettingsFileDef *> &ruleFiles()
{
    // The width test passes a position in this list from its data function to the test itself, so
    // both must see the same order; the static list guarantees that.
    static const QList<const SettingsFileDef *> all{&FeeRules::file(), &DueDayRules::file(), &CumulativeRules::file(),
                                                   &DiscountDayRules::file(), &RebateRules::file()};
    return all;
}

// One rule line every field of which is read: a text field "甲" (or its first
// choice), a number its least, a date and a time of the test day; the field
// `at` holds `text`.
QString ruleLine(const SettingsFileDef &def, int at, const QString &text)
{
    // Only a text field takes the given text: if `at` names a field of another kind, the text is
    // ignored. The text must hold no comma, which would split it into two fields and shift all
    // that follow.
    QStringList pieces;
    for (int i = 0; i < def.fields.size(); ++i) {
        const SettingsField &f = def.fields.at(i);
        switch (f.kind) {
        // A field with choices gets its first one, because the filler "甲" need not be among the
        // values it accepts.
        case FieldKind::Text: pieces << (i == at ? text : f.choices.isEmpty() ? QStringLiteral("甲") : f.choices.first()); break;
        case FieldKind::Whole:
        // The least allowed value keeps the filler inside the field's range: a field that starts
        // at 1 gets 1, and one without a lower bound gets 0.
        case FieldKind::Money: pieces << QString::number(f.least.value_or(0)); break;
        case FieldKind::Date: pieces << QStringLiteral("2026-05-20"); break;
        case FieldKind::Time: pieces << QStringLiteral("10:00:00"); break;
        }
    }
    return pieces.join(QLatin1Char(','));
}

// The characters a text field of the file takes: its column's width.
int fieldWidth(const SettingsFileDef &def, int field)
{
    // A width of 0 or less is taken as no width known for the column; the general limit for text
    // in these files then applies.
    const int width = Schema::textWidth(def.table, def.fields.at(field).column);
    return width > 0 ? width : SettingsTextFile::kMaxTextLength;
}

QStringList shownTexts()
{
    // Texts come in the order shown, questions included, so last() is the latest message. The list
    // grows until a test clears the history.
    QStringList out;
    for (const Msg::Shown &s : Msg::history())
        out << s.text;
    return out;
}

}  // namespace

// Qt Test runs init and cleanup around every test function and around every row of a data-driven
// one, so each row starts with its own shop and no rule or file of an earlier row can decide its
// result.
class TestSettingsTextFile : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    // Filled by startTheLink and used to reopen the screen's connection, so startTheLink has to
    // run before withoutTheScreensConnection.
    DbConfig m_config;

    // The station link as the program starts it; stopped when the guard goes.
    auto startTheLink()
    {
        // The configuration is taken while the screen's connection is still open, and kept for the
        // reopening later.
        m_config = shopDb().config();
        StationLink::start(m_config);
        // The caller must hold the returned guard in a named variable: a discarded one would stop
        // the link at once. As a local of the test it goes before cleanup runs, so the link is
        // stopped while the shop still exists.
        return qScopeGuard([] { StationLink::stop(); });
    }
    // The screen's connection closed for act alone; false when act or the reopening failed.
    bool withoutTheScreensConnection(const std::function<bool()> &act)
    {
        // From here until the reopening, work that still used the screen's connection would fail,
        // so success of act shows that it ran on another one.
        shopDb().close();
        const bool done = act();
        QString error;
        // The open stands first in the condition so that it is tried even when act failed; the
        // checks that follow read the tables through this connection.
        return shopDb().open(m_config, &error) && done;
    }

private slots:
    // The history is cleared last, so messages shown while the shop was being opened do not count
    // in tests that expect none or an exact number.
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Msg::history().clear();
    }
    void cleanup() { shop.reset(); }


    void feeRulesExportInListOrderWithNullsAsEmptyFields()
    {
        // The rules are added in the opposite order to the one expected in the file, so the test
        // fails if the export follows insertion order instead of the list's order.
        addFeeRule(QStringLiteral("點數"), QStringLiteral("漫畫"), "12.5", 3000);
        addFeeRule(QStringLiteral("零租"), QStringLiteral("全部"), QVariant(), QVariant());
        QString path, error;
        QVERIFY2(SettingsTextFile::exportTable(FeeRules::file(), &path, &error), qPrintable(error));
        QCOMPARE(path, ShopFolder::file(QStringLiteral("BKSETCO.TXT")));

        const QByteArray bytes = readBytes(path);
        // An export that wrote nothing readable stops here, before the lines are indexed.
        QVERIFY(bytes.endsWith("\r\n"));
        const QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 6);  // three comment lines, two rules, the empty rest after the last CR LF
        QCOMPARE(lines.at(0), QStringLiteral("//<--表示備註 欄位計:26個"));
        QCOMPARE(lines.at(1),
                 QStringLiteral("//會員類別,書籍類別,內閱,外租,包月本數,包月月份,逾期,損毀,新書轉舊書天數,新書限還天數,"
                                "新書2本以上限還天數,舊內閱,舊外租,舊逾期,舊損毀,書低價,書高價,採用書價(0:不採用1:採用),"
                                "次新N1,次新N2,次限還,次內閱,次外租,次逾期,次損毀,預繳金額"));
        QCOMPARE(lines.at(2), QStringLiteral("//") + QString(137, QLatin1Char('-')));
        // 書價 after the band; decimals as plain numbers; a null fee as the 0 the counter charges for it.
        QCOMPARE(lines.at(3), QStringLiteral("零租,全部,0,10,0,0,2.5,100,30,0,0,5,5,1,50,0,200,1,31,60,3,0.62,7,1,80,"));
        // The two last fields show the difference in scale: the fee stored as 1250 is written
        // 12.5, the prepaid amount stored as 3000 is written 3000. In the line before, the null
        // prepaid amount stays an empty field although the null fee became 0.
        QCOMPARE(lines.at(4), QStringLiteral("點數,漫畫,12.5,10,0,0,2.5,100,30,0,0,5,5,1,50,0,200,1,31,60,3,0.62,7,1,80,3000"));

        // Exporting again replaces the file with the table as it now stands.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 租書設定")));
        // With the table emptied, the file must come down to its three header lines; a rule line
        // left from the first export would break the byte comparison.
        QVERIFY(SettingsTextFile::exportTable(FeeRules::file(), &path, &error));
        QCOMPARE(readBytes(path), crlf(SettingsTextFile::headerLines(FeeRules::file())));
    }

    // One row for each of the two files, named after it; the flag selects the definition and the
    // rules to add.
    void exportImportRoundTrip_data()
    {
        QTest::addColumn<bool>("fees");
        QTest::newRow("BKSETCO.TXT") << true;
        QTest::newRow("BKSETHOME.TXT") << false;
    }
    void exportImportRoundTrip()
    {
        QFETCH(bool, fees);
        const SettingsFileDef &def = fees ? FeeRules::file() : DueDayRules::file();
        if (fees) {
            // Two identical rules must come back as two rows: an import that merged equal lines,
            // or a file that wrote them once, would give 2 rows here instead of 3.
            addFeeRule(QStringLiteral("點數"), QStringLiteral("漫畫"), "12.5", 3000, "0.5");
            addFeeRule(QStringLiteral("點數"), QStringLiteral("漫畫"), "12.5", 3000, "0.5");  // a duplicate stays one
            // A fee of 0 and a missing prepaid amount stand side by side, so the round trip has to
            // keep zero and null apart.
            addFeeRule(QStringLiteral("零租"), QStringLiteral("全部"), "0", QVariant(), "0");  // no prepaid amount
        } else {
            addDueRule(QStringLiteral("點數"), QStringLiteral("小說"), 8, 30, 0);
            addDueRule(QStringLiteral("點數"), QStringLiteral("累加"), 1, 7, 0);
            addDueRule(QStringLiteral("零租"), QStringLiteral("全部"), 1, 30, 1);
        }
        const QStringList before = tableRows(def);
        QString path, error;
        QVERIFY2(SettingsTextFile::exportTable(def, &path, &error), qPrintable(error));
        // The table is emptied between the two steps, so the rows found at the end can have come
        // only from the file.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("DELETE FROM ") + def.table));

        qint64 rows = 0;
        QVERIFY2(SettingsTextFile::importFile(def, path, &rows, &error), qPrintable(error));
        // The reported count must match the rules, not the lines of the file, whose three header
        // lines are left out: 3 for either data row.
        QCOMPARE(rows, qint64(before.size()));
        QCOMPARE(tableRows(def), before);
    }

    void badLineLeavesRulesUntouched_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("fault");
        QTest::newRow("letters for a number") << "點數,小說,1,x7,15,0,0,0,30,0" << "第6行:第4個欄位〔書數N2〕";
        QTest::newRow("decimal for days") << "點數,小說,1,7,1.5,0,0,0,30,0" << "第6行:第5個欄位";
        // Nine fields, each valid for its place, so the count alone must refuse the line.
        QTest::newRow("nine fields of the explanation tab") << "點數,累加,8,30,15,0,0,0,30" << "第6行:欄位數不足";
        // The extra comma brings this line to exactly ten fields, so the count cannot catch it;
        // the category's second half lands in field 3, where a whole number is due, and is refused
        // there.
        QTest::newRow("a comma inside a category") << "點數,小說,漫畫,1,7,15,0,0,0,30" << "第6行:第3個欄位";
        // Twelve fields: the first ten would make a valid rule, yet the line is refused instead of
        // being cut after the tenth.
        QTest::newRow("fields past the tenth") << "點數,漫畫,1,30,3,0,0,0,30,1,多餘,欄位"
                                               << "第6行:欄位數過多,應有10個欄位,卻有12個";
    }
    void badLineLeavesRulesUntouched()
    {
        QFETCH(QString, line);
        QFETCH(QString, fault);
        // A rule already in the table makes "untouched" mean something: an import that cleared the
        // table before finding the fault would fail the last comparison.
        addDueRule(QStringLiteral("零租"), QStringLiteral("全部"), 1, 30, 0);
        const QStringList before = tableRows(DueDayRules::file());
        const QString path = shop->folder() + QStringLiteral("/BKSETHOME.TXT");
        QStringList lines = SettingsTextFile::headerLines(DueDayRules::file());
        lines << QStringLiteral("點數,小說,1,1,2,0,0,0,30,0") << QString() << line
              << QStringLiteral("點數,小說,2,2,4,0,0,0,30,0");
        QVERIFY(writeBytes(path, crlf(lines)));

        QString error;
        QVERIFY(!SettingsTextFile::importFile(DueDayRules::file(), path, nullptr, &error));
        // Compared from the start only, since some rows give just the first part of the message.
        QVERIFY2(error.startsWith(fault), qPrintable(error));
        QCOMPARE(tableRows(DueDayRules::file()), before);
    }

    void linesTheImportSkipsOrShortens()
    {
        const QString path = shop->folder() + QStringLiteral("/my BKSETHOME.TXT");
        // LF line ends, blank lines, "//" inside a line, an empty field past
        // the tenth, an empty number as null, a header from another installation.
        const QByteArray text = QStringLiteral("//自己的備註\n"
                                               "點數,小說,1,1,2,0,0,0,30,0\n"
                                               "\n   \n"
                                               "  // 舊設定\n"
                                               "點數,漫畫,1,30,3,0,0,0,30,1,\n"
                                               "零租,全部,1,30,, 0 ,0,0,30,0")
                                    .toUtf8();
        // The last line has no line end and must still be read as a rule.
        QVERIFY(writeBytes(path, text));
        QString error;
        QVERIFY2(SettingsTextFile::importFile(DueDayRules::file(), path, nullptr, &error), qPrintable(error));
        // The file's order is not kept: the rows are listed in the table's order, 零租 first. The
        // empty 限天 became null, " 0 " lost its blanks and became 0, and the empty eleventh field
        // was dropped, where a filled one is refused as too many.
        QCOMPARE(tableRows(DueDayRules::file()),
                 (QStringList{QStringLiteral("零租|全部|1|30|<null>|0|0|0|30|0"),
                              QStringLiteral("點數|小說|1|1|2|0|0|0|30|0"),
                              QStringLiteral("點數|漫畫|1|30|3|0|0|0|30|1")}));
    }

    void slashesInsideAFieldAreNoComment()
    {
        // Only a line that starts with "//" is a comment: the rule with "//" in
        // its category loads, and a note after a number is refused, never dropped.
        const QString path = shop->folder() + QStringLiteral("/BKSETHOME.TXT");
        QVERIFY(writeBytes(path, crlf(SettingsTextFile::headerLines(DueDayRules::file())
                                      << QStringLiteral("點數,漫畫//日本,1,5,7,0,0,0,30,0"))));
        QString error;
        QVERIFY2(SettingsTextFile::importFile(DueDayRules::file(), path, nullptr, &error), qPrintable(error));
        QCOMPARE(tableRows(DueDayRules::file()), QStringList{QStringLiteral("點數|漫畫//日本|1|5|7|0|0|0|30|0")});

        QVERIFY(writeBytes(path, crlf(SettingsTextFile::headerLines(DueDayRules::file())
                                      << QStringLiteral("點數,小說,2,2,4,0,0,0,30,0 // 舊設定"))));
        QVERIFY(!SettingsTextFile::importFile(DueDayRules::file(), path, nullptr, &error));
        QCOMPARE(error, QStringLiteral("第4行:第10個欄位〔是否次新書〕應為整數,卻是「0 // 舊設定」"));
        // The rule of the first import is still there: the refused second file neither replaced it
        // nor added to it.
        QCOMPARE(tableRows(DueDayRules::file()), QStringList{QStringLiteral("點數|漫畫//日本|1|5|7|0|0|0|30|0")});
    }

    void fileTheImportRefuses_data()
    {
        QTest::addColumn<bool>("fees");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        const QStringList feeHeader = SettingsTextFile::headerLines(FeeRules::file());
        const QStringList dueHeader = SettingsTextFile::headerLines(DueDayRules::file());
        // %1 is 內閱, the third field, so a fault put there is reported as field 3; the other 25
        // fields are valid.
        const QString fee = QStringLiteral("點數,武俠類,%1,20,0,0,5,100,30,0,0,5,10,3,50,0,0,0,0,0,0,0,0,0,0,0");
        // %1 is the category, field 2, and %2 the days, field 5; each row makes one of them bad
        // and keeps the other good.
        const QString due = QStringLiteral("點數,%1,1,5,%2,0,0,0,30,0");
        const QByteArray big5Lines = TextFiles::toBig5((QStringList(feeHeader) << fee.arg(10)).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        QTest::newRow("a UTF-8 line in a Big5 file")
            << true << big5Lines + fee.arg(12).replace(QStringLiteral("武俠類"), QStringLiteral("言情類")).toUtf8() + "\r\n"
            << QStringLiteral("第5行:此行是UTF-8編碼,檔案其他各行卻是Big5編碼;請將整個檔案存成同一種編碼.");
        const QByteArray utf8Lines = (QStringList(feeHeader) << fee.arg(10) << fee.arg(11)).join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
        QTest::newRow("a Big5 line in a UTF-8 file")
            << true << utf8Lines + TextFiles::toBig5(fee.arg(12).replace(QStringLiteral("武俠類"), QStringLiteral("言情類"))) + "\r\n"
                   + fee.arg(13).toUtf8() + "\r\n"
            << QStringLiteral("第6行:此行不是UTF-8編碼,檔案其他各行卻是UTF-8編碼;請將整個檔案存成同一種編碼.");
        QTest::newRow("bytes of no encoding")
            << true << big5Lines + QByteArray("\xA4\x20,\xA4\r\n")  // a lead byte without its second byte
            << QStringLiteral("第5行:此行含有無法辨識的字元(不是UTF-8,也不是Big5編碼).");
        QTest::newRow("negative fee") << true << crlf(QStringList(feeHeader) << fee.arg(QStringLiteral("-5")))
                                      << QStringLiteral("第4行:第3個欄位〔內閱〕應在0至1000000之間,卻是「-5」");
        // In hundredths this is 9223372036854775807, the largest signed 64-bit number. It must be
        // refused by the range like any other large fee and not wrap around on the way.
        QTest::newRow("fee at the 64-bit limit")
            << true << crlf(QStringList(feeHeader) << fee.arg(QStringLiteral("92233720368547758.07")))
            << QStringLiteral("第4行:第3個欄位〔內閱〕應在0至1000000之間,卻是「92233720368547758.07」");
        // One hundredth over the limit. The limit itself, 1000000, is accepted, as
        // amountsAtTheEdgeOfTheRangeImport shows.
        QTest::newRow("fee just past the range")
            << true << crlf(QStringList(feeHeader) << fee.arg(QStringLiteral("1000000.01")))
            << QStringLiteral("第4行:第3個欄位〔內閱〕應在0至1000000之間,卻是「1000000.01」");
        // Within the range but finer than a hundredth: it is refused rather than rounded to 2.34
        // or 2.35 unnoticed.
        QTest::newRow("a fee with a third decimal")
            << true << crlf(QStringList(feeHeader) << fee.arg(QStringLiteral("2.345")))
            << QStringLiteral("第4行:第3個欄位〔內閱〕最多 2 位小數,卻是「2.345」");
        QTest::newRow("negative due days") << false << crlf(QStringList(dueHeader) << due.arg(QStringLiteral("小說"), QStringLiteral("-3")))
                                           << QStringLiteral("第4行:第5個欄位〔限N天還書〕應在0至1000000之間,卻是「-3」");
        // The message shows "?" in place of the control character, so the text stays whole when
        // displayed.
        QTest::newRow("a NUL in a name")
            << false << crlf(QStringList(dueHeader) << due.arg(QStringLiteral("小") + QChar(0) + QStringLiteral("說"), QStringLiteral("7")))
            << QStringLiteral("第4行:第2個欄位〔書籍類別〕含有控制字元,卻是「小?說」");
        // The limit in the message is read from the schema, so this row follows a change of the
        // column's width. A long value is quoted by its first 40 characters and "...".
        QTest::newRow("a name of 501 characters")
            << false << crlf(QStringList(dueHeader) << due.arg(QString(501, QLatin1Char('x')), QStringLiteral("7")))
            << QStringLiteral("第4行:第2個欄位〔書籍類別〕最多 %1 個字,卻是「")
                       .arg(Schema::textWidth(QStringLiteral("還書設定"), QStringLiteral("書籍類別")))
                   + QString(40, QLatin1Char('x')) + QStringLiteral("...」");
        // Only comment lines of 1026 bytes are added, so a file let past the size check would be
        // refused for holding no rules, with another message.
        QByteArray big = crlf(dueHeader);
        const QByteArray comment = "//" + QByteArray(1022, 'x') + "\r\n";
        while (big.size() <= SettingsTextFile::kMaxFileBytes)
            big += comment;
        // The size is rounded up to whole KB: 2097153 bytes, one over 2048 KB, is reported as 2049
        // KB. Rounded down it would read 2048, which is still allowed.
        QTest::newRow("a file past 2 MB") << false << big
                                          << QStringLiteral("檔案過大(%1 KB),此檔不可超過 2048 KB.").arg((big.size() + 1023) / 1024);
    }
    void fileTheImportRefuses()
    {
        QFETCH(bool, fees);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const SettingsFileDef &def = fees ? FeeRules::file() : DueDayRules::file();
        // One rule is stored first, so that the final comparison can tell a refused import from
        // one that emptied the table.
        if (fees)
            addFeeRule(QStringLiteral("點數"), QStringLiteral("漫畫"), 10, 0);
        else
            addDueRule(QStringLiteral("點數"), QStringLiteral("小說"), 1, 7, 0);
        const QStringList before = tableRows(def);
        const QString path = shop->folder() + QLatin1Char('/') + def.fileName;
        QVERIFY(writeBytes(path, bytes));
        QString found;
        QVERIFY(!SettingsTextFile::importFile(def, path, nullptr, &found));
        // The whole message is compared, so a fault found by a different check than the one meant
        // also fails the row.
        QCOMPARE(found, error);
        QCOMPARE(tableRows(def), before);
    }

    // Lines ended by a lone CR (an old editor) are lines, not one long line.
    // Every text field of every rule file takes as many characters as its
    // column holds, counted as characters (an Extension-B ideograph is one,
    // though two UTF-16 units), on both backends; one more is refused naming
    // the line and the field, and nothing of the file is written.
    void eachTextFieldHoldsItsColumnsWidth_data()
    {
        QTest::addColumn<int>("file");
        QTest::addColumn<int>("field");
        for (int f = 0; f < ruleFiles().size(); ++f) {
            const SettingsFileDef &def = *ruleFiles().at(f);
            // Fields with a fixed choice list are left out: the long text built by the test is
            // none of the choices and would be refused for that reason.
            for (int i = 0; i < def.fields.size(); ++i)
                if (def.fields.at(i).kind == FieldKind::Text && def.fields.at(i).choices.isEmpty())
                    QTest::newRow(qPrintable(def.fileName + QLatin1Char(' ') + def.fields.at(i).description)) << f << i;
        }
    }
    void eachTextFieldHoldsItsColumnsWidth()
    {
        QFETCH(int, file);
        QFETCH(int, field);
        const SettingsFileDef &def = *ruleFiles().at(file);
        const int width = fieldWidth(def, field);
        // U+2000B, one character stored as two UTF-16 units. For a width of 50 the text below has
        // a QString size of 100, so a check that used size() would refuse it.
        const QString extB = QString::fromUtf8("\xF0\xA0\x80\x8B");
        const QString path = shop->folder() + QLatin1Char('/') + def.fileName;
        QString error;

        const QString atWidth = extB.repeated(width);
        QVERIFY(writeBytes(path, crlf(SettingsTextFile::headerLines(def) << ruleLine(def, field, atWidth))));
        QVERIFY2(SettingsTextFile::importFile(def, path, nullptr, &error), qPrintable(error));
        const QStringList stored = tableRows(def);
        QCOMPARE(stored.size(), 1);
        // The cells stand in field order, so the field number finds the stored text; comparing it
        // in full shows that no backend cut it short.
        QVERIFY2(stored.first().split(QLatin1Char('|')).value(field) == atWidth, qPrintable(stored.first().left(80)));

        // A good line first: the whole file is checked before anything is written.
        QVERIFY(writeBytes(path, crlf(SettingsTextFile::headerLines(def) << ruleLine(def, field, QStringLiteral("乙"))
                                                                          << ruleLine(def, field, atWidth + extB))));
        QVERIFY(!SettingsTextFile::importFile(def, path, nullptr, &error));
        // The quoted part is 40 characters, that is 80 UTF-16 units, so the cut may not fall
        // between the two halves of a pair.
        QCOMPARE(error, QStringLiteral("第5行:第%1個欄位〔%2〕最多 %3 個字,卻是「%4...」")
                            .arg(field + 1)
                            .arg(def.fields.at(field).description)
                            .arg(width)
                            .arg(extB.repeated(40)));
        QCOMPARE(tableRows(def), stored);
    }

    // Two 500-character names of a fee rule: refused by their width on both
    // backends, never left to PostgreSQL's "index row size" error.
    void twoLongNamesOfAFeeRuleAreRefusedByName()
    {
        addFeeRule(QStringLiteral("點數"), QStringLiteral("漫畫"), 10, 0);
        const QStringList before = tableRows(FeeRules::file());
        const QString path = shop->folder() + QStringLiteral("/BKSETCO.TXT");
        const QString name(500, QLatin1Char('x'));
        // Both names take the same placeholder, so a single arg() fills fields 1 and 2.
        QVERIFY(writeBytes(path, crlf(SettingsTextFile::headerLines(FeeRules::file())
                                      << QStringLiteral("%1,%1,10,20,0,0,5,100,30,0,0,5,10,3,50,0,0,0,0,0,0,0,0,0,0,0").arg(name))));
        QString error;
        QVERIFY(!SettingsTextFile::importFile(FeeRules::file(), path, nullptr, &error));
        // Both names are too long, but the import stops at the first fault and names field 1.
        QCOMPARE(error, QStringLiteral("第4行:第1個欄位〔會員類別〕最多 %1 個字,卻是「%2...」")
                            .arg(Schema::textWidth(QStringLiteral("租書設定"), QStringLiteral("會員類別")))
                            .arg(QString(40, QLatin1Char('x'))));
        QCOMPARE(tableRows(FeeRules::file()), before);
    }

    void aFileWithCrLineEndsImports()
    {
        const QString path = shop->folder() + QStringLiteral("/BKSETHOME.TXT");
        // The join leaves the last rule without a CR, so an unterminated last line is covered too.
        // Were a lone CR no line end, the file would be one long line starting with "//" and be
        // refused for holding no rules.
        const QByteArray text = (SettingsTextFile::headerLines(DueDayRules::file())
                                 << QStringLiteral("點數,小說,1,1,2,0,0,0,30,0") << QStringLiteral("零租,全部,1,30,7,0,0,0,30,0"))
                                    .join(QLatin1Char('\r'))
                                    .toUtf8();
        QVERIFY(writeBytes(path, text));
        QString error;
        QVERIFY2(SettingsTextFile::importFile(DueDayRules::file(), path, nullptr, &error), qPrintable(error));
        QCOMPARE(tableRows(DueDayRules::file()),
                 (QStringList{QStringLiteral("零租|全部|1|30|7|0|0|0|30|0"), QStringLiteral("點數|小說|1|1|2|0|0|0|30|0")}));
    }

    void amountsAtTheEdgeOfTheRangeImport()
    {
        const QString path = shop->folder() + QStringLiteral("/BKSETCO.TXT");
        // The upper bound belongs to the range for both kinds of field: the fee in field 3, stored
        // in hundredths, and the prepaid amount in field 26, stored as it is.
        QVERIFY(writeBytes(path, crlf(SettingsTextFile::headerLines(FeeRules::file())
                                      << QStringLiteral("點數,武俠類,1000000,0,0,0,5,100,30,0,0,5,10,3,50,0,0,0,0,0,0,0,0,0,0,1000000"))));
        QString error;
        QVERIFY2(SettingsTextFile::importFile(FeeRules::file(), path, nullptr, &error), qPrintable(error));
        QCOMPARE(tableRows(FeeRules::file()),
                 QStringList{QStringLiteral("點數|武俠類|1000000|0|0|0|5|100|30|0|0|5|10|3|50|0|0|0|0|0|0|0|0|0|0|1000000")});
    }

    void big5FileFromAnOlderInstallationImports()
    {
        const QString path = shop->folder() + QStringLiteral("/BKSETCO.TXT");
        QStringList lines = SettingsTextFile::headerLines(FeeRules::file());
        lines << QStringLiteral("點數,武俠類,10,20,0,0,5,100,30,0,0,5,10,3,50,0,0,0,0,0,0,0,0,0,0,0");
        // The whole file is converted, header included, since a file that mixes encodings is
        // refused.
        QVERIFY(writeBytes(path, TextFiles::toBig5(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))));
        QString error;
        QVERIFY2(SettingsTextFile::importFile(FeeRules::file(), path, nullptr, &error), qPrintable(error));
        // The Chinese names must come back exact: a file decoded by the wrong encoding could still
        // have the right number of fields.
        QCOMPARE(tableRows(FeeRules::file()),
                 QStringList{QStringLiteral("點數|武俠類|10|20|0|0|5|100|30|0|0|5|10|3|50|0|0|0|0|0|0|0|0|0|0|0")});
    }

    // An import replaces the whole table, so a file without rules, if accepted, would leave the
    // shop with none. Each row is a different way for a file to hold none.
    void fileWithoutRuleLinesIsRefused_data()
    {
        QTest::addColumn<bool>("fees");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray feeHeader = crlf(SettingsTextFile::headerLines(FeeRules::file()));
        const QByteArray dueHeader = crlf(SettingsTextFile::headerLines(DueDayRules::file()));
        QTest::newRow("empty fee file") << true << QByteArray();
        QTest::newRow("fee file of its three header lines") << true << feeHeader;
        QTest::newRow("empty due-day file") << false << QByteArray();
        // The last line would be a valid rule without its "//"; as a comment it must not count as
        // one.
        QTest::newRow("due-day header, blank lines, comments") << false << dueHeader + "\r\n   \r\n//點數,小說,1,1,2,0,0,0,30,0\r\n";
    }
    void fileWithoutRuleLinesIsRefused()
    {
        QFETCH(bool, fees);
        QFETCH(QByteArray, bytes);
        const SettingsFileDef &def = fees ? FeeRules::file() : DueDayRules::file();
        if (fees)
            addFeeRule(QStringLiteral("點數"), QStringLiteral("漫畫"), 10, 0);
        else
            addDueRule(QStringLiteral("點數"), QStringLiteral("小說"), 1, 7, 0);
        const QStringList before = tableRows(def);
        // Text before the fixed name is allowed, so the name check lets this file through and the
        // refusal comes from its content.
        const QString path = shop->folder() + QStringLiteral("/2026 ") + def.fileName;
        QVERIFY(writeBytes(path, bytes));

        const PostingResult r = SettingsTextFile::importChosen(def, path);
        QVERIFY(r.failed());
        // importChosen puts the chosen path and the assurance that the old settings stand in front
        // of the reason, which importFile alone returns without them.
        QCOMPARE(r.message, QDir::toNativeSeparators(path) + QStringLiteral(" 無法匯入,原本設定未變更.\n")
                                + QStringLiteral("檔案中沒有任何設定資料(只有備註行或空白行)."));
        QCOMPARE(tableRows(def), before);
    }

    // An empty amount is refused, unlike an empty whole number such as 限天, which loads as null.
    // The message quotes the field as it stands, so an empty one and one holding a blank can be
    // told apart.
    void emptyFeeIsRefusedLikeAnyBadNumber_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("fault");
        QTest::newRow("empty 內閱") << "點數,漫畫,,10,0,0,5,100,30,0,0,5,10,3,50,0,0,0,0,0,0,0,0,0,0,0"
                                    << "第4行:第3個欄位〔內閱〕應為數字,卻是「」";
        QTest::newRow("blank 次損毀") << "點數,漫畫,1,10,0,0,5,100,30,0,0,5,10,3,50,0,0,0,0,0,0,0,0,0, ,0"
                                      << "第4行:第25個欄位〔次損毀〕應為數字,卻是「 」";
        QTest::newRow("letters for 外租") << "點數,漫畫,1,abc,0,0,5,100,30,0,0,5,10,3,50,0,0,0,0,0,0,0,0,0,0,0"
                                          << "第4行:第4個欄位〔外租〕應為數字,卻是「abc」";
    }
    void emptyFeeIsRefusedLikeAnyBadNumber()
    {
        QFETCH(QString, line);
        QFETCH(QString, fault);
        addFeeRule(QStringLiteral("點數"), QStringLiteral("漫畫"), 10, 0);
        const QStringList before = tableRows(FeeRules::file());
        const QString path = shop->folder() + QStringLiteral("/BKSETCO.TXT");
        QVERIFY(writeBytes(path, crlf(SettingsTextFile::headerLines(FeeRules::file()) << line)));
        QString error;
        QVERIFY(!SettingsTextFile::importFile(FeeRules::file(), path, nullptr, &error));
        QCOMPARE(error, fault);
        QCOMPARE(tableRows(FeeRules::file()), before);
    }

    void aRuleWithAnEmptyFeeComesBackThroughItsFile()
    {
        // A rule saved with an empty fee before the editors refused one: the
        // counter charges 0 for it, the file says 0 and loads again.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 租書設定 (會員類別, 書籍類別) VALUES ('內閱', '全部')")));
        QString path, error;
        QVERIFY(SettingsTextFile::exportTable(FeeRules::file(), &path, &error));
        QVERIFY2(SettingsTextFile::importFile(FeeRules::file(), path, nullptr, &error), qPrintable(error));
        // What comes back is not quite what was stored: the fees were null and are now 0, while
        // the null whole numbers and the null prepaid amount are written as empty fields and load
        // as null again.
        QCOMPARE(tableRows(FeeRules::file()),
                 QStringList{QStringLiteral("內閱|全部|0|0|<null>|<null>|0|0|<null>|<null>|<null>|0|0|0|0|0|0|<null>|<null>|"
                                            "<null>|<null>|0|0|0|0|<null>")});
    }

    void emptyNextNewReadsZeroAndMatches()
    {
        const QString path = shop->folder() + QStringLiteral("/BKSETHOME.TXT");
        QVERIFY(writeBytes(path, crlf(SettingsTextFile::headerLines(DueDayRules::file())
                                      << QStringLiteral("點數,小說,1,5,7,0,0,0,30,"))));
        QString error;
        QVERIFY2(SettingsTextFile::importFile(DueDayRules::file(), path, nullptr, &error), qPrintable(error));
        // The empty tenth field became 0 and not null, unlike an empty 限天.
        QCOMPARE(tableRows(DueDayRules::file()), QStringList{QStringLiteral("點數|小說|1|5|7|0|0|0|30|0")});
        // The rule must also work where it is used: the lookup has to find it and return the 7
        // days of its fifth field.
        const DueDayRules::Match m = DueDayRules::match(DueDayRules::rulesFor(QStringLiteral("點數")),
                                                        QStringLiteral("點數"), QStringLiteral("小說"), false, 1, 1);
        QVERIFY(m.found());
        QCOMPARE(m.rule.dueDays, qint64(7));
    }

    // The check works on the path's text alone, so none of these files needs to exist. Letter
    // case, folder and leading characters are free; the end of the name must be the editor's own
    // file name.
    void chosenFileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("fees");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("fixed name") << "/tmp/BKSETCO.TXT" << true << true;
        QTest::newRow("lower case, other folder") << "/home/shop/old/bksetco.txt" << true << true;
        QTest::newRow("characters before the name") << "/tmp/2023_BkSetCo.Txt" << true << true;
        QTest::newRow("the other editor's file") << "/tmp/BKSETHOME.TXT" << true << false;
        QTest::newRow("another extension") << "/tmp/BKSETCO.CSV" << true << false;
        QTest::newRow("due-day file") << "/tmp/BKSETHOME.TXT" << false << true;
        QTest::newRow("fee file for due days") << "/tmp/BKSETCO.TXT" << false << false;
    }
    void chosenFileName()
    {
        QFETCH(QString, path);
        QFETCH(bool, fees);
        QTEST(SettingsTextFile::nameMatches(fees ? FeeRules::file() : DueDayRules::file(), path), "accepted");
    }

    void exportOpensTheTextEditor()
    {
        ShopWindow window;
        QVERIFY(SettingsTextFile::runExport(DueDayRules::file(), &window));
        // The one file opened must be the one just exported, in the shop's folder.
        QCOMPARE(Shell::opened(), QStringList{ShopFolder::file(QStringLiteral("BKSETHOME.TXT"))});
        QVERIFY(Msg::history().isEmpty());
    }

    // With the station link started, as in the program, the export reads the
    // table and writes the file, and the import reads, checks and loads the
    // file in its one transaction, on the link's worker: with the screen's own
    // connection closed meanwhile, nothing is said but the import's success.
    void exportRunsOffTheScreensThread()
    {
        // Added while the screen's connection is still open, since the helper inserts through it.
        addDueRule(QStringLiteral("零租"), QStringLiteral("全部"), 1, 30, 0);
        const auto stop = startTheLink();
        ShopWindow window;
        QVERIFY(withoutTheScreensConnection([&] { return SettingsTextFile::runExport(DueDayRules::file(), &window); }));
        QVERIFY2(Msg::history().isEmpty(), qPrintable(shownTexts().join(QLatin1Char('\n'))));
        const QString path = ShopFolder::file(QStringLiteral("BKSETHOME.TXT"));
        QCOMPARE(Shell::opened(), QStringList{path});
        const QByteArray exported = readBytes(path);
        // The leading CR LF shows that the rule stands on a line of its own, and the trailing one
        // that it is the last. The values are those addDueRule stores.
        QVERIFY2(exported.endsWith(QStringLiteral("\r\n零租,全部,1,30,7,1,0,0,30,0\r\n").toUtf8()), exported.constData());
    }
    void importRunsOffTheScreensThread()
    {
        addDueRule(QStringLiteral("零租"), QStringLiteral("全部"), 1, 30, 0);
        const QString path = shop->folder() + QStringLiteral("/BKSETHOME.TXT");
        // The file has no header lines, which the import does not require, and two rules, one of
        // them already in the table.
        QVERIFY(writeBytes(path, crlf({QStringLiteral("零租,全部,1,30,7,1,0,0,30,0"),
                                       QStringLiteral("點數,小說,8,30,15,0,0,0,30,0")})));
        const auto stop = startTheLink();
        Shell::setScript([&](const QString &) { return path; });
        // The question is answered Yes and any other message OK, so the import runs through with
        // nobody at the screen.
        Msg::setScript([](const Msg::Shown &s) { return s.buttons == Msg::YesNo ? int(Msg::AnsYes) : int(Msg::AnsOk); });
        ShopWindow window;
        int reloads = 0;
        QVERIFY(withoutTheScreensConnection(
            [&] { return SettingsTextFile::runImport(DueDayRules::file(), &window, [&] { ++reloads; }); }));
        // Exactly two messages in this order, the question and the success; a complaint from a
        // step that needed the closed connection would add a third or take the place of the
        // second.
        QCOMPARE(shownTexts(), (QStringList{DueDayRules::file().questionLines.join(QLatin1Char('\n')),
                                            QStringLiteral("系統已成功匯入天數設定!\n") + QDir::toNativeSeparators(path)}));
        QCOMPARE(reloads, 1);
        QCOMPARE(tableRows(DueDayRules::file()), (QStringList{QStringLiteral("零租|全部|1|30|7|1|0|0|30|0"),
                                                              QStringLiteral("點數|小說|8|30|15|0|0|0|30|0")}));
    }

    void importAsksChoosesAndReports()
    {
        addDueRule(QStringLiteral("零租"), QStringLiteral("全部"), 1, 30, 0);
        const QString good = shop->folder() + QStringLiteral("/BKSETHOME.TXT");
        QVERIFY(writeBytes(good, crlf({QStringLiteral("點數,小說,8,30,15,0,0,0,30,0")})));
        const QString wrong = shop->folder() + QStringLiteral("/BKSETCO.TXT");
        // The content is the same as in the good file, so only the name can be the reason for
        // refusing it.
        QVERIFY(writeBytes(wrong, crlf({QStringLiteral("點數,小說,8,30,15,0,0,0,30,0")})));
        const QStringList before = tableRows(DueDayRules::file());
        int reloads = 0;
        auto reload = [&] { ++reloads; };
        // Read by reference each time the dialog is asked for, so each step below sets it first.
        // While it is empty the dialog counts as cancelled.
        QString chosen;
        int dialogs = 0;
        Shell::setScript([&](const QString &) {
            ++dialogs;
            return chosen;
        });
        int answer = Msg::AnsNo;
        Msg::setScript([&](const Msg::Shown &s) { return s.buttons == Msg::YesNo ? answer : int(Msg::AnsOk); });

        // "No": no dialog, no message, nothing changed.
        QVERIFY(!SettingsTextFile::runImport(DueDayRules::file(), nullptr, reload));
        // The question comes before the file choice, so a No must end everything before a dialog
        // appears.
        QCOMPARE(dialogs, 0);
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().at(0).title, QStringLiteral("將天數設定匯入系統資料庫"));
        QCOMPARE(Msg::history().at(0).text,
                 QStringLiteral("將{天數設定:BKSETHOME.TXT}匯入系統資料庫\n如此做,原本設定將不保留;將採用匯入的{天數設定}"));
        QCOMPARE(Msg::history().at(0).icon, Msg::NoIcon);

        // The dialog cancelled: nothing further.
        answer = Msg::AnsYes;
        Msg::history().clear();
        QVERIFY(!SettingsTextFile::runImport(DueDayRules::file(), nullptr, reload));
        // The counter runs through the whole test: 1 here means that this step opened the first
        // dialog.
        QCOMPARE(dialogs, 1);
        QCOMPARE(Msg::history().size(), 1);

        // A file of another name is refused, naming it.
        chosen = wrong;
        Msg::history().clear();
        QVERIFY(!SettingsTextFile::runImport(DueDayRules::file(), nullptr, reload));
        QCOMPARE(shownTexts().last(), QStringLiteral("天數設定檔指定錯誤.\n") + QDir::toNativeSeparators(wrong));
        QCOMPARE(tableRows(DueDayRules::file()), before);
        // The list is reloaded only after rules were replaced; neither the No, nor the cancelled
        // dialog, nor the wrong file may have caused it.
        QCOMPARE(reloads, 0);

        // The right file replaces the rules, says so and reloads the list.
        chosen = good;
        Msg::history().clear();
        QVERIFY(SettingsTextFile::runImport(DueDayRules::file(), nullptr, reload));
        QCOMPARE(shownTexts().last(), QStringLiteral("系統已成功匯入天數設定!\n") + QDir::toNativeSeparators(good));
        QCOMPARE(reloads, 1);
        QCOMPARE(tableRows(DueDayRules::file()), QStringList{QStringLiteral("點數|小說|8|30|15|0|0|0|30|0")});

        // A bad file is reported with the chosen file and its line, without the success message.
        chosen = shop->folder() + QStringLiteral("/old BKSETHOME.TXT");
        QVERIFY(writeBytes(chosen, crlf({QStringLiteral("點數,小說,8,30,15,0,0,0,30")})));
        Msg::history().clear();
        QVERIFY(!SettingsTextFile::runImport(DueDayRules::file(), nullptr, reload));
        QVERIFY(shownTexts().last().startsWith(QDir::toNativeSeparators(chosen) + QStringLiteral(" 無法匯入")));
        QVERIFY(shownTexts().last().contains(QStringLiteral("第1行")));
        QCOMPARE(Msg::history().size(), 2);  // the question and the refusal
        QCOMPARE(reloads, 1);
        // The rules of the successful import before still stand, so a failed import leaves the
        // table alone after an earlier one as well.
        QCOMPARE(tableRows(DueDayRules::file()), QStringList{QStringLiteral("點數|小說|8|30|15|0|0|0|30|0")});
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated
// code has to be included here, after the class; without it the program does not link.
QTEST_MAIN(TestSettingsTextFile)
#include "tstdb_settingstextfile.moc"
