// The indexes the maintenance tools read by.
#include "db/Schema.h"
#include "maintenance/RentalHistory.h"

namespace {

const SchemaRegistration maintenanceTablesRegistration([] {
    // The history purge: the returned lines by year, and a year's lines.
    // With the action and the return day, the counter's reports of a
    // period's in-shop reading (48) and of the lines returned in a period by
    // their rental day (6, a page at a time) test them from the index and
    // read only the lines they list.
    TableDef history{QStringLiteral("外租內閱歷史")};
    history.index({QStringLiteral("租況"), QStringLiteral("日期"), QStringLiteral("動作"), QStringLiteral("還書日期")});
    Schema::add(history);

    // The exit move's claim: the settled lines alone, from the index alone,
    // however many open or still-to-be-credited lines the live table holds.
    TableDef live{QStringLiteral("外租內閱")};
    live.index(RentalHistory::settledIndexColumns(), RentalHistory::settledCondition());
    Schema::add(live);
});

}  // namespace
