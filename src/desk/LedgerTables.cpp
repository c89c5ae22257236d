// The columns of the member logs that the desk's ledger, record logs and
// points trace read, as far as the windows that write them have not yet
// declared them. A column declared here and by its writer keeps one type.
#include "db/Schema.h"

namespace {

TableDef table(const char *name)
{
    return TableDef{QString::fromUtf8(name)};
}

const SchemaRegistration ledgerTablesRegistration([] {
    const QString staff = QStringLiteral("員工"), day = QStringLiteral("日期"), card = QStringLiteral("卡號"),
                  note = QStringLiteral("備註");

    TableDef bought = table("購點記錄");
    bought.text(staff).date(day).time(QStringLiteral("時間")).text(card, 20).integer(QStringLiteral("購買金額"), 0)
        .integer(QStringLiteral("配發點數"), 0).money(QStringLiteral("原點數"), 0).money(QStringLiteral("新點數"), 0)
        .integer(QStringLiteral("原折數")).integer(QStringLiteral("新折數"));
    bought.index({day});  // a month's purchases, newest first
    // A member's newest purchase (report 46, the sign-in's points): one seek
    // of the card, newest first, the row id breaking a tie of the same second.
    bought.index({card, day, QStringLiteral("時間"), kRowId});
    Schema::add(bought);

    TableDef months = table("購包記錄");
    months.text(staff).date(day).text(card, 20).integer(QStringLiteral("購買金額"), 0)
        .integer(QStringLiteral("配發月數"), 0).date(QStringLiteral("原期限")).integer(QStringLiteral("原書數"), 0)
        .date(QStringLiteral("新期限")).integer(QStringLiteral("新書數"), 0);
    months.index({day});  // every purchase, newest first
    Schema::add(months);

    TableDef plans = table("會員入方案記錄");
    plans.text(staff).dateTime(day).text(card, 20).integer(QStringLiteral("方案")).integer(QStringLiteral("會費"), 0)
        .integer(QStringLiteral("模式")).integer(QStringLiteral("月數"), 0).date(QStringLiteral("期限"))
        .integer(QStringLiteral("單折扣")).integer(QStringLiteral("免書數")).integer(QStringLiteral("內金點"))
        .integer(QStringLiteral("外金點")).integer(QStringLiteral("內折扣")).integer(QStringLiteral("外折扣"));
    Schema::add(plans);

    TableDef discs = table("折數記錄");
    discs.text(staff).date(day).text(card, 20).integer(QStringLiteral("元"), 0).integer(QStringLiteral("折數"))
        .integer(QStringLiteral("月份")).date(QStringLiteral("開始日期")).date(QStringLiteral("結束日期"));
    Schema::add(discs);

    TableDef points = table("點數異動記錄");
    points.text(staff).dateTime(day).text(card, 20).money(QStringLiteral("原點數"), 0)
        .money(QStringLiteral("異點數"), 0).text(note);
    Schema::add(points);
    TableDef terms = table("包月異動記錄");
    terms.text(staff).dateTime(day).text(card, 20).integer(QStringLiteral("原書數"), 0).date(QStringLiteral("原期限"))
        .integer(QStringLiteral("異書數"), 0).date(QStringLiteral("異期限")).text(note);
    Schema::add(terms);
    TableDef debts = table("租欠異動記錄");
    debts.text(staff).dateTime(day).text(card, 20).money(QStringLiteral("原租欠"), 0)
        .money(QStringLiteral("異租欠"), 0).text(note);
    Schema::add(debts);
    TableDef rebates = table("回饋金異動記錄");
    rebates.text(staff).dateTime(day).text(card, 20).money(QStringLiteral("原回饋金"), 0)
        .money(QStringLiteral("異回饋金"), 0).text(note);
    Schema::add(rebates);

    TableDef returned = table("退押金記錄");
    returned.text(staff).date(day).text(card, 20).text(QStringLiteral("類別")).money(QStringLiteral("原押金"), 0)
        .money(QStringLiteral("退押金"), 0);
    Schema::add(returned);

    TableDef condition = table("書況記錄");
    condition.money(QStringLiteral("訂價")).integer(QStringLiteral("折數"));
    condition.index({card});
    Schema::add(condition);

    TableDef sales = table("商品銷售");
    sales.index({card});
    Schema::add(sales);
});

}  // namespace
