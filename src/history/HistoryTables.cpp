// What the member history reads by card beyond the indexes of the tables'
// own subsystems: a member's sales and book-condition events, newest first.
#include "db/Schema.h"

namespace {

const SchemaRegistration registration([] {
    TableDef sales{QStringLiteral("商品銷售")};
    sales.text(QStringLiteral("卡號"), 20).date(QStringLiteral("日期"));
    sales.index({QStringLiteral("卡號"), QStringLiteral("日期")});
    Schema::add(sales);

    TableDef events{QStringLiteral("書況記錄")};
    events.text(QStringLiteral("卡號"), 20).date(QStringLiteral("日期"));
    events.index({QStringLiteral("卡號"), QStringLiteral("日期")});
    Schema::add(events);
});

}  // namespace
