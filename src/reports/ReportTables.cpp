// The overdue contact log: one row per contact registered from the overdue
// list (the card, when, who, the note), read back as each card's last contact.
// And the day index of the money logs the shift report reads by day, and the
// columns of the pre-orders it lists.
#include "db/Schema.h"

namespace {

const SchemaRegistration reportTablesRegistration([] {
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
    // The logs the detailed shift report's second half reads by day or by a
    // range of days; their writers declare the 日期 column.
    for (const char *log : {"書況記錄", "點數異動記錄", "包月異動記錄", "會員入方案記錄", "租欠異動記錄", "預購記錄",
                            "進書", "退書"}) {
        TableDef t{QString::fromUtf8(log)};
        t.index({QStringLiteral("日期")});
        Schema::add(t);
    }
    // Its stock-in and returns to suppliers of a range, listed from an index
    // that holds every column the lines show: a month of a busy shop's
    // records is read without a row of the table (stock is posted seldom,
    // so the index costs the counter nothing).
    for (const char *records : {"進書", "退書"}) {
        TableDef t{QString::fromUtf8(records)};
        t.index({QStringLiteral("日期"), QStringLiteral("書名"), QStringLiteral("員工"), QStringLiteral("集數"),
                 QStringLiteral("定價"), QStringLiteral("單價"), QStringLiteral("數量"), QStringLiteral("折數"),
                 QStringLiteral("合計")});
        Schema::add(t);
    }

    // The cash registrations of the shift accounts: what the till held
    // against the computed takings, one row each, never changed; the grid
    // lists them by day, for one staff member or all.
    TableDef cash{QStringLiteral("每日銀收記錄")};
    cash.text(QStringLiteral("員工")).dateTime(QStringLiteral("日期")).money(QStringLiteral("零用金"), 0)
        .money(QStringLiteral("電腦營收"), 0).money(QStringLiteral("實際營收"), 0).money(QStringLiteral("支出"), 0)
        .money(QStringLiteral("差額"), 0).text(QStringLiteral("備註"));
    cash.index({QStringLiteral("日期")}).index({QStringLiteral("員工"), QStringLiteral("日期")});
    Schema::add(cash);

    // A pre-order: who took it and when, the deposit (declared with 取書 by
    // the counter's sign-in), the amount ordered, what is still owed, the title.
    TableDef preOrders{QStringLiteral("預購記錄")};
    preOrders.text(QStringLiteral("員工")).dateTime(QStringLiteral("日期")).integer(QStringLiteral("預金"), 0)
        .integer(QStringLiteral("差金"), 0).text(QStringLiteral("名稱"));
    Schema::add(preOrders);
});

}  // namespace
