// The tables behind 優惠日設定, 回饋設定 and 租滿額折扣 without their windows:
// each editor's one map of controls to columns both ways, the list cells, and
// FAVORABLE.TXT and FEEDBACK.TXT out and back in, checked whole first.
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Msg.h"
#include "db/QueryFacade.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "io/TextFiles.h"
#include "settings/DiscountDayRules.h"
#include "settings/RebateRules.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace ShopRows;

namespace {

// A file that can't be opened gives an empty array, which then fails the comparison in the test.
// Opening without text mode keeps the line ends as they are on disk, so that CRLF can be checked.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces what the file held and counts a short write as a failure. The file is closed when f
// goes out of scope, so the bytes are on disk before the import opens it.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The last line gets an ending too, so splitting the result on CRLF gives one more, empty, element
// at the end.
QString crlf(const QStringList &lines) { return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }

// The table's rows in the file's field order, values as the file writes them
// ("<null>" for a null), in the export's order.
QStringList tableRows(const SettingsFileDef &def)
{
    // The columns are selected in the order of def.fields, which is what lets the loop below use
    // the same index i for the value and for the kind that formats it.
    QStringList cols;
    for (const SettingsField &f : def.fields)
        cols << f.column;
    QStringList out;
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(cols.join(QStringLiteral(", ")), def.table, def.orderBy));
    for (const QVariantList &row : rs.rows()) {
        QStringList cells;
        // Formatting goes by the field's kind, so a 租金 stored as 450 reads 4.5 here, just as in
        // the file. A null is marked first, otherwise it could not be told from an empty text.
        for (int i = 0; i < row.size(); ++i)
            cells << (row.at(i).isNull() ? QStringLiteral("<null>") : fieldText(def.fields.at(i).kind, row.at(i)));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// A discount-day rule as editor controls: "類別 對象 新舊 執行 限本 本起 本止 租金 折數 金折 days".
RuleControls dayRule(const QString &words)
{
    // Expects eleven words parted by single spaces, and at() does not allow an index past the end,
    // so a rule with fewer words breaks the test run instead of giving a partial rule.
    const QStringList w = words.split(QLatin1Char(' '));
    // The third word is two digits, one for each book age: "01" clears Chka(0) for new books and
    // ticks Chka(1) for old ones. 金折 is the tenth word, after the five numbers that go to the Txt
    // boxes.
    RuleControls c{{QStringLiteral("Cmba"), w.at(0)},        {QStringLiteral("Cmbb"), w.at(1)},
                   {QStringLiteral("Chka(0)"), w.at(2).left(1)}, {QStringLiteral("Chka(1)"), w.at(2).mid(1)},
                   {QStringLiteral("Opta"), w.at(3)},        {QStringLiteral("Optb"), w.at(9)}};
    // Words 5 to 9 become Txt(0) to Txt(4): 限本, 本起, 本止, 租金 and 折數.
    for (int i = 0; i < 5; ++i)
        c.insert(QStringLiteral("Txt(%1)").arg(i), w.at(4 + i));
    const QStringList days = w.at(10).split(QLatin1Char(','));
    // Boxes count from 0, so day 31 is Chk(30). All 31 are written, the clear ones as "0", because
    // the round trip compares the whole map. The list is searched for whole entries, so "15" does
    // not tick day 1, and "-" ticks none.
    for (int d = 1; d <= 31; ++d)
        c.insert(QStringLiteral("Chk(%1)").arg(d - 1), days.contains(QString::number(d)) ? QStringLiteral("1") : QStringLiteral("0"));
    return c;
}

// Takes the editor's path into the table: controls to column texts, then a save with row id -1,
// which adds a new rule. A failed save logs its message and returns the starting -1, which callers
// catch by checking for an id of 0 or more. QVERIFY can't be used here because the function
// returns a value.
qint64 save(const RowIdTable &table, const QList<ControlColumn> &map, const RuleControls &c)
{
    qint64 rowId = -1;
    const PostingResult r = RuleTables::save(table, -1, RuleControlMap::columnTexts(map, c), &rowId);
    if (!r)
        qWarning() << r.message;
    return rowId;
}

// The way back for save(): the row is read again from the table by its id and turned into
// controls, so a value that was lost or changed in storage shows up in the comparison.
RuleControls shown(const RowIdTable &table, const QList<ControlColumn> &map, qint64 rowId)
{
    return RuleControlMap::controlsOf(map, table, RuleTables::byRowId(table, rowId));
}

// The cell function is passed in, so the discount-day and rebate lists are both tested on a row
// read back from the table.
QStringList listLine(const RowIdTable &table, qint64 rowId, QStringList (*cells)(const Recordset &))
{
    return cells(RuleTables::byRowId(table, rowId));
}

}  // namespace

// Each test gets an empty shop of its own and calls the rule tables directly; no window takes
// part. The map tests go from controls to columns and back, the file tests from table to text and
// back.
class TestDiscountRules : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Msg::history().clear();
    }
    // QtTest calls this after each test or data row, even a failed one, so the next shop starts
    // from nothing.
    void cleanup() { shop.reset(); }

    // What the editor shows, saved and read back, is what it showed.
    void discountDayMapRoundTrip_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::newRow("category, old books, days 1 15 31, a fractional rent")
            << "漫畫類 零租外租 01 0 0 1 5 2.5 100 0 1,15,31";
        // From 10 books to 2 is a reversed range, which must be kept as typed and neither swapped
        // nor refused.
        QTest::newRow("birthday, both ages, by percent, N1 past N2") << "生日 點數零租 11 1 3 10 2 0 80 1 20";
        QTest::newRow("every category, 零租內閱, only day 31") << "全部書類 零租內閱 10 0 2 1 30 3 150 0 31";
    }
    void discountDayMapRoundTrip()
    {
        QFETCH(QString, rule);
        const RuleControls c = dayRule(rule);
        const qint64 id = save(DiscountDayRules::table(), DiscountDayRules::controlMap(), c);
        QVERIFY(id >= 0);
        // Compares complete maps, so a control that comes back missing, extra or under another
        // name fails as surely as a wrong value.
        QCOMPARE(shown(DiscountDayRules::table(), DiscountDayRules::controlMap(), id), c);
    }

    // Each control lands in its own column: 零租內閱 is 對象 5, the box "31" a31 alone.
    void discountDayColumns()
    {
        const qint64 id = save(DiscountDayRules::table(), DiscountDayRules::controlMap(),
                               dayRule(QStringLiteral("小說類 零租內閱 10 0 1 2 3 4.5 90 1 31")));
        // The single row makes a query without a WHERE clause enough, here and in the loop over
        // the days below.
        QCOMPARE(value(QStringLiteral("SELECT 對象 FROM 優惠日設定")).toLongLong(), qint64(5));
        // Joining with || gives null if any part is null, so a column that was never written fails
        // the test too. The rent typed as 4.5 is expected as 450, that is, in hundredths.
        QCOMPARE(value(QStringLiteral("SELECT 新書 || ',' || 舊書 || ',' || 執行 || ',' || 限本 || ',' || 本起 || ',' || "
                                      "本止 || ',' || 租金 || ',' || 折數 || ',' || 金折 FROM 優惠日設定"))
                     .toString(),
                 QStringLiteral("1,0,0,1,2,3,450,90,1"));
        QString days;
        // Reads the flags a1 to a31 one after the other into a text of 31 digits. Only the last
        // may be 1, which would expose days shifted by one.
        for (int d = 1; d <= 31; ++d)
            days += value(QStringLiteral("SELECT a%1 FROM 優惠日設定").arg(d)).toString();
        QCOMPARE(days, QString(30, QLatin1Char('0')) + QLatin1Char('1'));
        // The flags appear as words: a ticked book age reads 執行 and a clear one is blank, while 執行
        // itself reads 次 for 0 and 日 for 1. The rent is shown as 4.5 again.
        QCOMPARE(listLine(DiscountDayRules::table(), id, DiscountDayRules::listCells),
                 (QStringList{"零租內閱", "小說類", "執行", "", "次", "1", "2", "3", "4.5", "90", "1", "31"}));
    }

    void discountDayListCells_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("cells");
        QTest::newRow("days 1, 15 and 31; 內閱; 日") << "生日 內閱 11 1 0 0 0 0 100 0 1,15,31"
                                                   << "內閱|生日|執行|執行|日|0|0|0|0|100|0|1,15,31";
        // A rule with no day ticked ends in an empty last cell, and its clear new-book flag leaves
        // the third cell empty as well.
        QTest::newRow("no day") << "漫畫類 點數外租 01 0 0 0 0 0 100 0 -" << "點數外租|漫畫類||執行|次|0|0|0|0|100|0|";
    }
    void discountDayListCells()
    {
        QFETCH(QString, rule);
        const qint64 id = save(DiscountDayRules::table(), DiscountDayRules::controlMap(), dayRule(rule));
        QTEST(listLine(DiscountDayRules::table(), id, DiscountDayRules::listCells).join(QLatin1Char('|')), "cells");
    }

    // A code past 0 to 5 (a hand-edited file from an older installation) shows no target text.
    void unknownTargetShowsNoText()
    {
        // Inserted with plain SQL because the code 7 has no text in the editor and so could not
        // come through the control map.
        exec(QStringLiteral("INSERT INTO 優惠日設定 (對象, 類別, 新書, 舊書, 執行) VALUES (7, '漫畫類', 1, 1, 0)"));
        const Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 優惠日設定"));
        QCOMPARE(DiscountDayRules::listCells(rs).first(), QString());
        // The combo's text has to come back empty as well, so that an unknown code is not shown as
        // one of the known targets.
        QCOMPARE(RuleControlMap::controlsOf(DiscountDayRules::controlMap(), DiscountDayRules::table(), rs)
                     .value(QStringLiteral("Cmbb")),
                 QString());
    }

    void rebateMapRoundTrip()
    {
        // Starts from the full set of cleared controls, so the comparison also covers the ones
        // this test never fills, such as Txt(1) and Txt(4).
        RuleControls c = RebateRules::clearedControls();
        c.insert(QStringLiteral("Cmba"), QStringLiteral("漫畫類"));
        // The entry carries its code before the colon: 條件 is stored as 1, and the list shows the
        // words 早還天數 without the code.
        c.insert(QStringLiteral("Cmbb"), QStringLiteral("1:早還天數"));
        c.insert(QStringLiteral("Chk(0)"), QStringLiteral("1"));
        c.insert(QStringLiteral("Chk(2)"), QStringLiteral("1"));
        c.insert(QStringLiteral("Txt(0)"), QStringLiteral("3"));
        c.insert(QStringLiteral("Txt(2)"), QStringLiteral("4"));
        c.insert(QStringLiteral("Txt(3)"), QStringLiteral("5"));
        c.insert(QStringLiteral("Txt(5)"), QStringLiteral("09:30:00"));
        c.insert(QStringLiteral("Txt(6)"), QStringLiteral("2"));
        const qint64 id = save(RebateRules::table(), RebateRules::controlMap(), c);
        QVERIFY(id >= 0);
        QCOMPARE(shown(RebateRules::table(), RebateRules::controlMap(), id), c);
        // Shows where each control ends up: Chk(0) is 啟動, Chk(2) is 舊書, and the texts run from n1
        // to 倍數. Chk(1), left clear, gives the 0 under 新書.
        QCOMPARE(listLine(RebateRules::table(), id, RebateRules::listCells),
                 (QStringList{"1", "漫畫類", "0", "1", "早還天數", "3", "0", "4", "5", "0", "09:30:00", "2"}));
        // A time typed without its leading zero is stored as hh:mm:ss.
        c.insert(QStringLiteral("Txt(5)"), QStringLiteral("9:05:00"));
        // This save adds a second rule. Only the time is compared, since the map read back differs
        // on purpose from what was typed.
        const qint64 second = save(RebateRules::table(), RebateRules::controlMap(), c);
        QCOMPARE(shown(RebateRules::table(), RebateRules::controlMap(), second).value(QStringLiteral("Txt(5)")),
                 QStringLiteral("09:05:00"));
    }

    // A null flag leaves its check box alone; a 條件 past 0 and 1 shows no text.
    void rebateNullsAndUnknownCondition()
    {
        exec(QStringLiteral("INSERT INTO 回饋優惠 (啟動, 類別, 條件, n1) VALUES (NULL, '漫畫類', 5, 2)"));
        const Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 回饋優惠"));
        const RuleControls c = RuleControlMap::controlsOf(RebateRules::controlMap(), RebateRules::table(), rs);
        // An empty string differs from "0", which would clear the box. value() also gives an empty
        // string for a key that is not in the map, so both ways of leaving the box alone pass.
        QCOMPARE(c.value(QStringLiteral("Chk(0)")), QString());
        QCOMPARE(c.value(QStringLiteral("Cmbb")), QString());
        QCOMPARE(c.value(QStringLiteral("Txt(0)")), QStringLiteral("2"));
        // Cell 4 is 條件, after 啟動, 類別, 新書 and 舊書.
        QCOMPARE(RebateRules::listCells(rs).at(4), QString());
    }

    void spendMapRoundTrip()
    {
        const RuleControls c{{QStringLiteral("Txt(0)"), QStringLiteral("500")},
                             {QStringLiteral("Txt(1)"), QStringLiteral("80")},
                             {QStringLiteral("Txt(2)"), QStringLiteral("100")}};
        const qint64 id = save(SpendDiscounts::table(), SpendDiscounts::controlMap(), c);
        QCOMPARE(shown(SpendDiscounts::table(), SpendDiscounts::controlMap(), id), c);
        // Packs three columns into one number: 500 * 10000 + 80 * 100 + 100 = 5008100. If the two
        // discounts were swapped it would be 5010080.
        QCOMPARE(value(QStringLiteral("SELECT 滿金額 * 10000 + 點數折扣 * 100 + 零租折扣 FROM 租滿額折扣")).toLongLong(),
                 qint64(5008100));
    }

    // ---- the files --------------------------------------------------------------

    void favorableOutAndBackIn()
    {
        // The category "A//B類" is there because // marks a comment at the start of a line; inside
        // a field it has to survive the export and the import.
        for (const char *rule : {"漫畫類 零租外租 01 0 0 1 5 2.5 100 0 1,15", "生日 點數零租 11 1 3 10 2 0 80 1 20",
                                 "全部書類 零租內閱 10 0 2 1 30 3 150 0 31", "A//B類 內閱 11 0 0 0 0 0 100 0 2"})
            QVERIFY(save(DiscountDayRules::table(), DiscountDayRules::controlMap(), dayRule(QString::fromUtf8(rule))) >= 0);
        // Nulls travel as empty fields; a rent and a percent always have a value.
        exec(QStringLiteral("INSERT INTO 優惠日設定 (類別, 對象, 租金, 折數) VALUES ('小說類', 1, 0, 100)"));
        // Taken before the export and compared again at the end, so the nulls must come back as
        // nulls and not as zeros.
        const QStringList before = tableRows(DiscountDayRules::file());

        QVERIFY(SettingsTextFile::exportAndOpen(DiscountDayRules::file()));
        const QString path = ShopFolder::file(QStringLiteral("FAVORABLE.TXT"));
        // The export also opens the file. The shell keeps a list of what it opened, and this must
        // be the one path in the shop folder.
        QCOMPARE(Shell::opened(), QStringList{path});
        const QString text = QString::fromUtf8(readBytes(path));
        QVERIFY(text.endsWith(QStringLiteral("\r\n")));
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        // Three header lines, five rules and the empty piece after the last CRLF.
        QCOMPARE(lines.size(), 3 + 5 + 1);
        QCOMPARE(lines.mid(0, 3), SettingsTextFile::headerLines(DiscountDayRules::file()));
        // 42 fields need 41 commas: eleven fields for the rule and one for each of the 31 days.
        // This holds for the row full of nulls too.
        for (const QString &line : lines.mid(3, 5))
            QCOMPARE(line.count(QLatin1Char(',')), 41);
        // Rows by 類別; 全部書類 for days 1 and 15 has fields 12 and 26 at 1.
        QStringList days(31, QStringLiteral("0"));
        days[0] = days[14] = QStringLiteral("1");
        QVERIFY(lines.contains(QStringLiteral("2,漫畫類,0,1,0,0,1,5,2.5,100,0,") + days.join(QLatin1Char(','))));
        // The empty fields are 新書 to 本止, then 金折 and all 31 days. 租金 and 折數 still carry 0 and 100.
        QVERIFY(lines.contains(QStringLiteral("1,小說類,,,,,,,0,100,") + QString(31, QLatin1Char(','))));
        // Day 2 is field 13, so the eleven rule fields are followed by 0, then 1, then 29 zeros.
        QVERIFY(lines.contains(QStringLiteral("3,A//B類,1,1,0,0,0,0,0,100,0,0,1") + QStringLiteral(",0").repeated(29)));

        // With the table emptied, whatever is found after the import can only have come from the
        // file.
        exec(QStringLiteral("DELETE FROM 優惠日設定"));
        const PostingResult r = SettingsTextFile::importChosen(DiscountDayRules::file(), path);
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(r.message, QStringLiteral("系統已成功匯入{每月優惠日設定}\n") + QDir::toNativeSeparators(path));
        QCOMPARE(tableRows(DiscountDayRules::file()), before);
    }

    void feedbackOutAndBackIn()
    {
        // The third rule has neither 時間 nor 倍數, to see nulls through at the very end of a line.
        exec(QStringLiteral("INSERT INTO 回饋優惠 (啟動, 類別, 新書, 舊書, 條件, n1, n2, 點數金, 零租金, 生效天數, 時間, 倍數) VALUES "
                            "(1, '小說', 1, 1, 0, 3, 5, 2, 1, 30, '12:00:00', 1), "
                            "(0, '漫畫類', 0, 1, 1, 3, 0, 4, 5, 0, '09:30:00', 2), "
                            "(1, '武俠類', 1, 0, 0, 1, 1, 0, 0, 0, NULL, NULL)"));
        const QStringList before = tableRows(RebateRules::file());
        QVERIFY(SettingsTextFile::exportAndOpen(RebateRules::file()));
        const QString path = ShopFolder::file(QStringLiteral("FEEDBACK.TXT"));
        const QStringList lines = QString::fromUtf8(readBytes(path)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.mid(0, 3), SettingsTextFile::headerLines(RebateRules::file()));
        QVERIFY(lines.contains(QStringLiteral("1,小說,1,1,0,3,5,2,1,30,12:00:00,1")));
        // The two closing commas are the empty 時間 and 倍數. Dropping them would leave ten fields,
        // which is too few to import.
        QVERIFY(lines.contains(QStringLiteral("1,武俠類,1,0,0,1,1,0,0,0,,")));
        exec(QStringLiteral("DELETE FROM 回饋優惠"));
        const PostingResult r = SettingsTextFile::importChosen(RebateRules::file(), path);
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(tableRows(RebateRules::file()), before);
    }

    // Files as shops write them by hand: a trailing empty line, comment lines
    // anywhere, a 43rd field, Big5.
    void handWrittenFilesLoad_data()
    {
        QTest::addColumn<bool>("favorable");
        QTest::addColumn<bool>("big5");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("rows");
        // Eleven fields and 31 day flags make the 42 that a line needs. The cases below lengthen
        // this line or repeat it, and dayRow is what it looks like in the table.
        const QString day = QStringLiteral("2,漫畫類,0,1,0,0,1,5,3,100,0") + QStringLiteral(",1").repeated(31);
        const QString dayRow = QStringLiteral("2|漫畫類|0|1|0|0|1|5|3|100|0") + QStringLiteral("|1").repeated(31);
        const QString rebate = QStringLiteral("1,小說,1,1,0,3,5,2,1,30,12:00:00,1");
        const QString rebateRow = QStringLiteral("1|小說|1|1|0|3|5|2|1|30|12:00:00|1");
        const QStringList favHeader = SettingsTextFile::headerLines(DiscountDayRules::file());
        const QStringList feedHeader = SettingsTextFile::headerLines(RebateRules::file());
        QTest::newRow("FAVORABLE: a trailing empty line") << true << false << (favHeader + QStringList{day, QString()})
                                                          << QStringList{dayRow};
        QTest::newRow("FEEDBACK: trailing empty lines") << false << false
                                                        << (feedHeader + QStringList{rebate, QString(), QString()})
                                                        << QStringList{rebateRow};
        // These lines have no header in front, so the three header lines are not required. A
        // comment is recognised after leading spaces too.
        QTest::newRow("FAVORABLE: comments between and after the rules, one indented")
            << true << false << QStringList{day, QStringLiteral("//第二條"), QStringLiteral("  // 舊規則"), day, QStringLiteral("//")}
            << QStringList{dayRow, dayRow};
        // A line of spaces counts as blank and is skipped, even between two rules.
        QTest::newRow("FEEDBACK: a blank line between rules") << false << false << QStringList{rebate, QStringLiteral("   "), rebate}
                                                              << QStringList{rebateRow, rebateRow};
        QTest::newRow("FAVORABLE: 43 fields take the first 42") << true << false << QStringList{day + QStringLiteral(",9")}
                                                                << QStringList{dayRow};
        QTest::newRow("FEEDBACK: 13 fields take the first 12") << false << false << QStringList{rebate + QStringLiteral(",x")}
                                                               << QStringList{rebateRow};
        // The import is not told the encoding, so it has to recognise Big5 from the bytes. The
        // Chinese category shows whether it did.
        QTest::newRow("FAVORABLE in Big5") << true << true << (favHeader + QStringList{day}) << QStringList{dayRow};
        QTest::newRow("FEEDBACK in Big5") << false << true << (feedHeader + QStringList{rebate}) << QStringList{rebateRow};
        // The import brings 9:00:00 to the same hh:mm:ss form as the editor's save.
        QTest::newRow("FEEDBACK: a time without its leading zero")
            << false << false << QStringList{QStringLiteral("1,小說,1,1,1,3,0,2,1,0,9:00:00,2")}
            << QStringList{QStringLiteral("1|小說|1|1|1|3|0|2|1|0|09:00:00|2")};
    }
    void handWrittenFilesLoad()
    {
        QFETCH(bool, favorable);
        QFETCH(bool, big5);
        QFETCH(QStringList, lines);
        const SettingsFileDef &def = favorable ? DiscountDayRules::file() : RebateRules::file();
        // The name is written in lower case, so these cases also show that the file name is
        // accepted whatever its case.
        const QString path = shop->folder() + QLatin1Char('/') + def.fileName.toLower();
        // Adds one more line ending after the last line, so the cases with trailing empty lines
        // have one beyond those listed.
        const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        QVERIFY(writeBytes(path, big5 ? TextFiles::toBig5(text) : text.toUtf8()));
        const PostingResult r = SettingsTextFile::importChosen(def, path);
        QVERIFY2(r.done(), qPrintable(r.message));
        // The shop starts without rules, so the table must hold exactly the rows of the file, two
        // equal lines giving two rules.
        QTEST(tableRows(def), "rows");
    }

    // A broken file, or one of another name, changes nothing and names the line and field.
    void brokenFilesLeaveTheRules_data()
    {
        QTest::addColumn<bool>("favorable");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("error");  // the message's end
        // Both sample lines are good as they stand. The cases that test a field change one value
        // in a copy, so that the error can only come from there. QString(day) makes the copy,
        // since replace() alters the string it is called on.
        const QString day = QStringLiteral("2,漫畫類,0,1,0,0,1,5,3,100,0") + QStringLiteral(",1").repeated(31);
        const QString rebate = QStringLiteral("1,小說,1,1,0,3,5,2,1,30,12:00:00,1");
        QTest::newRow("FAVORABLE: a short line after a good one")
            << true << "FAVORABLE.TXT" << QStringList{day, day.section(QLatin1Char(','), 0, 40)}
            << "第5行:欄位數不足,應有42個欄位,只有41個";
        QTest::newRow("FAVORABLE: letters in 限本") << true << "FAVORABLE.TXT" << QStringList{QString(day).replace(QStringLiteral(",0,1,5,"), QStringLiteral(",x,1,5,"))}
                                                   << "第4行:第6個欄位〔限本〕應為整數,卻是「x」";
        // Only the first character is replaced, so the target code 2 becomes 7 while the other 41
        // fields stay good.
        QTest::newRow("FAVORABLE: a target code past 5") << true << "FAVORABLE.TXT" << QStringList{QStringLiteral("7") + day.mid(1)}
                                                        << "第4行:第1個欄位〔對象〕應在0至5之間,卻是「7」";
        QTest::newRow("FAVORABLE: a day flag of 2") << true << "FAVORABLE.TXT" << QStringList{day.left(day.size() - 1) + QLatin1Char('2')}
                                                   << "第4行:第42個欄位〔A31〕應在0至1之間,卻是「2」";
        QTest::newRow("FEEDBACK: 11 fields") << false << "FEEDBACK.TXT" << QStringList{rebate.section(QLatin1Char(','), 0, 10)}
                                             << "第4行:欄位數不足,應有12個欄位,只有11個";
        QTest::newRow("FEEDBACK: a time that is none") << false << "FEEDBACK.TXT"
                                                       << QStringList{QString(rebate).replace(QStringLiteral("12:00:00"), QStringLiteral("noon"))}
                                                       << "第4行:第11個欄位〔時間〕應為時間(hh:mm:ss),卻是「noon」";
        // chopped(1) drops the last digit, which is the whole of 倍數, and a Chinese numeral takes
        // its place. It is not read as a number.
        QTest::newRow("FEEDBACK: letters in 倍數") << false << "FEEDBACK.TXT" << QStringList{rebate.chopped(1) + QStringLiteral("兩")}
                                                  << "第4行:第12個欄位〔倍數〕應為整數,卻是「兩」";
        // A rent, a percent or a rebate below 0 paid members for renting.
        QTest::newRow("FAVORABLE: a rent below 0") << true << "FAVORABLE.TXT"
                                                  << QStringList{QString(day).replace(QStringLiteral(",1,5,3,100,"), QStringLiteral(",1,5,-5,100,"))}
                                                  << "第4行:第9個欄位〔租金〕應在0至1000000之間,卻是「-5」";
        QTest::newRow("FAVORABLE: a percent below 0") << true << "FAVORABLE.TXT"
                                                     << QStringList{QString(day).replace(QStringLiteral(",3,100,"), QStringLiteral(",3,-20,"))}
                                                     << "第4行:第10個欄位〔折數〕應在0至1000000之間,卻是「-20」";
        QTest::newRow("FEEDBACK: a rebate below 0") << false << "FEEDBACK.TXT"
                                                   << QStringList{QString(rebate).replace(QStringLiteral(",3,5,2,1,"), QStringLiteral(",3,5,-5,1,"))}
                                                   << "第4行:第8個欄位〔點數金〕應在0至1000000之間,卻是「-5」";
        // A book count below 0, or a 倍數 of 0, means nothing to the counter.
        QTest::newRow("FAVORABLE: 限本 below 0") << true << "FAVORABLE.TXT"
                                                << QStringList{QString(day).replace(QStringLiteral(",0,1,5,"), QStringLiteral(",-3,1,5,"))}
                                                << "第4行:第6個欄位〔限本〕應在0至1000000之間,卻是「-3」";
        QTest::newRow("FAVORABLE: 本止 below 0") << true << "FAVORABLE.TXT"
                                                << QStringList{QString(day).replace(QStringLiteral(",1,5,3,"), QStringLiteral(",1,-5,3,"))}
                                                << "第4行:第8個欄位〔本止〕應在0至1000000之間,卻是「-5」";
        QTest::newRow("FEEDBACK: n1 below 0") << false << "FEEDBACK.TXT"
                                             << QStringList{QString(rebate).replace(QStringLiteral(",0,3,5,"), QStringLiteral(",0,-3,5,"))}
                                             << "第4行:第6個欄位〔N1〕應在0至1000000之間,卻是「-3」";
        QTest::newRow("FEEDBACK: 生效天數 below 0") << false << "FEEDBACK.TXT"
                                                 << QStringList{QString(rebate).replace(QStringLiteral(",30,"), QStringLiteral(",-30,"))}
                                                 << "第4行:第10個欄位〔生效天數〕應在0至1000000之間,卻是「-30」";
        // 倍數 is the one field here whose range starts at 1, so a 0 that other counts accept is
        // refused.
        QTest::newRow("FEEDBACK: 倍數 0") << false << "FEEDBACK.TXT" << QStringList{rebate.chopped(1) + QLatin1Char('0')}
                                         << "第4行:第12個欄位〔倍數〕應在1至1000000之間,卻是「0」";
        // An empty percent or rent would be stored as no value and price the books at nothing.
        QTest::newRow("FAVORABLE: an empty 折數") << true << "FAVORABLE.TXT"
                                                 << QStringList{QString(day).replace(QStringLiteral(",3,100,"), QStringLiteral(",3,,"))}
                                                 << "第4行:第10個欄位〔折數〕應為整數,卻是「」";
        // The field holds a single space and not nothing. It is refused like an empty one, and the
        // message quotes it as it stands.
        QTest::newRow("FAVORABLE: an empty 租金") << true << "FAVORABLE.TXT"
                                                 << QStringList{QString(day).replace(QStringLiteral(",3,100,"), QStringLiteral(", ,100,"))}
                                                 << "第4行:第9個欄位〔租金〕應為數字,卻是「 」";
        QTest::newRow("FAVORABLE: only comments") << true << "FAVORABLE.TXT" << QStringList{QStringLiteral("//x")}
                                                 << "檔案中沒有任何設定資料(只有備註行或空白行).";
        // The line inside is a good discount-day rule, so the refusal comes from the file name
        // alone. The next two cases show that the extension and an addition to the name count as
        // well.
        QTest::newRow("FEEDBACK.TXT for the discount days") << true << "FEEDBACK.TXT" << QStringList{day}
                                                           << "每月優惠日設定檔指定錯誤.";
        QTest::newRow("FAVORABLE.CSV") << true << "FAVORABLE.CSV" << QStringList{day} << "每月優惠日設定檔指定錯誤.";
        QTest::newRow("FEEDBACK_OLD.TXT") << false << "FEEDBACK_OLD.TXT" << QStringList{rebate} << "回饋設定檔指定錯誤.";
    }
    void brokenFilesLeaveTheRules()
    {
        QFETCH(bool, favorable);
        QFETCH(QString, name);
        QFETCH(QStringList, lines);
        QFETCH(QString, error);
        // One rule goes into each table so that there is something to lose. An import that emptied
        // its table before checking the file would be caught here.
        save(DiscountDayRules::table(), DiscountDayRules::controlMap(), dayRule(QStringLiteral("生日 點數零租 11 1 0 1 2 5 100 0 20")));
        exec(QStringLiteral("INSERT INTO 回饋優惠 (啟動, 類別, 條件, n1, n2) VALUES (1, '漫畫類', 0, 2, 5)"));
        const QStringList days = tableRows(DiscountDayRules::file()), rebates = tableRows(RebateRules::file());
        const SettingsFileDef &def = favorable ? DiscountDayRules::file() : RebateRules::file();
        const QString path = shop->folder() + QLatin1Char('/') + name;
        QVERIFY(writeBytes(path, crlf(SettingsTextFile::headerLines(def) + lines).toUtf8()));
        const PostingResult r = SettingsTextFile::importChosen(def, path);
        QVERIFY(!r.done());
        // Only a part of the message is compared, because the expected text leaves out what comes
        // before the line and field.
        QVERIFY2(r.message.contains(error), qPrintable(r.message));
        // Both tables are compared whichever file was imported, so a write to the other table
        // fails the test too.
        QCOMPARE(tableRows(DiscountDayRules::file()), days);
        QCOMPARE(tableRows(RebateRules::file()), rebates);
    }
};

// Starts a core application without a GUI, which is enough because no widget is created in these
// tests.
QTEST_GUILESS_MAIN(TestDiscountRules)
#include "tstdb_discountrules.moc"
