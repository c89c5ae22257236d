/*
 * Turns a clicked token into a charge and the charge into a posting. load() reads the board and
 * the tariffs; pick() empties the panel, checks the token's tariff, fills in the member and works
 * out the charge; checkout() and releasePackage() then act on what that pick left in the panel.
 * The flags canCheckout and canClose carry the permission between these steps: pick() sets them
 * and clear() drops them. A pick that stops before its charge is complete therefore leaves nothing
 * for checkout() to post.
 */
#include "booths/ReadingCheckout.h"

#include "core/Records.h"
#include "counter/MemberLookup.h"
#include "db/QueryFacade.h"

using namespace TimedReading;

namespace {
// Indexed by slotOf(), so the order must stay that of its slots.
const QString kNoTariff[3] = {QStringLiteral("〔計時收費〕未設定,無法計算金額."),
                              QStringLiteral("〔包廂收費〕未設定,無法計算金額."),
                              QStringLiteral("〔計點收費〕未設定,無法計算扣點.")};

// The one mapping from kind to slot, shared by items, unset and kNoTariff. A result of -1 means
// the kind has no per-time tariff and must be tested before indexing.
int slotOf(Kind kind)
{
    switch (kind) {
    case Kind::Timed: return 0;
    case Kind::Booth: return 1;
    case Kind::Points: return 2;
    default: return -1;
    }
}
}  // namespace

const TimeCharge::Tariff *CheckoutTariffs::of(Kind kind) const
{
    const int i = slotOf(kind);
    return i < 0 ? nullptr : &items[size_t(i)];
}

// Rows of one item overlay each other column by column. With 分 30, 元 20 followed by 分 60 and a
// null 元, the slot ends with 分 60 and still 元 20, but unset holds a refusal, so that mixed price
// is not charged.
PostingResult CheckoutTariffs::load()
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 計時收費設定 ORDER BY 分, rid"));
    if (!rs.ok())
        return PostingResult::failure(QStringLiteral("讀取〔計時收費設定〕失敗：") + rs.error());
    for (; !rs.isEOF(); rs.MoveNext()) {
        const int i = slotOf(kindOf(rs.text(QStringLiteral("項目"))));
        if (i < 0)
            continue;
        TimeCharge::Tariff &t = items[size_t(i)];
        // A null leaves the field untouched; reading it as a number would overwrite the value kept
        // from before.
        const auto whole = [&rs](const char *column, qint64 *field) {
            const QString name = QString::fromUtf8(column);
            if (!rs.isNull(name))
                *field = rs.integer(name);
        };
        if (!rs.isNull(QStringLiteral("分")))
            t.unitMinutes = rs.money(QStringLiteral("分"));
        // The row that decides (the last in minute order) without its 元 is refused at the pick.
        unset[size_t(i)] = rs.isNull(QStringLiteral("元"))
                               ? QStringLiteral("在〔計時收費設定〕中,〔項目 =%1〕的〔元〕未設定(空白),無法計算金額.")
                                     .arg(rs.text(QStringLiteral("項目")))
                               : QString();
        if (!rs.isNull(QStringLiteral("元")))
            t.unitPrice = rs.money(QStringLiteral("元"));
        whole("未滿", &t.freeMinutes);
        whole("滿分", &t.threshold);
        whole("折數", &t.rate);
        whole("基數", &t.byUnits);
    }
    return PostingResult::success();
}

void ReadingCheckout::takeSettings()
{
    promotions = ShopSettings.SALES == 1;
    mode = ShopSettings.hourMod == 0 ? PayMode::Money : PayMode::Points;
}

// When the tokens cannot be read the tariffs are not loaded, and they keep what they held.
PostingResult ReadingCheckout::load()
{
    board = readBoard();
    if (!board.result)
        return board.result;
    return tariffs.load();
}

QStringList ReadingCheckout::memberCaptions()
{
    return {QStringLiteral("姓名："),     QStringLiteral("性別："),     QStringLiteral("手機："),
            QStringLiteral("電話："),     QStringLiteral("租況："),     QStringLiteral("租欠金額："),
            QStringLiteral("租書次數："), QStringLiteral("消費金額："), QStringLiteral("逾期次數："),
            QStringLiteral("備註：")};
}

// Resets the panel alone; mode, promotions, board and tariffs stay. The captions have to be put
// back because fillMember() appends the values to these ten entries by index.
void ReadingCheckout::clear()
{
    panel = Panel();
    panel.member = memberCaptions();
}

void ReadingCheckout::takeMember(const QString &card, const QString &memberClass, const QString &points)
{
    panel.card = card;
    panel.memberClass = memberClass;
    panel.points = points;
}

// Adds the member to the panel for the card already in it and collects messages in the answer. It
// returns nothing, so a member who cannot be found or read does not stop pick() from charging.
void ReadingCheckout::fillMember(Picked *answer)
{
    if (panel.card.isEmpty())
        return;
    const int cardField = int(MemberLookup::keyFields().indexOf(QStringLiteral("卡號")));
    const MemberLookup::Matches found = MemberLookup::searchReading(cardField, panel.card);
    if (!found.result || found.members.isEmpty()) {
        // A 計點 reading names its member; any other card is shown as stored.
        if (panel.token.kind == Kind::Points || found.result.failed())
            answer->messages << found.result.message;
        return;
    }
    // The fill and the result are handled separately: what was found is taken over even when the
    // result also carries a message to show.
    const MemberLookup::ReadingOutcome outcome = MemberLookup::readingFill(found.members.first());
    if (outcome.fill)
        takeMember(outcome.fill->card, outcome.fill->memberClass, outcome.fill->points);
    if (!outcome.result && (panel.token.kind == Kind::Points || outcome.result.failed()))
        answer->messages << outcome.result.message;
    // Runs after takeMember(), so it looks for the card as the look-up returned it, not as the
    // token stored it.
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 客戶資料 WHERE 卡號 = ? ORDER BY rid"), {panel.card});
    if (!rs.ok()) {
        answer->messages << rs.error();
        return;
    }
    if (rs.isEOF())
        return;
    static const char *const columns[10] = {"姓名", "性別", "手機", "電話", "租況", "租欠金額", "租書次數", "消費金額",
                                            "逾期次數", "備註"};
    const QStringList money{QStringLiteral("租欠金額"), QStringLiteral("消費金額")};
    // The index pairs columns with memberCaptions(), so both lists must keep the same order. A
    // null column leaves its caption bare.
    for (int i = 0; i < 10; ++i) {
        const QString c = QString::fromUtf8(columns[i]);
        if (rs.isNull(c))
            continue;
        panel.member[i] += money.contains(c) ? rs.money(c).text() : rs.text(c);
    }
}

// The tariff checks come before the panel is filled, so a kind that cannot be priced leaves it
// empty. An unknown number does the same, without a message.
ReadingCheckout::Picked ReadingCheckout::pick(int number, const QDateTime &now)
{
    Picked answer;
    const Token *token = nullptr;
    for (const Token &t : board.tokens)
        if (t.number == number)
            token = &t;
    clear();
    if (!token)
        return answer;
    // A free token counts as no kind, which skips the tariff checks below.
    const Kind kind = token->inUse ? token->kind : Kind::None;
    if (const TimeCharge::Tariff *t = tariffs.of(kind); t && !t->set()) {
        answer.messages << kNoTariff[slotOf(kind)];
        return answer;
    }
    // Needed besides set(): the slot may still hold a price from an earlier row although the
    // deciding row has none.
    if (const int slot = slotOf(kind); slot >= 0 && !tariffs.unset[size_t(slot)].isEmpty()) {
        answer.messages << tariffs.unset[size_t(slot)];
        return answer;
    }
    panel.filled = true;
    panel.token = *token;
    if (!token->inUse) {
        // A free token shows its number only.
        panel.token = Token();
        panel.token.number = token->number;
        return answer;
    }
    panel.note = token->note;
    panel.card = token->card;
    // A package was priced at its start, so it gets the stored end and the right to be closed, but
    // no charge.
    if (kind == Kind::Package) {
        panel.end = token->end;
        panel.canClose = true;
        fillMember(&answer);
        return answer;
    }
    if (!chargedByTime(kind)) {
        fillMember(&answer);
        return answer;
    }
    if (kind == Kind::Points) {
        // The token's own card; the mark in the remark only for a row kept
        // without one (the remark is typed text, and may hold "VIP:" itself).
        panel.card = token->card.trimmed().isEmpty() ? cardAfterMark(token->note) : token->card;
        mode = PayMode::Points;
        answer.pointsMode = true;
    }
    fillMember(&answer);
    // Fixed at the pick and posted as it stands, so the end agrees with the minutes charged even
    // when the checkout follows later.
    panel.end = now;
    if (!token->start.isValid()) {
        answer.messages << QStringLiteral("牌號：%1 的開始時間無法判讀,無法計算.").arg(token->number);
        return answer;
    }
    const qint64 minutes = TimeCharge::elapsedMinutes(token->start, now);
    TimeCharge::Charge c = TimeCharge::charge(*tariffs.of(kind), minutes, token->note);
    // The promotion row with the highest 滿分 not above the elapsed minutes applies. With rows at 60
    // and 120, 150 minutes takes the one at 120, and 45 minutes finds none and keeps the charge.
    if (promotions) {
        Recordset rs = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT 折扣 FROM 折扣設定 WHERE 項目 = ? AND 滿分 <= ? ORDER BY 滿分 DESC, rid"),
            {token->kindText, minutes});
        // Leaves before canCheckout is set, so the charge without its discount cannot be posted.
        if (!rs.ok()) {
            answer.messages << QStringLiteral("讀取〔促銷活動設定〕失敗：") + rs.error();
            return answer;
        }
        if (!rs.isEOF() && !rs.isNull(QStringLiteral("折扣")))
            c = TimeCharge::promote(c, rs.integer(QStringLiteral("折扣")));
    }
    panel.minutes = c.minutes;
    panel.amount = c.amount;
    panel.note = c.note;
    panel.canCheckout = true;
    return answer;
}

Posted ReadingCheckout::checkout(bool printReceipt, const QDateTime &now)
{
    // amount is tested for being present, not for its value: a charge of 0 inside the free minutes
    // is still posted.
    if (!panel.canCheckout || !panel.amount) {
        Posted nothing;
        nothing.result = PostingResult::success();
        return nothing;
    }
    Checkout c;
    c.token = panel.token.number;
    c.kind = panel.token.kind;
    c.storedStart = panel.token.storedStart;
    c.start = panel.token.start;
    c.end = panel.end;
    c.minutes = *panel.minutes;
    c.amount = *panel.amount;
    c.note = panel.note;
    c.card = panel.card;
    c.mode = mode;
    // The balance the panel shows goes along with the posting; on PointsChanged the panel takes
    // the stored balance, so the next try sends that one.
    c.shownPoints = Money::parse(panel.points.trimmed());
    const Posted out = postCheckout(c, printReceipt, now);
    if (out.result)
        clear();
    else if (out.result.reason == PointsChanged && out.balanceBefore)
        panel.points = out.balanceBefore->text();  // shown as stored, for the next try
    return out;
}

// Succeeds without doing anything when no package is picked. A failure keeps the panel, so the
// close can be tried again.
PostingResult ReadingCheckout::releasePackage()
{
    if (!panel.canClose)
        return PostingResult::success();
    const PostingResult r = releasePackageToken(panel.token.number);
    if (r)
        clear();
    return r;
}
