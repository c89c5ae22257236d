// The book catalogue, its stock-in and return records, reservations,
// condition events, pre-orders and the word lists.
#include "core/BookCode.h"
#include "db/Dialect.h"
#include "db/Schema.h"

namespace {

// The thirteen columns shared by the stock-in and the return records.
TableDef stockRecord(const QString &name)
{
    TableDef t{name};
    t.text(QStringLiteral("員工")).date(QStringLiteral("日期")).text(QStringLiteral("書商代碼"))
        .text(QStringLiteral("國際書碼"), BookCode::kWidth).text(QStringLiteral("店內書碼")).text(QStringLiteral("書名"))
        .money(QStringLiteral("集數"), 0).money(QStringLiteral("定價"), 0).integer(QStringLiteral("數量"), 0)
        .integer(QStringLiteral("折數"), 100).integer(QStringLiteral("單價"), 0).integer(QStringLiteral("合計"), 0)
        .text(QStringLiteral("備註"));
    t.index({QStringLiteral("國際書碼")});
    return t;
}

// Writes into 書名字對 the one- and two-character pieces of the title of the
// book `row` names (NEW in a trigger, b in the fill), each once, lower-cased
// by the database's own lower() as the title search folds a typed text.
QString titlePieces(const QString &row, const QString &books, const QString &longest)
{
    return QStringLiteral("INSERT INTO 書名字對 (字對, 書名, 集數, 書籍) "
                          "SELECT DISTINCT substr(lower(%1.書名), n.i, w.w), %1.書名, %1.集數, %1.rid FROM %2"
                          "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %3) "
                          "SELECT i FROM n) n, (SELECT 1 AS w UNION ALL SELECT 2) w "
                          "WHERE n.i + w.w - 1 <= length(lower(%1.書名))")
        .arg(row, books, longest);
}

// The title search's index: a book under each piece of its title, in title
// and volume order, so the first page of books whose title holds one or two
// typed characters is read from its start alone. Kept by triggers on the
// catalogue, so every writer of a title or volume keeps it right.
TableDef titlePieceTable()
{
    TableDef t{QStringLiteral("書名字對")};
    t.text(QStringLiteral("字對")).text(QStringLiteral("書名")).money(QStringLiteral("集數"))
        .integer(QStringLiteral("書籍"));  // the book's row id
    t.index({QStringLiteral("字對"), QStringLiteral("書名"), QStringLiteral("集數"), QStringLiteral("書籍")})
        .index({QStringLiteral("書籍")});
    t.triggers = [](const Dialect &d) {
        const QString books = QStringLiteral("店內書籍");
        const QString forget = QStringLiteral("DELETE FROM 書名字對 WHERE 書籍 = OLD.rid");
        const QString learn = titlePieces(QStringLiteral("NEW"), {}, QStringLiteral("length(lower(NEW.書名))"));
        return QList<RowTrigger>{
            {QStringLiteral("店內書籍_書名字對_新增"), books, QStringLiteral("INSERT"), {}, {learn}},
            {QStringLiteral("店內書籍_書名字對_修改"), books, QStringLiteral("UPDATE OF 書名, 集數"),
             d.differs(QStringLiteral("OLD.書名"), QStringLiteral("NEW.書名")) + QStringLiteral(" OR ")
                 + d.differs(QStringLiteral("OLD.集數"), QStringLiteral("NEW.集數")),
             {forget, learn}},
            {QStringLiteral("店內書籍_書名字對_刪除"), books, QStringLiteral("DELETE"), {}, {forget}},
        };
    };
    t.fill = titlePieces(QStringLiteral("b"), QStringLiteral("店內書籍 b, "),
                         QStringLiteral("(SELECT MAX(length(lower(書名))) FROM 店內書籍)"));
    return t;
}

const SchemaRegistration bookTablesRegistration([] {
    // One row per 國際書碼 (the editor refuses a code twice; no unique index,
    // since older shop data may hold repeats that the catalogue tools remove).
    // The texts of the catalogue's indexes carry limits that let the widest
    // index (code, series, author, category, title, volume, publisher: the
    // best-sellers' report) hold every book on both backends; every copy of
    // the code (the rental lines, the cart, the logs) takes as many.
    TableDef books{QStringLiteral("店內書籍")};
    books.date(QStringLiteral("建檔日期")).text(QStringLiteral("國際書碼"), BookCode::kWidth)
        .text(QStringLiteral("類別"), 20).text(QStringLiteral("櫃位")).text(QStringLiteral("店內書碼"), 13)
        .text(QStringLiteral("書名"), 255).text(QStringLiteral("系列"), 100).text(QStringLiteral("作者"), 100)
        .text(QStringLiteral("出版社"), 50).text(QStringLiteral("系列代碼")).text(QStringLiteral("異動"))
        .text(QStringLiteral("書商代碼"))
        // 集數 and 定價 may carry a fraction (volume 2.5, price 99.5): money
        // columns keep it exact and still compare and sort as numbers.
        .money(QStringLiteral("集數"), 0).money(QStringLiteral("定價"), 0)
        .integer(QStringLiteral("進價折數"), 100).integer(QStringLiteral("庫存"), 0)
        .integer(QStringLiteral("進價金額"), 0).text(QStringLiteral("單位"), 10)
        .integer(QStringLiteral("借出"), -1).time(QStringLiteral("時間"))
        .integer(QStringLiteral("年禁"), 0).integer(QStringLiteral("完篇"), 0)
        .integer(QStringLiteral("套書"), 0).integer(QStringLiteral("書況"), 0)
        .text(QStringLiteral("備註")).integer(QStringLiteral("對象"), 0)
        .integer(QStringLiteral("租金"), 0).integer(QStringLiteral("內租金"), 0)
        .integer(QStringLiteral("折扣"), 0)
        // The current renter, written by the counter.
        .date(QStringLiteral("租書日期")).date(QStringLiteral("限還日期")).text(QStringLiteral("卡號"), 20);
    books.index({QStringLiteral("國際書碼")}).index({QStringLiteral("店內書碼")}).index({QStringLiteral("書名")})
        // The sign-in's recommendations: the books of a series or an author,
        // the copies in stock picked from those few rows. The stock count is
        // in no index of the catalogue: every checkout, return and sale
        // changes it, and PostgreSQL then rewrites the book in place without
        // an entry in each of these indexes (SQLite touches no index).
        .index({QStringLiteral("系列")})
        .index({QStringLiteral("作者")})
        // The advanced table editor lists the books newest first, a page at a time.
        .index({QStringLiteral("建檔日期")})
        // The multi-book pick lists a set by its number.
        .index({QStringLiteral("套書")});
    Schema::add(books);
    Schema::add(titlePieceTable());

    Schema::add(stockRecord(QStringLiteral("進書")));
    Schema::add(stockRecord(QStringLiteral("退書")));

    // The suppliers belong to the supplier records (stock/StockTables.cpp,
    // all their columns); the word-list picker lists the first two, the
    // advanced table editor lists them by name.
    TableDef suppliers{QStringLiteral("書商")};
    suppliers.text(QStringLiteral("書商代碼")).text(QStringLiteral("書商名稱"));
    suppliers.index({QStringLiteral("書商名稱")});
    Schema::add(suppliers);

    TableDef booking{QStringLiteral("書籍預約")};
    booking.text(QStringLiteral("卡號"), 20).text(QStringLiteral("會員類別"))
        .text(QStringLiteral("國際書碼"), BookCode::kWidth).text(QStringLiteral("店內書碼")).text(QStringLiteral("書名"))
        .money(QStringLiteral("集數")).text(QStringLiteral("書籍類別")).text(QStringLiteral("排放櫃位"))
        .integer(QStringLiteral("數量"), 0).integer(QStringLiteral("次數"), 0)
        .dateTime(QStringLiteral("預約日期")).date(QStringLiteral("預約期限")).date(QStringLiteral("借書日期"));
    booking.index({QStringLiteral("卡號"), QStringLiteral("國際書碼")})
        .index({QStringLiteral("國際書碼")})
        .index({QStringLiteral("數量"), QStringLiteral("次數")});
    Schema::add(booking);

    // The word lists: one text column each, named like the table, as wide
    // as the catalogue's column a word is picked into (none: no limit).
    for (const auto &[list, width] : {std::pair{"類別", 20}, {"櫃位", 0}, {"系列", 100}, {"作者", 100}, {"出版社", 50},
                                      {"備註", 0}, {"抵押物品", 0}}) {
        const QString name = QString::fromUtf8(list);
        Schema::add(TableDef(name).text(name, width));
    }

    // Book condition events charged to members and member pre-orders, as far
    // as the card number change moves their rows; their windows add the rest.
    for (const char *table : {"書況記錄", "預購記錄"}) {
        TableDef t{QString::fromUtf8(table)};
        t.text(QStringLiteral("卡號"), 20);
        t.index({QStringLiteral("卡號")});
        Schema::add(t);
    }
});

}  // namespace
