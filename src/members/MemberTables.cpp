// The member file, the member class tables, the member-keyed logs the member
// editor reads, and the shop parameter of the member editor.
#include "db/Dialect.h"
#include "db/Schema.h"
#include "members/MemberRecords.h"

namespace {

const SchemaRegistration memberTablesRegistration([] {
    // 類別 is copied into each rental line's 會員類別: as wide as that.
    TableDef members{QStringLiteral("客戶資料")};
    members.identity(QStringLiteral("編號")).date(QStringLiteral("日期")).text(QStringLiteral("類別"), 20)
        .text(QStringLiteral("卡號"), 20).integer(QStringLiteral("保密"), 0).text(QStringLiteral("密碼"))
        .text(QStringLiteral("姓名")).text(QStringLiteral("性別")).text(QStringLiteral("生日"))
        .text(QStringLiteral("身份證")).text(QStringLiteral("電話")).text(QStringLiteral("手機"))
        .text(QStringLiteral("信箱")).text(QStringLiteral("地址")).text(QStringLiteral("地址1"))
        .text(QStringLiteral("備註")).integer(QStringLiteral("租書次數"), 0).money(QStringLiteral("消費金額"), 0)
        .integer(QStringLiteral("逾期次數"), 0).text(QStringLiteral("租況"), QStringLiteral("普通"))
        .money(QStringLiteral("租欠金額"), 0).money(QStringLiteral("回饋金"), 0).text(QStringLiteral("抵押"))
        .money(QStringLiteral("押金"), 0).integer(QStringLiteral("折扣"), 100).integer(QStringLiteral("租扣押"), 0)
        .text(QStringLiteral("網碼")).integer(QStringLiteral("租權"), 1).integer(QStringLiteral("限本"), 0)
        .integer(QStringLiteral("新限本"), 0).text(QStringLiteral("部門")).integer(QStringLiteral("年禁"), 0)
        .text(QStringLiteral("重複提示"), QStringLiteral("Y")).text(QStringLiteral("押金提示"), QStringLiteral("Y"));
    members.index({QStringLiteral("卡號")}).index({QStringLiteral("身份證")})
        .index({QStringLiteral("電話")}).index({QStringLiteral("手機")}).index({QStringLiteral("姓名")})
        .index({QStringLiteral("編號")});
    // The sign-in by a number's last characters: a suffix match cannot seek
    // the number's own index.
    for (const QString &phone : {QStringLiteral("電話"), QStringLiteral("手機")})
        members.expressionIndex(
            [phone](const Dialect &d) { return d.likeSuffix(phone, MemberRecords::kPhoneTailLength); });
    Schema::add(members);

    TableDef points{QStringLiteral("點數會員")};
    points.text(QStringLiteral("卡號"), 20).money(QStringLiteral("點數"), 0).integer(QStringLiteral("折數"), 100)
        .text(QStringLiteral("限類"), QStringLiteral("0")).text(QStringLiteral("不折")).text(QStringLiteral("免類"))
        .integer(QStringLiteral("免本"), 0).integer(QStringLiteral("新金"), 0).integer(QStringLiteral("次金"), 0)
        .integer(QStringLiteral("舊金"), 0).integer(QStringLiteral("預繳金額"), 0);
    points.index({QStringLiteral("卡號")});
    Schema::add(points);

    TableDef monthly{QStringLiteral("包月會員")};
    monthly.text(QStringLiteral("卡號"), 20).integer(QStringLiteral("書數"), 0).date(QStringLiteral("期限"));
    monthly.index({QStringLiteral("卡號")});
    Schema::add(monthly);

    TableDef discount{QStringLiteral("折數會員")};
    discount.text(QStringLiteral("卡號"), 20).integer(QStringLiteral("折數"), 100).date(QStringLiteral("日期"));
    discount.index({QStringLiteral("卡號")});
    Schema::add(discount);

    TableDef secondary{QStringLiteral("會員副卡")};
    secondary.integer(QStringLiteral("序號")).text(QStringLiteral("副卡號"), 13).text(QStringLiteral("姓名"))
        .text(QStringLiteral("性別")).text(QStringLiteral("生日")).text(QStringLiteral("正副關係"))
        .text(QStringLiteral("備註")).dateTime(QStringLiteral("日期")).money(QStringLiteral("正卡點數"));
    secondary.index({QStringLiteral("序號")}).index({QStringLiteral("副卡號")});
    Schema::add(secondary);

    TableDef plan{QStringLiteral("會員入方案")};
    plan.text(QStringLiteral("卡號"), 20).integer(QStringLiteral("模式"), 0).integer(QStringLiteral("方案"), 0)
        .date(QStringLiteral("期限")).integer(QStringLiteral("單折扣"), 100).integer(QStringLiteral("免書數"), 0)
        .integer(QStringLiteral("內金點"), 0).integer(QStringLiteral("外金點"), 0)
        .integer(QStringLiteral("內折扣"), 100).integer(QStringLiteral("外折扣"), 100);
    plan.index({QStringLiteral("卡號")});
    Schema::add(plan);

    // The shop's fee plans a member joins (FeePlans): no key of their own,
    // listed by kind and found again by row id.
    TableDef plans{QStringLiteral("會員方案")};
    for (const char *column : {"方案", "會費", "模式", "月數", "單折扣", "免書數", "內金點", "外金點", "內折扣", "外折扣"})
        plans.integer(QString::fromUtf8(column), 0);
    plans.index({QStringLiteral("方案")});
    Schema::add(plans);

    // Suspensions by the overdue run: the due date and book behind each one.
    TableDef suspensions{QStringLiteral("停租記錄")};
    suspensions.date(QStringLiteral("日期")).text(QStringLiteral("卡號"), 20).text(QStringLiteral("類別"))
        .date(QStringLiteral("限還日期")).integer(QStringLiteral("停租期限")).date(QStringLiteral("停租日期"))
        .text(QStringLiteral("備註"));
    suspensions.index({QStringLiteral("卡號")});
    Schema::add(suspensions);

    // Arrears repayments; rows are only appended.
    TableDef repaid{QStringLiteral("租欠還金")};
    repaid.text(QStringLiteral("員工")).date(QStringLiteral("日期")).text(QStringLiteral("卡號"), 20)
        .money(QStringLiteral("原欠"), 0).money(QStringLiteral("清還"), 0);
    repaid.index({QStringLiteral("卡號")});
    Schema::add(repaid);
});

}  // namespace
