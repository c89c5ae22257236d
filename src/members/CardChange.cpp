#include "members/CardChange.h"

#include "core/KeyText.h"
#include "db/Dialect.h"
#include "db/KeyLock.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"
#include "db/Transaction.h"

namespace CardChange {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

CardTables group(const char *label, std::initializer_list<const char *> tables)
{
    CardTables g{QString::fromUtf8(label), {}};
    for (const char *t : tables)
        g.tables << QString::fromUtf8(t);
    return g;
}

// A per-station table with all its copies (外租內閱暫存, 外租內閱暫存A, ...).
CardTables perStation(const char *base)
{
    CardTables g{QString::fromUtf8(base), {}};
    for (const QString &suffix : Schema::stationSuffixes())
        g.tables << g.label + suffix;
    return g;
}

bool hasCardColumn(const TableDef &t)
{
    return t.find(QStringLiteral("卡號")) != nullptr;
}

QList<CardTables> buildCardTables()
{
    QList<CardTables> list{
        group("租欠還金", {"租欠還金"}),
        group("商品銷售", {"商品銷售"}),
        group("購買包月記錄", {"購包記錄"}),
        group("購買點數記錄", {"購點記錄"}),
        group("點數會員", {"點數會員"}),
        group("包月會員", {"包月會員"}),
        group("租書記錄", {"外租內閱歷史", "外租內閱"}),
        group("書籍預約", {"書籍預約"}),
        group("租書折扣", {"租書折扣"}),
        group("押金記錄", {"押金記錄"}),
        group("退押金記錄", {"退押金記錄"}),
        group("停租記錄", {"停租記錄"}),
        group("續租記錄", {"續租記錄"}),
        group("折數會員", {"折數會員"}),
        group("折數記錄", {"折數記錄"}),
        group("零租扣押金記錄", {"零租扣押金記錄"}),
        group("點數異動記錄", {"點數異動記錄"}),
        group("書況記錄", {"書況記錄"}),
        group("包月異動記錄", {"包月異動記錄"}),
        group("租還會員記錄", {"租還會員記錄"}),
        group("租欠異動記錄", {"租欠異動記錄"}),
        group("回饋金使用記錄", {"回饋金使用記錄"}),
        group("滿額折扣記錄", {"滿額折扣記錄"}),
        // Left behind before: a plan joined under the old card was not found
        // under the new one, a token or booth in use kept the old card, and so on.
        group("會員入方案", {"會員入方案"}),
        group("會員入方案記錄", {"會員入方案記錄"}),
        group("回饋金異動記錄", {"回饋金異動記錄"}),
        group("計時記錄", {"計時記錄"}),
        group("計時動作", {"計時動作"}),
        group("預購記錄", {"預購記錄", "預購訂金記錄"}),
        group("逾期聯絡記錄", {"逾期聯絡記錄"}),
        group("租書保留", {"租書保留"}),
        group("包廂設定", {"包廂設定"}),
        group("包廂消費記錄", {"包廂消費記錄"}),
        group("店內書籍租借人", {"店內書籍"}),
        perStation("外租內閱暫存"),
        perStation("刷書預表"),
    };
    // Any other table that keys rows by card moves too, so a table added
    // later is never left behind; a station's copy joins its first copy's line.
    auto listed = [&list](const QString &name) {
        for (const CardTables &g : list)
            if (g.tables.contains(name, Qt::CaseInsensitive))
                return true;
        return false;
    };
    for (const TableDef &t : Schema::tables()) {
        if (!hasCardColumn(t) || t.name.compare(QStringLiteral("客戶資料"), Qt::CaseInsensitive) == 0 ||
            listed(t.name))
            continue;
        bool joined = false;
        for (const QString &suffix : Schema::stationSuffixes()) {
            if (suffix.isEmpty() || !t.name.endsWith(suffix))
                continue;
            const QString base = t.name.chopped(suffix.size());
            for (CardTables &g : list)
                if (g.tables.value(0).compare(base, Qt::CaseInsensitive) == 0) {
                    g.tables << t.name;
                    joined = true;
                }
        }
        if (!joined)
            list << CardTables{t.name, {t.name}};
    }
    return list;
}

// The rows of the card in one table; nullopt when they cannot be counted.
std::optional<qint64> countIn(const QString &table, const QString &card)
{
    QString error;
    const QVariant n =
        shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 卡號 = ?").arg(table), {card}, &error);
    if (!error.isEmpty())
        return std::nullopt;
    return n.toLongLong();
}

bool memberExists(const QString &card, QString *error = nullptr)
{
    const std::optional<qint64> n = countIn(QStringLiteral("客戶資料"), card);
    if (!n && error)
        *error = shopDb().lastError();
    return n.value_or(0) > 0;
}

// Whether a member holds the card, compared as the member add compares cards
// (without regard to case), so "case2" never stands beside "CASE2".
bool cardTaken(const QString &card, QString *error = nullptr)
{
    QString why;
    const QVariant n = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE UPPER(TRIM(卡號)) = UPPER(?)"),
                                       {card.trimmed()}, &why);
    if (!why.isEmpty() && error)
        *error = why;
    return n.toLongLong() > 0;
}

}  // namespace

const QList<CardTables> &cardTables()
{
    static const QList<CardTables> list = buildCardTables();
    return list;
}

int changeStep(int checkLine)
{
    return checkLine >= 20 ? checkLine + 1 : checkLine;
}

QString cleanedCard(const QString &typed)
{
    return QString(typed).remove(QLatin1Char('\''));
}

QString entryRefusal(const QString &oldCard, const QString &newCard)
{
    if (!memberExists(oldCard))
        return QStringLiteral("舊卡號:") + oldCard + QStringLiteral(" 不存在,無法轉卡");
    if (cardTaken(newCard))
        return QStringLiteral("新卡號:") + newCard + QStringLiteral(" 已存在,無法轉卡");
    return {};
}

QString checkLines(const QString &oldCard)
{
    QString lines;
    const QList<CardTables> &groups = cardTables();
    for (int n = 1; n <= groups.size(); ++n) {
        const CardTables &g = groups.at(n - 1);
        qint64 count = 0;
        // A table that cannot be counted adds nothing; the other tables of
        // its line still count.
        for (const QString &t : g.tables)
            count += countIn(t, oldCard).value_or(0);
        lines += QString::number(n) + QStringLiteral(".核對{原舊卡資料}〔") + g.label + QStringLiteral("〕...") +
                 QStringLiteral("計：") + QString::number(count) + QStringLiteral("筆") + kCrLf;
    }
    return lines;
}

Result change(const QString &oldCard, const QString &typedCard)
{
    // The new card stored trimmed, as a new member's is.
    const QString newCard = typedCard.trimmed();
    Result result;
    auto fail = [&](const QString &where, const QString &error) {
        result.kind = PostingResult::Failed;
        result.lines += QStringLiteral("轉換失敗〔") + where + QStringLiteral("〕:") + error.simplified() + kCrLf +
                        QStringLiteral("所有記錄已還原為舊卡號,未做任何轉換") + kCrLf;
        result.message = QStringLiteral("轉換失敗,所有記錄已還原為舊卡號,未做任何轉換!!\n錯誤:") + error;
        result.moved.clear();
        return result;
    };

    if (newCard.isEmpty())
        return fail(QStringLiteral("基本資料"), QStringLiteral("會員卡號不可空白!!"));
    if (const QString r = KeyText::controlRefusal(QStringLiteral("卡號"), newCard); !r.isEmpty())
        return fail(QStringLiteral("基本資料"), r);

    Transaction tx;
    // Checked again inside the change, the new card's lock taken first (the
    // one a member add takes): another station may have taken the new
    // number, or moved the old card, since the boxes were checked.
    {
        QString error;
        if (const SqlResult locked =
                MSSQLMod::ExecSql(keyLockFirst(shopDb().dialect(), QStringLiteral("客戶資料")), {newCard.toUpper()});
            !locked)
            return fail(QStringLiteral("基本資料"), locked.error);
        if (!memberExists(oldCard, &error))
            return fail(QStringLiteral("基本資料"), error.isEmpty()
                                                   ? QStringLiteral("舊卡號:") + oldCard + QStringLiteral(" 不存在,無法轉卡")
                                                   : error);
        if (cardTaken(newCard, &error) || !error.isEmpty())
            return fail(QStringLiteral("基本資料"), error.isEmpty()
                                                   ? QStringLiteral("新卡號:") + newCard + QStringLiteral(" 已存在,無法轉卡")
                                                   : error);
    }

    auto moveLine = [&](int step, const QString &label) {
        result.lines += QString::number(step) + QStringLiteral(".開始{原舊卡資料}〔") + label +
                        QStringLiteral("〕...轉換{新卡:") + newCard + QStringLiteral("}") + kCrLf;
    };
    auto move = [&](const QString &table) {
        return MSSQLMod::ExecSql(QStringLiteral("UPDATE %1 SET 卡號 = ? WHERE 卡號 = ?").arg(table), {newCard, oldCard});
    };

    moveLine(1, QStringLiteral("基本資料"));
    const SqlResult member = move(QStringLiteral("客戶資料"));
    if (!member)
        return fail(QStringLiteral("基本資料"), member.error);
    // Nothing moved the member row: the rest must not run, and above all the
    // removal of the old rows must not follow.
    if (member.rowsAffected < 1)
        return fail(QStringLiteral("基本資料"), QStringLiteral("舊卡號:") + oldCard + QStringLiteral(" 不存在,無法轉卡"));
    result.moved << QStringLiteral("基本資料");

    const QList<CardTables> &groups = cardTables();
    for (int n = 1; n <= groups.size(); ++n) {
        if (n == 20) {
            // The old member rows: after the move above there is none left, and
            // the row now holding the new card is never among them.
            result.lines += QStringLiteral("20.刪除{原舊卡資料}") + kCrLf;
            const SqlResult removed =
                MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 客戶資料 WHERE 卡號 = ? AND 卡號 <> ?"), {oldCard, newCard});
            if (!removed)
                return fail(QStringLiteral("刪除{原舊卡資料}"), removed.error);
        }
        const CardTables &g = groups.at(n - 1);
        moveLine(changeStep(n), g.label);
        for (const QString &t : g.tables) {
            const SqlResult r = move(t);
            if (!r)
                return fail(g.label, r.error);
        }
        result.moved << g.label;
    }
    if (!tx.commit())
        return fail(QStringLiteral("完成"), shopDb().lastError());
    result.kind = PostingResult::Done;
    result.message = QStringLiteral("系統已完成轉換!!");
    return result;
}

}  // namespace CardChange
