// Reading tokens and history of timed in-shop reading, the booth table and
// the booth bills.
#include "core/BookCode.h"
#include "db/Schema.h"
#include "db/ShopDb.h"

namespace {

const SchemaRegistration boothTablesRegistration([] {
    TableDef tokens{QStringLiteral("計時動作")};
    tokens.integer(QStringLiteral("牌號")).integer(QStringLiteral("動作"), 0).text(QStringLiteral("類別"))
        .dateTime(QStringLiteral("開始")).dateTime(QStringLiteral("結束")).text(QStringLiteral("抵押"))
        .text(QStringLiteral("備註")).text(QStringLiteral("卡號"));
    tokens.index({QStringLiteral("牌號")}).index({QStringLiteral("類別"), QStringLiteral("動作")});
    // Tokens 1 to 108 exist from the start, all free.
    tokens.seeded([](ShopDb &db) {
        for (int token = 1; token <= 108; ++token)
            if (!db.exec(QStringLiteral("INSERT INTO 計時動作 (牌號, 動作) VALUES (?, 0)"), {token}))
                return false;
        return true;
    });
    Schema::add(tokens);

    // One row per booth, 序號 0 to 65 (UserCHSMod::EnsureBoothRows creates them).
    TableDef booths{QStringLiteral("包廂設定")};
    booths.integer(QStringLiteral("序號")).text(QStringLiteral("號碼")).text(QStringLiteral("名稱"))
        .text(QStringLiteral("開始")).text(QStringLiteral("包時")).integer(QStringLiteral("人數"), 0)
        .text(QStringLiteral("狀態"), QStringLiteral("0")).text(QStringLiteral("卡號"), 20)
        .text(QStringLiteral("方式"), QStringLiteral("0")).text(QStringLiteral("備註"))
        .integer(QStringLiteral("提醒"), 0);
    booths.index({QStringLiteral("序號")});
    Schema::add(booths);

    // One row per charged reading: a package at its start, the other kinds
    // at the checkout. 時分 holds a package's hours or the minutes charged,
    // 元 the price in 元 or points; who paid and how (付款方式 0 money, 1
    // points) is set when the reading is posted, null on rows written
    // before, which the remark's "VIP" mark still tells.
    TableDef timed{QStringLiteral("計時記錄")};
    timed.text(QStringLiteral("員工")).date(QStringLiteral("日期")).text(QStringLiteral("類別"))
        .integer(QStringLiteral("牌號")).dateTime(QStringLiteral("開始")).dateTime(QStringLiteral("結束"))
        .integer(QStringLiteral("時分")).integer(QStringLiteral("元"), 0).text(QStringLiteral("卡號"), 20)
        .text(QStringLiteral("備註")).text(QStringLiteral("付款卡號"), 20).integer(QStringLiteral("付款方式"));
    timed.index({QStringLiteral("卡號")}).index({QStringLiteral("日期")});
    Schema::add(timed);

    // The open food and goods order of each booth, one row per ordered line
    // (lines are never merged); checkout copies and deletes them, a move
    // re-keys them to the new booth. 條碼, 品名 and 單價 are copies of the
    // book record when ordered (條碼 as wide as its 國際書碼); 金額 is 單價 × 數量 in whole 元. 開始 is the
    // session's 開始 as the booth row had it when the line was ordered (null
    // on lines stored before lines carried it), so a bill takes only its own
    // group's lines.
    TableDef order{QStringLiteral("點餐暫存")};
    order.integer(QStringLiteral("序號")).text(QStringLiteral("條碼"), BookCode::kWidth).text(QStringLiteral("品名"))
        .integer(QStringLiteral("數量"), 0).money(QStringLiteral("單價")).integer(QStringLiteral("金額"), 0)
        .text(QStringLiteral("開始"));
    order.index({QStringLiteral("序號")});
    Schema::add(order);

    // Booth bills: one header per closed bill, numbered per booth and day
    // (序號, 日期, 編號), its lines (水號 1 to n and the total line "合計"),
    // and the food and goods it took from the booth's order (each line with
    // the 開始 of the session it was ordered for, as the order had it). 開始 and 結束
    // keep the session's texts as the booth row had them ("MM-dd-yyyy
    // HH:mm:ss"), 包時 the deadline ("yyyy-MM-dd HH:mm:ss"); amounts are
    // whole 元.
    TableDef bills{QStringLiteral("包廂消費記錄")};
    bills.integer(QStringLiteral("序號")).text(QStringLiteral("員工")).date(QStringLiteral("日期"))
        .integer(QStringLiteral("編號")).integer(QStringLiteral("金額"), 0).text(QStringLiteral("開始"))
        .text(QStringLiteral("包時")).text(QStringLiteral("結束")).integer(QStringLiteral("人數"), 0)
        .text(QStringLiteral("卡號"), 20).text(QStringLiteral("方式"), 2).text(QStringLiteral("備註"));
    bills.uniqueIndex({QStringLiteral("序號"), QStringLiteral("日期"), QStringLiteral("編號")})
        .index({QStringLiteral("日期")})
        .index({QStringLiteral("卡號")});
    Schema::add(bills);

    TableDef billLines{QStringLiteral("包廂消費明細記錄")};
    billLines.integer(QStringLiteral("序號")).date(QStringLiteral("日期")).integer(QStringLiteral("編號"))
        .integer(QStringLiteral("水號")).text(QStringLiteral("項目")).integer(QStringLiteral("金額"), 0);
    billLines.index({QStringLiteral("序號"), QStringLiteral("日期"), QStringLiteral("編號")});
    Schema::add(billLines);

    TableDef food{QStringLiteral("點餐記錄")};
    food.integer(QStringLiteral("序號")).date(QStringLiteral("日期")).integer(QStringLiteral("編號"))
        .text(QStringLiteral("條碼"), BookCode::kWidth).text(QStringLiteral("品名")).integer(QStringLiteral("數量"), 0)
        .money(QStringLiteral("單價")).integer(QStringLiteral("金額"), 0).text(QStringLiteral("開始"));
    food.index({QStringLiteral("序號"), QStringLiteral("日期"), QStringLiteral("編號")}).index({QStringLiteral("日期")});
    Schema::add(food);
});

}  // namespace
