/*
 * Posts the start and the checkout of a timed reading and reads the token board for the window. A
 * posting makes its input checks first, then opens one transaction and sends its statements
 * through a Steps, where the first error turns the later ones into no-ops. Claiming or freeing the
 * token is a conditional UPDATE whose row count tells whether another station was faster. finish
 * commits or rolls back, and moves the shop's held receipt number only after the commit. The raw
 * start text that readBoard keeps comes back in Checkout and identifies the reading to end.
 */
#include "booths/TimedReading.h"

#include "core/Clock.h"
#include "core/FieldReader.h"
#include "core/Records.h"
#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "db/ReceiptSerial.h"
#include "db/StoredBalance.h"
#include "db/Transaction.h"

namespace TimedReading {

namespace {

// Serves both ways: screenText writes it and readTime parses older rows with it, so changing it
// for the display also changes which older rows can still be read.
const QString kShortForm = QStringLiteral("MM-dd-yyyy HH:mm:ss");
const QString kPointsClass = QStringLiteral("點數");
const QString kFailed = QStringLiteral("計時作業沒有完成,沒有寫入任何資料：");

// A typed null for 付款卡號 when nobody's card paid; the 卡號 column of the same record gets the empty
// text instead.
QVariant textOrNull(const QString &s) { return s.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s); }

// The statements of one posting inside its transaction: the first failure
// stops the rest and is the posting's error.
struct Steps {
    // Doubles as the state of the posting: empty means that everything so far went through.
    QString error;
    bool ok() const { return error.isEmpty(); }
    // Keeps the first error, since later ones would hide the cause. A failure without a text
    // becomes "?", because an empty error would read as success and let the posting commit.
    void fail(const QString &why) { if (error.isEmpty()) error = why.isEmpty() ? QStringLiteral("?") : why; }
    // Gives the rows affected. 0 comes back for a skipped or failed statement as well as for one
    // that matched nothing, so a caller asks ok() before it takes 0 as "no such row".
    qint64 run(const QString &sql, const QVariantList &params)
    {
        if (!ok())
            return 0;
        const SqlResult r = MSSQLMod::ExecSql(sql, params);
        if (!r)
            fail(r.error);
        return r ? r.rowsAffected : 0;
    }
    QVariant scalar(const QString &sql, const QVariantList &params)
    {
        if (!ok())
            return {};
        QString why;
        const QVariant v = shopDb().scalar(sql, params, &why);
        // The error text decides, not the value: a null value is also the proper answer when no
        // row matched.
        if (!why.isEmpty())
            fail(why);
        return v;
    }
};

Posted refused(const QString &message, Refusal why)
{
    Posted p;
    p.result = PostingResult::refusal(message, why);
    return p;
}

Posted failed(const QString &error)
{
    Posted p;
    p.result = PostingResult::failure(kFailed + error);
    return p;
}

// The member as stored now: its card as 客戶資料 keeps it and its class.
struct StoredMember {
    // Kept apart from found: a failed read and an unknown card both leave found false, and only
    // this text tells them apart.
    QString error;
    bool found = false;
    QString card, memberClass;
};
// An empty card is answered without a query, as not found and without an error. Should several
// rows carry the card, the one with the lowest rid counts.
StoredMember storedMember(const QString &card)
{
    StoredMember m;
    if (card.isEmpty())
        return m;
    const Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 卡號, 類別 FROM 客戶資料 WHERE 卡號 = ? ORDER BY rid"),
                                             {card});
    if (!rs.ok()) {
        m.error = rs.error();
        return m;
    }
    if (!rs.isEOF()) {
        m.found = true;
        // The postings go on with this stored text instead of the one the window sent, so token,
        // record and points row are addressed alike.
        m.card = rs.text(QStringLiteral("卡號"));
        m.memberClass = rs.text(QStringLiteral("類別"));
    }
    return m;
}

// The checks of points mode, the same at the start and the checkout.
std::optional<Posted> pointsRefusal(const StoredMember &m, const QString &action)
{
    // Before the class test, since a failed read leaves found false and would otherwise be
    // reported as a member of the wrong class.
    if (!m.error.isEmpty())
        return failed(m.error);
    if (!m.found || m.memberClass != kPointsClass)
        return refused(QStringLiteral("扣點模式,必須是點數會員;才能執行{") + action + QLatin1Char('}'), NotPointsMember);
    return std::nullopt;
}

// The serial inside the posting's transaction: drawn, or the number held
// when the shop has no parameter row.
std::optional<qint64> drawSerial(Steps &steps, const QDate &today)
{
    // Two outcomes come without a serial: with a reason in why the posting fails, without one
    // there is no parameter row and the number held in the settings is used.
    QString why;
    const std::optional<qint64> serial = ReceiptSerial::next(today, &why);
    if (!why.isEmpty()) {
        steps.fail(why);
        return std::nullopt;
    }
    return serial ? serial : std::optional<qint64>(ShopSettings.PRINTOUTX);
}

// Points mode: the charge taken from the member's points by relative update;
// nullopt when the card has no points row. The points may go below 0, but
// only as far as the window showed they would: points another station spent
// meanwhile refuse the charge (refusal set, nothing taken).
std::optional<Money> takePoints(Steps &steps, const QString &card, qint64 amount, const std::optional<Money> &shown,
                                std::optional<Posted> *refusal)
{
    // Compared only when the window passed on the points it showed; without them the update below
    // runs unchecked.
    if (shown && steps.ok()) {
        const StoredBalance::Read held =
            StoredBalance::locked(QStringLiteral("點數會員"), QStringLiteral("點數"), QStringLiteral("卡號 = ?"), {card});
        if (!held.ok()) {
            steps.fail(held.error);
            return std::nullopt;
        }
        // A card without a row is let through here: the update then returns no row, and the caller
        // reports the missing account. The charge goes in as a negative change.
        if (held.found && !StoredBalance::covers(held.value, -Money::whole(amount), *shown, true)) {
            Posted p = refused(StoredBalance::changedMessage(card, QStringLiteral("點數"), *shown, held.value,
                                                             QStringLiteral("點"))
                                   + QStringLiteral("\n點數已依現在的餘額顯示,請確認後再結帳."),
                               PointsChanged);
            // Hands the present balance back with the refusal, so that the window can show it
            // before the next try.
            p.balanceBefore = held.value;
            *refusal = p;
            return std::nullopt;
        }
    }
    // RETURNING gives the balance left by this very update, with no second read. A null balance
    // counts as 0: 50 points less 80 gives -30, and null less 80 gives -80.
    const QVariant after = steps.scalar(
        QStringLiteral("UPDATE 點數會員 SET 點數 = COALESCE(點數, 0) - ? WHERE 卡號 = ? RETURNING 點數"),
        {Money::whole(amount).toColumn(), card});
    // Empty for an error and for a missing row alike; the callers tell them apart by steps.ok().
    if (!steps.ok() || after.isNull())
        return std::nullopt;
    return Money::fromColumn(after);
}

// Both postings bind their values in this column order. 時分 takes hours for a package but minutes
// for a checkout, and 元 holds points when 付款方式 is 1.
const QString kInsertRecord = QStringLiteral(
    "INSERT INTO 計時記錄 (員工, 日期, 類別, 牌號, 開始, 結束, 時分, 元, 卡號, 備註, 付款卡號, 付款方式) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// The common end of both postings. A failed commit counts as one more failed step, so it takes the
// same way out as a failed statement.
Posted finish(Steps &steps, Transaction &tx, Posted out)
{
    if (steps.ok() && !tx.commit())
        steps.fail(shopDb().lastError());
    if (!steps.ok()) {
        tx.rollback();
        // Returns a fresh result and not out, so the serial and receipt lines prepared before the
        // failure do not reach the printer.
        return failed(steps.error);
    }
    // Only after the commit: a posting rolled back must leave the held number as it was. Without a
    // drawn serial it stays unchanged.
    if (out.serial)
        ShopSettings.PRINTOUTX = *out.serial;
    out.result = PostingResult::success();
    return out;
}

QString tokenTaken(int token)
{
    return QStringLiteral("牌號：%1 已在其他工作站開始計時,本次沒有寫入任何資料;\n請另選號碼.").arg(token);
}

QString tokenGone(int token)
{
    return QStringLiteral("牌號：%1 已在其他工作站結帳或關閉,本次沒有寫入任何資料.").arg(token);
}

// A reader without a card is stored with the empty text, not null.
QString emptyIfNone(const QString &card) { return card.isNull() ? QStringLiteral("") : card; }

// One full-width space: a visible gap within a line, and a line of its own that is not an empty
// string.
QString blank() { return QString(QChar(0x3000)); }

}  // namespace

QString noSuchTokenMessage()
{
    return FieldReader::rangeRefusal(FieldReader::count(QStringLiteral("牌號"), 1, kMaxToken));
}

// The reverse of storedName for the four kinds. Other texts, the empty one included, give None,
// which readBoard does not count and chargedByTime denies.
Kind kindOf(const QString &stored)
{
    if (stored == QStringLiteral("包時"))
        return Kind::Package;
    if (stored == QStringLiteral("計時"))
        return Kind::Timed;
    if (stored == QStringLiteral("包廂"))
        return Kind::Booth;
    if (stored == QStringLiteral("計點"))
        return Kind::Points;
    return Kind::None;
}

// These texts are compared with 類別 in the WHERE clauses of the checkout, the release and the
// expiry list, so they must stay exactly as the rows hold them.
QString storedName(Kind kind)
{
    switch (kind) {
    case Kind::Package: return QStringLiteral("包時");
    case Kind::Timed: return QStringLiteral("計時");
    case Kind::Booth: return QStringLiteral("包廂");
    case Kind::Points: return QStringLiteral("計點");
    case Kind::None: break;
    }
    return {};
}

// For receipts and screens; 外場 is not a text kindOf knows, so it must not be bound as a 類別.
QString shownName(Kind kind)
{
    return kind == Kind::Timed ? QStringLiteral("外場") : storedName(kind);
}

bool chargedByTime(Kind kind)
{
    return kind == Kind::Timed || kind == Kind::Booth || kind == Kind::Points;
}

QString unitOf(PayMode mode)
{
    return mode == PayMode::Points ? QStringLiteral("點") : QStringLiteral("元");
}

QDateTime readTime(const QVariant &stored)
{
    const QDateTime t = StoredDate::dateTime(stored);
    // A null is returned as the invalid time at once; only a value that is present but unreadable
    // is tried in the older form.
    if (t.isValid() || stored.isNull())
        return t;
    // Rows written before the times were stored as date-times.
    return QDateTime::fromString(stored.toString(), kShortForm);
}

QString screenText(const QDateTime &t)
{
    return t.isValid() ? t.toString(kShortForm) : QString();
}

QString cardAfterMark(const QString &note)
{
    const qsizetype at = note.indexOf(QStringLiteral("VIP:"));
    // The 4 skips the mark itself: "x(S) VIP:A012" gives "A012". Everything behind the mark
    // belongs to the card, so nothing may be written after it.
    return at < 0 ? QString() : note.mid(at + 4);
}

bool startPrints()
{
    return ShopSettings.PRINTD == 1 || ShopSettings.PRINTE == 1 || ShopSettings.PRINTF == 1;
}

bool checkoutPrints()
{
    return ShopSettings.PRINTE == 1 || ShopSettings.PRINTF == 1;
}

QStringList countLabels(const Counts &c)
{
    return {QStringLiteral("包時:%1").arg(c.package), QStringLiteral("外場:%1").arg(c.timed),
            QStringLiteral("包廂:%1").arg(c.booth), QStringLiteral("計點:%1").arg(c.points)};
}

Board readBoard()
{
    Board b;
    Recordset walk = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 計時動作 ORDER BY 牌號, rid"));
    if (!walk.ok()) {
        b.result = PostingResult::failure(QStringLiteral("讀取〔計時動作〕失敗：") + walk.error());
        return b;
    }
    for (; !walk.isEOF(); walk.MoveNext()) {
        Token t;
        t.number = int(walk.integer(QStringLiteral("牌號")));
        t.inUse = walk.integer(QStringLiteral("動作")) == 1;
        t.kindText = walk.text(QStringLiteral("類別"));
        t.kind = kindOf(t.kindText);
        // Kept raw beside the parsed time because the checkout finds the row by equality with it;
        // an older row's text, parsed and written anew, would no longer match.
        t.storedStart = walk.value(QStringLiteral("開始"));
        t.start = readTime(t.storedStart);
        t.end = readTime(walk.value(QStringLiteral("結束")));
        t.pledge = walk.text(QStringLiteral("抵押"));
        t.note = walk.text(QStringLiteral("備註"));
        t.card = walk.text(QStringLiteral("卡號"));
        // A checkout sets only 動作 back to 0 and leaves 類別 standing, so a free token still names
        // its last kind and must not be counted.
        if (t.inUse) {
            switch (t.kind) {
            case Kind::Package: ++b.inUse.package; break;
            case Kind::Timed: ++b.inUse.timed; break;
            case Kind::Booth: ++b.inUse.booth; break;
            case Kind::Points: ++b.inUse.points; break;
            case Kind::None: break;
            }
        }
        b.tokens << t;
    }
    return b;
}

PostingResult expiredPackages(const QDateTime &now, QList<ExpiredPackage> *out)
{
    // Emptied first, so a failed read leaves no entries from an earlier call.
    out->clear();
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT t.牌號, t.結束, t.卡號, c.姓名, c.性別 FROM 計時動作 t JOIN 客戶資料 c ON c.卡號 = t.卡號 "
                       "WHERE t.類別 = ? AND t.動作 = 1 ORDER BY t.牌號"),
        {storedName(Kind::Package)});
    if (!rs.ok())
        return PostingResult::failure(rs.error());
    for (; !rs.isEOF(); rs.MoveNext()) {
        const QDateTime end = readTime(rs.value(QStringLiteral("結束")));
        // Strictly past: a package ending exactly at now is not listed yet. The comparison is made
        // here and not in SQL because 結束 may hold either of two text forms, and only one of them
        // sorts by time.
        if (!end.isValid() || !(end < now))
            continue;
        out->append({int(rs.integer(QStringLiteral("牌號"))), end, rs.text(QStringLiteral("卡號")),
                     rs.text(QStringLiteral("姓名")), rs.text(QStringLiteral("性別"))});
    }
    return PostingResult::success({}, out->size());
}

QString receiptRule()
{
    return QString(20, QChar(0xFF3F));
}

// For March 7, 2024 at 14:05:09 the second line reads 日期：03-07-2024, a full-width space, then
// 14:05:09.
QStringList receiptHead(qint64 serial, const QDateTime &now)
{
    return {ReceiptSerial::text(serial),
            QStringLiteral("日期：") + now.date().toString(QStringLiteral("MM-dd-yyyy")) + blank()
                + now.time().toString(QStringLiteral("HH:mm:ss")),
            QStringLiteral("店名：") + ShopSettings.ShopName,
            ShopSettings.ShopTel,
            ShopSettings.ShopAddr,
            QStringLiteral("開單：") + StaffSession.StaffName,
            receiptRule(),
            blank()};
}

Posted postStart(const Start &s, bool printReceipt, const QDateTime &now)
{
    const bool points = s.mode == PayMode::Points;
    if (s.kind == Kind::Package && !s.end.isValid())
        return refused(QStringLiteral("請先選擇要計時的項目"), NoPackage);
    if (s.token <= 0)
        return refused(QStringLiteral("請先選取〔號碼.包廂〕"), NoToken);
    if (s.token > kMaxToken)
        return refused(noSuchTokenMessage(), NoSuchToken);
    // A 計點 token needs a card even when paid in money, since its remark carries the card. That the
    // member is of the points class is asked in points mode alone.
    if ((points || s.kind == Kind::Points) && s.card.isEmpty())
        return refused(QStringLiteral("當為扣點模式 -- 必須先有點數會員."), NoCard);
    const StoredMember member = storedMember(s.card);
    if (points)
        if (auto no = pointsRefusal(member, QStringLiteral("開始計時")))
            return *no;
    if (!member.error.isEmpty())
        return failed(member.error);
    // With money an unknown card does not stop the start: it is stored as given, and no card as
    // the empty text.
    const QString card = member.found ? member.card : emptyIfNone(s.card);
    const bool package = s.kind == Kind::Package;

    Posted out;
    Steps steps;
    Transaction tx;
    // A failed draw is held in steps, so the statements below are skipped and finish reports it.
    if (printReceipt)
        out.serial = drawSerial(steps, now.date());
    // The mark that cardAfterMark reads back: remark "x" and card "A012" give "x(S) VIP:A012".
    const QString tokenNote =
        s.kind == Kind::Points ? s.remark + QStringLiteral("(S) VIP:") + card : s.remark;
    // Only a package writes its end; another kind leaves the last one.
    QVariantList taking{Clock::dateTimeText(s.start)};
    if (package)
        taking << Clock::dateTimeText(s.end);
    // Follows the placeholders below: seven values for a package, whose end stands second, and six
    // for another kind. The two package conditions must change together.
    taking << s.pledge << tokenNote << storedName(s.kind) << card << s.token;
    const qint64 taken = steps.run(
        QStringLiteral("UPDATE 計時動作 SET 動作 = 1, 開始 = ?, %1抵押 = ?, 備註 = ?, 類別 = ?, 卡號 = ? "
                       "WHERE 牌號 = ? AND 動作 = 0")
            .arg(package ? QStringLiteral("結束 = ?, ") : QString()),
        taking);
    // No row was free under this number. Returning here leaves the transaction uncommitted, with
    // the serial drawn above in it.
    if (steps.ok() && taken == 0)
        return refused(tokenTaken(s.token), TokenTaken);
    QString recordNote = s.remark;
    // Only a package is paid now and gets its history row now; the other kinds get theirs from
    // postCheckout, when minutes and amount are known.
    if (package) {
        if (points)
            recordNote += QStringLiteral(" VIP:") + card;
        steps.run(kInsertRecord, {StaffSession.StaffName, Clock::dateText(now.date()), storedName(s.kind), s.token,
                                  Clock::dateTimeText(s.start), Clock::dateTimeText(s.end), s.hours, s.price, card,
                                  recordNote, textOrNull(card), int(s.mode)});
        if (points) {
            std::optional<Posted> changed;
            out.balanceAfter = takePoints(steps, card, s.price, s.shownPoints, &changed);
            if (changed)
                return *changed;
            // No error and yet no balance means that the card has no points row, so the token and
            // record written above must not be committed.
            if (steps.ok() && !out.balanceAfter)
                return refused(QStringLiteral("系統在〔點數會員〕未找到卡號：") + card, NoPointsAccount);
            // Worked back from the balance after the update, so the receipt line adds up: 90 left
            // and a price of 30 print 120 - 30 = 90.
            if (out.balanceAfter)
                out.balanceBefore = *out.balanceAfter + Money::whole(s.price);
        }
    }
    if (printReceipt && out.serial) {
        QStringList lines = receiptHead(*out.serial, now);
        lines << QStringLiteral("〔%1〕　　牌號：%2").arg(shownName(s.kind)).arg(s.token)
              << QStringLiteral("開始：") + screenText(s.start);
        if (package) {
            lines << QStringLiteral("結束：") + screenText(s.end) << QStringLiteral("　時：%1").arg(s.hours)
                  << QStringLiteral("　%1：%2").arg(unitOf(s.mode)).arg(s.price)
                  << QStringLiteral("備註：") + recordNote;
            // balanceBefore is set only together with balanceAfter, so testing the one covers
            // reading both.
            if (points && out.balanceBefore)
                lines << QStringLiteral("餘點：%1 - %2 = %3")
                             .arg(out.balanceBefore->text())
                             .arg(s.price)
                             .arg(out.balanceAfter->text());
        } else {
            // Three blank lines stand where a package prints end, hours and price, which keeps the
            // remark on the same line of both receipts.
            lines << blank() << blank() << blank() << QStringLiteral("備註：") + tokenNote;
        }
        lines << QStringLiteral("抵押：") + s.pledge << blank() << receiptRule();
        out.receipt = lines;
    }
    return finish(steps, tx, out);
}

Posted postCheckout(const Checkout &c, bool printReceipt, const QDateTime &now)
{
    const bool points = c.mode == PayMode::Points;
    // A package or an unknown kind is refused like a missing token: a package was charged at its
    // start and ends through releasePackageToken.
    if (!chargedByTime(c.kind) || c.token <= 0)
        return refused(QStringLiteral("請先點選要結帳的號碼"), NoToken);
    if (c.token > kMaxToken)
        return refused(noSuchTokenMessage(), NoSuchToken);
    if (points && c.card.isEmpty())
        return refused(QStringLiteral("當為扣點模式 -- 必須先有點數會員."), NoCard);
    const StoredMember member = storedMember(c.card);
    if (points)
        if (auto no = pointsRefusal(member, QStringLiteral("結帳")))
            return *no;
    if (!member.error.isEmpty())
        return failed(member.error);
    const QString card = member.found ? member.card : emptyIfNone(c.card);

    Posted out;
    Steps steps;
    Transaction tx;
    if (printReceipt)
        out.serial = drawSerial(steps, now.date());
    // The reading this station picked: still in use, and not ended and
    // started again at another station meanwhile.
    const qint64 freed = steps.run(
        QStringLiteral("UPDATE 計時動作 SET 動作 = 0 WHERE 牌號 = ? AND 動作 = 1 AND 類別 = ? AND 開始 = ?"),
        {c.token, storedName(c.kind), c.storedStart});
    // No row means that the token is free, has another kind or holds another start. As at the
    // start, ok() comes first because a failed statement gives 0 too.
    if (steps.ok() && freed == 0)
        return refused(tokenGone(c.token), TokenGone);
    // Points mode adds the mark with the paying card; otherwise the remark goes in as the window
    // sent it.
    const QString note = points ? c.note + QStringLiteral(" (E) VIP:") + card : c.note;
    // Minutes and amount are written as the caller worked them out; nothing is charged anew here.
    steps.run(kInsertRecord, {StaffSession.StaffName, Clock::dateText(now.date()), storedName(c.kind), c.token,
                              Clock::dateTimeText(c.start), Clock::dateTimeText(c.end), c.minutes, c.amount, card,
                              note, textOrNull(card), int(c.mode)});
    if (points) {
        std::optional<Posted> changed;
        out.balanceAfter = takePoints(steps, card, c.amount, c.shownPoints, &changed);
        if (changed)
            return *changed;
        if (steps.ok() && !out.balanceAfter)
            return refused(QStringLiteral("系統在〔點數會員〕未找到卡號：") + card, NoPointsAccount);
        if (out.balanceAfter)
            out.balanceBefore = *out.balanceAfter + Money::whole(c.amount);
    }
    if (printReceipt && out.serial) {
        QStringList lines = receiptHead(*out.serial, now);
        lines << QStringLiteral("〔%1〕　　牌號：%2").arg(shownName(c.kind)).arg(c.token)
              << QStringLiteral("開始：") + screenText(c.start) << QStringLiteral("結束：") + screenText(c.end)
              << QStringLiteral("分鐘：%1").arg(c.minutes)
              << QStringLiteral("　%1：%2").arg(unitOf(c.mode)).arg(c.amount) << QStringLiteral("備註：") + note;
        if (points && out.balanceBefore)
            lines << QStringLiteral("餘點：%1 - %2 = %3")
                         .arg(out.balanceBefore->text())
                         .arg(c.amount)
                         .arg(out.balanceAfter->text());
        lines << blank() << receiptRule();
        out.receipt = lines;
    }
    return finish(steps, tx, out);
}

// One statement, so no transaction of its own, and no history row, since postStart wrote the
// package's. Unlike the checkout it does not compare the start.
PostingResult releasePackageToken(int token)
{
    const SqlResult r = MSSQLMod::ExecSql(
        QStringLiteral("UPDATE 計時動作 SET 動作 = 0 WHERE 牌號 = ? AND 動作 = 1 AND 類別 = ?"),
        {token, storedName(Kind::Package)});
    if (!r)
        return PostingResult::failure(kFailed + r.error);
    // Already free, taken for another kind, or no such number: the message is the same for all
    // three.
    if (r.rowsAffected == 0)
        return PostingResult::refusal(tokenGone(token), TokenGone);
    return PostingResult::success({}, r.rowsAffected);
}

}  // namespace TimedReading
