// The overdue contact log: one row per contact registered from the overdue
// list (the card, when, who, the note), read back as each card's last contact.
// And the day index of the money logs the shift report reads by day.
#include "db/Schema.h"

namespace {

const SchemaRegistration registration([] {
    TableDef contacts{QStringLiteral("逾期聯絡記錄")};
    contacts.text(QStringLiteral("卡號"), 20).dateTime(QStringLiteral("日期")).text(QStringLiteral("聯絡人"))
        .text(QStringLiteral("備註"), 100);
    // A card's newest contact; also the card number change's look-up.
    contacts.index({QStringLiteral("卡號"), QStringLiteral("日期")});
    Schema::add(contacts);

    for (const char *log : {"購點記錄", "購包記錄", "折數記錄", "退押金記錄", "租欠還金"}) {
        TableDef t{QString::fromUtf8(log)};
        t.date(QStringLiteral("日期"));
        t.index({QStringLiteral("日期")});
        Schema::add(t);
    }
});

}  // namespace
