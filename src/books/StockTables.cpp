// Stock-in records, as far as the start-of-day repair of their quantities
// needs them; the stock-in window adds its columns.
#include "core/BookCode.h"
#include "db/Schema.h"

namespace {

const SchemaRegistration bookStockTablesRegistration([] {
    TableDef stockIn{QStringLiteral("進書")};
    stockIn.text(QStringLiteral("員工")).date(QStringLiteral("日期")).text(QStringLiteral("國際書碼"), BookCode::kWidth)
        .text(QStringLiteral("書名")).integer(QStringLiteral("數量"));
    Schema::add(stockIn);
});

}  // namespace
