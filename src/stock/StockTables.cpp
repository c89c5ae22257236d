// The stock-in and return staging tables of each station, the suppliers'
// record, the payables to suppliers and their settlements.
#include "core/BookCode.h"
#include "db/Schema.h"

namespace {

const SchemaRegistration stockTablesRegistration([] {
    // A batch being entered is this station's alone: one staging table per
    // kind and station, so another station's open, clear or save never
    // touches it. 折數 keeps hundredths of a percent (72.5 % is 7250).
    for (const char *kind : {"進書暫存", "退書暫存"}) {
        TableDef t{QString::fromUtf8(kind)};
        t.text(QStringLiteral("員工")).date(QStringLiteral("日期")).text(QStringLiteral("書商代碼"))
            .text(QStringLiteral("國際書碼"), BookCode::kWidth).text(QStringLiteral("店內書碼")).text(QStringLiteral("書名"))
            .money(QStringLiteral("集數"), 0).money(QStringLiteral("定價"), 0).integer(QStringLiteral("數量"), 0)
            .money(QStringLiteral("折數"), 10000).integer(QStringLiteral("單價"), 0).integer(QStringLiteral("合計"), 0)
            .text(QStringLiteral("備註"));
        t.index({QStringLiteral("國際書碼")});
        t.scratch = true;
        Schema::addPerStation(t);
    }

    // The records window reads both record tables by day.
    for (const char *records : {"進書", "退書"})
        Schema::add(TableDef(QString::fromUtf8(records)).index({QStringLiteral("日期")}));

    TableDef suppliers{QStringLiteral("書商")};
    for (const char *c : {"書商代碼", "書商名稱", "統一編號", "負責人", "電話", "傳真", "手機", "地址", "備註", "備註A",
                          "備註B", "備註C", "備註D"})
        suppliers.text(QString::fromUtf8(c));
    suppliers.index({QStringLiteral("書商代碼")});
    Schema::add(suppliers);

    TableDef payables{QStringLiteral("應付帳款")};
    payables.text(QStringLiteral("員工")).date(QStringLiteral("日期")).text(QStringLiteral("書商代碼"))
        .text(QStringLiteral("單號"), 20).money(QStringLiteral("應付"), 0).money(QStringLiteral("退款"), 0)
        .money(QStringLiteral("付現"), 0).money(QStringLiteral("未付"), 0).text(QStringLiteral("備註"), 120)
        .text(QStringLiteral("結轉代碼"), 11);
    payables.index({QStringLiteral("書商代碼"), QStringLiteral("日期")}).index({QStringLiteral("結轉代碼")})
        .index({QStringLiteral("日期")});
    Schema::add(payables);

    // One row per settlement; its code is unique, so two stations settling
    // at one moment cannot share one.
    TableDef settlements{QStringLiteral("應付帳沖銷結轉")};
    settlements.text(QStringLiteral("結轉代碼"), 11).text(QStringLiteral("員工")).date(QStringLiteral("日期"))
        .text(QStringLiteral("書商代碼")).money(QStringLiteral("計應付"), 0).money(QStringLiteral("計退款"), 0)
        .money(QStringLiteral("計付現"), 0).money(QStringLiteral("計未付"), 0).money(QStringLiteral("應沖金額"), 0)
        .money(QStringLiteral("已沖金額"), 0).money(QStringLiteral("現金付款"), 0).money(QStringLiteral("折讓金額"), 0)
        .text(QStringLiteral("支票號碼"), 20).money(QStringLiteral("支票金額"), 0).text(QStringLiteral("備註"), 120);
    settlements.uniqueIndex({QStringLiteral("結轉代碼")}).index({QStringLiteral("日期")});
    Schema::add(settlements);
});

}  // namespace
