// Books offered to a member from the member's rental history: the ranking of
// names over both rental tables, the offer of books with exactly one copy the
// member has not rented (by title or by volume), and a name's whole list.
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Money.h"
#include "counter/Recommendations.h"
#include "db/QueryFacade.h"

#include <QtTest>

using namespace Recommendations;

using namespace ShopRows;

namespace {

void book(const QString &code, const QString &title, int volume, const QVariant &author, const QVariant &series,
          int stock)
{
    exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 集數, 類別, 櫃位, 作者, 系列, 庫存)"
                        " VALUES (?, ?, ?, '漫畫', 'A1', ?, ?, ?)"),
         {code, title, Money::whole(volume).toColumn(), author, series, stock});
}

void line(const QString &table, const QString &card, const QString &code, const QString &title, int count,
          const QString &status = QStringLiteral("已還"))
{
    exec(QStringLiteral("INSERT INTO %1 (卡號, 國際書碼, 書名, 數量, 租況) VALUES (?, ?, ?, ?, ?)").arg(table),
         {card, code, title, count, status});
}

QStringList rows(const QList<Offer> &offers)
{
    QStringList out;
    for (const Offer &o : offers)
        out << QStringLiteral("%1 %2 %3").arg(o.number).arg(o.title, o.name);
    return out;
}
}  // namespace

class TestRecommendations : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        const QVariant none;
        book(QStringLiteral("A1"), QStringLiteral("海賊"), 1, QStringLiteral("甲"), QStringLiteral("S甲"), 1);
        book(QStringLiteral("A2"), QStringLiteral("海賊"), 2, QStringLiteral("甲"), QStringLiteral("S甲"), 1);
        book(QStringLiteral("A3"), QStringLiteral("甲新作"), 1, QStringLiteral("甲"), QStringLiteral("S甲"), 1);
        book(QStringLiteral("A5"), QStringLiteral("甲外傳"), 1, QStringLiteral("甲"), QStringLiteral("S甲"), 2);
        book(QStringLiteral("A6"), QStringLiteral("甲畫集"), 1, QStringLiteral("甲"), QStringLiteral("S甲"), 0);
        book(QStringLiteral("B1"), QStringLiteral("乙書"), 1, QStringLiteral("乙"), QStringLiteral("S乙"), 1);
        book(QStringLiteral("B2"), QStringLiteral("乙後傳"), 1, QStringLiteral("乙"), QStringLiteral("S乙"), 1);
        book(QStringLiteral("C1"), QStringLiteral("丙書一"), 1, QStringLiteral("O'Neil"), none, 1);
        book(QStringLiteral("C2"), QStringLiteral("丙書二"), 2, QStringLiteral("O'Neil"), none, 1);

        // Member V1: 甲 3 (a line of 2 in the history, one open), 乙 2, O'Neil 1.
        line(QStringLiteral("外租內閱歷史"), QStringLiteral("V1"), QStringLiteral("A1"), QStringLiteral("海賊"), 2);
        line(QStringLiteral("外租內閱"), QStringLiteral("V1"), QStringLiteral("A1"), QStringLiteral("海賊"), 1,
             QStringLiteral("已租"));
        line(QStringLiteral("外租內閱歷史"), QStringLiteral("V1"), QStringLiteral("B1"), QStringLiteral("乙書"), 1);
        line(QStringLiteral("外租內閱"), QStringLiteral("V1"), QStringLiteral("B1"), QStringLiteral("乙書"), 1,
             QStringLiteral("已退"));
        line(QStringLiteral("外租內閱"), QStringLiteral("V1"), QStringLiteral("C1"), QStringLiteral("丙書一"), 1);
        // Books no longer in the catalogue count for the empty name; an open
        // one is left out of the author ranking altogether.
        line(QStringLiteral("外租內閱"), QStringLiteral("V1"), QStringLiteral("GONE"), QStringLiteral("消失"), 5);
        line(QStringLiteral("外租內閱歷史"), QStringLiteral("V1"), QStringLiteral("GONE2"), QStringLiteral("消失二"), 1);
        // Another member's lines count for nobody else.
        line(QStringLiteral("外租內閱"), QStringLiteral("V2"), QStringLiteral("B2"), QStringLiteral("乙後傳"), 9);
        // V3 rents one author only.
        line(QStringLiteral("外租內閱歷史"), QStringLiteral("V3"), QStringLiteral("A1"), QStringLiteral("海賊"), 4);
    }
    void cleanup() { shop.reset(); }

    void ranking_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<int>("basis");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("authors, most rented first, as stored")
            << "V1" << int(Basis::Author) << QStringList{"甲", "乙", "O'Neil"};
        // The empty series (7 books) ranks first but is not listed.
        QTest::newRow("series, the empty name dropped") << "V1" << int(Basis::Series) << QStringList{"S甲", "S乙"};
        QTest::newRow("one author only") << "V3" << int(Basis::Author) << QStringList{"甲"};
        QTest::newRow("no member") << "" << int(Basis::Author) << QStringList{};
    }
    void ranking()
    {
        QFETCH(QString, card);
        QFETCH(int, basis);
        QFETCH(QStringList, names);
        QCOMPARE(rankedNames(card, Basis(basis)), names);
    }

    void tenNamesAtMost()
    {
        for (int i = 0; i < 12; ++i) {
            const QString code = QStringLiteral("N%1").arg(i);
            book(code, QStringLiteral("書%1").arg(i), 1, QStringLiteral("作者%1").arg(i, 2, 10, QLatin1Char('0')), {},
                 1);
            line(QStringLiteral("外租內閱歷史"), QStringLiteral("V9"), code, QStringLiteral("書%1").arg(i), 20 - i);
        }
        const QStringList names = rankedNames(QStringLiteral("V9"), Basis::Author);
        QCOMPARE(names.size(), 10);
        QCOMPARE(names.first(), QStringLiteral("作者00"));
        QCOMPARE(names.last(), QStringLiteral("作者09"));
    }

    void offer_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<int>("grain");
        QTest::addColumn<int>("perName");
        QTest::addColumn<QStringList>("expected");
        // By title 海賊 is out: the member rented the title (volume 1). Stock 2
        // and stock 0 are never offered; O'Neil is offered under that name.
        QTest::newRow("by title") << "V1" << int(Grain::Title) << 20
                                  << QStringList{"1 甲新作 甲", "2 乙後傳 乙", "3 丙書二 O'Neil"};
        // By volume only the rented code is out, so volume 2 of 海賊 is offered.
        QTest::newRow("by volume") << "V1" << int(Grain::Volume) << 20
                                   << QStringList{"1 海賊-2集 甲", "2 甲新作-1集 甲", "3 乙後傳-1集 乙",
                                                  "4 丙書二-2集 O'Neil"};
        QTest::newRow("at most n per name") << "V1" << int(Grain::Volume) << 1
                                            << QStringList{"1 海賊-2集 甲", "2 乙後傳-1集 乙", "3 丙書二-2集 O'Neil"};
        QTest::newRow("one name gives no offer") << "V3" << int(Grain::Title) << 20 << QStringList{};
    }
    void offer()
    {
        QFETCH(QString, card);
        QFETCH(int, grain);
        QFETCH(int, perName);
        QFETCH(QStringList, expected);
        const QStringList names = rankedNames(card, Basis::Author);
        QCOMPARE(rows(offers(card, names, Basis::Author, Grain(grain), perName)), expected);
    }

    // An author with an apostrophe is offered, and a title with one counts as
    // rented although the rental line keeps it without the apostrophe.
    void apostrophesInNamesAndTitles()
    {
        book(QStringLiteral("D1"), QStringLiteral("Tom's"), 1, QStringLiteral("O'Neil"), {}, 1);
        line(QStringLiteral("外租內閱歷史"), QStringLiteral("V5"), QStringLiteral("C1"), QStringLiteral("丙書一"), 2);
        line(QStringLiteral("外租內閱歷史"), QStringLiteral("V5"), QStringLiteral("D1"), QStringLiteral("Toms"), 1);
        line(QStringLiteral("外租內閱歷史"), QStringLiteral("V5"), QStringLiteral("B1"), QStringLiteral("乙書"), 1);
        const QStringList names = rankedNames(QStringLiteral("V5"), Basis::Author);
        QCOMPARE(names, (QStringList{"O'Neil", "乙"}));
        QCOMPARE(rows(offers(QStringLiteral("V5"), names, Basis::Author, Grain::Title, 20)),
                 (QStringList{"1 丙書二 O'Neil", "2 乙後傳 乙"}));
        QStringList titles;
        for (const Offer &o : booksOfName(QStringLiteral("O'Neil"), Basis::Author))
            titles << o.title;
        titles.sort();
        QCOMPARE(titles, (QStringList{"Tom's", "丙書一", "丙書二"}));
    }

    void namesBooks()
    {
        // Every title of the name, whatever its stock or the member's history.
        QCOMPARE(rows(booksOfName(QStringLiteral("甲"), Basis::Author)),
                 (QStringList{"1 甲畫集 甲", "2 甲新作 甲", "3 甲外傳 甲", "4 海賊 甲"}));
        QCOMPARE(rows(booksOfName(QStringLiteral("甲"), Basis::Series)), QStringList{});
        QCOMPARE(caption(Basis::Series), QStringLiteral("依系列推薦書籍"));
    }
};

QTEST_GUILESS_MAIN(TestRecommendations)
#include "tstdb_recommendations.moc"
