// The indexes the maintenance tools read by.
#include "db/Schema.h"
#include "maintenance/RentalHistory.h"

namespace {

const SchemaRegistration registration([] {
    // The history purge: the returned lines by year, and a year's lines.
    // With the action, the counter's report of a period's in-shop reading
    // (48) tests it from the index and reads only the lines it lists.
    TableDef history{QStringLiteral("外租內閱歷史")};
    history.index({QStringLiteral("租況"), QStringLiteral("日期"), QStringLiteral("動作")});
    Schema::add(history);

    // The exit move's claim: the settled lines alone, from the index alone,
    // however many open or still-to-be-credited lines the live table holds.
    TableDef live{QStringLiteral("外租內閱")};
    live.index(RentalHistory::settledIndexColumns(), RentalHistory::settledCondition());
    Schema::add(live);
});

}  // namespace
