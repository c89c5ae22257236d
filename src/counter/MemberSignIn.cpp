#include "counter/MemberSignIn.h"

#include "core/Clock.h"
#include "core/RocDate.h"
#include "core/StoredDate.h"
#include "counter/CounterCart.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"
#include "members/FeePlans.h"
#include "members/MemberRecords.h"

#include <functional>

namespace MemberSignIn {

namespace {
const QString kRentalTables[2] = {QStringLiteral("外租內閱歷史"), QStringLiteral("外租內閱")};

QString withoutBlanks(const QString &s)
{
    QString out = s;
    return out.remove(QLatin1Char(' '));
}

QString withoutApostrophes(const QString &s)
{
    QString out = s;
    return out.remove(QLatin1Char('\''));
}

// A column as the panel shows it: a null column an empty box, a money column
// its plain decimal text.
QString shown(const Recordset &rs, const QString &column)
{
    const QVariant v = rs.value(column);
    if (v.isNull())
        return QString();
    return v.toString();
}

// A money column as the panel shows it ("12.5"); empty for null.
QString shownMoney(const Recordset &rs, const QString &column)
{
    return rs.isNull(column) ? QString() : rs.money(column).text();
}

// The same select over both rental tables, joined by UNION ALL; %1 is the table.
QString overBoth(const QString &select)
{
    return select.arg(kRentalTables[0]) + QStringLiteral(" UNION ALL ") + select.arg(kRentalTables[1]);
}

// A line's state and the columns of the open lines' grid (openLineHeaders).
const QString kLineColumns = QStringLiteral(
    "租況, 國際書碼, 書名, 集數, 書籍類別, 排放櫃位, 動作, 扣金, 日期 AS 租書日期, 限還日期, 限還書箱, 逾期金, 數量, 新書, "
    "優惠碼, 餘點");

// A read a sign-in makes after the look-up: its own statement where
// statements cost no trip, else one side of signInRows' statement (there
// its columns are named tag_column). Its rows come in order (a column of
// its table); first: only the first of them.
struct SideRead {
    QString tag;
    QStringList columns;
    QString from;  // FROM and WHERE
    QString order;
    bool distinct = false, first = false;
    QVariantList bound;  // the values of from's parameters

    QString select(const QStringList &items) const
    {
        return QStringLiteral("SELECT ") + (distinct ? QStringLiteral("DISTINCT ") : QString())
               + items.join(QStringLiteral(", ")) + QLatin1Char(' ') + from;
    }
    QString limited() const
    {
        return first ? QStringLiteral(" ORDER BY ") + order + shopDb().dialect().limit(1) : QString();
    }
    QString statement() const
    {
        return select(columns) + (first ? limited() : QStringLiteral(" ORDER BY ") + order);
    }
    // As a side joined to the others on false: the others' rows come with
    // its columns null, each column keeping its type (a union would take
    // the untyped nulls of its first two branches for text). tag_列 marks
    // its rows: the row id, or 1 when they are in the order of a column of theirs.
    QString side() const
    {
        QStringList items{(order == QStringLiteral("rid") ? order : QStringLiteral("1")) + QStringLiteral(" AS ")
                          + marker()};
        for (const QString &c : columns)
            items << c + QStringLiteral(" AS ") + named(c);
        return QLatin1Char('(') + select(items) + limited() + QStringLiteral(") ") + tag;
    }
    QString named(const QString &column) const { return tag + QLatin1Char('_') + column; }
    QString marker() const { return named(QStringLiteral("列")); }
    QString sortKey() const { return order == QStringLiteral("rid") ? marker() : named(order); }
};

SideRead cartRead()
{
    return {QStringLiteral("暫存"), {QStringLiteral("卡號"), QStringLiteral("國際書碼"), QStringLiteral("書名")},
            QStringLiteral("FROM ") + CounterCart::table(), QStringLiteral("rid"), false, false, {}};
}

SideRead planRead(const QString &card)
{
    return {QStringLiteral("方案"), planColumns(), QStringLiteral("FROM 會員入方案 WHERE 卡號 = ?"), QStringLiteral("rid"),
            false, true, {card}};
}

SideRead secondaryCardsRead(qint64 memberNumber)
{
    return {QStringLiteral("副卡"), {QStringLiteral("副卡號"), QStringLiteral("姓名"), QStringLiteral("生日")},
            QStringLiteral("FROM 會員副卡 WHERE 序號 = ?"), QStringLiteral("rid"), false, false, {memberNumber}};
}

SideRead pledgesRead()
{
    return {QStringLiteral("押物"), {QStringLiteral("抵押物品")}, QStringLiteral("FROM 抵押物品"),
            QStringLiteral("抵押物品"), true, false, {}};
}

// The entries a pledge list offers of the stored ones: none blank, none
// that is 無 or 押金, which the checks add themselves.
QStringList pledgesOf(const QVariantList &stored)
{
    QStringList out;
    for (const QVariant &v : stored) {
        const QString item = v.toString();
        if (item.trimmed().isEmpty() || item.contains(QStringLiteral("無")) || item.contains(QStringLiteral("押金")))
            continue;
        out << item;
    }
    return out;
}

// The figures of cardFigures' first row.
void readFigures(const Recordset &rs, bool withPeriod, CardFigures *out)
{
    CardFigures &f = *out;
    PastOverdue past;
    if (!rs.isNull(QStringLiteral("逾期書數"))) {
        past.books = QString::number(rs.integer(QStringLiteral("逾期書數")));
        past.fees = rs.money(QStringLiteral("逾期金點")).text();
    }
    f.pastOverdue = past;
    f.newBksOut = rs.integer(QStringLiteral("新書數"));
    f.lastReturn = StoredDate::date(rs.value(QStringLiteral("還書日")));
    f.lastRental = StoredDate::date(rs.value(QStringLiteral("租書日")));
    f.couponAToday = rs.integer(QStringLiteral("優惠A")) != 0;
    f.voucherUsed = withPeriod && rs.integer(QStringLiteral("憑卷")) != 0;
    f.addRulesOn = rs.integer(QStringLiteral("累加")) > 0;
}

QList<int> fieldIndexes(const Recordset &rs, const QStringList &names)
{
    QList<int> at;
    for (const QString &n : names)
        at << rs.fieldIndex(n);
    return at;
}

QVariantList valuesAt(const QVariantList &row, const QList<int> &at)
{
    QVariantList v;
    v.reserve(at.size());
    for (int i : at)
        v << row.value(i);
    return v;
}

QString dayText(const QVariant &stored)
{
    const QDate d = StoredDate::date(stored);
    return d.isValid() ? Clock::dateText(d) : stored.toString();
}
}  // namespace

// ---- the key look-up ----------------------------------------------------------

namespace {
const QList<KeyKind> &kinds()
{
    static const QList<KeyKind> all{
        {0, 1, QStringLiteral("卡號"), QStringLiteral("卡號是空白,請重新輸入."), QStringLiteral("〔客戶資料〕查無　卡號：")},
        {1, 9, QStringLiteral("身份證"), QStringLiteral("身份證字號是空白,請重新輸入."),
         QStringLiteral("〔客戶資料〕查無　身份證號：")},
        {2, 6, QStringLiteral("生日"), QStringLiteral("生日是空白,請重新輸入."), QStringLiteral("〔客戶資料〕查無　生日：")},
        {3, 7, QStringLiteral("電話"), QStringLiteral("電話是空白,請重新輸入."), QStringLiteral("〔客戶資料〕查無　電話：")},
        {4, 8, QStringLiteral("手機"), QStringLiteral("手機是空白,請重新輸入."), QStringLiteral("〔客戶資料〕查無　手機：")},
        {5, 2, QStringLiteral("姓名"), QStringLiteral("姓名是空白,請重新輸入."), QStringLiteral("〔客戶資料〕查無　姓名：")},
    };
    return all;
}
}  // namespace

const KeyKind *kindOfBox(int box)
{
    for (const KeyKind &k : kinds())
        if (k.box == box)
            return &k;
    return nullptr;
}

const KeyKind &kindOfOption(int option)
{
    return kinds().at(option >= 0 && option < 6 ? option : 0);
}

bool keyIsEmpty(const QString &typed)
{
    return withoutApostrophes(typed).trimmed().isEmpty();
}

QString notFoundMessage(const KeyKind &k, const QString &typed)
{
    return k.notFoundText + typed + QStringLiteral("\r\n請輸入正確的會員資料!!");
}

Recordset matchingMembers(const KeyKind &k, const QString &typed)
{
    const Dialect &d = shopDb().dialect();
    if (k.column == QStringLiteral("姓名"))
        return MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT * FROM 客戶資料 WHERE %1").arg(d.likeInsensitiveEscaped(k.column, QStringLiteral("?"))),
            {QStringLiteral("%") + Dialect::likeLiteral(typed) + QStringLiteral("%")});
    // A phone or mobile key of four characters also finds the numbers ending
    // in it (a number equal to the key ends in it too), through the index on
    // the numbers' last characters; the comparison folds letters as LIKE did,
    // and the members come in the order of the table as a full read gave them.
    // A key of four UTF-16 units that is fewer characters keeps the LIKE.
    if ((k.column == QStringLiteral("電話") || k.column == QStringLiteral("手機"))
        && typed.size() == MemberRecords::kPhoneTailLength) {
        if (typed.toUcs4().size() == MemberRecords::kPhoneTailLength)
            return MSSQLMod::OpenSqlRs(phoneTailQuery(k.column), {typed});
        return MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 客戶資料 WHERE %1 = ? OR %1 LIKE ? ESCAPE '\\'")
                                       .arg(k.column),
                                   {typed, QStringLiteral("%") + Dialect::likeLiteral(typed)});
    }
    return exactMembers(k, typed);
}

QString phoneTailQuery(const QString &column)
{
    const Dialect &d = shopDb().dialect();
    return QStringLiteral("SELECT * FROM 客戶資料 WHERE %1 = %2 ORDER BY rid")
        .arg(d.likeSuffix(column, MemberRecords::kPhoneTailLength), d.likeFolded(QStringLiteral("?")));
}

Recordset exactMembers(const KeyKind &k, const QString &typed)
{
    return MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 客戶資料 WHERE %1 = ?").arg(k.column), {typed});
}

// ---- the member panel -----------------------------------------------------------

Member readMember(const Recordset &rs)
{
    Member m;
    m.number = rs.integer(QStringLiteral("編號"));
    m.kind = shown(rs, QStringLiteral("類別"));
    m.card = shown(rs, QStringLiteral("卡號"));
    m.right = rs.integer(QStringLiteral("租權"));
    m.hasPassCode = rs.isNull(QStringLiteral("保密")) || rs.integer(QStringLiteral("保密")) != 0;
    m.depositPayer = rs.integer(QStringLiteral("租扣押")) == 1 && m.kind == QStringLiteral("零租");
    m.deposit = shownMoney(rs, QStringLiteral("押金"));
    m.bkLimit = rs.integer(QStringLiteral("限本"));
    m.newBkLimit = rs.integer(QStringLiteral("新限本"));
    m.ageBarred = rs.integer(QStringLiteral("年禁"));
    m.repeatWarn = shown(rs, QStringLiteral("重複提示"));
    m.depositWarn = shown(rs, QStringLiteral("押金提示"));
    m.rebate = rs.money(QStringLiteral("回饋金")) > Money();
    int i = 0;
    for (const char *column : {"姓名", "卡號", "電話", "手機", "生日", "身份證"})
        m.keys[size_t(i++)] = withoutApostrophes(shown(rs, QString::fromUtf8(column)));

    auto &b = m.boxes;
    b[0] = m.kind;
    b[1] = withoutBlanks(m.card);
    b[2] = withoutBlanks(shown(rs, QStringLiteral("姓名")));
    b[9] = withoutBlanks(shown(rs, QStringLiteral("身份證")));
    b[11] = shown(rs, QStringLiteral("地址"));
    b[12] = shown(rs, QStringLiteral("備註"));
    b[3] = m.hasPassCode ? QStringLiteral("Y") : QStringLiteral("N");
    // The stored code is a hash and stays in the database; the box only tells
    // that a code is kept.
    b[4] = rs.isNull(QStringLiteral("密碼")) ? QString() : kPassCodePlaceholder;
    b[5] = shown(rs, QStringLiteral("性別"));
    b[10] = shown(rs, QStringLiteral("信箱"));
    b[6] = withoutBlanks(shown(rs, QStringLiteral("生日")));
    b[7] = withoutBlanks(shown(rs, QStringLiteral("電話")));
    b[8] = withoutBlanks(shown(rs, QStringLiteral("手機")));
    int box = 13;
    for (const char *column : {"租書次數", "消費金額", "逾期次數", "租欠金額", "抵押", "租況"}) {
        const QString name = QString::fromUtf8(column);
        const bool money = name == QStringLiteral("消費金額") || name == QStringLiteral("租欠金額");
        b[box++] = money ? shownMoney(rs, name) : shown(rs, name);
    }
    b[26] = shownMoney(rs, QStringLiteral("押金"));
    b[27] = shown(rs, QStringLiteral("折扣"));
    b[33] = shownMoney(rs, QStringLiteral("回饋金"));
    b[36] = QString();
    return m;
}

// ---- points terms, overdue totals, visit log, pre-orders ---------------------------

PointsTerms pointsTerms(const QString &card)
{
    PointsTerms t;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 點數會員 WHERE 卡號 = ?"), {card});
    if (rs.isEOF())
        return t;
    t.found = true;
    t.discount = shown(rs, QStringLiteral("折數"));
    t.freeCats = shown(rs, QStringLiteral("免類"));
    t.freeLeft = rs.integer(QStringLiteral("免本"));
    t.newRate = int(rs.integer(QStringLiteral("新金")));
    t.nextRate = int(rs.integer(QStringLiteral("次金")));
    t.oldRate = int(rs.integer(QStringLiteral("舊金")));
    t.prepaid = rs.integer(QStringLiteral("預繳金額"));
    t.points = rs.money(QStringLiteral("點數"));
    return t;
}

QString freeBooksQuestion(const QString &cats, qint64 left)
{
    return QStringLiteral("提示:\r\n免費優惠書類:%1 尚有:%2本,是否本次使用?").arg(cats).arg(left);
}

std::optional<PastOverdue> pastOverdue(const QString &card)
{
    const QString one = QStringLiteral(
        "SELECT SUM(數量) AS 書數, SUM(扣金) AS 金點 FROM %1 WHERE 租況 = '已還' AND 扣金 > 0 AND 卡號 = ?");
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT SUM(書數) AS 逾期書數, SUM(金點) AS 逾期金點 FROM (") + overBoth(one) + QStringLiteral(") t"),
        {card, card});
    if (!rs.ok())
        return std::nullopt;
    PastOverdue p;
    if (!rs.isEOF() && !rs.isNull(QStringLiteral("逾期書數"))) {
        p.books = QString::number(rs.integer(QStringLiteral("逾期書數")));
        p.fees = rs.money(QStringLiteral("逾期金點")).text();
    }
    return p;
}

PostingResult logVisit(const Member &m, const QString &kind, const QString &visit)
{
    std::array<QString, 6> keys = m.keys;
    keys[1] = m.card;
    const QString now = Clock::nowText();
    const QString state = visit + kind;
    const QString update = QStringLiteral("UPDATE 租還會員記錄 SET 日期 = ?, 租況 = ? WHERE 卡號 = ?");
    const QVariantList updateParams{now, state, keys[1]};
    const QString insert = QStringLiteral(
        "INSERT INTO 租還會員記錄 (日期, 租況, 姓名, 卡號, 電話, 手機, 生日, 身份證) SELECT ?, ?, ?, ?, ?, ?, ?, ?");
    const QVariantList insertParams{now, state, keys[0], keys[1], keys[2], keys[3], keys[4], keys[5]};
    // Nobody is counted by the visit log: its commit does not wait for the
    // disk, and it reaches the disk with the next posting's. Outside a
    // transaction a server takes it as one statement of its own.
    const bool alone = shopDb().transactionDepth() == 0;
    if (const QString one = shopDb().dialect().updateElseInsert(update, insert, true); alone && !one.isEmpty()) {
        QString error;
        const QVariant n = shopDb().scalar(one, updateParams + insertParams, &error);
        if (!error.isEmpty())
            return PostingResult::failure(error);
        return PostingResult::success({}, n.toLongLong());
    }
    Transaction tx(Transaction::NoSyncWait);
    qint64 refreshed = 0;
    if (const QString both = shopDb().dialect().updateElseInsert(update, insert, false); !both.isEmpty()) {
        QString error;
        const QVariant n = shopDb().scalar(both, updateParams + insertParams, &error);
        if (!error.isEmpty())
            return PostingResult::failure(error);
        refreshed = n.toLongLong();
    } else {
        const SqlResult updated = MSSQLMod::ExecSql(update, updateParams);
        if (!updated)
            return PostingResult::failure(updated.error);
        refreshed = updated.rowsAffected;
        if (refreshed == 0) {
            const SqlResult inserted = MSSQLMod::ExecSql(insert, insertParams);
            if (!inserted)
                return PostingResult::failure(inserted.error);
        }
    }
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    return PostingResult::success({}, refreshed);
}

QString preOrderDeposits(const QString &card)
{
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT SUM(訂金) AS 訂金 FROM 預購記錄 WHERE 卡號 = ? AND 取書 = 'N'"), {card});
    if (rs.isEOF() || rs.isNull(QStringLiteral("訂金")))
        return QStringLiteral("0");
    return QString::number(rs.integer(QStringLiteral("訂金")));
}

// ---- the checks --------------------------------------------------------------------

QStringList pledgeEntries()
{
    const SideRead r = pledgesRead();
    const Recordset rs = MSSQLMod::OpenSqlRs(r.statement(), r.bound);
    QVariantList stored;
    for (const QVariantList &r : rs.rows())
        stored << r.value(0);
    return pledgesOf(stored);
}

const QStringList &planColumns()
{
    static const QStringList columns{QStringLiteral("方案"),   QStringLiteral("模式"),   QStringLiteral("期限"),
                                     QStringLiteral("單折扣"), QStringLiteral("免書數"), QStringLiteral("外折扣"),
                                     QStringLiteral("內折扣"), QStringLiteral("外金點"), QStringLiteral("內金點")};
    return columns;
}

std::optional<QVariantList> planRow(const QString &card)
{
    const SideRead r = planRead(card);
    const Recordset rs = MSSQLMod::OpenSqlRs(r.statement(), r.bound);
    if (rs.isEOF())
        return std::nullopt;
    return rs.rows().first();
}

QString planName(const QString &stored)
{
    bool ok = false;
    const int n = stored.toInt(&ok);
    return ok && !FeePlans::kindText(n).isEmpty() ? FeePlans::kindText(n) : stored;
}

QString planModeName(const QString &stored)
{
    if (stored == QStringLiteral("0"))
        return QStringLiteral("有限");
    if (stored == QStringLiteral("1"))
        return QStringLiteral("無限");
    return stored;
}

std::optional<Money> pointsBalance(const QString &card)
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = ?"), {card});
    if (rs.isEOF())
        return std::nullopt;
    return rs.money(QStringLiteral("點數"));
}

std::optional<QString> lastPurchasePoints(const QString &card)
{
    Recordset bought = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 配發點數 FROM 購點記錄 WHERE 卡號 = ? ORDER BY 日期 DESC, 時間 DESC, rid DESC")
            + shopDb().dialect().limit(1),
        {card});
    if (bought.isEOF())
        return std::nullopt;
    return shown(bought, QStringLiteral("配發點數"));
}

std::optional<MonthlyAllowance> monthlyAllowance(const QString &card)
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 書數, 期限 FROM 包月會員 WHERE 卡號 = ?"), {card});
    if (rs.isEOF())
        return std::nullopt;
    MonthlyAllowance a;
    a.books = rs.integer(QStringLiteral("書數"));
    a.end = StoredDate::date(rs.value(QStringLiteral("期限")));
    a.endText = dayText(rs.value(QStringLiteral("期限")));
    return a;
}

Checks check(const Member &m, const QString &memberState, const QString &shownCard, int bkco, const QDate &today,
             const std::optional<PointsTerms> &pointsRead)
{
    return check(m, memberState, shownCard, bkco, today, pointsRead, std::nullopt);
}

Checks check(const Member &m, const QString &memberState, const QString &shownCard, int bkco, const QDate &today,
             const std::optional<PointsTerms> &pointsRead, const std::optional<SignInRows> &read)
{
    Checks c;
    auto refuse = [&](Refusal r, const QString &message) {
        c.refusal = r;
        c.message = message;
        return c;
    };
    if (m.right == 3)
        return refuse(Refusal::Barred, QStringLiteral("會員卡號：%1　〔租書權限〕被設定〔永停租〕,無法再租閱任何書籍.").arg(shownCard));
    if (memberState == QStringLiteral("停租"))
        return refuse(Refusal::Suspended, QStringLiteral("會員卡號：%1　已被設定〔停租〕,無法再租閱任何書籍.").arg(shownCard));
    if (m.kind == QStringLiteral("零租"))
        c.feederOn = true;

    c.pledges = read ? read->pledges : pledgeEntries();
    c.pledges << QStringLiteral("無");
    if (bkco != 0) {
        c.pledges << QStringLiteral("押金");
        c.pledgeText = m.depositWarn == QStringLiteral("N") ? QStringLiteral("無") : QStringLiteral("押金");
    } else {
        c.pledgeText = QStringLiteral("無");
    }

    if (m.kind == QStringLiteral("點數")) {
        const std::optional<Money> balance =
            pointsRead ? (pointsRead->found ? std::optional<Money>(pointsRead->points) : std::nullopt) : pointsBalance(m.card);
        if (!balance)
            return refuse(Refusal::PointsNotOpened,
                          QStringLiteral("〔點數會員〕卡號:%1尚未開通,無法進行〔租書〕動作").arg(shownCard));
        const Money points = *balance;
        c.points = points.text();
        c.lastPurchasePoints = lastPurchasePoints(m.card);
        if (points > Money()) {
            c.feederOn = true;
            if (bkco == 1)
                c.pledgeText = QStringLiteral("無");
        } else {
            c.feederOff = true;
            c.openPointsPurchase = true;
            if (m.depositWarn == QStringLiteral("N") && bkco == 1)
                c.pledgeText = QStringLiteral("無");
        }
    }

    if (m.kind == QStringLiteral("包月")) {
        const std::optional<MonthlyAllowance> month = monthlyAllowance(m.card);
        if (!month)
            return refuse(Refusal::MonthlyNotOpened, QStringLiteral("〔包月會員〕卡號尚未開通,無法進行〔租書〕動作"));
        c.monthBooks = QString::number(month->books);
        c.monthEnd = month->endText;
        // The term is good on its last day; a term without a valid end is not.
        if (month->books <= 0 || !month->end.isValid() || month->end < today)
            return refuse(Refusal::MonthlyUsedUp, QStringLiteral("〔包月會員〕書數：0　或　期限已截止,無法進行〔租書〕動作"));
        c.feederOn = true;
    }

    if (m.kind == QStringLiteral("零租") || m.kind == QStringLiteral("點數") || m.kind == QStringLiteral("包月")) {
        if (const std::optional<QVariantList> plan = read ? read->plan : planRow(m.card)) {
            c.planJoined = -1;
            // The boxes in planColumns' order: 方案, 模式, 期限, ...
            for (size_t i = 0; i < c.plan.size(); ++i) {
                const QVariant v = plan->value(qsizetype(i));
                c.plan[i] = v.isNull() ? QString() : v.toString();
            }
            const QVariant stored = plan->value(2);
            c.plan[2] = stored.isNull() ? QString() : dayText(stored);
            c.plan[0] = planName(c.plan[0]);
            c.plan[1] = planModeName(c.plan[1]);
            const QDate end = StoredDate::date(stored);
            if (c.plan[1] == QStringLiteral("有限") && (!end.isValid() || end < today)) {
                c.planExpired = -1;
                return refuse(Refusal::PlanExpired,
                              QStringLiteral("系統提示：〔%1會員〕卡號：%2 , {方案} 期限已過期 ; 無法再租閱任何書籍.\r\n"
                                             "所加入的｛方案｝相關優惠措施,已失去!! 請至 {新增客戶｝執行｛續方案｝來復原優惠措施!!\r\n\r\n")
                                  .arg(m.kind, shownCard));
            }
        }
    }
    return c;
}

// ---- the rental context -------------------------------------------------------------

Money overdueEstimate(Money perDay, const QDate &due, const QDate &today)
{
    if (!due.isValid() || !today.isValid() || today <= due)
        return Money();
    const Money daily = perDay < Money() ? -perDay : perDay;
    return daily * due.daysTo(today);
}

const QStringList &openLineHeaders()
{
    static const QStringList headers{
        QStringLiteral("國際書碼"), QStringLiteral("書名"),     QStringLiteral("集數"),   QStringLiteral("書籍類別"),
        QStringLiteral("排放櫃位"), QStringLiteral("動作"),     QStringLiteral("扣金"),   QStringLiteral("租書日期"),
        QStringLiteral("限還日期"), QStringLiteral("限還書箱"), QStringLiteral("逾期金"), QStringLiteral("數量"),
        QStringLiteral("新書"),     QStringLiteral("優惠碼"),   QStringLiteral("餘點")};
    return headers;
}

std::optional<std::pair<QDate, QDate>> couponPeriod(int volumepk, const QDate &today)
{
    switch (volumepk) {
    case 0: return std::pair{today, today.addDays(1)};
    case 1: {
        const QDate first(today.year(), today.month(), 1);
        return std::pair{first, first.addMonths(1)};
    }
    case 2: {
        const QDate first(today.year(), 1, 1);
        return std::pair{first, first.addYears(1)};
    }
    default: return std::nullopt;
    }
}

CardFigures cardFigures(const QString &card, int startvol, int volumepk, const QDate &today)
{
    // One pass over the card's lines of each table (its index leads with
    // 卡號): each figure is an aggregate of the lines its condition picks, as
    // the readers above take them one by one. A figure no line picks is null
    // (SUM, MAX) or 0 (COUNT), as theirs is.
    const auto period = startvol == 1 ? couponPeriod(volumepk, today) : std::nullopt;
    QString perTable = QStringLiteral(
        "SELECT SUM(CASE WHEN 租況 = '已還' AND 扣金 > 0 THEN 數量 END) AS 書數,"
        " SUM(CASE WHEN 租況 = '已還' AND 扣金 > 0 THEN 扣金 END) AS 金點,"
        " SUM(CASE WHEN 新書 = 1 AND 租況 = '已租' THEN 新書 END) AS 新數,"
        " MAX(CASE WHEN 租況 = '已還' THEN 還書日期 END) AS 還書,"
        " MAX(日期) AS 租書,"
        " COUNT(CASE WHEN 日期 = ? AND 優惠碼 = 'A' THEN 1 END) AS 優惠");
    QVariantList oneSide{Clock::dateText(today)};
    QString outer = QStringLiteral(
        "SELECT SUM(書數) AS 逾期書數, SUM(金點) AS 逾期金點, SUM(新數) AS 新書數, MAX(還書) AS 還書日,"
        " MAX(租書) AS 租書日, SUM(優惠) AS 優惠A");
    if (period) {
        perTable += QStringLiteral(", COUNT(CASE WHEN 方案備註 = '憑卷租書' AND 日期 >= ? AND 日期 < ? THEN 1 END) AS 憑");
        oneSide << Clock::dateText(period->first) << Clock::dateText(period->second);
        outer += QStringLiteral(", SUM(憑) AS 憑卷");
    }
    oneSide << card;
    const QString figures = outer + QStringLiteral(", (SELECT COUNT(*) FROM 累加設定) AS 累加 FROM (")
                            + overBoth(perTable + QStringLiteral(" FROM %1 WHERE 卡號 = ?")) + QStringLiteral(") t");
    CardFigures f;
    if (!shopDb().dialect().statementsAreRoundTrips()) {
        // The lines are read where they are shown, in narrower statements.
        const Recordset rs = MSSQLMod::OpenSqlRs(figures, oneSide + oneSide);
        if (rs.ok() && !rs.isEOF())
            readFigures(rs, period.has_value(), &f);
        return f;
    }
    // On a server, the figures' one row beside each open or returned line of
    // the card (one row of nulls when it has none), in one round trip. Of a
    // returned line only what the repeat check takes, from the card's index
    // alone, in that index's order; the open lines in the order written.
    QStringList lines;
    for (int t = 0; t < 2; ++t)
        lines << QStringLiteral("SELECT %1 AS 來源, rid AS 列, %2 FROM %3 WHERE 卡號 = ? AND 租況 = '已租'")
                     .arg(QString::number(t), kLineColumns, kRentalTables[t])
              << QStringLiteral("SELECT %1, NULL, 租況, 國際書碼, 書名, 集數%2 FROM %3 WHERE 卡號 = ? AND 租況 = '已還'")
                     .arg(QString::number(t), QStringLiteral(", NULL").repeated(12), kRentalTables[t]);
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT f.*, l.* FROM (%1) f LEFT JOIN (%2) l ON 1 = 1 ORDER BY l.來源, l.租況, l.列, l.國際書碼, l.書名, l.集數")
            .arg(figures, lines.join(QStringLiteral(" UNION ALL "))),
        oneSide + oneSide + QVariantList{card, card, card, card});
    if (!rs.ok() || rs.isEOF())
        return f;
    readFigures(rs, period.has_value(), &f);
    CardLines held;
    const int stateAt = rs.fieldIndex(QStringLiteral("租況"));
    const QList<int> openAt = fieldIndexes(rs, openLineHeaders());
    for (const QVariantList &row : rs.rows()) {
        const QVariant state = row.value(stateAt);
        if (state.isNull())
            continue;  // the row of a card without lines
        if (state.toString() == QStringLiteral("已租"))
            held.open << valuesAt(row, openAt);
        else
            held.returned << valuesAt(row, openAt.mid(0, 3));  // 國際書碼, 書名, 集數
    }
    f.lines = held;
    return f;
}

std::optional<SignInRows> signInRows(const Member &m)
{
    // Where statements cost no trip, each is read where it is used.
    if (!shopDb().dialect().statementsAreRoundTrips())
        return std::nullopt;
    // Each read one side of a join on false: its rows come with the other
    // sides' columns null, and where each of them goes.
    SignInRows read;
    QVariantList pledges;
    struct Side {
        SideRead read;
        std::function<void(const QVariantList &)> take;
        int marker;
        QList<int> at;
    };
    QList<Side> sides{{cartRead(), [&read](const QVariantList &v) { read.cart << v; }, -1, {}},
                      {planRead(m.card), [&read](const QVariantList &v) { read.plan = v; }, -1, {}},
                      {secondaryCardsRead(m.number), [&read](const QVariantList &v) { read.secondaryCards << v; }, -1, {}},
                      {pledgesRead(), [&pledges](const QVariantList &v) { pledges << v.value(0); }, -1, {}}};
    QString joined;
    QStringList order;
    QVariantList params;
    for (const Side &side : std::as_const(sides)) {
        joined += joined.isEmpty() ? side.read.side()
                                   : QStringLiteral(" FULL JOIN ") + side.read.side() + QStringLiteral(" ON false");
        order << side.read.sortKey();
        params << side.read.bound;
    }
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(joined, order.join(QStringLiteral(", "))), params);
    if (!rs.ok())
        return std::nullopt;
    for (Side &side : sides) {
        QStringList names;
        for (const QString &c : std::as_const(side.read.columns))
            names << side.read.named(c);
        side.marker = rs.fieldIndex(side.read.marker());
        side.at = fieldIndexes(rs, names);
    }
    for (const QVariantList &row : rs.rows())
        for (const Side &side : std::as_const(sides))
            if (!row.value(side.marker).isNull()) {
                side.take(valuesAt(row, side.at));
                break;
            }
    read.pledges = pledgesOf(pledges);
    return read;
}

CartLinesRead cartLines(const std::optional<SignInRows> &read)
{
    CartLinesRead out;
    if (read) {
        out.ok = true;
        out.rows = read->cart;
        return out;
    }
    const SideRead r = cartRead();
    const Recordset rs = MSSQLMod::OpenSqlRs(r.statement(), r.bound);
    out.ok = rs.ok();
    out.error = rs.error();
    out.rows = rs.rows();
    return out;
}

qint64 daysSince(const QDate &last, const QDate &today)
{
    return last.isValid() ? qAbs(last.daysTo(today)) : 0;
}

RentalContext rentalContext(const QString &card, bool walkIn, int startvol, int volumepk, const QDate &today)
{
    return rentalContext(card, walkIn, cardFigures(card, startvol, volumepk, today), today);
}

RentalContext rentalContext(const QString &card, bool walkIn, const CardFigures &f, const QDate &today)
{
    RentalContext r;
    r.addRulesOn = f.addRulesOn ? -1 : 0;
    r.newBksOut = f.newBksOut;

    QList<QVariantList> open;
    if (f.lines) {
        open = f.lines->open;
    } else {
        const Recordset rs = MSSQLMod::OpenSqlRs(
            overBoth(QStringLiteral("SELECT ") + kLineColumns + QStringLiteral(" FROM %1 WHERE 租況 = '已租' AND 卡號 = ?")),
            {card, card});
        const QList<int> openAt = fieldIndexes(rs, openLineHeaders());
        for (const QVariantList &row : rs.rows())
            open << valuesAt(row, openAt);
    }
    r.bksOut = open.size();
    // The cells by their place in openLineHeaders.
    enum { Code, Title, Volume, Category, Shelf, Action, Fee, Rented, Due, BoxDue, PerDay, Count, New, Coupon, Left };
    for (const QVariantList &v : std::as_const(open)) {
        OpenLine line;
        QString title = v.value(Title).toString();
        const QString code = v.value(Coupon).toString();
        const QDate rented = StoredDate::date(v.value(Rented));
        const QDate due = StoredDate::date(v.value(Due));
        if (rented == today && v.value(Action).toString() == QStringLiteral("外租"))
            ++r.todayOut;
        if (code == QStringLiteral("A") || code == QStringLiteral("B")) {
            title = (code == QStringLiteral("A") ? QStringLiteral("◆") : QStringLiteral("▲")) + title;
            line.codeMark = true;
        }
        if (v.value(New).toLongLong() >= 1) {
            title = QStringLiteral("★") + title;
            line.newMark = true;
        }
        Money fee = Money::fromColumn(v.value(Fee));
        if (due.isValid() && today > due) {
            fee = overdueEstimate(Money::fromColumn(v.value(PerDay)), due, today);
            title = QStringLiteral("■") + title;
            line.overdue = true;
            r.overdueTotal += fee;
        }
        r.books += v.value(Count).toLongLong();
        line.cells = {v.value(Code).toString(),
                      title,
                      Money::fromColumn(v.value(Volume)).text(),
                      v.value(Category).toString(),
                      v.value(Shelf).toString(),
                      v.value(Action).toString(),
                      fee.text(),
                      dayText(v.value(Rented)),
                      dayText(v.value(Due)),
                      dayText(v.value(BoxDue)),
                      Money::fromColumn(v.value(PerDay)).text(),
                      v.value(Count).toString(),
                      v.value(New).toString(),
                      code,
                      Money::fromColumn(v.value(Left)).text()};
        r.lines << line;
    }
    if (walkIn)
        return r;
    r.couponAToday = f.couponAToday ? -1 : 0;
    r.voucherUsed = f.voucherUsed ? -1 : 0;
    return r;
}

// ---- returned books, last returns ------------------------------------

Recordset returnedBooks(const QString &card)
{
    return MSSQLMod::OpenSqlRs(
        overBoth(QStringLiteral("SELECT 國際書碼, 書名, 集數 FROM %1 WHERE 租況 = '已還' AND 卡號 = ?")), {card, card});
}

ReturnedBooksList returnedBooks(const QString &card, const CardFigures &f)
{
    ReturnedBooksList out;
    if (f.lines) {
        out.ok = true;
        out.headers = {QStringLiteral("國際書碼"), QStringLiteral("書名"), QStringLiteral("集數")};
        out.rows = f.lines->returned;
        return out;
    }
    const Recordset rs = returnedBooks(card);
    out.ok = rs.ok();
    out.error = rs.error();
    out.headers = rs.fieldNames();
    out.rows = rs.rows();
    return out;
}

QDate lastReturnDay(const QString &card)
{
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT MAX(d) AS d FROM (")
            + overBoth(QStringLiteral("SELECT MAX(還書日期) AS d FROM %1 WHERE 租況 = '已還' AND 卡號 = ?"))
            + QStringLiteral(") t"),
        {card, card});
    return rs.isEOF() ? QDate() : StoredDate::date(rs.value(QStringLiteral("d")));
}

ReturnDays lastReturnDays(const QString &card)
{
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 還書日期, SUM(f) AS 逾期 FROM (")
            + overBoth(QStringLiteral("SELECT 還書日期, SUM(扣金) AS f FROM %1 WHERE 租況 = '已還' AND 卡號 = ? GROUP BY 還書日期"))
            + QStringLiteral(") t GROUP BY 還書日期 ORDER BY 還書日期 DESC") + shopDb().dialect().limit(30),
        {card, card});
    ReturnDays out;
    out.ok = rs.ok();
    out.error = rs.error();
    for (const QVariantList &r : rs.rows())
        out.days << ReturnDay{StoredDate::date(r.value(0)), Money::fromColumn(r.value(1))};
    return out;
}

QString returnDayEntry(const ReturnDay &d)
{
    return Clock::dateText(d.day) + QStringLiteral(" 扣:") + d.fees.text();
}

ReturnedBooks lastReturnBooks(const QString &card, const QDate &day)
{
    const Recordset rs = MSSQLMod::OpenSqlRs(
        overBoth(QStringLiteral("SELECT 國際書碼, 書名, 集數, 書籍類別, 排放櫃位, 動作, 租金, 扣金, 日期 AS 租書日期, 還書日期, "
                                "限還日期, 限還書箱, rid FROM %1 WHERE 租況 = '已還' AND 卡號 = ? AND 還書日期 = ?"))
            + QStringLiteral(" ORDER BY 租書日期, rid"),
        {card, Clock::dateText(day), card, Clock::dateText(day)});
    ReturnedBooks out;
    out.headers = rs.fieldNames();
    out.ok = rs.ok();
    out.error = rs.error();
    for (QVariantList r : rs.rows()) {
        out.rent += Money::fromColumn(r.value(6));
        out.fees += Money::fromColumn(r.value(7));
        for (int i : {2, 6, 7})
            if (!r.value(i).isNull())
                r[i] = Money::fromColumn(r.value(i)).text();
        out.rows << r;
    }
    return out;
}

LastReturnLabels lastReturnLabels(const QString &kind, qint64 count, Money rent, Money fees)
{
    LastReturnLabels l;
    l.books = QStringLiteral("書數計：%1 本").arg(count);
    if (kind == QStringLiteral("點數")) {
        l.rent = QStringLiteral("租點計：%1 點").arg(rent.text());
        l.fees = QStringLiteral("扣點計：%1 點").arg(fees.text());
    } else {
        l.rent = QStringLiteral("租金計：%1 元").arg(rent.text());
        l.fees = QStringLiteral("扣金計：%1 元").arg(fees.text());
    }
    return l;
}

// ---- closing steps ---------------------------------------------------------------------

qint64 daysSinceLastRental(const QString &card, const QDate &today)
{
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT MAX(d) AS d FROM (") + overBoth(QStringLiteral("SELECT MAX(日期) AS d FROM %1 WHERE 卡號 = ?"))
            + QStringLiteral(") t"),
        {card, card});
    return daysSince(rs.isEOF() ? QDate() : StoredDate::date(rs.value(QStringLiteral("d"))), today);
}

std::optional<QString> absenceAlert(qint64 limit, qint64 days)
{
    if (limit <= 0 || days <= limit)
        return std::nullopt;
    return QStringLiteral("目前登入的會員距離上次租書時間\r\n已超過 %1 天未再租書!!").arg(days);
}

bool birthdayToday(const QString &stored, const QDate &today)
{
    const QDate born = RocDate::birthday(stored);
    return born.isValid() && born.month() == today.month() && born.day() == today.day();
}

QString memberBirthdayGreeting(const QString &card, const QString &name, const QString &birthday)
{
    return QStringLiteral("卡號:%1 姓名:%2\r\n 今天生日:%3").arg(card, name, birthday);
}

QList<QVariantList> secondaryCardRows(qint64 memberNumber)
{
    const SideRead r = secondaryCardsRead(memberNumber);
    const Recordset rs = MSSQLMod::OpenSqlRs(r.statement(), r.bound);
    return rs.rows();
}

SecondaryCards secondaryCards(qint64 memberNumber, const QDate &today)
{
    return secondaryCards(memberNumber, today, std::nullopt);
}

SecondaryCards secondaryCards(qint64 memberNumber, const QDate &today, const std::optional<SignInRows> &read)
{
    SecondaryCards s;
    const QList<QVariantList> rows = read ? read->secondaryCards : secondaryCardRows(memberNumber);
    s.any = !rows.isEmpty();
    for (const QVariantList &r : rows) {  // 副卡號, 姓名, 生日
        const QString born = r.value(2).toString();
        if (birthdayToday(born, today))
            s.greeting += QStringLiteral("副卡:%1  %2 今天生日:%3\r\n").arg(r.value(0).toString(), r.value(1).toString(), born);
    }
    return s;
}

}  // namespace MemberSignIn
