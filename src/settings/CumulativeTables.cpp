// The cumulative due-day rules, and the catalogue columns the new-to-old
// report reads (the catalogue declares the rest of its table).
#include "data/Schema.h"

namespace {

const SchemaRegistration registration([] {
    // One row per rule: for one member class, the books of a set of categories
    // rented together, counted from 書數 to 書止, get these due days, book-box
    // days, automatic renewal and suspension. 書籍類別 holds the categories
    // joined by ",".
    TableDef rules{QStringLiteral("累加設定")};
    rules.text(QStringLiteral("會員類別")).text(QStringLiteral("書籍類別"))
        .integer(QStringLiteral("書數")).integer(QStringLiteral("書止"))
        .integer(QStringLiteral("新書"), 0).integer(QStringLiteral("舊書"), 0)
        .integer(QStringLiteral("限還")).integer(QStringLiteral("書箱"))
        .integer(QStringLiteral("續租"), 0).integer(QStringLiteral("次數")).integer(QStringLiteral("停租"));
    rules.index({QStringLiteral("會員類別")});
    Schema::add(rules);

    TableDef books{QStringLiteral("店內書籍")};
    books.date(QStringLiteral("建檔日期")).text(QStringLiteral("國際書碼"))
        .text(QStringLiteral("類別")).text(QStringLiteral("櫃位")).text(QStringLiteral("書名"))
        .integer(QStringLiteral("集數"), 0).integer(QStringLiteral("書況"), 0);
    Schema::add(books);
});

}  // namespace
