/*
 * Reads today's visitors, then the picked member's record, figures and rebates, and maps window
 * codes and key fields to the place a bring-in fills. readPicked() ties the reads together: record
 * first, then, if figures are wanted, the summary and the crediting of matured rebates. Failed
 * queries do not throw; their texts travel in the returned structs, so a zero or an empty field
 * means something only once the errors were looked at. The remark and the rebate crediting are the
 * writes here.
 */
#include "desk/DayMembers.h"

#include "core/WalkInCard.h"
#include "counter/CounterCart.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"
#include "members/RebateCrediting.h"

namespace DayMembers {

namespace {

QString shown(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// One number from both rental tables: the history's count plus the live table's.
qint64 bothTablesCount(const QString &condition, const QVariantList &params, QStringList *errors,
                       const QString &counted = QStringLiteral("*"))
{
    // The condition stands in both subqueries, so its parameters are bound twice, in the same
    // order. Passing a column as counted instead of * leaves out rows where that column is null,
    // which the rebate count relies on.
    const QString sql = QStringLiteral("SELECT (SELECT COUNT(%2) FROM 外租內閱歷史 WHERE %1) + "
                                       "(SELECT COUNT(%2) FROM 外租內閱 WHERE %1) AS n");
    Recordset rs = MSSQLMod::OpenSqlRs(sql.arg(condition, counted), params + params);
    if (!rs.ok()) {
        errors->append(rs.error());
        return 0;
    }
    return rs.isEOF() ? 0 : rs.integer(QStringLiteral("n"));
}

qint64 tableCount(const QString &table, const QString &card, QStringList *errors)
{
    // The table name goes into the SQL as text, so it must be a fixed name from the code; only the
    // card is bound.
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE 卡號 = ?").arg(table), {card});
    if (!rs.ok()) {
        errors->append(rs.error());
        return 0;
    }
    return rs.isEOF() ? 0 : rs.integer(QStringLiteral("n"));
}

}  // namespace

Rows todaysMembers()
{
    Rows out;
    // The held books and the points columns come from subqueries, not joins, so a member with
    // several points rows still gives one line per visit. The order of the columns matters: the
    // cells below are read by position.
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral(
        "SELECT r.日期, r.租況, r.姓名, r.卡號, r.電話, r.手機, r.生日, r.身份證, "
        "(SELECT COUNT(*) FROM 租書保留 h WHERE h.卡號 = r.卡號) AS 刷書本數, "
        "(SELECT MIN(p.不折) FROM 點數會員 p WHERE p.卡號 = r.卡號) AS 不折扣書類, "
        "(SELECT MIN(p.免類) FROM 點數會員 p WHERE p.卡號 = r.卡號) AS 免類, "
        "(SELECT MIN(p.免本) FROM 點數會員 p WHERE p.卡號 = r.卡號) AS 免本 "
        "FROM 租還會員記錄 r ORDER BY r.日期 DESC, r.rid DESC"));
    // Set before the error check, so a failed read still gives the grid its headings.
    out.headers = {QStringLiteral("日期"), QStringLiteral("租況"),   QStringLiteral("姓名"),
                   QStringLiteral("卡號"), QStringLiteral("電話"),   QStringLiteral("手機"),
                   QStringLiteral("生日"), QStringLiteral("身份證"), QStringLiteral("刷書本數"),
                   QStringLiteral("不折扣書類"), QStringLiteral("免費書類")};
    if (!rs.ok()) {
        out.error = rs.error();
        return out;
    }
    for (; !rs.isEOF(); rs.MoveNext()) {
        QVariantList row;
        // The first ten columns go out as they are; columns 10 and 11 are folded into the eleventh
        // cell, so a row has as many cells as there are headings.
        for (int i = 0; i < 10; ++i)
            row << rs.value(i);
        row << freeBooksText(rs.value(10), rs.value(11));
        out.rows << row;
    }
    return out;
}

QString freeBooksText(const QVariant &kind, const QVariant &count)
{
    if (kind.isNull() || count.isNull())
        return QString();
    // A kind A with count 5 gives "A:", nine spaces, then "5本".
    return kind.toString() + QLatin1Char(':') + QString::number(count.toLongLong()).rightJustified(10) +
           QStringLiteral("本");
}

qint64 leadingNumber(const QString &text)
{
    // " 12本" gives 12 and "-3x" gives -3. With no digits, a bare sign, or a number too large for
    // 64 bits, toLongLong fails and returns 0.
    const QString t = text.trimmed();
    int end = 0;
    if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+')))
        ++end;
    while (end < t.size() && t[end].isDigit())
        ++end;
    return t.left(end).toLongLong();
}

MemberRecord memberRecord(const QString &card)
{
    MemberRecord m;
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 備註, 密碼, 抵押, 押金 FROM 客戶資料 WHERE 卡號 = ? ORDER BY rid"), {card});
    if (!rs.ok()) {
        m.error = rs.error();
        return m;
    }
    // No row is not an error: found stays false and error empty, which tells a missing member from
    // a failed read.
    if (rs.isEOF())
        return m;
    m.found = true;
    m.remark = shown(rs.value(QStringLiteral("備註")));
    m.hasPassCode = !shown(rs.value(QStringLiteral("密碼"))).isEmpty();
    m.pledge = shown(rs.value(QStringLiteral("抵押")));
    // A deposit never entered shows as blank, apart from one stored as zero.
    m.deposit = rs.isNull(QStringLiteral("押金")) ? QString() : rs.money(QStringLiteral("押金")).text();
    return m;
}

PostingResult saveRemark(const QString &card, const QString &remark)
{
    QString text = remark;
    text.remove(QLatin1Char('\''));
    // Checked after the apostrophes are gone, so the text judged is exactly the text written; a
    // refusal returns before any statement runs.
    if (const QString why = textValuesRefusal(QStringLiteral("客戶資料"), {{QStringLiteral("備註"), text}}); !why.isEmpty())
        return PostingResult::refusal(why);
    return PostingResult::of(MSSQLMod::ExecSql(QStringLiteral("UPDATE 客戶資料 SET 備註 = ? WHERE 卡號 = ?"), {text, card}));
}

QString remarkQuestion(const QString &name)
{
    return QStringLiteral("確定要修改會員{") + name + QStringLiteral("}的備註？");
}

QString passCodeShown(bool set)
{
    return set ? QStringLiteral("(已設定)") : QString();
}

bool renewAllowedFor(const QString &memberClass)
{
    return memberClass == QStringLiteral("點數") || memberClass == QStringLiteral("零租");
}

Summary summary(const QString &card, const QDate &today)
{
    Summary s;
    QString c = card;
    c.remove(QLatin1Char('\''));
    // A blank card gives the defaults with no error and no query. Past this point each read stands
    // alone: one that fails adds its text to errors and the others still run.
    if (c.isEmpty())
        return s;
    QStringList *errors = &s.errors;
    s.out = bothTablesCount(QStringLiteral("卡號 = ? AND 租況 = '已租'"), {c}, errors);
    s.returned = bothTablesCount(QStringLiteral("卡號 = ? AND 租況 = '已還'"), {c}, errors);
    // The comparison is strict: a book due today is not overdue until tomorrow.
    s.overdue = bothTablesCount(QStringLiteral("卡號 = ? AND 租況 = '已租' AND 限還日期 < ?"),
                                {c, today.toString(Qt::ISODate)}, errors);
    s.bookings = tableCount(QStringLiteral("書籍預約"), c, errors);

    Recordset m = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 租欠金額, 類別 FROM 客戶資料 WHERE 卡號 = ? ORDER BY rid"), {c});
    if (!m.ok())
        errors->append(m.error());
    else if (!m.isEOF()) {
        s.debt = m.money(QStringLiteral("租欠金額"));
        s.memberClass = shown(m.value(QStringLiteral("類別")));
    }

    Recordset p = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT rid, 點數, 新金, 次金, 舊金, 折數 FROM 點數會員 WHERE 卡號 = ? ORDER BY rid"), {c});
    if (!p.ok())
        errors->append(p.error());
    else if (!p.isEOF()) {
        s.hasPoints = true;
        // The row id is taken from the same row as the points and rents shown, so a renewal
        // charges the row the clerk saw.
        s.pointsRowId = p.rowId();
        s.points = p.money(QStringLiteral("點數"));
        s.fixedRent = QStringLiteral("固定租金：新=%1,次=%2,舊=%3,折=%4%")
                          .arg(shown(p.value(QStringLiteral("新金"))), shown(p.value(QStringLiteral("次金"))),
                               shown(p.value(QStringLiteral("舊金"))), shown(p.value(QStringLiteral("折數"))));
    }

    Recordset month =
        MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 書數, 期限 FROM 包月會員 WHERE 卡號 = ? ORDER BY rid"), {c});
    if (!month.ok())
        errors->append(month.error());
    else if (!month.isEOF()) {
        s.monthBooks = month.integer(QStringLiteral("書數"));
        s.monthEnd = shown(month.value(QStringLiteral("期限")));
    }

    // Lines that carry a rebate with its 生效日期, credited or not.
    s.rebates = bothTablesCount(QStringLiteral("卡號 = ? AND 回饋金 > 0"), {c}, errors, QStringLiteral("生效日期"));
    s.discounts = tableCount(QStringLiteral("滿額折扣記錄"), c, errors);
    // Has to come after the member's class was read; without a member record the class is empty
    // and renewing is not allowed.
    s.renewAllowed = renewAllowedFor(s.memberClass);
    return s;
}

bool Picked::failed() const
{
    return !record.error.isEmpty() || !summary.errors.isEmpty() || !rebateErrors.isEmpty();
}

QString Picked::failureText() const
{
    QStringList reads;
    if (!record.error.isEmpty())
        reads << record.error;
    reads << summary.errors;
    // One cause, such as a lost connection, can fail several of the summary's queries with the
    // same text; it is told once.
    reads.removeDuplicates();
    QStringList credits = rebateErrors;
    credits.removeDuplicates();
    QStringList parts;
    if (!reads.isEmpty())
        parts << QStringLiteral("會員統計讀取失敗!!\n") + reads.join(QLatin1Char('\n'));
    if (!credits.isEmpty())
        parts << QStringLiteral("【回饋金】入帳失敗 ") + credits.join(QLatin1Char('\n'));
    return parts.join(QStringLiteral("\n\n"));
}

Picked readPicked(const QString &card, bool figures, const QDate &today)
{
    Picked p;
    p.card = card;
    p.figures = figures;
    p.record = memberRecord(card);
    // Without figures the function ends here, so such a call only reads and credits no rebate.
    if (!figures)
        return p;
    QString c = card;
    c.remove(QLatin1Char('\''));
    if (c.isEmpty())
        return p;
    // Read before the crediting below, so these figures do not include anything that call writes.
    p.summary = summary(c, today);
    // The member's matured rebates, through the one crediting that marks each line once.
    p.rebateErrors = RebateCrediting::BalkWriteFeed(QStringLiteral("N"), c, today).errors;
    return p;
}

std::optional<QString> banner(int activeWinCode)
{
    // The position in the list is the window code, so the order must not change, and the bound of
    // 9 below has to move with the length.
    static const char *texts[] = {"■租書視窗■", "■新增客戶視窗■", "■點數.包月.折數-續■", "■租欠還金■",
                                  "■商品銷售■", "■書況設定■",     "■租書記錄■",           "■退還抵押物品■",
                                  "■內閱計時結帳■", "■調整還書日期■"};
    if (activeWinCode < 0 || activeWinCode > 9)
        return std::nullopt;
    return QString::fromUtf8(texts[activeWinCode]);
}

QString keyFieldName(int option)
{
    static const char *names[] = {"姓名", "卡號", "電話", "手機", "生日", "身份證"};
    return option >= 0 && option < 6 ? QString::fromUtf8(names[option]) : QString();
}

QString keyFieldCaption(int option)
{
    return QStringLiteral("引用:") + keyFieldName(option);
}

BringInTarget bringInTarget(int activeWinCode)
{
    // Indexed by window code. Code 0 is answered before the lookup, so its null entry is never
    // read, and code 9 has no entry because nothing can be brought in there. Other codes fall
    // through to Unknown, the struct's default.
    static const char *windows[] = {nullptr,          "Frm_user_add",   "Frm_user_input", "Frm_user_Hco",
                                    "Frm_shop_co",    "Frm_bk_status",  "Frm_user_bkdir", "Frm_user_Hobj",
                                    "Frm_user_inputa"};
    if (activeWinCode == 0)
        return {BringInTarget::Counter, QStringLiteral("Frm_user_bk")};
    if (activeWinCode >= 1 && activeWinCode <= 8)
        return {BringInTarget::Window, QString::fromUtf8(windows[activeWinCode])};
    if (activeWinCode == 9)
        return {BringInTarget::Nothing, {}};
    return {};
}

int counterKeyBox(int deskField)
{
    // Positions follow keyFieldName(): field 0 (姓名) goes to box 2, field 1 (卡號) to box 1. An
    // option outside 0 to 5 gives -1.
    static const int boxes[] = {2, 1, 7, 8, 6, 9};
    return deskField >= 0 && deskField < 6 ? boxes[deskField] : -1;
}

bool isWalkInReader(const QString &memberClass, const QString &card)
{
    return memberClass == QStringLiteral("內閱") && isWalkInCard(card);
}

QString walkInRefusal()
{
    return QStringLiteral("當租書狀態是〔內閱〕,無法帶入〔租書視窗〕");
}

QString unknownWindowMessage()
{
    return QStringLiteral("目前所在視窗,無法帶入{會員資料}");
}

CartInUse cartInUse()
{
    CartInUse c;
    // An aggregate without grouping returns a row even for an empty cart: n is then 0 and the card
    // null, shown as empty.
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT COUNT(*) AS n, MIN(卡號) AS card FROM %1").arg(CounterCart::table()));
    if (!rs.ok()) {
        c.error = rs.error();
        return c;
    }
    if (!rs.isEOF()) {
        c.lines = rs.integer(QStringLiteral("n"));
        c.card = shown(rs.value(QStringLiteral("card")));
    }
    return c;
}

bool cartBelongsToAnother(const CartInUse &cart, const QString &newCard)
{
    // A cart whose read failed has 0 lines and so answers false here; the caller has to look at
    // its error first.
    return cart.lines > 0 && cart.card != newCard;
}

QString replaceCartQuestion(const CartInUse &cart, const QString &newCard)
{
    return QStringLiteral("租書畫面尚有會員{") + cart.card + QStringLiteral("}未確認的 ") +
           QString::number(cart.lines) + QStringLiteral(" 筆刷書記錄,\n帶入會員{") + newCard +
           QStringLiteral("}將清除這些記錄,確定要帶入？");
}

}  // namespace DayMembers
