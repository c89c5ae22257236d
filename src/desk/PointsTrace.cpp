#include "desk/PointsTrace.h"

#include "core/Money.h"
#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"

namespace PointsTrace {

namespace {

const QString kPoints = QStringLiteral("點數");

// A stored value as the trace writes it: NULL empty, amounts as amounts, a
// date-time at midnight as its day.
QString field(const Recordset &rs, const QString &table, const QString &column)
{
    const QVariant v = rs.value(column);
    if (v.isNull())
        return {};
    const TableDef *t = Schema::table(table);
    const Column *c = t ? t->find(column) : nullptr;
    if (c && c->type == ColType::Money)
        return Money::fromColumn(v).text();
    const QDateTime when = StoredDate::dateTime(v);
    if (when.isValid() && when.time() == QTime(0, 0))
        return when.date().toString(Qt::ISODate);
    return v.toString();
}

void noteError(Trace &t, const Recordset &rs)
{
    if (!rs.ok())
        t.errors << rs.error();
}

}  // namespace

const QStringList &conditionFields()
{
    static const QStringList fields{QStringLiteral("姓名"), QStringLiteral("卡號"), QStringLiteral("電話"),
                                    QStringLiteral("手機"), QStringLiteral("生日"), QStringLiteral("身份證")};
    return fields;
}

Trace memberSection(const QString &card)
{
    Trace t;
    const QString members = QStringLiteral("客戶資料");
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 卡號, 類別, 姓名, 性別 FROM 客戶資料 WHERE 卡號 = ? AND 類別 = ? ORDER BY rid"),
        {card, kPoints});
    noteError(t, rs);
    if (!rs.isEOF()) {
        t.memberFound = true;
        t.lines << QStringLiteral("卡號：") + field(rs, members, QStringLiteral("卡號")) + QStringLiteral("【") +
                       field(rs, members, QStringLiteral("類別")) + QStringLiteral("】");
        t.lines << QStringLiteral("姓名：") + field(rs, members, QStringLiteral("姓名")) + QStringLiteral("【") +
                       field(rs, members, QStringLiteral("性別")) + QStringLiteral("】");
    }
    t.lines << QString();
    return t;
}

Trace trace(const QString &card, Form form)
{
    Trace t = memberSection(card);
    const bool full = form == Form::Long;

    const QString accounts = QStringLiteral("點數會員");
    Recordset rows = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 點數, 折數, 不折, 免類, 免本 FROM 點數會員 WHERE 卡號 = ? ORDER BY rid"), {card});
    noteError(t, rows);
    int count = 0;
    for (; !rows.isEOF(); rows.MoveNext(), ++count) {
        QString line = QStringLiteral("點數餘：【") + field(rows, accounts, QStringLiteral("點數")) + QStringLiteral("】");
        if (full)
            line += QStringLiteral("折數：") + field(rows, accounts, QStringLiteral("折數")) + QStringLiteral(" 不打折書類：") +
                    field(rows, accounts, QStringLiteral("不折")) + QStringLiteral(" 免費書類：") +
                    field(rows, accounts, QStringLiteral("免類")) + QStringLiteral("/本數：") +
                    field(rows, accounts, QStringLiteral("免本"));
        t.lines << line;
    }
    if (count == 0)
        t.lines << QStringLiteral("▲.未開卡,請執行開卡作業!!");
    else if (count >= 2)
        t.lines << QStringLiteral("▲.系統發現此會員所儲存的點數共：") + QString::number(count) +
                       QStringLiteral("筆,此將會造成系統扣點錯誤!!");
    t.lines << QString();

    const QString bought = QStringLiteral("購點記錄");
    Recordset buys = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 日期, 購買金額, 配發點數, 原點數, 新點數, 原折數, 新折數 "
                                                        "FROM 購點記錄 WHERE 卡號 = ? ORDER BY 日期 DESC, rid DESC"),
                                         {card});
    noteError(t, buys);
    if (buys.isEOF())
        t.lines << QStringLiteral("▲.無購買點數記錄!!");
    for (int n = 1; !buys.isEOF(); buys.MoveNext(), ++n) {
        auto f = [&](const char *column) { return field(buys, bought, QString::fromUtf8(column)); };
        QString line = QString::number(n) + QStringLiteral(".日期：") + f("日期") + QStringLiteral(" 購買金額：【") +
                       f("購買金額") + QStringLiteral("】配發點數：") + f("配發點數") + QStringLiteral("　原點數：") +
                       f("原點數") + QStringLiteral("　新點數：") + f("新點數");
        if (full)
            line += QStringLiteral(" 原折數：") + f("原折數") + QStringLiteral(" 新折數：") + f("新折數");
        t.lines << line;
    }
    t.lines << QString();

    const QString changes = QStringLiteral("點數異動記錄");
    Recordset changed = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 日期, 原點數, 異點數, 備註 FROM 點數異動記錄 WHERE 卡號 = ? ORDER BY 日期 DESC, rid DESC"), {card});
    noteError(t, changed);
    if (changed.isEOF())
        t.lines << QStringLiteral("▲.無異動點數記錄!!");
    for (int n = 1; !changed.isEOF(); changed.MoveNext(), ++n) {
        auto f = [&](const char *column) { return field(changed, changes, QString::fromUtf8(column)); };
        t.lines << QString::number(n) + QStringLiteral(".★日期：") + f("日期") + QStringLiteral(" 原點數：【") + f("原點數") +
                       QStringLiteral("】異點數：") + f("異點數") + QStringLiteral("　備註：") + f("備註");
    }
    return t;
}

QString text(const QStringList &lines)
{
    QString all;
    for (const QString &line : lines)
        all += line + QStringLiteral("\r\n");
    return all;
}

Found findByCondition(const QString &field, const QString &value)
{
    Found found;
    if (!conditionFields().contains(field))
        return found;
    // The column name comes from the fixed list above; the value is bound.
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 卡號 FROM 客戶資料 WHERE 類別 = ? AND %1 = ? ORDER BY rid").arg(field),
        {kPoints, QString(value).remove(QLatin1Char('\''))});
    if (!rs.ok()) {
        found.error = rs.error();
        return found;
    }
    if (!rs.isEOF()) {
        found.found = true;
        found.card = rs.text(QStringLiteral("卡號"));
    }
    return found;
}

QString askCardQuestion(const QString &card)
{
    return QStringLiteral("是否帶入目前卡號：") + card + QStringLiteral("【否,則進入視窗後;採輸入模式】");
}

QString askCardTitle()
{
    return QStringLiteral("異動點數記錄追蹤");
}

QString notPointsMemberMessage(const QString &card)
{
    return QStringLiteral("所追蹤的卡號：") + card + QStringLiteral(" 不是｛點數會員｝");
}

QString notPointsMemberTitle()
{
    return QStringLiteral("追蹤點數記錄");
}

QString typedFieldMessage()
{
    return QStringLiteral("條件選項請勿輸入其它文字");
}

QString conditionNotFoundMessage(const QString &field, const QString &typed)
{
    return field + QStringLiteral("：") + typed + QStringLiteral("　並非〔點數會員〕");
}

}  // namespace PointsTrace
