// The member editor's 43 list filters on a seeded database: the boundaries of
// each (due today is not overdue, an expiry today is still running, nulls,
// under 18 judged on whole dates), and the filter button leaving the counts
// and the selection alone.
#include "TestShop.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "ui/FlexGrid.h"
#include "db/QueryFacade.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "ui/WindowRegistry.h"
#include "members/Frm_user_add.h"
#include "members/MemberFilters.h"

#include <QComboBox>
#include <QLabel>
#include <QtTest>

namespace {

// A failed statement ends the whole run through qFatal. QVERIFY here would only return from this
// helper, and the tests would go on against a half-seeded database.
void exec(const QString &sql, const QVariantList &params = {})
{
    const SqlResult r = MSSQLMod::ExecSql(sql, params);
    if (!r)
        qFatal("%s: %s", qPrintable(sql), qPrintable(r.error));
}

// A member with the columns the filters read; the rest keep their defaults.
void member(const QString &card, const QString &kind, const QVariantMap &columns = {})
{
    // Names and values grow in step because the values are bound by position. The three columns
    // set here must not be repeated in columns, or the INSERT would name them twice.
    QStringList names{QStringLiteral("卡號"), QStringLiteral("類別"), QStringLiteral("姓名")};
    QVariantList values{card, kind, QStringLiteral("會員") + card};
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        names << it.key();
        values << it.value();
    }
    // One question mark per name: A06, which adds only 生日, gives four names and "?,?,?,?". Column
    // names go into the text since placeholders can stand only for values.
    exec(QStringLiteral("INSERT INTO 客戶資料 (%1) VALUES (%2)")
             .arg(names.join(QLatin1Char(',')), QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(','))),
         values);
}

// The table is a parameter because the live rentals and their history take the same columns; each
// case below chooses where its rental lies.
void rental(const QString &table, const QString &card, const QString &state, const QVariant &due,
            double rebate = 0)
{
    exec(QStringLiteral("INSERT INTO %1 (卡號, 租況, 限還日期, 回饋金, 國際書碼, 日期) VALUES (?, ?, ?, ?, 'B1', '2026-06-01')")
             .arg(table),
         {card, state, due, rebate});
}

// Mode 0 is a plan that its expiry ends, mode 1 one that the 無限型 filters list whatever its expiry
// says.
void plan(const QString &card, int kind, int mode, const QVariant &expiry)
{
    exec(QStringLiteral("INSERT INTO 會員入方案 (卡號, 方案, 模式, 期限) VALUES (?, ?, ?, ?)"), {card, kind, mode, expiry});
}

// A typed null binds as SQL NULL, while QString("") binds as an empty text. The filters must tell
// the two apart, so the seed uses both.
const QVariant kNull = QVariant(QMetaType(QMetaType::QString));

}  // namespace

// The shop is seeded once and shared by all the tests here, so a test that adds a row has to take
// it out again.
class TestMemberFilters : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void initTestCase()
    {
        resetRecords();
        StaffSession.account = StaffSessionRecord::Account::Table;
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // The seeded dates are chosen around this day, and the filters are given Clock::today().
        // With the real date the boundary rows would drift off their boundaries.
        Clock::set(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
        const QString today = QStringLiteral("2026-06-15");
        const QString yesterday = QStringLiteral("2026-06-14");

        // A01 is the positive case for discount, deposit, pledge, 年禁 and remark. Its birthday
        // 921122 is ROC year 92, so 92 + 1911 = 2003, an adult.
        member(QStringLiteral("A01"), QStringLiteral("零租"),
               {{QStringLiteral("折扣"), 90}, {QStringLiteral("生日"), QStringLiteral("921122")},
                {QStringLiteral("押金"), 100}, {QStringLiteral("抵押"), QStringLiteral("手錶")},
                {QStringLiteral("年禁"), 1}, {QStringLiteral("備註"), QStringLiteral("常客")}});
        // Born 2008-06-16: one day short of 18 on 2026-06-15.
        member(QStringLiteral("A02"), QStringLiteral("點數"),
               {{QStringLiteral("生日"), QStringLiteral("970616")}, {QStringLiteral("租權"), 2},
                {QStringLiteral("租況"), QStringLiteral("停租")}});
        // Born 2008-06-15: 18 today.
        member(QStringLiteral("A03"), QStringLiteral("點數"),
               {{QStringLiteral("生日"), QStringLiteral("970615")}, {QStringLiteral("租欠金額"), 50},
                {QStringLiteral("抵押"), QString("")}, {QStringLiteral("備註"), QString("")}});
        // Seven digits: ROC 100 is 2011, so A04 is 14. It belongs both to the members under 18 and
        // to those whose birthday is not six long.
        member(QStringLiteral("A04"), QStringLiteral("包月"),
               {{QStringLiteral("生日"), QStringLiteral("1001122")}, {QStringLiteral("租權"), 3},
                {QStringLiteral("回饋金"), 10}});
        // Nulls in the three text columns must match nothing: A05 is expected under neither
        // pledge, remark nor the birthday format, whereas the empty birthday of A06 is.
        member(QStringLiteral("A05"), QStringLiteral("零租"),
               {{QStringLiteral("生日"), kNull}, {QStringLiteral("抵押"), kNull}, {QStringLiteral("備註"), kNull}});
        member(QStringLiteral("A06"), QStringLiteral("零租"), {{QStringLiteral("生日"), QString("")}});
        member(QStringLiteral("A07"), QStringLiteral("零租"), {{QStringLiteral("生日"), QStringLiteral("92112")}});
        // Six characters, one of them a letter: the format filter goes by length and passes it
        // over, and the age filter must not list it or fail on it.
        member(QStringLiteral("A08"), QStringLiteral("零租"), {{QStringLiteral("生日"), QStringLiteral("A21122")}});
        // Eight characters with the blanks, six without them, so it is not reported as a wrong
        // format.
        member(QStringLiteral("A09"), QStringLiteral("零租"), {{QStringLiteral("生日"), QStringLiteral("780815  ")}});

        // A 零租 member with a points row, and two points members.
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 折數, 免本) VALUES ('A01', -3, 80, 0), "
                            "('A02', -5, 90, 0), ('A03', 10, 100, 2)"));

        // Out and due today: listed among the books out but not as overdue.
        rental(QStringLiteral("外租內閱"), QStringLiteral("A01"), QStringLiteral("已租"), today);
        rental(QStringLiteral("外租內閱歷史"), QStringLiteral("A02"), QStringLiteral("已租"), yesterday);
        // Three books out, due tomorrow: A03 must still appear once, and not as overdue.
        for (int i = 0; i < 3; ++i)
            rental(QStringLiteral("外租內閱"), QStringLiteral("A03"), QStringLiteral("已租"), QStringLiteral("2026-06-16"));
        // Past due but returned, so neither out nor overdue. Its rebate of 5 alone brings A04 into
        // the rebate lines.
        rental(QStringLiteral("外租內閱"), QStringLiteral("A04"), QStringLiteral("已還"), yesterday, 5);
        rental(QStringLiteral("外租內閱歷史"), QStringLiteral("A04"), QStringLiteral("已退"), yesterday);
        rental(QStringLiteral("外租內閱歷史"), QStringLiteral("A05"), QStringLiteral("已還"), yesterday, 3);
        // Rentals of cards no member holds.
        rental(QStringLiteral("外租內閱"), QStringLiteral("ZZ"), QStringLiteral("已租"), yesterday);
        // ZZ and ZY are both overdue, one in each table, yet the overdue list is expected to show
        // a single empty row for the two.
        rental(QStringLiteral("外租內閱歷史"), QStringLiteral("ZY"), QStringLiteral("已租"), yesterday);

        plan(QStringLiteral("A01"), 0, 0, today);
        plan(QStringLiteral("A02"), 0, 0, yesterday);
        // A plan with no expiry is counted under plan 0 but is neither running nor ended.
        plan(QStringLiteral("A03"), 0, 0, kNull);
        // An expiry long past on an unlimited plan: it must not put A04 among the ended ones.
        plan(QStringLiteral("A04"), 0, 1, QStringLiteral("2020-01-01"));
        plan(QStringLiteral("A05"), 3, 0, QStringLiteral("2030-01-01"));
        plan(QStringLiteral("ZZ"), 3, 0, QStringLiteral("2030-01-01"));
    }
    void cleanupTestCase()
    {
        // The window is unloaded while the shop still exists; only then is the shop destroyed.
        WindowRegistry::unload(QStringLiteral("Frm_user_add"));
        shop.reset();
    }

    void everyFilterRuns()
    {
        const QList<MemberFilters::Filter> all = MemberFilters::filters();
        QCOMPARE(all.size(), 43);
        // Positions 8 and 42 pin the order of the list as well as its length; 42 is the last of
        // 43.
        QCOMPARE(all.at(8).entry, QStringLiteral("顯示全部"));
        QCOMPARE(all.at(42).entry, QStringLiteral("方案-一律N折扣已過期"));
        for (const MemberFilters::Filter &f : all) {
            Recordset rs = MemberFilters::run(f, Clock::today());
            QVERIFY2(rs.ok(), qPrintable(f.entry + QStringLiteral(": ") + rs.error()));
            // The order of the fields matters too: the tests below read the card as value(1).
            QCOMPARE(rs.fieldNames(), QStringList({QStringLiteral("類別"), QStringLiteral("卡號"), QStringLiteral("姓名"),
                                                   QStringLiteral("租況"), QStringLiteral("生日"),
                                                   QStringLiteral("租權")}));
        }
    }

    void listsTheRightMembers_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("cards");  // sorted; "" an empty row
        const QStringList zeroRent{"A01", "A05", "A06", "A07", "A08", "A09"};
        QTest::newRow("零租") << "顯示零租" << zeroRent;
        QTest::newRow("點數") << "顯示點數" << QStringList{"A02", "A03"};
        QTest::newRow("包月") << "顯示包月" << QStringList{"A04"};
        QTest::newRow("折扣 below 100") << "顯示折數非100" << QStringList{"A01"};
        // Judged by the 點數會員 row and not by the class: A01 is 零租 but has 80 there, A02 has 90, and
        // A03 with 100 stays out.
        QTest::newRow("points row 折數 below 100, any class") << "顯示點數會員折數非100" << QStringList{"A01", "A02"};
        QTest::newRow("free books") << "顯示點數贈書" << QStringList{"A03"};
        QTest::newRow("arrears") << "顯示欠金" << QStringList{"A03"};
        QTest::newRow("suspended") << "顯示停租" << QStringList{"A02"};
        QTest::newRow("all") << "顯示全部"
                             << QStringList{"A01", "A02", "A03", "A04", "A05", "A06", "A07", "A08", "A09"};
        // A01 has -3 points but is 零租, so only A02 with -5 is left.
        QTest::newRow("negative points of 點數 members only") << "點數負數" << QStringList{"A02"};
        // Only A02 and A04 were given a 租權; the other seven show the column's default, which has
        // to count as 1.
        QTest::newRow("right 1") << "可停租" << QStringList{"A01", "A03", "A05", "A06", "A07", "A08", "A09"};
        QTest::newRow("right 2") << "不停租" << QStringList{"A02"};
        QTest::newRow("right 3") << "永停租" << QStringList{"A04"};
        QTest::newRow("deposit") << "顯示押金" << QStringList{"A01"};
        QTest::newRow("pledge: not empty, not null") << "顯示押物" << QStringList{"A01"};
        QTest::newRow("18禁 released") << "顯示解18禁" << QStringList{"A01"};
        QTest::newRow("birthday not six: empty, five, seven; not null, not trailing blanks")
            << "生日格式不符" << QStringList{"A04", "A06", "A07"};
        // The limit is 2008-06-15: A03, born that day, is 18 and left out, A02, born a day later,
        // is in.
        QTest::newRow("under 18 on whole dates, six and seven digits") << "顯示未滿18歲" << QStringList{"A02", "A04"};
        QTest::newRow("books out, either table, once each") << "已租書會員" << QStringList{"A01", "A02", "A03"};
        QTest::newRow("overdue: due today is not; unknown cards one empty row")
            << "租書逾期會員" << QStringList{"", "A02"};
        QTest::newRow("remark") << "顯示備註有資料" << QStringList{"A01"};
        QTest::newRow("rebate balance") << "顯示回饋金" << QStringList{"A04"};
        QTest::newRow("rebate lines, any state, either table") << "顯示回饋記錄" << QStringList{"A04", "A05"};
        QTest::newRow("plan 0") << "方案-純收會費" << QStringList{"A01", "A02", "A03", "A04"};
        QTest::newRow("plan 0 unlimited, expiry past") << "方案-純收會費無限型" << QStringList{"A04"};
        QTest::newRow("plan 0 running: expiry today") << "方案-純收會費未過期" << QStringList{"A01"};
        QTest::newRow("plan 0 ended: expiry yesterday") << "方案-純收會費已過期" << QStringList{"A02"};
        QTest::newRow("plan 1 none") << "方案-單本折扣" << QStringList{};
        QTest::newRow("plan 3, no orphan plan") << "方案-一律N金點" << QStringList{"A05"};
        QTest::newRow("plan 3 running") << "方案-一律N金點未過期" << QStringList{"A05"};
        QTest::newRow("plan 3 ended") << "方案-一律N金點已過期" << QStringList{};
        QTest::newRow("plan 3 unlimited") << "方案-一律N金點無限型" << QStringList{};
    }
    void listsTheRightMembers()
    {
        QFETCH(QString, entry);
        QFETCH(QStringList, cards);
        // QVERIFY returns when nothing is found, so the dereference below is reached only with a
        // filter.
        const auto filter = MemberFilters::find(entry);
        QVERIFY(filter);
        Recordset rs = MemberFilters::run(*filter, Clock::today());
        QVERIFY2(rs.ok(), qPrintable(rs.error()));
        QStringList got;
        for (const QVariantList &row : rs.rows())
            got << row.value(1).toString();
        // Sorting sets the order aside but keeps duplicates, so a member listed twice fails the
        // comparison. ordersByCard checks the order itself.
        got.sort();
        QCOMPARE(got, cards);
    }

    // The AD form the IC-card read stores is judged by the 18禁 filter as
    // ROC digits are (18 on 2026-06-15: born on or before 2008-06-15).
    void underEighteenReadsTheAdForm_data()
    {
        QTest::addColumn<QString>("birthday");
        QTest::addColumn<bool>("listed");
        QTest::newRow("one day short, slashes") << "2008/06/16" << true;
        QTest::newRow("one day short, hyphens and one-digit parts") << "2008-6-16" << true;
        QTest::newRow("one-digit day") << "2010/12/5" << true;
        QTest::newRow("blanks around") << " 2010/01/01 " << true;
        QTest::newRow("18 today") << "2008/06/15" << false;
        QTest::newRow("grown up") << "1989/08/15" << false;
        // From here on the text is no readable date: the filter must leave such a member out and
        // still run without an error.
        QTest::newRow("no month") << "2010//01" << false;
        QTest::newRow("month 13") << "2010/13/01" << false;
        QTest::newRow("letters") << "2010/1a/01" << false;
        QTest::newRow("eight bare digits") << "20100101" << false;
    }
    void underEighteenReadsTheAdForm()
    {
        QFETCH(QString, birthday);
        member(QStringLiteral("B01"), QStringLiteral("零租"), {{QStringLiteral("生日"), birthday}});
        Recordset rs = MemberFilters::run(*MemberFilters::find(QStringLiteral("顯示未滿18歲")), Clock::today());
        // Deleted before the first check, since a failing check returns at once and B01 would stay
        // behind for the next row and the other tests.
        exec(QStringLiteral("DELETE FROM 客戶資料 WHERE 卡號 = 'B01'"));
        QVERIFY2(rs.ok(), qPrintable(rs.error()));
        QStringList got;
        for (const QVariantList &row : rs.rows())
            got << row.value(1).toString();
        QFETCH(bool, listed);
        QCOMPARE(got.contains(QStringLiteral("B01")), listed);
        // A02 is the control: whatever stands in B01's birthday, the ROC digits beside it are
        // still judged.
        QVERIFY(got.contains(QStringLiteral("A02")));
    }

    void ordersByCard()
    {
        Recordset rs = MemberFilters::run(*MemberFilters::find(QStringLiteral("顯示零租")), Clock::today());
        QStringList got;
        for (const QVariantList &row : rs.rows())
            got << row.value(1).toString();
        // Compared unsorted on purpose, as the query returned the rows.
        QCOMPARE(got, QStringList({"A01", "A05", "A06", "A07", "A08", "A09"}));
    }

    // One trailing blank is enough to miss: entries are matched exactly.
    void unknownEntryRunsNothing() { QVERIFY(!MemberFilters::find(QStringLiteral("顯示全部 "))); }

    void theButtonKeepsCountsAndSelection()
    {
        auto *w = WindowRegistry::window<Frm_user_add>(QStringLiteral("Frm_user_add"));
        QVERIFY(w);
        const QString counts = w->Label1[25]->text();
        w->ShowVipDetails(QStringLiteral("A01"));
        QCOMPARE(w->SelCard, QStringLiteral("A01"));
        w->Cmba->setCurrentText(QStringLiteral("顯示停租"));
        // The signal is emitted directly, so the handler runs without a real mouse click.
        emit w->CButa->Click();
        // Rows() counts the heading, so one member makes two. Column 0 holds the running number,
        // which moves the card from field 1 to column 2.
        QCOMPARE(w->HFGrid->Rows(), 2);
        QCOMPARE(w->HFGrid->TextMatrix(0, 1), QStringLiteral("類別"));
        QCOMPARE(w->HFGrid->TextMatrix(1, 0), QStringLiteral("1"));
        QCOMPARE(w->HFGrid->TextMatrix(1, 2), QStringLiteral("A02"));
        QCOMPARE(w->Label1[25]->text(), counts);
        QCOMPARE(w->SelCard, QStringLiteral("A01"));
    }
};

// Frm_user_add is a widget, so this main has to create a full QApplication.
QTEST_MAIN(TestMemberFilters)
#include "tstdb_memberfilters.moc"
