// Queries that would grow with the shop's history use an index: read from
// SQLite's query plan, no step reads a rental table or the catalogue whole.
#include "TestShop.h"

#include "app/OverdueRun.h"
#include "maintenance/RentalHistory.h"
#include "members/RebateCrediting.h"
#include "books/BookLog.h"
#include "books/BookPostings.h"
#include "core/WalkInCard.h"
#include "counter/BookScan.h"
#include "counter/CatalogSearch.h"
#include "counter/DayHistory.h"
#include "counter/MemberSignIn.h"
#include "counter/Recommendations.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"
#include "history/MemberHistory.h"
#include "history/QuickLookup.h"
#include "history/ReadingProfile.h"
#include "reports/CounterReports.h"
#include "reports/MoneyReport.h"
#include "reports/Rankings.h"
#include "reports/ShiftReport.h"
#include "db/ShopDb.h"
#include "members/MemberFilters.h"
#include "members/AccountChanges.h"
#include "members/MemberRecords.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {
const QStringList kLargeTables{QStringLiteral("外租內閱"), QStringLiteral("外租內閱歷史"), QStringLiteral("店內書籍")};
}  // namespace

class TestQueryPlans : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    bool mixFilled = false;  // the shop's mix of lines, once for the server's plan checks

    // The shop's mix of lines for the server's plan checks, filled by the
    // first check that needs it; false when filling it failed.
    bool shopMixReady()
    {
        if (!mixFilled) {
            fillShopMix();
            if (QTest::currentTestFailed())
                return false;
            mixFilled = true;
        }
        return true;
    }

    // The rows of the one-book-or-card plan checks: what is read, and the
    // columns an index of the rental table it reads through may lead with.
    static void byItsIndexRows()
    {
        QTest::addColumn<int>("report");  // 0: the member history's returned tab
        QTest::addColumn<QStringList>("leads");
        const QStringList card{QStringLiteral("卡號")};
        QTest::newRow("member history, returned") << 0 << card;
        QTest::newRow("report 3, one book's lines of a period")
            << 3 << QStringList{QStringLiteral("書名"), QStringLiteral("國際書碼")};
        QTest::newRow("report 38, open lines of a period") << 38 << card;
        QTest::newRow("report 39, returned lines of a period") << 39 << card;
        QTest::newRow("report 47, overdue deductions of a period") << 47 << card;
        // Each new book's lines by its code, not a category's lines of all time.
        QTest::newRow("new-book statistics of a month") << 1 << QStringList{QStringLiteral("國際書碼")};
        QTest::newRow("book history, one book") << 2 << QStringList{QStringLiteral("國際書碼")};
    }

    // The statements a report (0: the member history's returned tab, 1: the
    // new-book statistics of the month to 2026-01-01, 2: book B7's history)
    // runs for card V1 or book B7 over 2025.
    static QList<std::pair<QString, QVariantList>> statementsOf(int report)
    {
        QList<std::pair<QString, QVariantList>> heard;
        if (report == 1 || report == 2) {
            setStatementObserver([&heard](const QString &sql, const QVariantList &params, qint64) { heard.append({sql, params}); });
            if (report == 1) {
                (void)NewBookStats::build(4, QDate(2026, 1, 1));
            } else {
                BookLog::Query q;
                q.code = QStringLiteral("B7");
                if (const BookLog::History h = BookLog::read(q); !h.error.isEmpty())
                    qWarning("%s", qPrintable(h.error));
            }
            setStatementObserver({});
            return heard;
        }
        if (report == 0) {
            setStatementObserver([&heard](const QString &sql, const QVariantList &params, qint64) { heard.append({sql, params}); });
            const MemberHistory::Tab tab =
                MemberHistory::returned(MemberHistory::Scope::of(QStringLiteral("V1")), QStringLiteral("零租"));
            setStatementObserver({});
            if (!tab.error.isEmpty())
                qWarning("%s", qPrintable(tab.error));
            return heard;
        }
        CounterReports::Filters f;
        f.member = QStringLiteral("V1");
        f.book = QStringLiteral("B7");
        f.dateA = QDate(2025, 1, 1);
        f.dateB = QDate(2026, 1, 1);
        f.today = f.dateB;
        const CounterReports::Step step = CounterReports::prepare(report, f);
        if (!step.result)
            qWarning("%s", qPrintable(step.result.message));
        heard.append({step.query.sql, step.query.params});
        return heard;
    }

    // Both rental tables filled with a shop's mix and analysed: 4,000 cards,
    // 5,000 books of 500 titles, one line in twenty open, one in ten with a
    // deduction, over 400 days.
    static void fillShopMix()
    {
        QSqlQuery q(shopDb().connection());
        for (const QString &table : {QStringLiteral("外租內閱"), QStringLiteral("外租內閱歷史")}) {
            QVERIFY2(q.exec(QStringLiteral(
                                "INSERT INTO %1 (卡號, 國際書碼, 書名, 租況, 動作, 日期, 限還日期, 扣金, 數量) "
                                "SELECT 'V' || (n % 4000), 'B' || (n % 5000), 'T' || (n % 500), "
                                "CASE WHEN n % 20 = 0 THEN '已租' ELSE '已還' END, '外租', "
                                "to_char(DATE '2025-01-01' + (n % 400), 'YYYY-MM-DD'), "
                                "to_char(DATE '2025-01-08' + (n % 400), 'YYYY-MM-DD'), "
                                "CASE WHEN n % 10 = 0 THEN 500 ELSE 0 END, 1 "
                                "FROM generate_series(1, 40000) n")
                                .arg(table)),
                     qPrintable(q.lastError().text()));
            QVERIFY(q.exec(QStringLiteral("ANALYZE ") + table));
        }
        // The books of those codes, created over ten years.
        QVERIFY2(q.exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 類別, 建檔日期) "
                                       "SELECT 'B' || n, 'T' || (n % 500), 'C' || (n % 7), "
                                       "to_char(DATE '2016-01-01' + (n * 3650 / 5000), 'YYYY-MM-DD') "
                                       "FROM generate_series(0, 4999) n")),
                 qPrintable(q.lastError().text()));
        QVERIFY(q.exec(QStringLiteral("ANALYZE 店內書籍")));
    }

    // SQLite's plan of a statement: the detail of each step, in order;
    // false (with the reason in the test's log) when it could not be read.
    static bool sqlitePlan(const QString &sql, const QVariantList &params, QStringList *steps)
    {
        QSqlQuery plan(shopDb().connection());
        if (!runQuery(plan, QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params)) {
            qWarning("%s", qPrintable(plan.lastError().text()));
            return false;
        }
        while (plan.next())
            *steps << plan.value(QStringLiteral("detail")).toString();
        return true;
    }

    // PostgreSQL's plan of a statement with its values written in (a
    // prepared EXPLAIN is refused), names unquoted.
    static QStringList serverPlan(QString sql, const QVariantList &params)
    {
        qsizetype at = 0;
        for (const QVariant &v : params) {
            at = sql.indexOf(QLatin1Char('?'), at);
            if (at < 0)
                break;
            const QString literal = v.typeId() == QMetaType::QString
                ? QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'')
                : v.toString();
            sql.replace(at, 1, literal);
            at += literal.size();
        }
        QSqlQuery q(shopDb().connection());
        QStringList plan;
        if (!q.exec(QStringLiteral("EXPLAIN ") + sql)) {
            qWarning("%s", qPrintable(q.lastError().text()));
            return plan;
        }
        while (q.next())
            plan << q.value(0).toString().remove(QLatin1Char('"'));
        return plan;
    }

private slots:
    void initTestCase()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    void init()
    {
        const bool server = QByteArray(QTest::currentTestFunction()).startsWith("onTheServer");
        if (server != (shopDb().backend() == Backend::PostgreSQL))
            QSKIP(server ? "read on PostgreSQL" : "the query plan is read on SQLite");
    }
    void cleanupTestCase() { shop.reset(); }

    // The statements a title search's first page and its count run, for a
    // text of two characters and one of three.
    static QList<std::pair<QString, QVariantList>> titleSearchStatements(const QString &text)
    {
        QList<std::pair<QString, QVariantList>> heard;
        setStatementObserver([&heard](const QString &sql, const QVariantList &params, qint64) { heard.append({sql, params}); });
        CatalogSearch::Query q;
        q.text = text;
        const CatalogSearch::Result r = CatalogSearch::search(q);
        (void)CatalogSearch::count(r.listing);
        setStatementObserver({});
        return heard;
    }

    // The title search's first page and its count read the titles' pieces
    // from the typed text's first piece on, in the page's order (no sort of
    // the matches), and only the books of the page from the catalogue.
    void titleSearchReadsThePieces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("two characters") << QStringLiteral("海賊");
        QTest::newRow("one character") << QStringLiteral("海");
        QTest::newRow("three characters") << QStringLiteral("海賊王");
    }
    void titleSearchReadsThePieces()
    {
        QFETCH(QString, text);
        const QList<std::pair<QString, QVariantList>> heard = titleSearchStatements(text);
        QCOMPARE(heard.size(), 2);
        const QString pieces = Schema::indexName(QStringLiteral("書名字對"), {QStringLiteral("字對"), QStringLiteral("書名"),
                                                                         QStringLiteral("集數"), QStringLiteral("書籍")});
        for (int i = 0; i < 2; ++i) {
            QStringList steps;
            QVERIFY(sqlitePlan(heard[i].first, heard[i].second, &steps));
            const QString all = steps.join(QStringLiteral(" | "));
            QVERIFY2(all.contains(QStringLiteral("SEARCH p USING COVERING INDEX %1 (字對=?)").arg(pieces)), qPrintable(all));
            for (const QString &step : std::as_const(steps))
                QVERIFY2(!step.startsWith(QStringLiteral("SCAN ")) || step == QStringLiteral("SCAN k"), qPrintable(all));
            if (i == 0) {
                // The page's books by their row id, and only the page sorted.
                QVERIFY2(all.contains(QStringLiteral("SEARCH 店內書籍 USING INTEGER PRIMARY KEY (rowid=?)")), qPrintable(all));
                QCOMPARE(all.count(QStringLiteral("TEMP B-TREE")), 1);
                QVERIFY2(all.indexOf(QStringLiteral("TEMP B-TREE")) > all.indexOf(QStringLiteral("SCAN k")), qPrintable(all));
            }
        }
    }

    void onTheServerTitleSearchReadsThePieces()
    {
        if (!shopMixReady())
            return;
        QSqlQuery q(shopDb().connection());
        QVERIFY(q.exec(QStringLiteral("ANALYZE 書名字對")));
        const QList<std::pair<QString, QVariantList>> heard = titleSearchStatements(QStringLiteral("T1"));
        QCOMPARE(heard.size(), 2);
        const QString pieces = Schema::indexName(QStringLiteral("書名字對"), {QStringLiteral("字對"), QStringLiteral("書名"),
                                                                         QStringLiteral("集數"), QStringLiteral("書籍")});
        const QString page = serverPlan(heard[0].first, heard[0].second).join(QLatin1Char('\n'));
        // The entries read in the page's order up to its end: the limit sits
        // right above the index's scan, with no sort between.
        static const QRegularExpression ordered(QStringLiteral("Limit .*\n *-> +Index (Only )?Scan using %1 on 書名字對 p")
                                                    .arg(pieces));
        QVERIFY2(page.contains(ordered), qPrintable(page));
        QVERIFY2(!page.contains(QStringLiteral("Seq Scan")), qPrintable(page));
        const QString counted = serverPlan(heard[1].first, heard[1].second).join(QLatin1Char('\n'));
        QVERIFY2(counted.contains(pieces) && !counted.contains(QStringLiteral("Seq Scan")), qPrintable(counted));
    }

    void noFullScan_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("marks");
        QTest::addColumn<QStringList>("indexes");  // each must serve a step of the plan

        const std::optional<MemberFilters::Filter> rebates = MemberFilters::find(QStringLiteral("顯示回饋記錄"));
        QVERIFY(rebates);
        const QStringList partial{QStringLiteral("卡號")};
        const QString where = QStringLiteral("回饋金 > 0");
        QTest::newRow("member filter 顯示回饋記錄")
            << rebates->sql << int(rebates->values.size())
            << QStringList{Schema::indexName(QStringLiteral("外租內閱"), partial, where),
                           Schema::indexName(QStringLiteral("外租內閱歷史"), partial, where)};
        QTest::newRow("book find by title")
            << BookPostings::findBookQuery(2) << 1
            << QStringList{Schema::indexName(QStringLiteral("店內書籍"), {QStringLiteral("書名")})};
        const QString credit = Schema::indexName(QStringLiteral("外租內閱"), {QStringLiteral("回饋"), QStringLiteral("生效日期")});
        QTest::newRow("matured rebates, every card") << RebateCrediting::maturedRebatesQuery(true) << 2 << QStringList{credit};
        QTest::newRow("matured rebates, one card") << RebateCrediting::maturedRebatesQuery(false) << 3 << QStringList{};
        // The overdue run at each login: open lines due before today, without
        // reading the settled lines of the history.
        for (const QString &table : {QStringLiteral("外租內閱"), QStringLiteral("外租內閱歷史")})
            QTest::addRow("overdue cards in %s", qPrintable(table))
                << OverdueRun::overdueCardsQuery(table) << 3
                << QStringList{Schema::indexName(table, {QStringLiteral("租況"), QStringLiteral("限還日期")})};
        // The exit move's claim reads the settled lines alone, not every
        // returned line still waiting for its rebate.
        QTest::newRow("exit move's claim")
            << RentalHistory::settledLinesQuery() << 0
            << QStringList{QStringLiteral("USING COVERING INDEX ")
                               + Schema::indexName(QStringLiteral("外租內閱"), RentalHistory::settledIndexColumns(),
                                                   RentalHistory::settledCondition())};
        // The arrears window's returned rentals of one card and period.
        for (const QString &table : {QStringLiteral("外租內閱"), QStringLiteral("外租內閱歷史")})
            QTest::addRow("returned rentals in %s", qPrintable(table))
                << AccountChanges::returnedLinesQuery(table) << 3 << QStringList{};
    }
    // The sign-in by a number's last characters seeks the index on them
    // instead of reading every member.
    void phoneTailSeeks_data()
    {
        QTest::addColumn<QString>("column");
        QTest::newRow("phone") << QStringLiteral("電話");
        QTest::newRow("mobile") << QStringLiteral("手機");
    }
    void phoneTailSeeks()
    {
        QFETCH(QString, column);
        QSqlQuery plan(shopDb().connection());
        QVERIFY(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + MemberSignIn::phoneTailQuery(column)));
        plan.addBindValue(QStringLiteral("1234"));
        QVERIFY2(plan.exec(), qPrintable(plan.lastError().text()));
        QStringList steps;
        while (plan.next())
            steps << plan.value(QStringLiteral("detail")).toString();
        const QString index = Schema::indexName(
            QStringLiteral("客戶資料"), {shopDb().dialect().likeSuffix(column, MemberRecords::kPhoneTailLength)});
        QVERIFY2(steps.join(QLatin1Char(' ')).contains(QStringLiteral("SEARCH 客戶資料 USING INDEX ") + index),
                 qPrintable(steps.join(QStringLiteral(" | "))));
    }

    // PostgreSQL plans by its statistics, so the plan is read over a shop's
    // mix: many members, most lines returned, a few out and overdue. The
    // overdue cards are found by a range on (租況, 限還日期), not by reading
    // the whole index that leads with 卡號.
    void onTheServerOverdueCardsByRange_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("live") << QStringLiteral("外租內閱");
        QTest::newRow("history") << QStringLiteral("外租內閱歷史");
    }
    void onTheServerOverdueCardsByRange()
    {
        QFETCH(QString, table);
        QSqlQuery q(shopDb().connection());
        QVERIFY2(q.exec(QStringLiteral(
                            "INSERT INTO %1 (卡號, 國際書碼, 租況, 動作, 日期, 限還日期, 續租, 次數, 停租) "
                            "SELECT 'C' || (n % 4000), 'B' || n, CASE WHEN n % 20 = 0 THEN '已租' ELSE '已還' END, "
                            "'外租', to_char(DATE '2025-01-01' + (n % 400), 'YYYY-MM-DD'), "
                            "to_char(DATE '2025-01-08' + (n % 400), 'YYYY-MM-DD'), n % 2, 1, 30 "
                            "FROM generate_series(1, 40000) n")
                             .arg(table)),
                 qPrintable(q.lastError().text()));
        QVERIFY(q.exec(QStringLiteral("ANALYZE ") + table));
        QString sql = OverdueRun::overdueCardsQuery(table);
        for (const QString &value : {QStringLiteral("'已租'"), QStringLiteral("'2026-01-20'"), QStringLiteral("'2026-01-20'")})
            sql.replace(sql.indexOf(QLatin1Char('?')), 1, value);
        QVERIFY2(q.exec(QStringLiteral("EXPLAIN ") + sql), qPrintable(q.lastError().text()));
        QStringList plan;
        while (q.next())
            plan << q.value(0).toString().remove(QLatin1Char('"'));  // names as written, unquoted
        const QString all = plan.join(QLatin1Char('\n'));
        const QString range = Schema::indexName(table, {QStringLiteral("租況"), QStringLiteral("限還日期")});
        // The rental table itself is read through the range index, with both
        // columns as its condition (its scan comes first; the subqueries' after).
        QVERIFY2(!all.contains(QStringLiteral("Seq Scan on ") + table), qPrintable(all));
        qsizetype first = -1;
        for (qsizetype i = 0; i < plan.size() && first < 0; ++i)
            if (plan.at(i).contains(QStringLiteral("Index Scan")) || plan.at(i).contains(QStringLiteral("Index Only Scan")))
                first = i;
        QVERIFY2(first >= 0 && plan.at(first).contains(range), qPrintable(all));
        QVERIFY2(plan.value(first + 1).contains(QStringLiteral("Index Cond"))
                     && plan.value(first + 1).contains(QStringLiteral("限還日期 <")),
                 qPrintable(all));
    }

    // A member's rental lines grow with the history: the counter's reads of
    // one card at sign-in and scan seek the card once in an index of each
    // rental table and read no row of the table itself.
    void cardLinesByIndex_data()
    {
        QTest::addColumn<int>("reader");
        QTest::newRow("the scan's repeat check") << 0;
        QTest::newRow("the returned books at sign-in") << 1;
        QTest::newRow("the recommendations' ranking") << 2;
        QTest::newRow("the recommendations by title") << 3;
        QTest::newRow("the recommendations by volume") << 4;
        QTest::newRow("the card's figures at sign-in") << 5;
    }
    void cardLinesByIndex()
    {
        QFETCH(int, reader);
        const QString card = QStringLiteral("V1");
        const QString code = QStringLiteral("9789570000001");
        // A book on file: the repeat check looks for its code or its title and volume.
        if (reader == 0)
            QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 集數) VALUES (?, '海賊王', 100)"), {code}));
        QList<std::pair<QString, QVariantList>> heard;
        setStatementObserver([&heard](const QString &sql, const QVariantList &params, qint64) { heard.append({sql, params}); });
        const QStringList names{QStringLiteral("甲"), QStringLiteral("乙")};
        using namespace Recommendations;
        switch (reader) {
        case 0: (void)BookScan::rentedBefore(card, code); break;
        case 1: (void)MemberSignIn::returnedBooks(card); break;
        case 2: (void)rankedNames(card, Basis::Author); break;
        case 3: (void)offers(card, names, Basis::Series, Grain::Title, kPerNameAtSignIn); break;
        case 4: (void)offers(card, names, Basis::Author, Grain::Volume, kPerNameAtSignIn); break;
        default: (void)MemberSignIn::cardFigures(card, 1, 1, QDate(2026, 1, 20)); break;
        }
        setStatementObserver({});
        const QStringList columns{QStringLiteral("卡號"),   QStringLiteral("租況"),     QStringLiteral("國際書碼"),
                                  QStringLiteral("書名"),   QStringLiteral("集數"),     QStringLiteral("數量"),
                                  QStringLiteral("扣金"),   QStringLiteral("新書"),     QStringLiteral("還書日期"),
                                  QStringLiteral("日期"),   QStringLiteral("優惠碼"),   QStringLiteral("方案備註"),
                                  kRowId};
        int read = 0;
        for (const auto &[sql, params] : std::as_const(heard)) {
            QStringList steps;
            QVERIFY(sqlitePlan(sql, params, &steps));
            const QString all = steps.join(QStringLiteral(" | "));
            for (const QString &table : {QStringLiteral("外租內閱歷史"), QStringLiteral("外租內閱")}) {
                // The table itself, not the cart (外租內閱暫存) nor the history for the live one.
                if (!sql.contains(QRegularExpression(table + QStringLiteral("(?![歷暫])"))))
                    continue;
                ++read;
                const QString seek =
                    QStringLiteral("USING COVERING INDEX ") + Schema::indexName(table, columns) + QStringLiteral(" (卡號=?");
                QVERIFY2(all.contains(seek), qPrintable(table + QStringLiteral(": ") + all));
                // One seek of the card in each table.
                QCOMPARE(all.count(QStringLiteral("ix_") + table + QLatin1Char('_')), 1);
            }
            // The ranking's names of the books rented, from the catalogue's index alone.
            if (reader == 2)
                QVERIFY2(all.contains(QStringLiteral("USING COVERING INDEX ")
                                      + Schema::indexName(QStringLiteral("店內書籍"),
                                                          {QStringLiteral("國際書碼"), QStringLiteral("系列"), QStringLiteral("作者"),
                                                           QStringLiteral("類別"), QStringLiteral("書名"), QStringLiteral("集數"),
                                                           QStringLiteral("出版社")})),
                         qPrintable(all));
            // The books offered: those of each name, sought by the name.
            if (reader == 3 || reader == 4) {
                const QString name = reader == 3 ? QStringLiteral("系列") : QStringLiteral("作者");
                QVERIFY2(all.contains(QStringLiteral("SEARCH 店內書籍 USING INDEX ")
                                      + Schema::indexName(QStringLiteral("店內書籍"), {name}) + QStringLiteral(" (")
                                      + name + QStringLiteral("=?)")),
                         qPrintable(all));
            }
        }
        QVERIFY(read >= 2);
    }

    // The stock count changes with every checkout, return and sale; in an
    // index it would cost each of them an entry in every index of the
    // catalogue on PostgreSQL, which otherwise rewrites the book in place.
    void stockCountInNoCatalogueIndex()
    {
        for (const TableDef &t : Schema::tables()) {
            if (t.name != QStringLiteral("店內書籍"))
                continue;
            for (const IndexDef &i : t.indexes)
                QVERIFY2(!i.columns.contains(QStringLiteral("庫存")), qPrintable(i.columns.join(QStringLiteral(", "))));
        }
    }

    // One member's or one book's lines (the member history's returned tab,
    // reports 38, 39 and 47 by card, report 3 by title or code) through the
    // card's or the book's index of each rental table; not the history's
    // (租況, 日期) index, which holds every returned line of the shop, nor
    // the date's, which holds every line of the period.
    void oneBookOrCardByItsIndex_data() { byItsIndexRows(); }
    void oneBookOrCardByItsIndex()
    {
        QFETCH(int, report);
        QFETCH(QStringList, leads);
        int read = 0;
        for (const auto &[sql, params] : statementsOf(report)) {
            QSqlQuery plan(shopDb().connection());
            QVERIFY2(runQuery(plan, QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params), qPrintable(plan.lastError().text()));
            // A rental table read under an alias (the new books' lines as b),
            // both tables under the same one: the step's index names the table.
            const QString alias = QRegularExpression(QStringLiteral("外租內閱(?:歷史)? (\\w) ")).match(sql).captured(1);
            while (plan.next()) {
                const QString step = plan.value(QStringLiteral("detail")).toString();
                // The new books by their creation day, not the whole catalogue.
                if (report == 1)
                    QVERIFY2(!step.startsWith(QStringLiteral("SCAN a")), qPrintable(sql + QStringLiteral(" | ") + step));
                const bool aliased = !alias.isEmpty()
                                     && step.contains(QRegularExpression(QStringLiteral("^(SEARCH|SCAN) ") + alias + QStringLiteral("( |$)")));
                for (const QString &table : {QStringLiteral("外租內閱歷史"), QStringLiteral("外租內閱")}) {
                    if (aliased ? !step.contains(QStringLiteral("INDEX ix_") + table + QLatin1Char('_')) && table != QStringLiteral("外租內閱")
                                : !step.contains(QRegularExpression(QStringLiteral("^(SEARCH|SCAN) ") + table + QStringLiteral("( |$)"))))
                        continue;
                    ++read;
                    const bool byLead = std::any_of(leads.begin(), leads.end(), [&](const QString &lead) {
                        return step.contains(QStringLiteral("INDEX ix_") + table + QLatin1Char('_') + lead);
                    });
                    QVERIFY2(byLead, qPrintable(sql + QStringLiteral(" | ") + step));
                    break;
                }
            }
        }
        QVERIFY(read >= 2);
    }
    // The same on PostgreSQL, over a shop's mix it has statistics of: many
    // members and books, most lines returned, some with a deduction.
    void onTheServerOneBookOrCardByItsIndex_data() { byItsIndexRows(); }
    void onTheServerOneBookOrCardByItsIndex()
    {
        QFETCH(int, report);
        QFETCH(QStringList, leads);
        if (!shopMixReady())
            return;
        int read = 0;
        for (const auto &[sql, params] : statementsOf(report)) {
            const QStringList plan = serverPlan(sql, params);
            QVERIFY(!plan.isEmpty());
            const QString all = plan.join(QLatin1Char('\n'));
            for (const QString &table : {QStringLiteral("外租內閱歷史"), QStringLiteral("外租內閱")}) {
                QVERIFY2(!all.contains(QStringLiteral("Seq Scan on ") + table + QLatin1Char(' ')), qPrintable(all));
                // Every index read of the table is one of the lead's.
                static const QRegularExpression scan(QStringLiteral("(?:Index Scan|Index Only Scan) using (\\S+) on (\\S+)"
                                                                    "|Bitmap Index Scan on (\\S+)"));
                for (auto it = scan.globalMatch(all); it.hasNext();) {
                    const QRegularExpressionMatch m = it.next();
                    const QString index = m.captured(1).isEmpty() ? m.captured(3) : m.captured(1);
                    if (!index.startsWith(QStringLiteral("ix_") + table + QLatin1Char('_')))
                        continue;
                    ++read;
                    const bool byLead = std::any_of(leads.begin(), leads.end(), [&](const QString &lead) {
                        return index.startsWith(QStringLiteral("ix_") + table + QLatin1Char('_') + lead);
                    });
                    QVERIFY2(byLead, qPrintable(sql + QStringLiteral("\n") + all));
                }
            }
        }
        QVERIFY(read >= 2);
    }

    // On the server the sign-in's figures bring the card's open lines and
    // returned books in the same statement: each part seeks the card in an
    // index of its rental table, none reads a table whole.
    void onTheServerSignInLinesByTheCard()
    {
        if (!shopMixReady())
            return;
        QList<std::pair<QString, QVariantList>> heard;
        setStatementObserver([&heard](const QString &sql, const QVariantList &params, qint64) { heard.append({sql, params}); });
        const MemberSignIn::CardFigures f = MemberSignIn::cardFigures(QStringLiteral("V1"), 1, 1, QDate(2026, 1, 20));
        setStatementObserver({});
        QVERIFY(f.lines);
        QCOMPARE(f.lines->open.size() + f.lines->returned.size(), qsizetype(20));
        QCOMPARE(heard.size(), 1);
        const QString all = serverPlan(heard.first().first, heard.first().second).join(QLatin1Char('\n'));
        QVERIFY(!all.isEmpty());
        static const QRegularExpression scan(QStringLiteral("(?:Index Scan|Index Only Scan) using (\\S+) on (\\S+)"
                                                            "|Bitmap Index Scan on (\\S+)"));
        int read = 0;
        for (const QString &table : {QStringLiteral("外租內閱歷史"), QStringLiteral("外租內閱")}) {
            QVERIFY2(!all.contains(QStringLiteral("Seq Scan on ") + table + QLatin1Char(' ')), qPrintable(all));
            for (auto it = scan.globalMatch(all); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const QString index = m.captured(1).isEmpty() ? m.captured(3) : m.captured(1);
                if (!index.startsWith(QStringLiteral("ix_") + table + QLatin1Char('_')))
                    continue;
                ++read;
                QVERIFY2(index.startsWith(QStringLiteral("ix_") + table + QStringLiteral("_卡號")), qPrintable(all));
            }
        }
        // The figures' pass and the open and returned lines, of each table.
        QVERIFY2(read >= 6, qPrintable(all));
    }

    // The grouped reports read the rental lines from an index that covers
    // them, never the rows themselves.
    void groupedFromCoveringIndexes_data()
    {
        QTest::addColumn<int>("report");  // a counter report, or 100 + a ranking, 200 + a fixed statistic
        QTest::newRow("report 41, the takings of each day") << 41;
        QTest::newRow("report 24, best sellers of a period") << 24;
        QTest::newRow("report 49, every category") << 49;
        QTest::newRow("report 50, a period by category and class") << 50;
        QTest::newRow("report 54, visitors by rental day") << 54;
        QTest::newRow("report 55, visitors by return day") << 55;
        QTest::newRow("report 32, returns by return day") << 32;
        QTest::newRow("report 42, members by their latest day, before date A") << 42;
        QTest::newRow("report 43, members by their latest day, from date A on") << 43;
        QTest::newRow("report 4, a period's lines counted by day") << 4;
        QTest::newRow("report 6, a period's returned lines counted by day") << 6;
        QTest::newRow("ranking of a period") << 100 + int(Rankings::Dates::Period);
        QTest::newRow("ranking of all time") << 100 + int(Rankings::Dates::AllTime);
        QTest::newRow("statistics 01, best sellers of all time") << 201;
        QTest::newRow("statistics 22, a period by category and age") << 222;
        QTest::newRow("day history, a month's rental days") << 300;
        QTest::newRow("stock tree, the open lines of each category and who holds them") << 400;
        QTest::newRow("quick lookup, a month's books and totals") << 301;
    }
    void groupedFromCoveringIndexes()
    {
        QFETCH(int, report);
        QList<std::pair<QString, QVariantList>> heard;
        if (report == 41) {
            setStatementObserver([&heard](const QString &sql, const QVariantList &params, qint64) { heard.append({sql, params}); });
            const MoneyReport::Report r = MoneyReport::build(MoneyReport::Unit::Day, QDate(2025, 1, 1), QDate(2026, 1, 1));
            setStatementObserver({});
            QVERIFY2(r.result, qPrintable(r.result.message));
        } else if (report < 100) {
            CounterReports::Filters f;
            f.dateA = QDate(2025, 1, 1);
            f.dateB = QDate(2026, 1, 1);
            f.today = f.dateB;
            f.category = QStringLiteral("全部書類");
            f.memberSplit = QStringLiteral("區分會員統計");
            const CounterReports::Step step = CounterReports::prepare(report, f);
            QVERIFY2(step.result, qPrintable(step.result.message));
            // A paged report's count of its lines per day.
            heard.append({step.query.paged() ? step.query.paging.countSql : step.query.sql, step.query.params});
        } else if (report == 300) {
            setStatementObserver([&heard](const QString &sql, const QVariantList &params, qint64) { heard.append({sql, params}); });
            const DayHistory::Listing l =
                DayHistory::read(DayHistory::List::Rentals, DayHistory::Range::period(QDate(2025, 1, 1), QDate(2025, 2, 1)));
            setStatementObserver({});
            QVERIFY2(l.ok, qPrintable(l.error));
        } else if (report == 400) {
            // A category with a book out, so its holders are read too.
            QSqlQuery add(shopDb().connection());
            QVERIFY(add.exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 類別, 書名) VALUES ('P400', '漫畫', 'T400')")));
            QVERIFY(add.exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 國際書碼, 書籍類別, 租況, 日期, 數量) "
                                            "VALUES ('V400', 'P400', '漫畫', '已租', '2025-06-01', 1)")));
            setStatementObserver([&heard](const QString &sql, const QVariantList &params, qint64) { heard.append({sql, params}); });
            const StockTree::Build b = StockTree::build();
            setStatementObserver({});
            QVERIFY(add.exec(QStringLiteral("DELETE FROM 外租內閱 WHERE 國際書碼 = 'P400'")));
            QVERIFY(add.exec(QStringLiteral("DELETE FROM 店內書籍 WHERE 國際書碼 = 'P400'")));
            QCOMPARE(b.rented, 1);
            // The books of each category counted from the catalogue's index.
            QVERIFY(!heard.isEmpty());
            QSqlQuery plan(shopDb().connection());
            QVERIFY(runQuery(plan, QStringLiteral("EXPLAIN QUERY PLAN ") + heard.first().first, heard.first().second));
            QVERIFY(plan.next());
            QVERIFY2(plan.value(QStringLiteral("detail")).toString().contains(QStringLiteral(" USING COVERING INDEX ")),
                     qPrintable(plan.value(QStringLiteral("detail")).toString()));
        } else if (report == 301) {
            QuickLookup::Filters f;
            f.from = QDate(2025, 1, 1);
            f.to = QDate(2025, 2, 1);
            setStatementObserver([&heard](const QString &sql, const QVariantList &params, qint64) { heard.append({sql, params}); });
            const QuickLookup::Result r = QuickLookup::search(f);
            setStatementObserver({});
            QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        } else if (report < 200) {
            Rankings::Filter f;
            f.text = QStringLiteral("全部");
            f.dates = Rankings::Dates(report - 100);
            f.from = QDate(2025, 1, 1);
            f.to = QDate(2026, 1, 1);
            f.top = 1000;
            const std::optional<CounterReports::Query> q = Rankings::rankingQuery(f);
            QVERIFY(q);
            heard.append({q->sql, q->params});
        } else {
            Rankings::Period year;
            year.given = true;
            year.from = QDate(2025, 1, 1);
            year.to = QDate(2026, 1, 1);
            setStatementObserver([&heard](const QString &sql, const QVariantList &params, qint64) { heard.append({sql, params}); });
            const CounterReports::Rows rows = Rankings::runFixed(report - 200, year);
            setStatementObserver({});
            QVERIFY2(rows.result, qPrintable(rows.result.message));
        }
        int reads = 0;
        for (const auto &[sql, params] : std::as_const(heard)) {
            QSqlQuery plan(shopDb().connection());
            QVERIFY2(runQuery(plan, QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params), qPrintable(plan.lastError().text()));
            // A rental table by its name, or by the alias a where the
            // statement joins the members to it.
            const bool aliased = sql.contains(QRegularExpression(QStringLiteral("外租內閱(歷史)? a ")));
            static const QRegularExpression read(QStringLiteral("^(?:SEARCH|SCAN) (\\S+)"));
            while (plan.next()) {
                const QString step = plan.value(QStringLiteral("detail")).toString();
                const QString name = read.match(step).captured(1);
                if (name != QStringLiteral("外租內閱歷史") && name != QStringLiteral("外租內閱")
                    && !(aliased && name == QStringLiteral("a")))
                    continue;
                ++reads;
                QVERIFY2(step.contains(QStringLiteral(" USING COVERING INDEX ")), qPrintable(sql + QStringLiteral(" | ") + step));
            }
        }
        QVERIFY(reads >= 2);
    }

    // The shift report of a month: the stock-in and supplier returns are
    // listed from an index that holds their columns, and the deducted
    // returns are read by an index of the return day that holds the
    // deduction, so only the rows that have one are fetched.
    void shiftReportReadsByItsIndexes()
    {
        ShiftReport::Filter f;
        f.byStaff = false;
        f.range = ShiftReport::Range::Month;
        f.day = f.month = f.from = f.to = QDate(2025, 1, 15);
        f.withStockIn = f.withReturns = true;
        QList<std::pair<QString, QVariantList>> heard;
        setStatementObserver([&heard](const QString &sql, const QVariantList &params, qint64) { heard.append({sql, params}); });
        const ShiftReport::Result r = ShiftReport::run(f, QString());
        setStatementObserver({});
        QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join(QLatin1Char('\n'))));
        int stockReads = 0, deductionReads = 0;
        static const QRegularExpression read(QStringLiteral("^(?:SEARCH|SCAN) (\\S+)(?: USING (?:COVERING )?INDEX (\\S+))?"));
        for (const auto &[sql, params] : std::as_const(heard)) {
            const bool deducted = sql.contains(QStringLiteral("扣金 > 0"));
            QSqlQuery plan(shopDb().connection());
            QVERIFY2(runQuery(plan, QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params), qPrintable(plan.lastError().text()));
            QStringList steps;
            while (plan.next())
                steps << plan.value(QStringLiteral("detail")).toString();
            for (const QString &step : std::as_const(steps)) {
                const QRegularExpressionMatch m = read.match(step);
                const QString table = m.captured(1);
                if (table == QStringLiteral("進書") || table == QStringLiteral("退書")) {
                    ++stockReads;
                    QVERIFY2(step.contains(QStringLiteral(" USING COVERING INDEX ")), qPrintable(sql + QStringLiteral(" | ") + step));
                } else if (deducted && (table == QStringLiteral("外租內閱") || table == QStringLiteral("外租內閱歷史"))) {
                    ++deductionReads;
                    QSqlQuery info(shopDb().connection());
                    QVERIFY(info.exec(QStringLiteral("PRAGMA index_info(\"%1\")").arg(m.captured(2))));
                    QStringList columns;
                    while (info.next())
                        columns << info.value(QStringLiteral("name")).toString();
                    QVERIFY2(columns.value(0) == QStringLiteral("還書日期") && columns.contains(QStringLiteral("扣金")),
                             qPrintable(step + QStringLiteral(" | ") + columns.join(QLatin1Char(' '))));
                }
            }
        }
        QCOMPARE(stockReads, 2);
        QCOMPARE(deductionReads, 2);
    }

    // A page of a paged report, however far down the list: both tables'
    // lines merged in order, the history's read in the order of an index
    // that leads with the day (or the state and the day) from the page's
    // first day on, so the read stops at the page instead of sorting the
    // period's lines.
    void pagesMergeInTheDaysOrder_data()
    {
        QTest::addColumn<int>("report");
        for (int n : {4, 5, 6, 7, 8, 9})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void pagesMergeInTheDaysOrder()
    {
        QFETCH(int, report);
        CounterReports::Filters f;
        f.dateA = QDate(2025, 1, 1);
        f.dateB = QDate(2026, 1, 1);
        f.today = f.dateB;
        const CounterReports::Step step = CounterReports::prepare(report, f);
        QVERIFY(step.query.paged());
        CounterReports::Pages counted = CounterReports::pages(step.query);
        QVERIFY2(counted.result, qPrintable(counted.result.message));
        // Pretend two days of 1,000 lines and a page in the second.
        counted.listing.seekCounts = {{QStringLiteral("2025-12-31"), 1000}, {QStringLiteral("2025-12-30"), 1000}};
        PagedListModel list;
        list.load(counted.listing, 2000);
        const auto [sql, params] = list.pageStatement(1500);  // the page of rows 1401 to 1600
        QVERIFY(sql.contains(QStringLiteral("OFFSET 400")));
        QStringList steps;
        QVERIFY(sqlitePlan(sql, params, &steps));
        const QString all = steps.join(QStringLiteral(" | "));
        QVERIFY2(all.contains(QStringLiteral("MERGE (UNION ALL)")), qPrintable(all));
        static const QRegularExpression history(
            QStringLiteral("SEARCH (?:a|外租內閱歷史) USING INDEX ix_外租內閱歷史_(?:租況_)?日期(?:_動作_還書日期)? \\("));
        QVERIFY2(all.contains(history), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("RIGHT PART OF ORDER BY")), qPrintable(all));
        // Lines returned in the period: the return day too is tested in the
        // index, so a page of old rental days reads only the lines it lists.
        if (report == 6)
            QVERIFY2(all.contains(Schema::indexName(QStringLiteral("外租內閱歷史"),
                                                    {QStringLiteral("租況"), QStringLiteral("日期"), QStringLiteral("動作"),
                                                     QStringLiteral("還書日期")})),
                     qPrintable(all));
        for (const QString &step : std::as_const(steps))
            QVERIFY2(!step.startsWith(QStringLiteral("SCAN ")), qPrintable(all));
    }

    // Report 48, a period's in-shop reading: the history's returned lines
    // of the period tested for the action in the index that holds it, so
    // only the lines listed are read.
    void inShopReadingTestedInTheIndex()
    {
        CounterReports::Filters f;
        f.dateA = QDate(2025, 1, 1);
        f.dateB = QDate(2026, 1, 1);
        const CounterReports::Step step = CounterReports::prepare(48, f);
        QStringList steps;
        QVERIFY(sqlitePlan(step.query.sql, step.query.params, &steps));
        const QString all = steps.join(QStringLiteral(" | "));
        const QString index = Schema::indexName(QStringLiteral("外租內閱歷史"),
                                                {QStringLiteral("租況"), QStringLiteral("日期"), QStringLiteral("動作"),
                                                 QStringLiteral("還書日期")});
        QVERIFY2(all.contains(QStringLiteral("SEARCH 外租內閱歷史 USING INDEX ") + index
                              + QStringLiteral(" (租況=? AND 日期>? AND 日期<?)")),
                 qPrintable(all));
    }

    // Every member's returned lines: the page walks the return days' index
    // from the newest day (stopping at the page's end), not the history's
    // (租況, 日期) index of nearly every line; the totals read the covering
    // date index, not each row.
    void everyMembersReturnedPageByReturnDay()
    {
        QList<std::pair<QString, QVariantList>> heard;
        setStatementObserver([&heard](const QString &sql, const QVariantList &params, qint64) { heard.append({sql, params}); });
        const MemberHistory::Tab tab = MemberHistory::returned(MemberHistory::Scope::everyone(0, 500), QString());
        setStatementObserver({});
        QVERIFY2(tab.error.isEmpty(), qPrintable(tab.error));
        QCOMPARE(heard.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QSqlQuery plan(shopDb().connection());
            QVERIFY2(runQuery(plan, QStringLiteral("EXPLAIN QUERY PLAN ") + heard.at(i).first, heard.at(i).second),
                     qPrintable(plan.lastError().text()));
            int reads = 0;
            while (plan.next()) {
                const QString step = plan.value(QStringLiteral("detail")).toString();
                for (const QString &table : {QStringLiteral("外租內閱歷史"), QStringLiteral("外租內閱")}) {
                    if (!step.contains(QRegularExpression(QStringLiteral("^(SEARCH|SCAN) ") + table + QStringLiteral(" "))))
                        continue;
                    ++reads;
                    const QString want = i == 0 ? QStringLiteral(" USING INDEX ")
                                                      + Schema::indexName(table, {QStringLiteral("還書日期"), QStringLiteral("卡號")})
                                                : QStringLiteral(" USING COVERING INDEX ");
                    QVERIFY2(step.contains(want), qPrintable(heard.at(i).first + QStringLiteral(" | ") + step));
                }
            }
            QCOMPARE(reads, 2);
        }
    }

    // The walk-in card's returned lines, matched in any letter case: picked
    // by row id from a covering index that holds the card and the state (the
    // card's, or the narrower one of the return days), not found by reading
    // every line of the shop.
    void walkInReturnedByRowIds()
    {
        QList<std::pair<QString, QVariantList>> heard;
        setStatementObserver([&heard](const QString &sql, const QVariantList &params, qint64) { heard.append({sql, params}); });
        const MemberHistory::Tab tab = MemberHistory::returned(MemberHistory::Scope::of(kWalkInCard), QStringLiteral("內閱"));
        setStatementObserver({});
        QVERIFY2(tab.error.isEmpty(), qPrintable(tab.error));
        QCOMPARE(heard.size(), 2);
        for (const auto &[sql, params] : std::as_const(heard)) {
            QSqlQuery plan(shopDb().connection());
            QVERIFY2(runQuery(plan, QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params), qPrintable(plan.lastError().text()));
            int byCard = 0;
            while (plan.next()) {
                const QString step = plan.value(QStringLiteral("detail")).toString();
                for (const QString &table : {QStringLiteral("外租內閱歷史"), QStringLiteral("外租內閱")}) {
                    if (!step.contains(QRegularExpression(QStringLiteral("^(SEARCH|SCAN) ") + table + QStringLiteral(" "))))
                        continue;
                    const bool byRowId = step.contains(QStringLiteral(" USING INTEGER PRIMARY KEY "));
                    const bool cardIndex = step.contains(QStringLiteral(" USING COVERING INDEX ix_") + table + QStringLiteral("_卡號"))
                        || step.contains(QStringLiteral(" USING COVERING INDEX ix_") + table + QStringLiteral("_還書日期_卡號_租況"));
                    byCard += cardIndex ? 1 : 0;
                    QVERIFY2(byRowId || cardIndex, qPrintable(sql + QStringLiteral(" | ") + step));
                }
            }
            QCOMPARE(byCard, 2);
        }
    }

    void noFullScan()
    {
        QFETCH(QString, sql);
        QFETCH(int, marks);
        QFETCH(QStringList, indexes);
        QSqlQuery plan(shopDb().connection());
        QVERIFY2(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql), qPrintable(plan.lastError().text()));
        for (int i = 0; i < marks; ++i)
            plan.addBindValue(QStringLiteral("1"));
        QVERIFY2(plan.exec(), qPrintable(plan.lastError().text()));
        QStringList steps;
        while (plan.next())
            steps << plan.value(QStringLiteral("detail")).toString();
        const QString all = steps.join(QStringLiteral(" | "));
        QVERIFY2(!steps.isEmpty(), "no plan");
        for (const QString &step : steps)
            for (const QString &table : kLargeTables)
                QVERIFY2(!(step.startsWith(QStringLiteral("SCAN ") + table)
                           && (step.size() == 5 + table.size() || step.at(5 + table.size()) == QLatin1Char(' '))
                           && !step.contains(QStringLiteral(" INDEX "))),
                         qPrintable(all));
        for (const QString &index : indexes)
            QVERIFY2(all.contains(index), qPrintable(index + QStringLiteral(" not used: ") + all));
    }

    // Report 46, every points member with the newest of their purchases:
    // one seek of each member's card in the purchases' (卡號, 日期, 時間,
    // rid) index, newest first; never a walk down the day's index past the
    // other cards' purchases, which a member who never bought makes whole.
    void newestPurchaseByTheCard()
    {
        CounterReports::Filters f;
        const CounterReports::Step step = CounterReports::prepare(46, f);
        QVERIFY2(step.result, qPrintable(step.result.message));
        QStringList steps;
        QVERIFY(sqlitePlan(step.query.sql, step.query.params, &steps));
        const QString all = steps.join(QStringLiteral(" | "));
        const QString index = Schema::indexName(QStringLiteral("購點記錄"), {QStringLiteral("卡號"), QStringLiteral("日期"),
                                                                         QStringLiteral("時間"), kRowId});
        QVERIFY2(all.contains(QStringLiteral("SEARCH n USING COVERING INDEX ") + index + QStringLiteral(" (卡號=?)")),
                 qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("SEARCH p USING INTEGER PRIMARY KEY (rowid=?)")), qPrintable(all));
        for (const QString &step : std::as_const(steps))
            QVERIFY2(!step.contains(QRegularExpression(QStringLiteral("^SCAN [np]( |$)"))) && !step.contains(QStringLiteral("TEMP B-TREE")),
                     qPrintable(all));
    }
    // The same on PostgreSQL, over purchases it has statistics of: 40,000
    // by 2,000 cards over 400 days, and as many points members again who
    // never bought.
    void onTheServerNewestPurchaseByTheCard()
    {
        QSqlQuery q(shopDb().connection());
        for (const QString &sql :
             {QStringLiteral("INSERT INTO 購點記錄 (員工, 卡號, 日期, 時間, 購買金額, 配發點數, 原點數, 新點數) "
                             "SELECT '甲', 'Q' || (n % 2000), to_char(DATE '2025-01-01' + (n % 400), 'YYYY-MM-DD'), "
                             "'10:00:00', 500, 50, 0, 5000 FROM generate_series(1, 40000) n"),
              QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別) SELECT 'Q' || n, '王', '點數' FROM generate_series(0, 3999) n"),
              QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) SELECT 'Q' || n, 100 FROM generate_series(0, 3999) n"),
              QStringLiteral("ANALYZE 購點記錄"), QStringLiteral("ANALYZE 客戶資料"), QStringLiteral("ANALYZE 點數會員")})
            QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        CounterReports::Filters f;
        const CounterReports::Step step = CounterReports::prepare(46, f);
        QVERIFY2(step.result, qPrintable(step.result.message));
        const QString all = serverPlan(step.query.sql, step.query.params).join(QLatin1Char('\n'));
        QVERIFY(!all.isEmpty());
        const QString index = Schema::indexName(QStringLiteral("購點記錄"), {QStringLiteral("卡號"), QStringLiteral("日期"),
                                                                         QStringLiteral("時間"), kRowId});
        QVERIFY2(all.contains(QRegularExpression(QStringLiteral("Index (Only )?Scan Backward using ") + index
                                                 + QStringLiteral(" on 購點記錄 n"))),
                 qPrintable(all));
        // The newest purchase is found by the seek alone; its row may then be
        // fetched by its id or, for many members, in one pass of the table.
        QVERIFY2(!all.contains(QStringLiteral("Seq Scan on 購點記錄 n")), qPrintable(all));
        QVERIFY2(!all.contains(Schema::indexName(QStringLiteral("購點記錄"), {QStringLiteral("日期")}) + QLatin1Char(' ')),
                 qPrintable(all));
    }

    // The sign-in's offers on the server: each name's books sought in the
    // index of the series or the author (5,000 books of 500 series and 300
    // authors, a third of them single copies in stock), never the whole
    // catalogue read.
    void onTheServerOffersByTheName_data()
    {
        QTest::addColumn<int>("basis");
        QTest::newRow("by series") << int(Recommendations::Basis::Series);
        QTest::newRow("by author") << int(Recommendations::Basis::Author);
    }
    void onTheServerOffersByTheName()
    {
        QFETCH(int, basis);
        if (QSqlQuery q(shopDb().connection());
            !q.exec(QStringLiteral("SELECT 1 FROM 店內書籍 WHERE 國際書碼 = 'R0'")) || !q.next()) {
            for (const QString &sql :
                 {QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 系列, 作者, 類別, 櫃位, 庫存) "
                                 "SELECT 'R' || n, 'S' || (n % 500), 'S' || (n % 500), 'A' || (n % 300), '漫畫', 'A1', n % 3 "
                                 "FROM generate_series(0, 4999) n"),
                  QStringLiteral("ANALYZE 店內書籍")})
                QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        }
        using namespace Recommendations;
        const Basis b = Basis(basis);
        const QStringList names = b == Basis::Series ? QStringList{QStringLiteral("S1"), QStringLiteral("S2")}
                                                     : QStringList{QStringLiteral("A1"), QStringLiteral("A2")};
        QList<std::pair<QString, QVariantList>> heard;
        setStatementObserver([&heard](const QString &sql, const QVariantList &params, qint64) { heard.append({sql, params}); });
        const QList<Offer> offered = offers(QStringLiteral("V1"), names, b, Grain::Title, kPerNameAtSignIn);
        setStatementObserver({});
        QVERIFY(!offered.isEmpty());
        QCOMPARE(heard.size(), 1);
        const QString all = serverPlan(heard.first().first, heard.first().second).join(QLatin1Char('\n'));
        const QString index =
            Schema::indexName(QStringLiteral("店內書籍"), {b == Basis::Series ? QStringLiteral("系列") : QStringLiteral("作者")});
        QVERIFY2(all.contains(QRegularExpression(QStringLiteral("(Index Scan using %1 on 店內書籍|Bitmap Index Scan on %1(?=\\s|$))")
                                                     .arg(QRegularExpression::escape(index)))),
                 qPrintable(all));
        QVERIFY2(!all.contains(QStringLiteral("Seq Scan on 店內書籍")), qPrintable(all));
    }
};

QTEST_MAIN(TestQueryPlans)
#include "tstdb_queryplans.moc"
