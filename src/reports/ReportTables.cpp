// The overdue contact log, as far as the card number change moves its rows;
// the overdue list adds its columns.
#include "db/Schema.h"

namespace {

const SchemaRegistration registration([] {
    TableDef contacts{QStringLiteral("逾期聯絡記錄")};
    contacts.text(QStringLiteral("卡號"), 20);
    contacts.index({QStringLiteral("卡號")});
    Schema::add(contacts);
});

}  // namespace
