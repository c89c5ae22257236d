// The fee rules as the scan reads them from the shop database: of two rules
// that fit a book alike, the one entered first decides, on either backend.
#include "TestShop.h"

#include "core/Records.h"
#include "counter/FeeQuote.h"
#include "db/QueryFacade.h"

#include <QtTest>

namespace {
void flatRule(qint64 priceLow, qint64 oldTakeOut)
{
    const SqlResult r = MSSQLMod::ExecSql(
        QStringLiteral("INSERT INTO 租書設定 (會員類別, 書籍類別, 書價, 書低價, 預繳金額, 舊外租) VALUES ('零租', '全部', 0, ?, 0, ?)"),
        {Money::whole(priceLow).toColumn(), Money::whole(oldTakeOut).toColumn()});
    if (!r)
        qFatal("%s", qPrintable(r.error));
}
}  // namespace

class TestFeeQuoteDb : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    void cleanup() { shop.reset(); }

    void theRuleEnteredFirstDecides()
    {
        // The editor lists the second rule first (by 書低價); a flat rule
        // ignores its band, so both fit.
        flatRule(50, 12);
        flatRule(0, 30);
        FeeQuote::BookTerms book;
        book.category = QStringLiteral("漫畫");
        const FeeQuote::Quote q = FeeQuote::lookUp(QStringLiteral("零租"), book, 0, QDate(2026, 5, 20));
        QVERIFY(q.found);
        QCOMPARE(q.takeOut, Money::whole(12));
        QCOMPARE(FeeRules::rulesFor(QStringLiteral("零租")).first().oldTakeOut, Money::whole(30));
    }
};

QTEST_GUILESS_MAIN(TestFeeQuoteDb)
#include "tstdb_feequote.moc"
