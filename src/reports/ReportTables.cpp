// The overdue contact log: one row per contact registered from the overdue
// list (the card, when, who, the note), read back as each card's last contact.
#include "db/Schema.h"

namespace {

const SchemaRegistration registration([] {
    TableDef contacts{QStringLiteral("逾期聯絡記錄")};
    contacts.text(QStringLiteral("卡號"), 20).dateTime(QStringLiteral("日期")).text(QStringLiteral("聯絡人"))
        .text(QStringLiteral("備註"), 100);
    // A card's newest contact; also the card number change's look-up.
    contacts.index({QStringLiteral("卡號"), QStringLiteral("日期")});
    Schema::add(contacts);
});

}  // namespace
