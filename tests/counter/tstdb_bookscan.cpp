// The scan's repeat check: a returned line of the card with the scanned
// code, or with the book's title and volume as the catalogue has them; the
// history's lines before the live table's, the oldest first; the question
// shows the line's own title and volume.
#include "TestShop.h"
#include "ShopRows.h"

#include "counter/BookScan.h"

#include <QtTest>

using namespace ShopRows;

class TestBookScanLines : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 集數) VALUES ('B1', '海賊王', 100)"));
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 集數) VALUES ('B2', '', 100)"));
    }
    void cleanup() { shop.reset(); }

    void rentedBefore_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("lines");  // "table card state code title volume", ';' between lines (h: history)
        QTest::addColumn<QString>("shown");  // the line's title and volume, empty for none
        QTest::newRow("no lines") << "B1" << "" << "";
        QTest::newRow("the code, returned under an old title") << "B1" << "h V1 已還 B1 舊名 200" << "舊名 2";
        QTest::newRow("the code, still out") << "B1" << "l V1 已租 B1 海賊王 100" << "";
        QTest::newRow("the code, another card") << "B1" << "h V2 已還 B1 海賊王 100" << "";
        QTest::newRow("the title and volume under another code") << "B1" << "l V1 已還 B9 海賊王 100" << "海賊王 1";
        QTest::newRow("the title, another volume") << "B1" << "l V1 已還 B9 海賊王 200" << "";
        QTest::newRow("the history before the live table")
            << "B1" << "l V1 已還 B1 今名 100;h V1 已還 B9 海賊王 100" << "海賊王 1";
        QTest::newRow("the oldest line first") << "B1" << "h V1 已還 B1 甲 100;h V1 已還 B9 海賊王 100" << "甲 1";
        QTest::newRow("an untitled book by its code only") << "B2" << "h V1 已還 B8 _ 100" << "";
        QTest::newRow("an untitled book's own code") << "B2" << "h V1 已還 B2 _ 100" << " 1";
        QTest::newRow("a book not on file, by its code") << "B7" << "l V1 已還 B7 乙 300" << "乙 3";
    }
    void rentedBefore()
    {
        QFETCH(QString, code);
        QFETCH(QString, lines);
        for (const QString &l : lines.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList f = l.split(QLatin1Char(' '));
            exec(QStringLiteral("INSERT INTO %1 (卡號, 租況, 國際書碼, 書名, 集數) VALUES (?, ?, ?, ?, ?)")
                     .arg(f[0] == QStringLiteral("h") ? QStringLiteral("外租內閱歷史") : QStringLiteral("外租內閱")),
                 {f[1], f[2], f[3], f[4] == QStringLiteral("_") ? QString(QLatin1String("")) : f[4], f[5].toLongLong()});
        }
        const std::optional<BookScan::RentedBefore> found = BookScan::rentedBefore(QStringLiteral("V1"), code);
        QTEST(found ? found->title + QLatin1Char(' ') + found->volume.text() : QString(), "shown");
    }
};

QTEST_MAIN(TestBookScanLines)
#include "tstdb_bookscan.moc"
