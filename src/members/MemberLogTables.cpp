// The member-keyed logs of the purchase, plan and account-adjustment windows,
// as far as the card number change moves their rows; the windows that write
// them add their columns. And the rebate-use log, which no window writes.
#include "core/BookCode.h"
#include "db/Schema.h"

namespace {

const SchemaRegistration memberLogTablesRegistration([] {
    for (const char *log : {"購點記錄", "購包記錄", "折數記錄", "會員入方案記錄", "點數異動記錄", "包月異動記錄",
                            "租欠異動記錄", "回饋金異動記錄", "退押金記錄"}) {
        TableDef t{QString::fromUtf8(log)};
        t.text(QStringLiteral("卡號"), 20);
        // 購點記錄's card leads its index of each member's newest purchase,
        // which serves the card's look-ups too: a second would only be
        // written by every purchase.
        if (qstrcmp(log, "購點記錄") != 0)
            t.index({QStringLiteral("卡號")});
        Schema::add(t);
    }

    // Rebate money spent: read by the member ledger and the database tools;
    // spending itself is recorded as the rental line 國際書碼 "FEEDBACK".
    TableDef used{QStringLiteral("回饋金使用記錄")};
    used.text(QStringLiteral("員工")).date(QStringLiteral("日期")).text(QStringLiteral("卡號"), 20)
        .text(QStringLiteral("國際書碼"), BookCode::kWidth).money(QStringLiteral("使用"), 0).money(QStringLiteral("剩餘"), 0);
    used.index({QStringLiteral("卡號")});
    Schema::add(used);

    // A purchase amount corrected after the day (購點記錄, 購包記錄): who,
    // when, which row and the amount before and after, so a registered day's
    // takings that moved later can be traced.
    TableDef corrected{QStringLiteral("購買金額修正記錄")};
    corrected.text(QStringLiteral("員工")).dateTime(QStringLiteral("日期")).text(QStringLiteral("表名"))
        .integer(QStringLiteral("列號")).text(QStringLiteral("卡號"), 20).date(QStringLiteral("購買日期"))
        .integer(QStringLiteral("原金額"), 0).integer(QStringLiteral("新金額"), 0);
    corrected.index({QStringLiteral("日期")});
    Schema::add(corrected);
});

}  // namespace
