// The overdue contact log, as far as the card number change moves its rows;
// the overdue list adds its columns. And the day index of the money logs the
// shift report reads by day.
#include "db/Schema.h"

namespace {

const SchemaRegistration registration([] {
    TableDef contacts{QStringLiteral("逾期聯絡記錄")};
    contacts.text(QStringLiteral("卡號"), 20);
    contacts.index({QStringLiteral("卡號")});
    Schema::add(contacts);

    for (const char *log : {"購點記錄", "購包記錄", "折數記錄", "退押金記錄", "租欠還金"}) {
        TableDef t{QString::fromUtf8(log)};
        t.date(QStringLiteral("日期"));
        t.index({QStringLiteral("日期")});
        Schema::add(t);
    }
});

}  // namespace
