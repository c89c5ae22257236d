// What the member history reads by card beyond the indexes of the tables'
// own subsystems: a member's sales and book-condition events, newest first;
// the trace of the due-date editor; and the stock tree's count of books by
// category.
#include "core/BookCode.h"
#include "db/Schema.h"

namespace {

const SchemaRegistration historyTablesRegistration([] {
    // The stock tree's categories and their books, counted from the index.
    TableDef books{QStringLiteral("店內書籍")};
    books.index({QStringLiteral("類別")});
    Schema::add(books);

    TableDef sales{QStringLiteral("商品銷售")};
    sales.text(QStringLiteral("卡號"), 20).date(QStringLiteral("日期"));
    sales.index({QStringLiteral("卡號"), QStringLiteral("日期")});
    Schema::add(sales);

    TableDef events{QStringLiteral("書況記錄")};
    events.text(QStringLiteral("卡號"), 20).date(QStringLiteral("日期"));
    events.index({QStringLiteral("卡號"), QStringLiteral("日期")});
    Schema::add(events);

    // A due date moved by the due-date editor: who, when, which line and the
    // dates before and after, so an overdue fee that went with it is traced.
    TableDef moved{QStringLiteral("還書日期調整記錄")};
    moved.text(QStringLiteral("員工")).dateTime(QStringLiteral("日期")).text(QStringLiteral("卡號"), 20)
        .text(QStringLiteral("國際書碼"), BookCode::kWidth).text(QStringLiteral("書名")).text(QStringLiteral("表名"))
        .integer(QStringLiteral("列號")).date(QStringLiteral("原限還日期")).date(QStringLiteral("新限還日期"))
        .date(QStringLiteral("原限還書箱")).date(QStringLiteral("新限還書箱"));
    moved.index({QStringLiteral("卡號")}).index({QStringLiteral("日期")});
    Schema::add(moved);
});

}  // namespace
