/*
 * Keeps the membership-fee plans: a set of lookups and editor functions, the rules for joining,
 * and an engine that reads and posts for one member. The kinds, the six value columns and their
 * order are shared by all three, so a change to one list must be carried through the others. The
 * engine holds state between calls and expects setMember, load, pick, then join or renew. The pick
 * works out a term from what load read, and post checks again on locked rows before it writes. A
 * successful post clears the pick but not the loaded plan or history, so load must run again to
 * show the result.
 */
#include "members/FeePlans.h"

#include "core/Clock.h"
#include "core/NumberText.h"
#include "core/Records.h"
#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "db/Transaction.h"
#include "members/MembershipPurchase.h"

namespace FeePlans {

namespace {

// The index is the stored kind number, so the order must not change. kindOf finds a kind by
// comparing with these exact texts.
const char *const kKindTexts[kKinds] = {"純收會費", "單本折扣", "免費書數", "內閱外租一律N金點", "內閱外租一律N折扣"};
const char *const kKindOptions[kKinds] = {"0:純收會費", "1:單本折扣", "2:免費贈閱書數", "3:內閱外租一律N金點",
                                          "4:內閱外租一律N折扣"};
const QString kPickFirst = QStringLiteral("請先指定(選取)要修改的資料項!!");

QString box(int i) { return QStringLiteral("Txt(%1)").arg(i); }

// The editor's number boxes in the panel's order, with the field named in a refusal.
struct NumberField {
    // The n of Txt(n).
    int box;
    const char *column;
    const char *caption;
};
// The entry at index i belongs to Txt(i + 1). controlMap relies on this when it takes kNumbers[i -
// 1] for box i, so a new entry may not be put in between.
const NumberField kNumbers[] = {{1, "會費", "會費"},
                                {2, "月數", "期限(月數)"},
                                {3, "單折扣", "單本一律折扣"},
                                {4, "免書數", "免費贈閱書數"},
                                {5, "內金點", "內閱單本一律N金點"},
                                {6, "外金點", "外閱單本一律N金點"},
                                {7, "內折扣", "內閱單本一律N折扣"},
                                {8, "外折扣", "外閱單本一律N折扣"}};

// A whole number of 0 or more, or the refusal naming the field.
QString wholeRefusal(const QString &text, const QString &caption)
{
    if (const QString fault = RuleControlMap::numberRefusal(NumberBox::Kind::Whole, text, caption); !fault.isEmpty())
        return fault;
    // The dereference is allowed only because the check above has already returned for text that
    // is no whole number.
    if (*NumberText::wholeNumber(text) < 0)
        return caption + QStringLiteral(",不得小於0");
    return {};
}

QString cell(const Recordset &rs, const QString &column)
{
    // A database null becomes an empty cell rather than whatever text the recordset would give for
    // it.
    return rs.isNull(column) ? QString() : rs.text(column);
}

// A null that still carries the string type, used to bind an empty 期限.
QVariant nullDate() { return QVariant(QMetaType::fromType<QString>()); }

QString termShown(const QVariant &stored)
{
    // Null and blank both show as empty, a readable date in the program's date format, and other
    // text as stored. post compares two of these results, so two stored spellings of one date
    // count as the same term.
    if (stored.isNull() || stored.toString().trimmed().isEmpty())
        return {};
    const QDate d = StoredDate::date(stored);
    return d.isValid() ? Clock::dateText(d) : stored.toString();
}

}  // namespace

const RowIdTable &table()
{
    static const RowIdTable t{QStringLiteral("會員方案"), QStringLiteral("方案")};
    return t;
}

QString kindText(qint64 kind)
{
    // The range is tested on the full 64-bit value before it is used as an index, so a stray
    // number from the database gives an empty text.
    return kind >= 0 && kind < kKinds ? QString::fromUtf8(kKindTexts[kind]) : QString();
}

QString kindOption(int kind)
{
    return kind >= 0 && kind < kKinds ? QString::fromUtf8(kKindOptions[kind]) : QString();
}

std::optional<int> kindOf(const QString &text)
{
    // Only an exact match counts: the option captions with their "0:" prefix are not found here.
    for (int k = 0; k < kKinds; ++k)
        if (text == QString::fromUtf8(kKindTexts[k]))
            return k;
    return std::nullopt;
}

std::optional<Rgb> kindColourOf(const QString &text)
{
    const std::optional<int> kind = kindOf(text);
    return kind ? kindColour(*kind) : std::nullopt;
}

std::optional<Rgb> kindColour(int kind)
{
    switch (kind) {
    case 1: return Rgb{0, 128, 0};
    case 2: return Rgb{0, 128, 128};
    case 3: return Rgb{192, 0, 0};
    case 4: return Rgb{0, 0, 192};
    default: return std::nullopt;
    }
}

QString modeText(qint64 mode)
{
    return mode == 0 ? QStringLiteral("有限") : QStringLiteral("無限");
}

QString modeText(const QVariant &stored)
{
    // A null has to be caught first, because toLongLong() would turn it into 0 and show it as 有限.
    return stored.isNull() ? QString() : modeText(stored.toLongLong());
}

const std::array<QString, 6> &valueColumns()
{
    // Index i belongs to the editor's Txt(i + 3), and the SQL in post lists its value columns in
    // this same order. Moving a name would store figures under the wrong column.
    static const std::array<QString, 6> columns{QStringLiteral("單折扣"), QStringLiteral("免書數"),
                                                QStringLiteral("內金點"), QStringLiteral("外金點"),
                                                QStringLiteral("內折扣"), QStringLiteral("外折扣")};
    return columns;
}

QList<int> kindBoxes(int kind)
{
    switch (kind) {
    case 1: return {3};
    case 2: return {4};
    case 3: return {5, 6};
    case 4: return {7, 8};
    default: return {};
    }
}

QList<int> enabledBoxes(int kind, bool limited)
{
    // A limited plan of kind 3 gives 1, 2, 5, 6; an unlimited plan of kind 0 gives only 1.
    QList<int> boxes{1};
    if (limited)
        boxes << 2;
    return boxes + kindBoxes(kind);
}

// ---- the plan editor ----------------------------------------------------------

const QList<ControlColumn> &controlMap()
{
    // Built once, on first use. The option for 模式 goes in between the fee and the months, which is
    // why box 1 is added by hand and the loop starts at 2, where kNumbers[1] is 月數.
    static const QList<ControlColumn> map = [] {
        QList<ControlColumn> m{{box(0), QStringLiteral("方案"), {}, {}}};
        m << ControlColumn{box(1), QStringLiteral("會費"), {}, {}};
        m << RuleControlMap::option(QStringLiteral("Opta"), QStringLiteral("模式"));
        for (int i = 2; i <= 8; ++i)
            m << ControlColumn{box(i), QString::fromUtf8(kNumbers[i - 1].column), {}, {}};
        return m;
    }();
    return map;
}

RuleControls clearedControls()
{
    RuleControls c;
    for (int i = 0; i <= 8; ++i)
        c.insert(box(i), QStringLiteral("0"));
    // "1" is the unlimited choice; rowTexts takes only "0" as limited.
    c.insert(QStringLiteral("Opta"), QStringLiteral("1"));
    return c;
}

QString refusal(const RuleControls &c, bool change, bool picked)
{
    // The kind is checked before the number boxes, so its message comes first when several boxes
    // are wrong.
    const std::optional<qint64> kind = NumberText::wholeNumber(c.value(box(0)));
    if (!kind || *kind < 0 || *kind >= kKinds)
        return QStringLiteral("方案,必須是0～4");
    // All eight boxes are checked whatever the kind, including those whose figures rowTexts will
    // replace with 0.
    for (const NumberField &n : kNumbers)
        if (const QString fault = wholeRefusal(c.value(box(n.box)), QString::fromUtf8(n.caption)); !fault.isEmpty())
            return fault;
    // Only a change needs a picked row, and it is asked for after the figures have passed.
    if (change && !picked)
        return kPickFirst;
    return {};
}

QHash<QString, QString> rowTexts(const RuleControls &c)
{
    QHash<QString, QString> texts = RuleControlMap::columnTexts(controlMap(), c);
    // Text that is no whole number counts as kind 0 here, which owns no value box. refusal turns
    // such text away, so it belongs before this call.
    const int kind = int(NumberText::wholeNumber(c.value(box(0))).value_or(0));
    const bool limited = texts.value(QStringLiteral("模式")) == QStringLiteral("0");
    if (!limited)
        texts.insert(QStringLiteral("月數"), QStringLiteral("0"));
    const QList<int> own = kindBoxes(kind);
    // With kind 1, Txt(3) = 80 and Txt(4) = 5, the row gets 單折扣 80 and 免書數 0. This keeps figures
    // left over from another kind out of the stored plan.
    for (int i = 3; i <= 8; ++i)
        if (!own.contains(i))
            texts.insert(valueColumns()[size_t(i - 3)], QStringLiteral("0"));
    return texts;
}

QList<QPair<QString, int>> listHeaders()
{
    // Ten columns, in the order listCells fills them: four fixed ones, then the six of
    // valueColumns.
    return {{QStringLiteral("方案"), 2200},      {QStringLiteral("會費"), 1000},      {QStringLiteral("期限模式"), 1200},
            {QStringLiteral("月數"), 700},       {QStringLiteral("單本折扣"), 1100},  {QStringLiteral("免費書數"), 1100},
            {QStringLiteral("內單本N金點"), 1300}, {QStringLiteral("外單本N金點"), 1300}, {QStringLiteral("內單本N折扣"), 1300},
            {QStringLiteral("外單本N折扣"), 1300}};
}

QStringList listCells(const Recordset &plan)
{
    const QVariant kind = plan.value(QStringLiteral("方案"));
    // A kind the editor never writes shows its number.
    QStringList cells{kind.isNull() ? QString()
                      : kindText(kind.toLongLong()).isEmpty() ? kind.toString()
                                                               : kindText(kind.toLongLong()),
                      cell(plan, QStringLiteral("會費")), modeText(plan.value(QStringLiteral("模式"))),
                      cell(plan, QStringLiteral("月數"))};
    for (const QString &c : valueColumns())
        cells << cell(plan, c);
    return cells;
}

const RuleEditorEngine &editor()
{
    // The engine gets refusal and listCells as functions to call, and the table, map, cleared
    // state and headers as values built beforehand.
    static const RuleEditorEngine e{table(), controlMap(), clearedControls(), refusal, listHeaders(), listCells, {}};
    return e;
}

// ---- the rules of joining ---------------------------------------------------------

Term termOf(bool limited, qint64 months, const QVariant &currentTerm, const QDate &today)
{
    if (!limited)
        return {};
    // Blank and unreadable terms must be told apart, since neither gives a valid date: a blank one
    // starts a new term, an unreadable one is kept.
    const bool empty = currentTerm.isNull() || currentTerm.toString().trimmed().isEmpty();
    const QDate current = StoredDate::date(currentTerm);
    // Counting months from today here would replace a text that may mean something to the shop.
    if (!empty && !current.isValid())
        return {Term::Kept, {}};
    return {Term::Date, MembershipPurchase::termEnd(current, today, int(months))};
}

Offer offer(bool hasPlan, const QString &memberClass, std::optional<int> pickedKind)
{
    // The class rule waits for a pick: a 包月 member with no pick is offered join or renew like
    // anyone else, with kind 1 picked neither, and with kind 0 picked the usual one again.
    if (memberClass == QStringLiteral("包月") && pickedKind && *pickedKind != 0)
        return {};
    return {!hasPlan, hasPlan};
}

// ---- the fee plan window's engine ------------------------------------------------------

void PlanMembership::setMember(const QString &card, const QString &memberClass)
{
    // Only stores the two values. The plan, history and pick held so far stay until load() runs
    // for the new card.
    m_card = card;
    m_class = memberClass;
}

QStringList PlanMembership::historyHeaders()
{
    // These are column names as well as headings: load puts them straight into its SELECT, so each
    // must exist in 會員入方案記錄.
    QStringList h{QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("卡號"), QStringLiteral("方案"),
                  QStringLiteral("會費"), QStringLiteral("模式"), QStringLiteral("月數"), QStringLiteral("期限")};
    for (const QString &c : valueColumns())
        h << c;
    return h;
}

PostingResult PlanMembership::load()
{
    // Cleared before any read, so an empty card or a failed read shows no plan, no history and a
    // total of 0 instead of the previous member's.
    m_current = Current();
    m_history.clear();
    m_feeTotal = 0;
    if (m_card.isEmpty())
        return PostingResult::success();
    // Holds the first failure only. The later reads still run, so the window can show what could
    // be read along with the error.
    QString error;
    const Recordset member = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 類別 FROM 客戶資料 WHERE 卡號 = ? ORDER BY %1").arg(kRowId), {m_card});
    // A card that is not on file is no error here: the class given to setMember stays in use.
    if (!member.ok())
        error = member.error();
    else if (!member.isEOF())
        m_class = member.text(QStringLiteral("類別"));

    // The lowest row id decides which row counts as current if a card has several; post picks its
    // row by the same order.
    const Recordset plan = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT * FROM 會員入方案 WHERE 卡號 = ? ORDER BY %1").arg(kRowId), {m_card});
    if (!plan.ok() && error.isEmpty())
        error = plan.error();
    if (plan.ok() && !plan.isEOF()) {
        m_current.hasPlan = true;
        m_current.rowId = plan.rowId();
        const QVariant kind = plan.value(QStringLiteral("方案"));
        m_current.kind = kind.isNull() ? QString() : kindText(kind.toLongLong());
        m_current.mode = modeText(plan.value(QStringLiteral("模式")));
        // Kept in two forms: the stored value for termOf to calculate from, and the shown text for
        // post to detect a change.
        m_current.storedTerm = plan.value(QStringLiteral("期限"));
        m_current.term = termShown(m_current.storedTerm);
        for (size_t i = 0; i < 6; ++i)
            m_current.values[i] = cell(plan, valueColumns()[i]);
        // A new pick is needed for the next operation.
        m_picked.reset();
        // The term belongs to the pick and goes with it.
        m_term = Term();
    }

    QStringList columns = historyHeaders();
    // The row id settles the order of entries with the same 日期.
    Recordset log = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT %1, %2 FROM 會員入方案記錄 WHERE 卡號 = ? ORDER BY 日期, %2")
            .arg(columns.join(QStringLiteral(", ")), kRowId),
        {m_card});
    if (!log.ok() && error.isEmpty())
        error = log.error();
    for (Recordset &rs = log; rs.ok() && !rs.isEOF(); rs.MoveNext()) {
        HistoryRow row;
        row.rowId = rs.rowId();
        for (const QString &c : columns) {
            // Kinds outside 0 to 4 and modes other than 0 and 1 show their stored value, so an odd
            // log entry stays visible instead of appearing blank or as 無限.
            const QVariant v = rs.value(c);
            if (c == QStringLiteral("方案"))
                row.cells << (v.isNull() || kindText(v.toLongLong()).isEmpty() ? cell(rs, c) : kindText(v.toLongLong()));
            else if (c == QStringLiteral("模式"))
                row.cells << (v.isNull() || (v.toLongLong() != 0 && v.toLongLong() != 1) ? cell(rs, c)
                                                                                          : modeText(v.toLongLong()));
            else if (c == QStringLiteral("期限"))
                row.cells << termShown(v);
            else if (c == QStringLiteral("日期")) {
                // A date that cannot be read falls back to the stored text.
                const QDateTime at = StoredDate::dateTime(v);
                row.cells << (at.isValid() ? Clock::dateTimeText(at) : cell(rs, c));
            } else
                row.cells << cell(rs, c);
        }
        const QDateTime at = rs.dateTime(QStringLiteral("日期"));
        row.detailDate = at.isValid() ? at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : cell(rs, QStringLiteral("日期"));
        row.detailTerm = termShown(rs.value(QStringLiteral("期限")));
        // Sums the fee of every log row read for this card, joins and renewals together.
        m_feeTotal += rs.integer(QStringLiteral("會費"));
        m_history << row;
    }
    // A pick gets this far only if no plan row was read, since one would have dropped it above.
    // The stored term is therefore null, and a limited plan counts from today.
    if (m_picked) {
        // The term follows the current plan as now stored.
        m_term = termOf(m_picked->mode == 0, m_picked->months, m_current.storedTerm, Clock::today());
    }
    return error.isEmpty() ? PostingResult::success() : PostingResult::failure(error);
}

PostingResult PlanMembership::pick(qint64 planRowId, const QDate &today)
{
    // The plan is read afresh, so the figures picked are those stored now and not those the list
    // was filled with.
    const Recordset rs = RuleTables::byRowId(table(), planRowId);
    if (!rs.ok())
        return PostingResult::failure(rs.error());
    if (rs.isEOF())
        return PostingResult::refusal(RuleTables::goneMessage(), PlanGone);
    Plan p;
    p.rowId = planRowId;
    p.kind = int(rs.integer(QStringLiteral("方案")));
    p.fee = rs.integer(QStringLiteral("會費"));
    // A plan without a 模式 counts as unlimited, the same as the default in Plan.
    p.mode = rs.isNull(QStringLiteral("模式")) ? 1 : int(rs.integer(QStringLiteral("模式")));
    p.months = rs.integer(QStringLiteral("月數"));
    for (size_t i = 0; i < 6; ++i)
        p.values[i] = rs.integer(valueColumns()[i]);
    // A plan no editor of this program wrote (a kind outside 0..4, a
    // negative figure) is not offered.
    bool sound = p.kind >= 0 && p.kind < kKinds && p.fee >= 0 && p.months >= 0;
    for (qint64 v : p.values)
        sound = sound && v >= 0;
    // This and the earlier refusals return before m_picked is set, so a pick made before stays in
    // force with its term.
    if (!sound)
        return PostingResult::refusal(QStringLiteral("此方案的設定不完整,請先至〔方案設定〕修正."), NotOffered);
    m_picked = p;
    // Uses the term load() read, so the member must be loaded before a plan is picked.
    m_term = termOf(p.mode == 0, p.months, m_current.storedTerm, today);
    return PostingResult::success();
}

QString PlanMembership::termText() const
{
    // A kept term has no date of its own, so the text of the current plan is shown.
    switch (m_term.kind) {
    case Term::None: return {};
    case Term::Date: return Clock::dateText(m_term.date);
    case Term::Kept: return m_current.term;
    }
    return {};
}

Offer PlanMembership::offer() const
{
    // The namespace has to be named, because inside the class offer means this method. With no
    // pick an empty kind is passed, which leaves the class rule out.
    return FeePlans::offer(m_current.hasPlan, m_class,
                           m_picked ? std::optional<int>(m_picked->kind) : std::optional<int>());
}

QString PlanMembership::pickFirstMessage()
{
    return QStringLiteral("請先選取要加入的{方案}");
}

QString PlanMembership::lostMessage(const QString &card)
{
    return QStringLiteral("會員卡號：") + card + QStringLiteral(" , 在會員方案內已遺失!!\n系統無法續此會員方案");
}

PostingResult PlanMembership::join(const QDateTime &now) { return post(true, now); }
PostingResult PlanMembership::renew(const QDateTime &now) { return post(false, now); }

PostingResult PlanMembership::post(bool joining, const QDateTime &now)
{
    if (!m_picked)
        return PostingResult::refusal(pickFirstMessage(), NoPick);
    const Plan p = *m_picked;
    const QString card = m_card;
    const Dialect &d = shopDb().dialect();
    const QString failed = joining ? QStringLiteral("加入方案沒有完成,沒有寫入任何資料：")
                                   : QStringLiteral("續入方案沒有完成,沒有寫入任何資料：");
    // For database errors only. Refusals by a shop rule carry their own message and a Refusal code
    // the window can act on.
    const auto failure = [&](const QString &why) { return PostingResult::failure(failed + why); };

    // All reads, checks and both writes share this transaction, so a plan row is never stored
    // without its log row. Each return before tx.commit() gives the posting up.
    Transaction tx;
    // The member row first, as every posting for a member takes it: a
    // second station's join of this card waits here until this one is done.
    const Recordset member = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 類別 FROM 客戶資料 WHERE 卡號 = ? ORDER BY %1").arg(kRowId) + d.forUpdate(), {card});
    if (!member.ok())
        return failure(member.error());
    if (member.isEOF())
        return PostingResult::refusal(QStringLiteral("卡號：") + card
                                          + QStringLiteral("　在客戶資料中未找到,請使用正確卡號.\r\n{或請先建立會員基本資料}"),
                                      NoMember);
    // Read from the locked row and used instead of m_class, which may be out of date by now.
    const QString memberClass = member.text(QStringLiteral("類別"));
    QString error;
    // The error text has to be checked before the count, as a failed query would otherwise read as
    // 0 discount cards.
    const QVariant discount =
        shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 折數會員 WHERE 卡號 = ?"), {card}, &error);
    if (!error.isEmpty())
        return failure(error);
    if (discount.toLongLong() > 0)
        return PostingResult::refusal(QStringLiteral("卡號：") + card + QStringLiteral(" , 已加入{零租折數} ; 無法再加入{方案}"),
                                      DiscountCard);
    // Passing false for hasPlan makes join depend on the class rule alone, for renewals too.
    // Whether the card has a plan is settled by the statements below.
    if (!FeePlans::offer(false, memberClass, p.kind).join)
        return PostingResult::refusal(QStringLiteral("卡號：") + card + QStringLiteral(" 為〔包月〕會員,限使用{純收會費}方案"),
                                      NotOffered);

    // Mode before kind, as both the INSERT and the UPDATE list them; the log further down has the
    // kind first.
    QVariantList values{p.mode, p.kind};
    QVariant term = nullDate();
    // An unlimited plan and a kept term both leave the null in place; a renewal puts the kept one
    // back below.
    if (m_term.kind == Term::Date)
        term = Clock::dateText(m_term.date);
    QVariantList six;
    for (qint64 v : p.values)
        six << v;

    if (joining) {
        // The check that the card has no plan is the insert's own.
        QVariantList params{card};
        // Eleven values for eleven marks: card, mode, kind, term and the six figures fill the
        // SELECT, and the second card is for the NOT EXISTS.
        params << values << term << six << card;
        const SqlResult r = MSSQLMod::ExecSql(
            QStringLiteral("INSERT INTO 會員入方案 (卡號, 模式, 方案, 期限, 單折扣, 免書數, 內金點, 外金點, 內折扣, 外折扣) "
                           "SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM 會員入方案 WHERE 卡號 = ?)"),
            params);
        if (!r)
            return failure(r.error);
        // No row inserted means the NOT EXISTS found a plan for this card, so the member is sent
        // to a renewal.
        if (r.rowsAffected == 0)
            return PostingResult::refusal(QStringLiteral("卡號：") + card
                                              + QStringLiteral(" , 已加入{方案} ; 請使用{續入方案}"),
                                          HasPlan);
    } else {
        // Locks the plan row, so the term compared below cannot change before the UPDATE.
        const Recordset row = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT %1, 期限 FROM 會員入方案 WHERE 卡號 = ? ORDER BY %1").arg(kRowId) + d.forUpdate(),
            {card});
        if (!row.ok())
            return failure(row.error());
        if (row.isEOF())
            return PostingResult::refusal(lostMessage(card), NoPlan);
        // The term was worked out from the stored term the window read; a
        // renewal at another station since then is not overwritten.
        const QVariant stored = row.value(QStringLiteral("期限"));
        // If the window read a term and another station has since extended it by three months, the
        // texts differ and nothing is written; otherwise those three months would be lost.
        if (termShown(stored) != m_current.term)
            return PostingResult::refusal(QStringLiteral("卡號：") + card
                                              + QStringLiteral("　的〔會員入方案〕已在其他工作站異動,本次沒有寫入任何資料;\n請重新選取方案."),
                                          ChangedElsewhere);
        if (m_term.kind == Term::Kept)
            term = stored;  // a term the program cannot read stays as it is
        QVariantList params = values;
        // The update goes by the row id just locked, so it changes that one row even if the card
        // has more.
        params << term << six << row.rowId();
        const SqlResult r = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE 會員入方案 SET 模式 = ?, 方案 = ?, 期限 = ?, 單折扣 = ?, 免書數 = ?, 內金點 = ?, "
                           "外金點 = ?, 內折扣 = ?, 外折扣 = ? WHERE %1 = ?")
                .arg(kRowId),
            params);
        if (!r)
            return failure(r.error);
        if (m_term.kind == Term::Kept)
            term = nullDate();  // the log's 期限 takes dates only
    }

    // The fee and the months are stored only here, not in the member's plan row. The order must
    // match the column list below: eight values, then the six figures.
    QVariantList log{StaffSession.StaffName, Clock::dateTimeText(now), card, p.kind, p.fee, p.mode, p.months, term};
    log << six;
    const SqlResult r = MSSQLMod::ExecSql(
        QStringLiteral("INSERT INTO 會員入方案記錄 (員工, 日期, 卡號, 方案, 會費, 模式, 月數, 期限, 單折扣, 免書數, "
                       "內金點, 外金點, 內折扣, 外折扣) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        log);
    if (!r)
        return failure(r.error);
    if (!tx.commit())
        return failure(shopDb().lastError());
    // Cleared only after the commit, so a failed or refused posting keeps the pick for another
    // try, while a finished one cannot be posted twice without picking again.
    m_picked.reset();
    m_term = Term();
    return PostingResult::success();
}

}  // namespace FeePlans
