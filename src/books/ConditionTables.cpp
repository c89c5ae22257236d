// What the book condition window and the catalogue checks add to tables of
// other subsystems: the count of a condition record, the condition records of
// a book and of a day, and a category's rental lines of a period.
#include "core/BookCode.h"
#include "db/Schema.h"

namespace {

const SchemaRegistration conditionTablesRegistration([] {
    TableDef events{QStringLiteral("書況記錄")};
    events.text(QStringLiteral("國際書碼"), BookCode::kWidth).date(QStringLiteral("日期")).integer(QStringLiteral("數量"), 1);
    events.index({QStringLiteral("國際書碼")}).index({QStringLiteral("日期")});
    Schema::add(events);

    // The category history reads a category's lines of a period from both tables.
    for (const char *name : {"外租內閱", "外租內閱歷史"}) {
        TableDef lines{QString::fromUtf8(name)};
        lines.text(QStringLiteral("書籍類別")).date(QStringLiteral("日期"));
        lines.index({QStringLiteral("書籍類別"), QStringLiteral("日期")});
        Schema::add(lines);
    }

    TableDef sales{QStringLiteral("商品銷售")};
    sales.text(QStringLiteral("國際書碼"), BookCode::kWidth).date(QStringLiteral("日期"));
    sales.index({QStringLiteral("國際書碼"), QStringLiteral("日期")});
    Schema::add(sales);
});

}  // namespace
