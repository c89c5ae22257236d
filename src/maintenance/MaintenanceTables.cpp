// The indexes the maintenance tools read by.
#include "db/Schema.h"

namespace {

const SchemaRegistration registration([] {
    // The history purge: the returned lines by year, and a year's lines.
    TableDef history{QStringLiteral("外租內閱歷史")};
    history.index({QStringLiteral("租況"), QStringLiteral("日期")});
    Schema::add(history);
});

}  // namespace
