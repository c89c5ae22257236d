// The money boxes that hand an amount to a posting or a rule, read as money:
// an amount below 0, past the shop's range, with a third decimal or none at
// all is refused naming the box and nothing is stored; a valid amount is
// stored exactly as typed.
#include "TestShop.h"

#include "booths/BoothCheckout.h"
#include "core/Clock.h"
#include "core/Records.h"
#include "counter/CartAdjust.h"
#include "counter/PreOrders.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "settings/PointPackages.h"
#include "staff/ShopExpenses.h"

#include <QtTest>

using namespace MSSQLMod;

namespace {

// The value travels through the data table as an int column and is cast back in the test, so a new
// box needs its case in typeInto and its row in boxes.
enum Box { ExpenseAdded, ExpenseChanged, PreOrderDeposit, CartDiscount, PointsPrice, PointsCount, BoothPaid };

// Reads amounts as the column holds them: an expense of 10 comes back as 1000, while a pre-order
// deposit of 40 comes back as 40. toLongLong gives 0 for a value that is no number.
qint64 scalar(const QString &sql) { return shopDb().scalar(sql).toLongLong(); }

}  // namespace

class TestMoneyBoxes : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    // What the box's posting or check answers for the typed text, and (for a
    // posting) what it left stored: the amount in hundredths, or -1 for nothing.
    QString typeInto(Box box, const QString &typed, qint64 *stored)
    {
        *stored = -1;
        switch (box) {
        case ExpenseAdded: {
            const PostingResult r = ShopExpenses::add(QStringLiteral("店員"), QStringLiteral("文具"), typed, QString());
            // The row count comes first because a bare SELECT could not tell an empty table from a
            // stored amount of 0.
            if (scalar(QStringLiteral("SELECT COUNT(*) FROM 店內支出記錄")) > 0)
                *stored = scalar(QStringLiteral("SELECT 金額 FROM 店內支出記錄"));
            return r.message;
        }
        case ExpenseChanged: {
            // A change needs an expense to work on. If the setup is refused, "fixture" matches no
            // expected refusal, so the row fails instead of passing by accident.
            if (!ShopExpenses::add(QStringLiteral("店員"), QStringLiteral("文具"), QStringLiteral("10"), QString()).done())
                return QStringLiteral("fixture");
            const qint64 row = scalar(QStringLiteral("SELECT rid FROM 店內支出記錄"));
            const PostingResult r = ShopExpenses::change(row, QStringLiteral("店長"), QStringLiteral("文具"), typed, QString());
            // An unchanged 1000 counts as nothing stored, so the valid amount for this box must
            // differ from 10; the table uses 0.01, which reads back as 1.
            const qint64 now = scalar(QStringLiteral("SELECT 金額 FROM 店內支出記錄"));
            *stored = now == 1000 ? -1 : now;  // the 10 it held: nothing stored
            return r.message;
        }
        case PreOrderDeposit: {
            (void)ExecSql(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名) VALUES ('V001', '王小明')"));
            const PostingResult r = PreOrders::add(
                QStringLiteral("V001"), {QStringLiteral("海賊王"), typed, QStringLiteral("99999999"), QString()},
                QStringLiteral("店員"));
            // Both tables are counted, so a refusal that leaves a row in just one of them still
            // shows up as something stored.
            const qint64 rows = scalar(QStringLiteral("SELECT COUNT(*) FROM 預購記錄"));
            const qint64 journal = scalar(QStringLiteral("SELECT COUNT(*) FROM 預購訂金記錄"));
            if (rows > 0 || journal > 0) {
                // 訂金 and its journal row, in whole 元: both the amount typed.
                const qint64 deposit = scalar(QStringLiteral("SELECT 訂金 FROM 預購記錄"));
                // A missing journal row gives -1 here. A deposit that differs from its journal
                // then yields -2, which no data row expects; a matching 40 and 40 yields 4000.
                const qint64 journalled = journal > 0 ? scalar(QStringLiteral("SELECT 金額 FROM 預購訂金記錄")) : -1;
                *stored = deposit == journalled ? deposit * 100 : -2;
            }
            return r.message;
        }
        case CartDiscount: {
            CartAdjust::Discount d;
            const PostingResult r = CartAdjust::discountAfterScan(QStringLiteral("99999999.99"), typed, &d);
            // Nothing is posted for a discount, so the amount taken is worked out from the two
            // rents: 99999999.99 less the new rent is 12.34, or 1234 hundredths.
            if (r)
                *stored = d.before.hundredths() - d.newRent.hundredths();
            return r.message;
        }
        case PointsPrice:
        case PointsCount: {
            PointPackages::Form form;
            // Every other box holds a valid number, so the first refusal can come only from the
            // box under test, index 0 for the price and 1 for the count. This is a check alone,
            // and stored stays -1 even for a valid entry.
            form.Txt = {QStringLiteral("100"), QStringLiteral("120"), QStringLiteral("100"), QStringLiteral("0"),
                        QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
            form.Txt[box == PointsPrice ? 0 : 1] = typed;
            form.anyCategoryTicked = true;
            const auto refusal = PointPackages::firstRefusal(form);
            return refusal ? refusal->message : QString();
        }
        case BoothPaid:
            return BoothCheckout::paidRefusal(typed);
        }
        return {};
    }

private slots:
    void init()
    {
        resetRecords();
        // A new shop for each data row lets typeInto read its tables without a WHERE: the only
        // expense or pre-order there is the row's own.
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
    }
    void cleanup()
    {
        Clock::reset();
        shop.reset();
    }

    void everyMoneyBoxReadsMoney_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");  // empty: taken
        QTest::addColumn<qint64>("stored");    // hundredths; -1 nothing
        const struct {
            Box box;
            const char *name;
            const char *range;   // the refusal of -5 and of 100000000
            const char *places;  // of 12.345 and 0.001
            const char *empty;
            const char *valid;
            qint64 validStored;
        } boxes[] = {
            {ExpenseAdded, "店內支出 新增", "〔金額〕必須介於 0 至 99999999.99", "〔金額〕最多 2 位小數", "〔金額〕不可空白",
             "12.34", 1234},
            {ExpenseChanged, "店內支出 儲存", "〔金額〕必須介於 0 至 99999999.99", "〔金額〕最多 2 位小數",
             "〔金額〕不可空白", "0.01", 1},
            {PreOrderDeposit, "預購 已收訂金", "〔已收訂金〕必須介於 0 至 99999999", "〔已收訂金〕必須是整數",
             "〔已收訂金〕不可空白", "40", 4000},
            {CartDiscount, "折讓金", "〔折讓金〕必須介於 0 至 99999999.99", "〔折讓金〕最多 2 位小數", "折讓金必須是數值", "12.34", 1234},
            {PointsPrice, "點數設定 購買金額", "〔購買金額〕必須介於 0 至 99999999", "購買金額必須是整數!!",
             "〔購買金額〕不可空白", "99999999", -1},
            {PointsCount, "點數設定 配發點數", "〔配發點數〕必須介於 0 至 99999999", "配發點數必須是整數!!",
             "〔配發點數〕不可空白", "0", -1},
            {BoothPaid, "包廂 實收", "〔實收〕必須介於 0 至 99999999.99", "〔實收〕最多 2 位小數", "", "99999999.99", -1},
        };
        // Seven boxes with seven entries each make 49 rows. The wording differs by box, as
        // whole-number boxes refuse 12.345 for not being an integer and the others for a third
        // decimal.
        for (const auto &b : boxes) {
            const QString name = QString::fromUtf8(b.name);
            const QString range = QString::fromUtf8(b.range);
            QTest::newRow(qPrintable(name + QStringLiteral(": -5")))
                << int(b.box) << "-5" << (b.box == CartDiscount ? QStringLiteral("折讓金不可小於零") : range) << qint64(-1);
            QTest::newRow(qPrintable(name + QStringLiteral(": 100000000"))) << int(b.box) << "100000000" << range << qint64(-1);
            // Twenty nines exceed what a qint64 holds (about 9.2 × 10^18), so this must end in the
            // range refusal and not in a wrapped number.
            QTest::newRow(qPrintable(name + QStringLiteral(": 20 nines")))
                << int(b.box) << "99999999999999999999" << range << qint64(-1);
            QTest::newRow(qPrintable(name + QStringLiteral(": 12.345")))
                << int(b.box) << "12.345" << QString::fromUtf8(b.places) << qint64(-1);
            // Rounded to two places this would become 0, an amount in range; it has to be refused
            // instead.
            QTest::newRow(qPrintable(name + QStringLiteral(": 0.001")))
                << int(b.box) << "0.001" << QString::fromUtf8(b.places) << qint64(-1);
            // An empty 實收 is the exact amount paid.
            QTest::newRow(qPrintable(name + QStringLiteral(": empty")))
                << int(b.box) << "" << QString::fromUtf8(b.empty) << qint64(-1);
            QTest::newRow(qPrintable(name + QStringLiteral(": ") + QString::fromUtf8(b.valid)))
                << int(b.box) << b.valid << QString() << b.validStored;
        }
    }
    void everyMoneyBoxReadsMoney()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(qint64, stored);
        qint64 left = -1;
        // A null and an empty QString compare equal, so a box that takes the entry may answer with
        // either.
        QCOMPARE(typeInto(Box(box), typed, &left), refusal);
        QCOMPARE(left, stored);
    }
};

QTEST_MAIN(TestMoneyBoxes)
#include "tstdb_moneyboxes.moc"
