// The columns the day member desk writes into the book-condition log: a copy
// swap and an undone return, as member events the ledger lists.
#include "core/BookCode.h"
#include "db/Schema.h"

namespace {

const SchemaRegistration deskTablesRegistration([] {
    TableDef events{QStringLiteral("書況記錄")};
    events.text(QStringLiteral("員工")).date(QStringLiteral("日期")).text(QStringLiteral("卡號"), 20)
        .integer(QStringLiteral("對象"), 0).text(QStringLiteral("國際書碼"), BookCode::kWidth).text(QStringLiteral("書名"))
        .money(QStringLiteral("集數")).integer(QStringLiteral("書況"), 0).text(QStringLiteral("備註"))
        .integer(QStringLiteral("收入"), 0).money(QStringLiteral("金額"), 0);
    Schema::add(events);
});

}  // namespace
