// The rental tables, the per-station cart and return staging tables, and the
// counter's day records.
#include "core/BookCode.h"
#include "db/Schema.h"
#include "members/MemberRecords.h"

namespace {

// Rental lines: the live table and its history share one layout. Line amounts
// are money columns (the two decimals of the fee rules, kept in hundredths),
// like the member balances they move. 集數 is copied from the book, a money
// column there too so volume 2.5 stays 2.5. 收據號: the receipt serial of the
// checkout that wrote the line (of its 日期), none when no receipt printed.
// 轉欠: the part of the line's rent the checkout moved to the member's debt
// (a deposit payer's rent beyond the deposit), counted when repaid.
// The texts of the card's covering index (at the end) carry limits that
// let it hold every line on both backends: a book's code and title as the
// catalogue takes them, a state or an action of a few characters.
TableDef rentalLines(const QString &name)
{
    TableDef t{name};
    t.text(QStringLiteral("員工")).date(QStringLiteral("日期")).text(QStringLiteral("租況"), 10)
        .money(QStringLiteral("扣金"), 0).text(QStringLiteral("卡號"), 20).text(QStringLiteral("會員類別"), 20)
        .text(QStringLiteral("國際書碼"), BookCode::kWidth).text(QStringLiteral("店內書碼")).text(QStringLiteral("書名"))
        .money(QStringLiteral("集數")).integer(QStringLiteral("數量"), 1).text(QStringLiteral("書籍類別"), 20)
        .text(QStringLiteral("排放櫃位")).text(QStringLiteral("動作"), 10).money(QStringLiteral("租金"), 0)
        .money(QStringLiteral("逾期金"), 0).money(QStringLiteral("損毀金"), 0).date(QStringLiteral("限還日期"))
        .date(QStringLiteral("限還書箱")).integer(QStringLiteral("續租"), 0).integer(QStringLiteral("停租"), 0)
        .integer(QStringLiteral("次數"), 0).integer(QStringLiteral("逾期停止"), 0).integer(QStringLiteral("新書"), 0)
        .text(QStringLiteral("方案備註"), 255).text(QStringLiteral("優惠碼"), 40).money(QStringLiteral("回饋金"), 0)
        .date(QStringLiteral("生效日期")).text(QStringLiteral("回饋")).money(QStringLiteral("折扣金"), 0)
        .time(QStringLiteral("租書時間")).integer(QStringLiteral("折數"), 100).text(QStringLiteral("副卡號"))
        .date(QStringLiteral("還書日期")).dateTime(QStringLiteral("還書時間")).text(QStringLiteral("備註"))
        .money(QStringLiteral("餘點"), 0).integer(QStringLiteral("休息日"), 0).integer(QStringLiteral("限還"))
        .integer(QStringLiteral("限箱")).text(QStringLiteral("聯否")).text(QStringLiteral("聯人"))
        .integer(QStringLiteral("收據號")).money(QStringLiteral("轉欠"), 0);
    // A member's lines by state and, for the overdue run's look at each
    // member, by due date: without 限還日期 here the planner reads every
    // overdue line of the shop through the index below for each member.
    t.index({QStringLiteral("卡號"), QStringLiteral("租況"), QStringLiteral("限還日期")})
        .index({QStringLiteral("國際書碼"), QStringLiteral("租況")})
        // A member's lines of a day or a period (the sign-in's coupon and
        // voucher counts): without it SQLite reads the whole day of the shop.
        .index({QStringLiteral("卡號"), QStringLiteral("日期")})
        .index({QStringLiteral("日期")})
        .index({QStringLiteral("限還日期")})
        // The returns of a day (the shift report's overdue deductions, the
        // counter reports of returns): reports/CounterReportTables.cpp adds
        // one led by 還書日期.
        // The overdue run at each login: open lines due before today, without
        // reading the settled lines of the history.
        .index({QStringLiteral("租況"), QStringLiteral("限還日期")})
        // The start of day's crediting of matured rebates.
        .index({QStringLiteral("回饋"), QStringLiteral("生效日期")})
        // The stock tree's open lines of a category, with who holds them and
        // since when, read from the index alone (no row of the table).
        .index({QStringLiteral("書籍類別"), QStringLiteral("租況"), QStringLiteral("卡號"), QStringLiteral("日期"),
                QStringLiteral("數量")})
        // The member filter of cards with rebates: the few lines that carry one.
        .index({QStringLiteral("卡號")}, QStringLiteral("回饋金 > 0"))
        // A card's lines as the counter reads them at sign-in and scan, from
        // the index alone (no row of the table read, however large the
        // history): the card's figures, the scan's repeat check by code or by
        // title and volume (the oldest line first), the returned books, the
        // recommendations' ranking and the titles and codes they leave out.
        .index({QStringLiteral("卡號"), QStringLiteral("租況"), QStringLiteral("國際書碼"), QStringLiteral("書名"),
                QStringLiteral("集數"), QStringLiteral("數量"), QStringLiteral("扣金"), QStringLiteral("新書"),
                QStringLiteral("還書日期"), QStringLiteral("日期"), QStringLiteral("優惠碼"), QStringLiteral("方案備註"), kRowId});
    return t;
}

const SchemaRegistration counterTablesRegistration([] {
    Schema::add(rentalLines(QStringLiteral("外租內閱")));
    Schema::add(rentalLines(QStringLiteral("外租內閱歷史")));

    TableDef cart{QStringLiteral("外租內閱暫存")};
    cart.text(QStringLiteral("卡號"), 20).text(QStringLiteral("會員類別")).text(QStringLiteral("國際書碼"), BookCode::kWidth)
        .text(QStringLiteral("店內書碼")).text(QStringLiteral("書名")).money(QStringLiteral("集數"))
        .integer(QStringLiteral("數量"), 1).text(QStringLiteral("書籍類別")).text(QStringLiteral("排放櫃位"))
        .text(QStringLiteral("動作")).money(QStringLiteral("租金"), 0).money(QStringLiteral("逾期金"), 0)
        .money(QStringLiteral("損毀金"), 0).date(QStringLiteral("限還日期")).date(QStringLiteral("限還書箱"))
        .dateTime(QStringLiteral("日期")).integer(QStringLiteral("新書"), 0).integer(QStringLiteral("點轉零"), 0)
        .text(QStringLiteral("方案備註")).text(QStringLiteral("優惠碼")).text(QStringLiteral("自還"))
        .money(QStringLiteral("回饋金"), 0).date(QStringLiteral("生效日期")).text(QStringLiteral("回饋"))
        .money(QStringLiteral("折扣金"), 0).time(QStringLiteral("租書時間")).money(QStringLiteral("定價"), 0)
        .text(QStringLiteral("折扣")).integer(QStringLiteral("折數"), 100).text(QStringLiteral("副卡號"))
        .integer(QStringLiteral("續租"), 0).integer(QStringLiteral("停租"), 0).integer(QStringLiteral("次數"), 0)
        .integer(QStringLiteral("逾期停止"), 0);
    cart.index({QStringLiteral("國際書碼")});
    Schema::addPerStation(cart);

    // The cumulative due dates of a cart, worked out per station before they
    // are copied into its lines; a code may stand once per rule that dates it.
    // The member signed in at the station's counter (one row, its card empty
    // when none): the member file's delete refuses a member served at any
    // station, naming it.
    TableDef signedIn{MemberRecords::kSignedInTable};
    signedIn.text(QStringLiteral("卡號"), 20).dateTime(QStringLiteral("日期"));
    Schema::addPerStation(signedIn);

    TableDef cumulative{QStringLiteral("累加暫存")};
    cumulative.text(QStringLiteral("國際書碼"), BookCode::kWidth).date(QStringLiteral("限還日期")).date(QStringLiteral("限還書箱"))
        .integer(QStringLiteral("續租"), 0).integer(QStringLiteral("停租"), 0).integer(QStringLiteral("次數"), 0);
    Schema::addPerStation(cumulative);

    TableDef staging{QStringLiteral("刷書預表")};
    staging.text(QStringLiteral("租況")).text(QStringLiteral("卡號"), 20).text(QStringLiteral("國際書碼"), BookCode::kWidth)
        .text(QStringLiteral("會員類別")).text(QStringLiteral("書籍類別")).text(QStringLiteral("書名"))
        .money(QStringLiteral("集數")).date(QStringLiteral("限還日期")).date(QStringLiteral("限還書箱"))
        .text(QStringLiteral("排放櫃位")).text(QStringLiteral("動作")).money(QStringLiteral("扣金"), 0)
        .date(QStringLiteral("日期")).integer(QStringLiteral("新書"), 0).money(QStringLiteral("逾期金"), 0)
        .integer(QStringLiteral("逾期停止"), 0).money(QStringLiteral("回饋金"), 0)
        .date(QStringLiteral("還書日期")).dateTime(QStringLiteral("還書時間"))
        // The rental row a line was copied from: a return closes that row
        // alone, and only while it is still open.
        .text(QStringLiteral("來源表")).integer(QStringLiteral("來源列"), 0);
    // A scan stages a rental row once: looked up by the row it came from.
    staging.index({QStringLiteral("國際書碼"), QStringLiteral("租況")}).index({QStringLiteral("卡號")})
        .index({QStringLiteral("來源列")});
    Schema::addPerStation(staging);

    // The recommendations' ranking: the series and the author of each book
    // a member has rented, read from the index alone; and the rankings of
    // titles (暢銷統計), which join every book code rented in the period to
    // its title, volume, category, series, author and publisher.
    TableDef books{QStringLiteral("店內書籍")};
    books.index({QStringLiteral("國際書碼"), QStringLiteral("系列"), QStringLiteral("作者"), QStringLiteral("類別"),
                 QStringLiteral("書名"), QStringLiteral("集數"), QStringLiteral("出版社")});
    Schema::add(books);

    TableDef held{QStringLiteral("租書保留")};
    held.date(QStringLiteral("日期")).text(QStringLiteral("卡號"), 20).text(QStringLiteral("國際書碼"), BookCode::kWidth);
    held.index({QStringLiteral("卡號")});
    Schema::add(held);

    TableDef served{QStringLiteral("租還會員記錄")};
    served.dateTime(QStringLiteral("日期")).text(QStringLiteral("租況")).text(QStringLiteral("姓名"))
        .text(QStringLiteral("卡號"), 20).text(QStringLiteral("電話")).text(QStringLiteral("手機"))
        .text(QStringLiteral("生日")).text(QStringLiteral("身份證"));
    served.index({QStringLiteral("卡號")});
    Schema::add(served);

    // 轉欠 1: the rent went to the member's debt (counted when repaid); rows
    // from before the column read 0, paid at the time.
    TableDef renewals{QStringLiteral("續租記錄")};
    renewals.text(QStringLiteral("員工")).date(QStringLiteral("日期")).text(QStringLiteral("卡號"), 20)
        .text(QStringLiteral("類別")).text(QStringLiteral("國際書碼"), BookCode::kWidth).text(QStringLiteral("書名"))
        .date(QStringLiteral("限還日期")).date(QStringLiteral("續租日期")).money(QStringLiteral("點數"), 0)
        .money(QStringLiteral("扣點"), 0).money(QStringLiteral("餘點"), 0).money(QStringLiteral("租金"), 0)
        .text(QStringLiteral("備註")).integer(QStringLiteral("轉欠"), 0);
    renewals.index({QStringLiteral("卡號")});
    Schema::add(renewals);

    // What the sign-in reads of the points purchases (the newest one's points)
    // and of the member pre-orders (the deposits of those not picked up).
    TableDef bought{QStringLiteral("購點記錄")};
    bought.date(QStringLiteral("日期")).time(QStringLiteral("時間")).integer(QStringLiteral("配發點數"), 0);
    Schema::add(bought);
    TableDef preOrders{QStringLiteral("預購記錄")};
    // Member pre-orders (Frm_user_shop): amounts in whole 元; open while 取書
    // is "N", 取書日期 set when the member collects.
    preOrders.integer(QStringLiteral("訂金"), 0).text(QStringLiteral("取書"), QStringLiteral("N"))
        .text(QStringLiteral("備註")).dateTime(QStringLiteral("取書日期"));
    Schema::add(preOrders);
    // The deposits of pre-orders as the counter took them: one row per
    // posting that raised 已收訂金 (or, negative, gave some back), with the
    // staff, the moment, the order (its rid) and the amount in whole 元.
    TableDef preOrderDeposits{QStringLiteral("預購訂金記錄")};
    preOrderDeposits.text(QStringLiteral("員工")).dateTime(QStringLiteral("日期")).text(QStringLiteral("卡號"), 20)
        .integer(QStringLiteral("預購"), 0).integer(QStringLiteral("金額"), 0).text(QStringLiteral("備註"));
    preOrderDeposits.index({QStringLiteral("日期")}).index({QStringLiteral("卡號")}).index({QStringLiteral("預購")});
    Schema::add(preOrderDeposits);
    // What a temporary return took off the takings, on the day and under the
    // staff of the take-back: the rent the line carried into the takings (a
    // zero-rent line's less what the take-back took off the debt), with the line's
    // rental day. The line itself keeps counting on its rental day, so a day
    // already registered keeps its figure; a refund below the rent adds its
    // kept part back through 租書折扣 (書況 "1") on the same day.
    TableDef takenBack{QStringLiteral("臨時退書記錄")};
    takenBack.text(QStringLiteral("員工")).dateTime(QStringLiteral("日期")).text(QStringLiteral("卡號"), 20)
        .text(QStringLiteral("會員類別")).text(QStringLiteral("國際書碼"), BookCode::kWidth).date(QStringLiteral("租書日期"))
        .money(QStringLiteral("租金"), 0);
    takenBack.index({QStringLiteral("日期")}).index({QStringLiteral("卡號")});
    Schema::add(takenBack);

    // The money logs of a checkout, only ever appended to. Rents and discounts
    // are in the member's unit (元, or points), money columns like the rental
    // lines they come from; deposits likewise, like 客戶資料.押金.
    // 租書折扣: the member discount given (書況 "1": a line taken back).
    TableDef discounts{QStringLiteral("租書折扣")};
    discounts.text(QStringLiteral("員工")).date(QStringLiteral("日期")).text(QStringLiteral("卡號"), 20)
        .text(QStringLiteral("類別")).money(QStringLiteral("原租金"), 0).integer(QStringLiteral("折數"), 100)
        .money(QStringLiteral("折租金"), 0).text(QStringLiteral("書況"), QStringLiteral("0"));
    discounts.index({QStringLiteral("卡號")}).index({QStringLiteral("日期")});
    Schema::add(discounts);

    TableDef deposits{QStringLiteral("押金記錄")};
    deposits.text(QStringLiteral("員工")).date(QStringLiteral("日期")).text(QStringLiteral("卡號"), 20)
        .text(QStringLiteral("類別")).money(QStringLiteral("押金"), 0);
    deposits.index({QStringLiteral("卡號")}).index({QStringLiteral("日期")});
    Schema::add(deposits);

    // The rent a deposit payer's deposit paid, and where the rest went (備註).
    TableDef fromDeposit{QStringLiteral("零租扣押金記錄")};
    fromDeposit.text(QStringLiteral("員工")).date(QStringLiteral("日期")).text(QStringLiteral("卡號"), 20)
        .text(QStringLiteral("類別")).money(QStringLiteral("租金"), 0).money(QStringLiteral("原押金"), 0)
        .money(QStringLiteral("餘押金"), 0).text(QStringLiteral("備註"));
    fromDeposit.index({QStringLiteral("卡號")}).index({QStringLiteral("日期")});
    Schema::add(fromDeposit);

    // The spend-threshold discount given; readers join 客戶資料 for the class.
    TableDef spend{QStringLiteral("滿額折扣記錄")};
    spend.text(QStringLiteral("員工")).dateTime(QStringLiteral("日期")).text(QStringLiteral("卡號"), 20)
        .money(QStringLiteral("原租金"), 0).money(QStringLiteral("折扣金"), 0).money(QStringLiteral("實際租金"), 0);
    spend.index({QStringLiteral("卡號")}).index({QStringLiteral("日期")});
    Schema::add(spend);
});

}  // namespace
