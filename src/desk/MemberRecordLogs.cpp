#include "desk/MemberRecordLogs.h"

#include "core/Money.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"

namespace MemberRecordLogs {

namespace {

QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '));
}

Rule red(const char *column)
{
    return Rule{Rule::Positive, QString::fromUtf8(column), Tint::Red, {}, {}, {}, false};
}

Rule tinted(const char *column, Tint tint)
{
    return Rule{Rule::Positive, QString::fromUtf8(column), tint, {}, {}, {}, false};
}

Rule codes(const char *column, QMap<qint64, QString> texts, const QString &other = {}, bool yellowAtZero = false)
{
    return Rule{Rule::Codes, QString::fromUtf8(column), Tint::None, {}, std::move(texts), other, yellowAtZero};
}

const QString kDay = QStringLiteral("日期");

}  // namespace

const QList<LogDef> &logs()
{
    using R = Range;
    static const QList<LogDef> list{
        {QStringLiteral("HFGridLog_a"), {QStringLiteral("租書記錄")}, QStringLiteral("外租內閱"), R::AsStored,
         words("日期 租書時間 動作 租況 國際書碼 類別 書名 集數 扣金 租金 餘點 回饋金 折扣金 折數 限還日期 還書日期 還書時間 方案備註 備註 副卡號"),
         {Rule{Rule::Equals, QStringLiteral("租況"), Tint::None, QStringLiteral("已租"), {}, {}, false}, red("扣金"),
          tinted("回饋金", Tint::Green), tinted("折扣金", Tint::Magenta)},
         true},
        {QStringLiteral("HFGridLog_b"), {QStringLiteral("購續記錄"), QStringLiteral("購續點數")}, QStringLiteral("購點記錄"),
         R::AsStored, words("員工 日期 時間 購買金額 配發點數 原點數 新點數 原折數 新折數"), {red("購買金額")}},
        {QStringLiteral("HFGridLog_c"), {QStringLiteral("購續記錄"), QStringLiteral("購續包月")}, QStringLiteral("購包記錄"),
         R::AsStored, words("員工 日期 購買金額 配發月數 原期限 原書數 新期限 新書數"), {red("購買金額")}},
        {QStringLiteral("HFGridLog_d"), {QStringLiteral("購續記錄"), QStringLiteral("會員入方案")},
         QStringLiteral("會員入方案記錄"), R::ByDay,
         words("員工 日期 方案 會費 模式 月數 期限 單折扣 免書數 內金點 外金點 內折扣 外折扣"),
         {codes("方案", {{0, QStringLiteral("純收會費")},
                        {1, QStringLiteral("單本折扣")},
                        {2, QStringLiteral("免費書數")},
                        {3, QStringLiteral("內閱外租一律N金點")},
                        {4, QStringLiteral("內閱外租一律N折扣")}}),
          red("會費"), codes("模式", {{0, QStringLiteral("有限")}}, QStringLiteral("無限"), true)}},
        {QStringLiteral("HFGridLog_e"), {QStringLiteral("購續記錄"), QStringLiteral("購買折數")}, QStringLiteral("折數記錄"),
         R::AsStored, words("員工 日期 元 折數 月份 開始日期 結束日期"), {red("元")}},
        {QStringLiteral("HFGridLog_f"), {QStringLiteral("異動記錄"), QStringLiteral("點數")}, QStringLiteral("點數異動記錄"),
         R::ByDay, words("員工 日期 原點數 異點數 備註"), {red("異點數")}},
        {QStringLiteral("HFGridLog_g"), {QStringLiteral("異動記錄"), QStringLiteral("包月")}, QStringLiteral("包月異動記錄"),
         R::ByDay, words("員工 日期 原書數 原期限 異書數 異期限 備註"), {red("異書數")}},
        {QStringLiteral("HFGridLog_h"), {QStringLiteral("異動記錄"), QStringLiteral("租欠")}, QStringLiteral("租欠異動記錄"),
         R::ByDay, words("員工 日期 原租欠 異租欠 備註"), {red("異租欠")}},
        {QStringLiteral("HFGridLog_i"), {QStringLiteral("異動記錄"), QStringLiteral("回饋")},
         QStringLiteral("回饋金異動記錄"), R::ByDay, words("員工 日期 原回饋金 異回饋金 備註"), {red("異回饋金")}},
        {QStringLiteral("HFGridLog_j"), {QStringLiteral("計時記錄")}, QStringLiteral("計時記錄"), R::AsStored,
         words("員工 日期 類別 牌號 開始 結束 時分 元 備註"), {red("元")}},
        {QStringLiteral("HFGridLog_k"), {QStringLiteral("租欠還金")}, QStringLiteral("租欠還金"), R::AsStored,
         words("員工 日期 原欠 清還"), {red("清還")}},
        {QStringLiteral("HFGridLog_l"), {QStringLiteral("商品消費")}, QStringLiteral("商品銷售"), R::AsStored,
         words("員工 日期 類別 項目 單價 數量 金額 國際書碼 折數 原價 折扣"), {red("金額")}},
        {QStringLiteral("HFGridLog_m"), {QStringLiteral("押金記錄")}, QStringLiteral("押金記錄"), R::AsStored,
         words("員工 日期 押金"), {red("押金")}},
        {QStringLiteral("HFGridLog_n"), {QStringLiteral("退押金")}, QStringLiteral("退押金記錄"), R::AsStored,
         words("員工 日期 原押金 退押金"), {red("原押金")}},
        {QStringLiteral("HFGridLog_o"), {QStringLiteral("續租記錄")}, QStringLiteral("續租記錄"), R::AsStored,
         words("員工 日期 國際書碼 書名 限還日期 續租日期 點數 扣點 餘點 租金 備註"), {red("扣點"), red("租金")}},
        {QStringLiteral("HFGridLog_p"), {QStringLiteral("扣押金")}, QStringLiteral("零租扣押金記錄"), R::AsStored,
         words("員工 日期 租金 原押金 餘押金 備註"), {red("租金"), red("餘押金")}},
        {QStringLiteral("HFGridLog_q"), {QStringLiteral("書況記錄")}, QStringLiteral("書況記錄"), R::AsStored,
         words("員工 日期 對象 國際書碼 書名 集數 訂價 折數 書況 備註 收入 金額"),
         {codes("對象", {{0, QStringLiteral("會員")}, {1, QStringLiteral("一般")}}),
          codes("書況", {{0, QStringLiteral("正常")},
                        {1, QStringLiteral("缺頁")},
                        {2, QStringLiteral("損毀")},
                        {3, QStringLiteral("賣出")},
                        {4, QStringLiteral("遺失")},
                        {5, QStringLiteral("其它")},
                        {6, QStringLiteral("下架")}}),
          codes("收入", {{0, QStringLiteral("現金收入")}, {1, QStringLiteral("轉入租欠")}}), red("金額")}},
        // No window writes this log; its rows are matched as stored.
        {QStringLiteral("HFGridLog_r"), {QStringLiteral("回饋金")}, QStringLiteral("回饋金使用記錄"), R::AsStored,
         words("員工 日期 國際書碼 使用 剩餘"), {red("剩餘")}},
        {QStringLiteral("HFGridLog_s"), {QStringLiteral("逾期聯絡")}, QStringLiteral("逾期聯絡記錄"), R::ByDay,
         words("卡號 日期 聯絡人"), {}},
    };
    return list;
}

QStringList outerTabs()
{
    QStringList tabs;
    for (const LogDef &log : logs())
        if (!tabs.contains(log.tabs.first()))
            tabs << log.tabs.first();
    return tabs;
}

QStringList innerTabs(int outerTab)
{
    const QString outer = outerTabs().value(outerTab);
    QStringList tabs;
    for (const LogDef &log : logs())
        if (log.tabs.size() > 1 && log.tabs.first() == outer)
            tabs << log.tabs.at(1);
    return tabs;
}

bool isPositive(const QString &text)
{
    return Money::leading(text).hundredths() > 0;
}

void apply(const Rule &rule, Cell &cell)
{
    switch (rule.kind) {
    case Rule::Positive:
        if (isPositive(cell.text))
            cell.tint = rule.tint;
        break;
    case Rule::Equals:
        if (cell.text == rule.equals)
            cell.yellow = true;
        break;
    case Rule::Codes: {
        const qint64 code = Money::leading(cell.text).roundedToWhole();
        if (rule.texts.contains(code))
            cell.text = rule.texts.value(code);
        else if (!rule.otherCodes.isEmpty())
            cell.text = rule.otherCodes;
        if (rule.yellowAtZero && code == 0)
            cell.yellow = true;
        break;
    }
    }
}

namespace {

// A stored value as the grid shows it: amounts in hundredths as the amount, NULL empty.
QString cellText(const TableDef *table, const QString &column, const QVariant &v)
{
    if (v.isNull())
        return {};
    const Column *c = table ? table->find(column) : nullptr;
    if (c && c->type == ColType::Money)
        return Money::fromColumn(v).text();
    return v.toString();
}

QString querySql(const LogDef &log)
{
    const QString range = log.range == Range::ByDay ? QStringLiteral("日期 >= ? AND 日期 < ?")
                                                     : QStringLiteral("日期 >= ? AND 日期 <= ?");
    const QString where = QStringLiteral(" WHERE 卡號 = ? AND ") + range;
    if (!log.rentalLines)
        return QStringLiteral("SELECT %1 FROM %2%3 ORDER BY 日期 DESC, rid DESC").arg(log.columns.join(QStringLiteral(", ")), log.table, where);
    QStringList picks = log.columns;
    picks.replace(picks.indexOf(QStringLiteral("類別")), QStringLiteral("書籍類別 AS 類別"));
    const QString pick = picks.join(QStringLiteral(", "));
    return QStringLiteral("SELECT %1, rid FROM 外租內閱%2 UNION ALL SELECT %1, rid FROM 外租內閱歷史%2 "
                          "ORDER BY 日期 DESC, 租書時間 DESC, rid DESC")
        .arg(pick, where);
}

}  // namespace

Log load(const LogDef &log, const QString &card, const QDate &first, const QDate &last)
{
    Log out;
    out.headers = log.columns;
    // A date with its time of day falls on its day: up to the start of the next.
    const QDate upTo = log.range == Range::ByDay ? last.addDays(1) : last;
    const QVariantList one{card, first.toString(Qt::ISODate), upTo.toString(Qt::ISODate)};
    const QVariantList params = log.rentalLines ? one + one : one;
    Recordset rs = MSSQLMod::OpenSqlRs(querySql(log), params);
    if (!rs.ok()) {
        out.error = rs.error();
        return out;
    }
    const TableDef *table = Schema::table(log.table);
    for (; !rs.isEOF(); rs.MoveNext()) {
        QList<Cell> row;
        for (int i = 0; i < log.columns.size(); ++i)
            row << Cell{cellText(table, log.columns.at(i), rs.value(i)), Tint::None, false};
        for (const Rule &rule : log.rules) {
            const int at = int(log.columns.indexOf(rule.column));
            if (at >= 0)
                apply(rule, row[at]);
        }
        out.rows << row;
    }
    return out;
}

}  // namespace MemberRecordLogs
