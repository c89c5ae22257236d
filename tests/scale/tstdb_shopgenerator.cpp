// The made-up shop of the benchmark at a tiny size: the same seed writes the
// same rows, another seed other rows, and the shop holds together as the
// counter reads it (stock against open lines, cards and books of the lines,
// class rows, rules for every class, settled lines in the history).
#include "TestShop.h"
#include "ShopRows.h"

#include "counter/FeeQuote.h"
#include "maintenance/RentalHistory.h"
#include "scale/ShopGenerator.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace ShopRows;

namespace {

const ShopGenerator::Size kTiny{300, 60, 2000};
const QDate kToday(2026, 3, 10);

const QStringList &generatedTables()
{
    static const QStringList t{"店內書籍", "客戶資料", "點數會員", "包月會員", "會員入方案", "租書設定",
                               "還書設定", "回饋優惠", "外租內閱", "外租內閱歷史"};
    return t;
}

// Every row of the generated tables, in row-id order, as one hash.
QByteArray digest()
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString &table : generatedTables()) {
        QSqlQuery q(shopDb().connection());
        if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rid").arg(table)))
            qFatal("%s: %s", qPrintable(table), qPrintable(shopDb().failureText(q)));
        h.addData(table.toUtf8());
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                h.addData((q.value(i).toString() + QLatin1Char('|')).toUtf8());
    }
    return h.result();
}

}  // namespace

class TestShopGenerator : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    ShopGenerator::Shop generated(quint64 seed)
    {
        shop = std::make_unique<TestShop>();
        QString why;
        if (!shop->open(&why))
            qFatal("%s", qPrintable(why));
        ShopGenerator::Shop s;
        const PostingResult r = ShopGenerator::generate(kTiny, seed, kToday, &s);
        if (!r)
            qFatal("%s", qPrintable(r.message));
        return s;
    }

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    void cleanup() { shop.reset(); }

    void sameSeedSameShop()
    {
        generated(42);
        const QByteArray first = digest();
        generated(42);
        QCOMPARE(digest(), first);
        generated(43);
        QVERIFY(digest() != first);
    }

    void shopHoldsTogether()
    {
        const ShopGenerator::Shop s = generated(7);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")), kTiny.books);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT 卡號) FROM 客戶資料")), kTiny.members);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱")) + count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱歷史")),
                 kTiny.rentals);
        // The shop is busy enough for every case the counter meets.
        QVERIFY(s.openLines > 0 && s.overdueLines > 0 && s.overdueLines < s.openLines);
        QVERIFY(s.pendingRebates > 0 && s.settledToday > 0 && s.historyLines > s.liveLines);

        // Stock: each book's copies less its open lines, never below none.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 庫存 < 0")), 0);
        const qint64 open = count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 租況 = '已租'"));
        QCOMPARE(open, s.openLines);
        QCOMPARE(count(QStringLiteral("SELECT SUM(庫存) FROM 店內書籍")) + open, s.copies);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 租況 = '已租' AND 限還日期 < ?"),
                       {kToday.toString(Qt::ISODate)}),
                 s.overdueLines);

        // Every line's member and book exist, in both tables.
        for (const QString &t : {QStringLiteral("外租內閱"), QStringLiteral("外租內閱歷史")}) {
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 r WHERE NOT EXISTS "
                                          "(SELECT 1 FROM 客戶資料 m WHERE m.卡號 = r.卡號 AND m.類別 = r.會員類別)").arg(t)), 0);
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 r WHERE NOT EXISTS "
                                          "(SELECT 1 FROM 店內書籍 b WHERE b.國際書碼 = r.國際書碼)").arg(t)), 0);
        }

        // Each points and monthly member has its class row, and no one else.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 m JOIN 點數會員 p ON p.卡號 = m.卡號 WHERE m.類別 = '點數'")),
                 count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 類別 = '點數'")));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點數會員")), count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 類別 = '點數'")));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 m JOIN 包月會員 p ON p.卡號 = m.卡號 WHERE m.類別 = '包月'")),
                 count(QStringLiteral("SELECT COUNT(*) FROM 包月會員")));
        QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 租扣押 = 1 AND 押金 > 0")) > 0);

        // Settled lines are in the history, except today's returns.
        const RentalHistory::Counts c = RentalHistory::counts();
        QCOMPARE(c.error, QString());
        QCOMPARE(c.historyOut, 0);
        QCOMPARE(c.liveSettled, s.settledToday);
        QCOMPARE(c.liveOut, s.openLines);
    }

    // A scanned book of every category finds a fee rule in every class.
    void rulesServeEveryClass_data()
    {
        QTest::addColumn<QString>("cls");
        for (const char *c : {"零租", "點數", "包月", "內閱"})
            QTest::newRow(c) << QString::fromUtf8(c);
    }
    void rulesServeEveryClass()
    {
        QFETCH(QString, cls);
        generated(7);
        Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT DISTINCT 類別 FROM 店內書籍"));
        QVERIFY(rs.ok() && !rs.isEOF());
        for (; !rs.isEOF(); rs.MoveNext()) {
            FeeQuote::BookTerms book;
            book.category = rs.text(QStringLiteral("類別"));
            book.created = kToday.addDays(-400);
            QVERIFY2(FeeQuote::lookUp(cls, book, 0, kToday).found, qPrintable(book.category));
        }
    }
};

QTEST_GUILESS_MAIN(TestShopGenerator)
#include "tstdb_shopgenerator.moc"
