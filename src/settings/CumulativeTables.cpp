// The cumulative due-day rules.
#include "db/Schema.h"

namespace {

const SchemaRegistration cumulativeTablesRegistration([] {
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
});

}  // namespace
