/*
 * Sells memberships at the counter: point balances, monthly terms and discount cards. Each
 * purchase object is loaded for a card, which fills its current row and packages, and post then
 * works from that loaded state, so load must run first. A posting repeats its refusal checks, then
 * runs its statements through one Steps object inside one Transaction: serial, member spending,
 * the membership row, the log. It ends in finish, which commits or rolls back, or returns early
 * with a refusal when a row is gone or has changed. The shared in-memory serial,
 * ShopSettings.PRINTOUTX, moves on only after a commit.
 */
#include "members/MembershipPurchase.h"

#include "core/Clock.h"
#include "core/FieldReader.h"
#include "core/Records.h"
#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "db/ReceiptSerial.h"
#include "db/RowIdTable.h"
#include "db/StoredBalance.h"
#include "db/Transaction.h"
#include "settings/PointPackages.h"
#include "settings/PriceLists.h"

namespace MembershipPurchase {

namespace {

const QString kFailed = QStringLiteral("購買沒有完成,沒有寫入任何資料：");

// Turns a database NULL into an empty string, so a setting that was never filled in can be told
// from a stored 0.
QString cell(const Recordset &rs, const QString &column)
{
    return rs.isNull(column) ? QString() : rs.text(column);
}

// A null that still carries the integer type, used for a previous rate that does not exist; the
// log then gets NULL instead of 0.
QVariant nullInteger() { return QVariant(QMetaType::fromType<qint64>()); }

// The statements of one posting inside its transaction: the first failure
// stops the rest and is the posting's error.
class Steps {
public:
    // An empty error text is the success state, which is why fail() stores "?" when the driver
    // gives no message: an empty one would read as success.
    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    void fail(const QString &why) { if (m_error.isEmpty()) m_error = why.isEmpty() ? QStringLiteral("?") : why; }
    qint64 run(const QString &sql, const QVariantList &params)
    {
        // After a failure later statements are skipped and report 0 rows. Callers must therefore
        // test ok() together with a row count of 0, or a failed statement would look like a row
        // that was not found.
        if (!ok())
            return 0;
        const SqlResult r = MSSQLMod::ExecSql(sql, params);
        if (!r) {
            fail(r.error);
            return 0;
        }
        return r.rowsAffected;
    }
    Recordset read(const QString &sql, const QVariantList &params)
    {
        Recordset rs = MSSQLMod::OpenSqlRs(sql, params);
        // The first error is kept, so a failing read cannot replace the cause that came before it.
        // Check ok() before using the returned rows.
        if (ok() && !rs.ok())
            fail(rs.error());
        return rs;
    }

private:
    QString m_error;
};

// The serial inside the posting's transaction: the number drawn, or the one
// held when the shop has no parameter row.
std::optional<qint64> drawSerial(Steps &steps, const QDate &today)
{
    QString why;
    std::optional<qint64> serial = ReceiptSerial::next(today, &why);
    // An empty result has two meanings, and the text in why separates them: with text the draw
    // failed and the posting must stop, without it there was no number to draw and the held one is
    // used.
    if (!why.isEmpty()) {
        steps.fail(why);
        return std::nullopt;
    }
    return serial ? serial : std::optional<qint64>(ShopSettings.PRINTOUTX);
}

// Last step of both postings. Callers may fill in receipt, serial and balances beforehand, because
// a failure here replaces the whole result.
Posted finish(Steps &steps, Transaction &tx, Posted out)
{
    // A failed commit is recorded as a step error, so it takes the same rollback path as a failed
    // statement. The driver's message is fetched before the rollback runs.
    if (steps.ok() && !tx.commit())
        steps.fail(shopDb().lastError());
    if (!steps.ok()) {
        tx.rollback();
        // Starts from a blank Posted so that no serial, receipt or balance of the undone purchase
        // reaches the window.
        Posted failed;
        failed.result = PostingResult::failure(kFailed + steps.error());
        return failed;
    }
    // Updated after the commit only; a rolled-back purchase leaves the held serial as it was.
    if (out.serial)
        ShopSettings.PRINTOUTX = *out.serial;
    out.result = PostingResult::success();
    return out;
}

QString changedElsewhere(const QString &card, const QString &what)
{
    return QStringLiteral("卡號：") + card + QStringLiteral("　的〔") + what
           + QStringLiteral("〕已在其他工作站異動,本次購買沒有寫入任何資料;\n請關閉本視窗後重新開啟.");
}

// The first refusal of the figures, each read by its field; empty when all are within range.
QString rangeRefusal(std::initializer_list<std::pair<FieldReader::Field, QString>> figures)
{
    // Stops at the first figure out of range, so the order of the list decides which message the
    // clerk sees.
    for (const auto &[field, text] : figures)
        if (const FieldReader::Reading r = FieldReader::read(field, text); !r)
            return r.refusal;
    return {};
}

}  // namespace

// Accepts the digits 0 to 9 only: " 120 " gives 120, while "-5", "12.5" and full-width digits give
// nothing. The limit of 15 digits keeps the value well inside qint64, so the conversion cannot
// overflow.
std::optional<qint64> wholeNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 15)
        return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return t.toLongLong();
}

qint64 leadingWhole(const QString &text)
{
    return Money::leading(text).roundedToWhole();
}

// A running term is extended from its end and a lapsed one from today. With today 2024-05-01 and 3
// months, an end of 2024-06-15 gives 2024-09-15, while an end of 2024-03-10 gives 2024-08-01.
QDate termEnd(const QDate &shownEnd, const QDate &today, int months)
{
    QDate base = shownEnd.isValid() ? shownEnd : today;
    if (today > base)
        base = today;
    return base.addMonths(months);
}

QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("MM-dd-yyyy"));
}

QString receiptRule()
{
    return QString(20, QChar(0xFF3F));
}

// Both kinds of purchase share this head and foot; the caller supplies just the body. Shop and
// staff details are taken from the current settings and session at the moment of the call.
QStringList receiptLines(qint64 serial, const QDateTime &now, const QStringList &body)
{
    QStringList lines{ReceiptSerial::text(serial),
                      QStringLiteral("日期：") + dayText(now.date()) + QChar(0x3000)
                          + now.time().toString(QStringLiteral("HH:mm:ss")),
                      QStringLiteral("店名：") + ShopSettings.ShopName,
                      QStringLiteral("電話：") + ShopSettings.ShopTel,
                      QStringLiteral("地址：") + ShopSettings.ShopAddr,
                      QStringLiteral("開單：") + StaffSession.StaffName,
                      receiptRule()};
    lines << body << QString(QChar(0x3000)) << receiptRule();
    return lines;
}

// Unknown openers get a HandBack with every flag false. The counter's feeder resumes only if
// something was bought and the posting topped up an existing points row, so opening a new points
// card does not resume it.
HandBack handBack(int opener, bool purchased, bool topUpPosted)
{
    HandBack h;
    switch (opener) {
    case 1:
        h.enableMembers = true;
        h.reloadMembers = purchased;
        break;
    case 2: h.enableCounter = true; break;
    case 3:
        h.enableCounter = true;
        h.resumeFeeder = purchased && topUpPosted;
        break;
    default: break;
    }
    return h;
}

// ---- points ------------------------------------------------------------------

QString PointsPurchase::noPackagesMessage()
{
    return QStringLiteral("〔預繳設定〕尚未設定,請先增設.");
}

PostingResult PointsPurchase::load(const QString &card)
{
    // Cleared before reading, so a card without a row, or a failed read, cannot show the previous
    // member's figures. hasRow stays false in both cases, which makes opening() true.
    current = Current();
    packages.clear();
    categories.clear();
    QString error;
    const Recordset row = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 點數會員 WHERE 卡號 = ? ORDER BY rid"), {card});
    if (!row.ok())
        error = row.error();
    else if (!row.isEOF()) {
        current.hasRow = true;
        current.card = row.text(QStringLiteral("卡號"));
        current.points = row.money(QStringLiteral("點數")).text();
        current.rate = cell(row, QStringLiteral("折數"));
        current.limited = cell(row, QStringLiteral("限類"));
        current.unticked = cell(row, QStringLiteral("不折"));
        current.freeCategory = cell(row, QStringLiteral("免類"));
        current.freeBooks = cell(row, QStringLiteral("免本"));
        current.newRate = cell(row, QStringLiteral("新金"));
        current.nextRate = cell(row, QStringLiteral("次金"));
        current.oldRate = cell(row, QStringLiteral("舊金"));
        current.prepaid = cell(row, QStringLiteral("預繳金額"));
    }
    Recordset list = RuleTables::list(PriceLists::pointPackages());
    // The first error wins, and a failed member read does not stop the packages from being read.
    if (!list.ok() && error.isEmpty())
        error = list.error();
    for (; list.ok() && !list.isEOF(); list.MoveNext())
        packages << Package{cell(list, QStringLiteral("元")),   cell(list, QStringLiteral("點")),
                            cell(list, QStringLiteral("折數")), cell(list, QStringLiteral("限類")),
                            cell(list, QStringLiteral("不折")), cell(list, QStringLiteral("免類")),
                            cell(list, QStringLiteral("免本")), cell(list, QStringLiteral("新金")),
                            cell(list, QStringLiteral("次金")), cell(list, QStringLiteral("舊金"))};
    categories = RuleTables::categories();
    return error.isEmpty() ? PostingResult::success() : PostingResult::failure(error);
}

std::optional<QString> PointsPurchase::refusal(const Form &f) const
{
    // All four boxes must parse before any is dereferenced below; an empty box counts as not a
    // number, not as 0.
    const auto amount = wholeNumber(f.amount), points = wholeNumber(f.points), rate = wholeNumber(f.rate),
               free = wholeNumber(f.freeBooks);
    if (!amount || !points || !rate || !free)
        return QStringLiteral("{金額}或{點數}或{折數}欄位必須是{數字型態,0-9組合}");
    if (const QString why = rangeRefusal({{FieldReader::wholeAmount(QStringLiteral("金額")), f.amount},
                                          {FieldReader::wholeAmount(QStringLiteral("點數")), f.points},
                                          {FieldReader::count(QStringLiteral("免費書數")), f.freeBooks}});
        !why.isEmpty())
        return why;
    // The rate is a percentage that must be at least 1 here, unlike the discount card's rate,
    // which may be 0.
    if (*rate < 1 || *rate > 100)
        return QStringLiteral("折數必須界於 1～100 範圍內");
    // Decides whether a blank card is let through for a member who already has a row. Amount 500,
    // points 600 and rate 90 make this false, so a blank card is refused; amount 0, points 0 or
    // rate 100 makes it true. When opening, a blank card is refused in either case.
    const bool restore = *amount == 0 || *points == 0 || *rate == 100;
    if (f.card.trimmed().isEmpty() && (opening() || !restore))
        return QStringLiteral("請先選取〔購買點數〕的項目");
    // An empty tick list is refused too, since it contains no true.
    if (!f.ticks.contains(true))
        return QStringLiteral("指定書類折扣必須1個書類(含)以上");
    return std::nullopt;
}

QString PointsPurchase::question(const Form &f) const
{
    return QStringLiteral("確定 購買:") + f.amount + QStringLiteral("元,配發:") + f.points + QStringLiteral("點  ?");
}

Posted PointsPurchase::post(const Form &f, bool printReceipt, const QDateTime &now) const
{
    Posted out;
    // Checked again here even if the window has asked already: the dereferences of wholeNumber
    // below rely on every figure having parsed.
    if (const auto why = refusal(f)) {
        out.result = PostingResult::refusal(*why);
        return out;
    }
    const QString card = f.card.trimmed();
    const qint64 amount = *wholeNumber(f.amount), points = *wholeNumber(f.points), rate = *wholeNumber(f.rate),
                 freeBooks = *wholeNumber(f.freeBooks);
    const Money bought = Money::whole(points);
    const PointPackages::CategoryLimit limit = PointPackages::encodeTicks(categories, f.ticks);
    // The order matters: these nine values are bound by position, from 折數 to 預繳金額, in both the
    // INSERT and the UPDATE below. A new term has to be added at the same place in all three.
    const QVariantList terms{rate,
                             limit.limited,
                             limit.unticked,
                             f.freeCategory,
                             freeBooks,
                             leadingWhole(f.newRate),
                             leadingWhole(f.nextRate),
                             leadingWhole(f.oldRate),
                             amount};
    // A failing statement needs no check of its own: later run() calls do nothing, and finish()
    // turns the recorded error into the rollback.
    Steps steps;
    Transaction tx;
    // The serial first, as every receipt posting takes it: the shared
    // parameter row is then never locked after a member's rows, and two
    // stations cannot each hold what the other waits for.
    if (printReceipt)
        out.serial = drawSerial(steps, now.date());
    // The member row before the points row, as a checkout, a return and a
    // sale take them: a return of this member's book at another station
    // then waits for this purchase instead of holding what it waits for.
    const qint64 memberRow = steps.run(QStringLiteral("UPDATE 客戶資料 SET 消費金額 = COALESCE(消費金額, 0) + ? WHERE 卡號 = ?"),
                                       {Money::whole(amount).toColumn(), card});
    // No row changed and no error means that the member record no longer exists. Returning without
    // reaching finish() leaves the transaction uncommitted.
    if (steps.ok() && memberRow == 0) {
        out.result = PostingResult::refusal(StoredBalance::memberGoneMessage(card));
        out.serial.reset();  // rolled back with the rest
        return out;
    }
    QVariant oldRate = nullInteger();
    if (opening()) {
        // The check that no row is there is the insert's own: two stations
        // opening one card leave one row.
        QVariantList params{card, bought.toColumn()};
        // Twelve values for twelve placeholders: card, points and the nine terms fill the new row,
        // and the card is repeated for the NOT EXISTS test.
        params << terms << card;
        const qint64 added = steps.run(
            QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 折數, 限類, 不折, 免類, 免本, 新金, 次金, 舊金, 預繳金額) "
                           "SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? "
                           "WHERE NOT EXISTS (SELECT 1 FROM 點數會員 WHERE 卡號 = ?)"),
            params);
        // Nothing inserted without an error means the card already has a points row, so what the
        // window loaded is out of date.
        if (steps.ok() && added == 0) {
            out.result = PostingResult::refusal(changedElsewhere(card, QStringLiteral("點數會員")));
            out.serial.reset();  // rolled back with the rest
            return out;
        }
    } else {
        // Must be read before the UPDATE below overwrites it; the log and the receipt both show
        // the previous rate.
        Recordset before = steps.read(QStringLiteral("SELECT 折數 FROM 點數會員 WHERE 卡號 = ? ORDER BY rid"), {card});
        if (steps.ok() && before.isEOF()) {
            out.result = PostingResult::refusal(changedElsewhere(card, QStringLiteral("點數會員")));
            out.serial.reset();  // rolled back with the rest
            return out;
        }
        // A rate stored as NULL stays null, so it is logged as NULL and printed as blank, not as
        // 0.
        if (steps.ok() && !before.isNull(QStringLiteral("折數")))
            oldRate = before.integer(QStringLiteral("折數"));
        QVariantList params{bought.toColumn()};
        params << terms << card;
        // Points are added to the stored balance, but the rate, limits and other terms are
        // replaced by those of this purchase, also for points bought earlier.
        steps.run(QStringLiteral("UPDATE 點數會員 SET 點數 = COALESCE(點數, 0) + ?, 折數 = ?, 限類 = ?, 不折 = ?, "
                                 "免類 = ?, 免本 = ?, 新金 = ?, 次金 = ?, 舊金 = ?, 預繳金額 = ? WHERE 卡號 = ?"),
                  params);
        out.topUpPosted = true;
    }
    // The balance as stored now; what it was is that less the points bought,
    // whatever another station spent since the window was loaded.
    Recordset after = steps.read(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = ? ORDER BY rid"), {card});
    // Read after the write and inside the same transaction. If 100 points were bought and 120 are
    // stored now, the old balance is 20; for a newly opened row it comes to 0.
    if (steps.ok() && !after.isEOF()) {
        out.newPoints = after.money(QStringLiteral("點數"));
        out.oldPoints = out.newPoints - bought;
    }
    steps.run(QStringLiteral("INSERT INTO 購點記錄 (員工, 卡號, 日期, 時間, 購買金額, 配發點數, 原點數, 新點數, 原折數, 新折數) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {StaffSession.StaffName, card, Clock::dateText(now.date()), now.time().toString(QStringLiteral("HH:mm:ss")),
               amount, points, out.oldPoints.toColumn(), out.newPoints.toColumn(), oldRate, rate});
    if (printReceipt) {
        // The serial is missing if drawing it failed. The lines are built before the commit, and
        // finish() drops them if the commit fails.
        if (out.serial)
            out.receipt = receiptLines(
                *out.serial, now,
                {(opening() ? QStringLiteral("點數會員 - 開通 卡號：") : QStringLiteral("點數會員 - 續點 卡號：")) + card,
                 QStringLiteral("購買金額：") + QString::number(amount),
                 QStringLiteral("配發點數：") + QString::number(points),
                 QStringLiteral("原餘點數：") + out.oldPoints.text(),
                 QStringLiteral("原租折數：") + (oldRate.isNull() ? QString() : QString::number(oldRate.toLongLong())),
                 QStringLiteral("新租折數：") + QString::number(rate),
                 QStringLiteral("新總點數：") + out.newPoints.text()});
    }
    return finish(steps, tx, out);
}

// ---- monthly and discount cards --------------------------------------------

QString TermPurchase::noPackagesMessage() const
{
    return m_kind == Kind::Month ? QStringLiteral("〔包月收費設定〕尚未設定,請先增設.")
                                 : QStringLiteral("〔折數收費設定〕尚未設定,請先增設.");
}

// Serves both kinds; the table and some column names differ, while the loaded fields are the same.
// The figure holds books for a monthly member and a percentage for a discount card.
PostingResult TermPurchase::load(const QString &card, const QDate &today)
{
    const bool month = m_kind == Kind::Month;
    current = Current();
    packages.clear();
    QString error;
    const Recordset row = MSSQLMod::OpenSqlRs(
        month ? QStringLiteral("SELECT * FROM 包月會員 WHERE 卡號 = ? ORDER BY rid")
              : QStringLiteral("SELECT * FROM 折數會員 WHERE 卡號 = ? ORDER BY rid"),
        {card});
    const QString endColumn = month ? QStringLiteral("期限") : QStringLiteral("日期");
    if (!row.ok())
        error = row.error();
    if (row.ok() && !row.isEOF()) {
        current.hasRow = true;
        current.card = row.text(QStringLiteral("卡號"));
        current.figure = cell(row, month ? QStringLiteral("書數") : QStringLiteral("折數"));
        // Kept exactly as read, beside the parsed date, because post() compares this value with
        // the column to notice a renewal made elsewhere.
        current.storedEnd = row.value(endColumn);
        current.end = StoredDate::date(current.storedEnd);
        current.endShown = current.end.isValid() ? Clock::dateText(current.end) : QString();
    } else {
        // Starting figures for a card without a row: no books for monthly, or 100 percent, the
        // full price, for a discount card. A failed read shows them too, along with the error.
        current.figure = month ? QStringLiteral("0") : QStringLiteral("100");
        // The window shows every date one way: today as the dates it reads.
        current.endShown = Clock::dateText(today);
    }
    Recordset list = RuleTables::list(month ? PriceLists::monthlyPackages() : PriceLists::discountCards());
    if (!list.ok() && error.isEmpty())
        error = list.error();
    for (; list.ok() && !list.isEOF(); list.MoveNext())
        packages << Package{cell(list, QStringLiteral("元")), cell(list, month ? QStringLiteral("月") : QStringLiteral("月份")),
                            month ? QString() : cell(list, QStringLiteral("折數"))};
    return error.isEmpty() ? PostingResult::success() : PostingResult::failure(error);
}

TermPurchase::Pick TermPurchase::pick(int index, const QDate &today) const
{
    // An index outside the list returns the default Pick. Its zero amount and zero books are
    // turned down by refusal(), so it cannot be sold.
    Pick p;
    if (index < 0 || index >= packages.size())
        return p;
    const Package &pkg = packages.at(index);
    p.amount = pkg.amount;
    p.months = pkg.months;
    p.rate = pkg.rate;
    // A package kept from before without its price, term or rate is never sold as 0.
    const bool month = m_kind == Kind::Month;
    // Names the first blank column, in the order price, term, rate. The rate is checked for
    // discount cards only, as monthly packages carry none.
    const QString unset = pkg.amount.trimmed().isEmpty()   ? QStringLiteral("元")
                          : pkg.months.trimmed().isEmpty() ? (month ? QStringLiteral("月") : QStringLiteral("月份"))
                          : !month && pkg.rate.trimmed().isEmpty() ? QStringLiteral("折數")
                                                                   : QString();
    if (!unset.isEmpty())
        p.unset = QStringLiteral("在〔%1〕中,所選項目的〔%2〕未設定(空白),無法購買.")
                      .arg(month ? QStringLiteral("包月設定") : QStringLiteral("折數收費設定"), unset);
    const int months = int(leadingWhole(pkg.months));
    // Always counted from the loaded end, never from an earlier pick, so clicking through several
    // packages does not add their months together.
    p.newEnd = Clock::dateText(termEnd(current.hasRow ? current.end : QDate(), today, months));
    if (m_kind == Kind::Month) {
        const Recordset books = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT 本數 FROM 租書設定 WHERE 會員類別 = ? AND 月份 = ? ORDER BY rid"),
            {QStringLiteral("包月"), months});
        // A failed lookup or a missing row becomes "0", which refusal() answers with the message
        // about adding the monthly item to the settings.
        p.books = books.ok() && !books.isEOF() ? cell(books, QStringLiteral("本數")) : QStringLiteral("0");
    }
    return p;
}

std::optional<QString> TermPurchase::refusal(const QString &card, const Pick &p) const
{
    // Comes first because it names the exact blank setting; the checks below would give only a
    // general message for the same package.
    if (!p.unset.isEmpty())
        return p.unset;
    if (m_kind == Kind::Month) {
        if (card.trimmed().isEmpty())
            return QStringLiteral("請先選取〔購買包月〕的項目");
        const auto books = wholeNumber(p.books);
        // Covers a blank or non-numeric book count as well as 0. Such a monthly term would let the
        // member borrow nothing.
        if (!books || *books == 0)
            return QStringLiteral("〔借閱書數=0〕---請至〔租費設定〕增加〔包月〕項目.");
        if (!wholeNumber(p.amount) || !wholeNumber(p.months))
            return QStringLiteral("請先選取〔購買包月〕的項目");
        if (const QString why = rangeRefusal({{FieldReader::wholeAmount(QStringLiteral("金額")), p.amount},
                                              {FieldReader::count(QStringLiteral("月份"), 1, 1200), p.months},
                                              {FieldReader::count(QStringLiteral("借閱書數")), p.books}});
            !why.isEmpty())
            return why;
        return std::nullopt;
    }
    const auto amount = wholeNumber(p.amount);
    // A price of 0 is refused here for discount cards, while the monthly branch above has no such
    // test of its own.
    if (card.trimmed().isEmpty() || !amount || *amount == 0 || !wholeNumber(p.months))
        return QStringLiteral("請先選取〔購買租書折數〕的項目");
    if (const QString why = rangeRefusal({{FieldReader::wholeAmount(QStringLiteral("金額")), p.amount},
                                          {FieldReader::count(QStringLiteral("月份"), 1, 1200), p.months}});
        !why.isEmpty())
        return why;
    const auto rate = wholeNumber(p.rate);
    // Only the upper limit needs testing, since wholeNumber() never returns a negative: 0 and 100
    // pass, 101 and a blank rate do not.
    if (!rate || *rate > 100)
        return PriceLists::rateRangeMessage();
    return std::nullopt;
}

Posted TermPurchase::post(const QString &cardText, const Pick &p, bool printReceipt, const QDateTime &now) const
{
    Posted out;
    if (const auto why = refusal(cardText, p)) {
        out.result = PostingResult::refusal(*why);
        return out;
    }
    const bool month = m_kind == Kind::Month;
    const QString card = cardText.trimmed();
    const QString table = month ? QStringLiteral("包月會員") : QStringLiteral("折數會員");
    const QString endColumn = month ? QStringLiteral("期限") : QStringLiteral("日期");
    // Safe to dereference only because refusal() has just accepted the same Pick; for each kind it
    // also checks the value read into figure below.
    const qint64 amount = *wholeNumber(p.amount), months = *wholeNumber(p.months);
    const qint64 figure = month ? *wholeNumber(p.books) : *wholeNumber(p.rate);  // books granted, or the rate
    const QString today = Clock::dateText(now.date());
    // Three cases for the log: a new membership counts from today, an existing row gives its
    // stored end, and a row without a valid end gives an empty text that is logged as NULL.
    const QString oldEnd = current.hasRow ? (current.end.isValid() ? Clock::dateText(current.end) : QString()) : today;

    Steps steps;
    Transaction tx;
    if (printReceipt)
        out.serial = drawSerial(steps, now.date());  // first, as in every receipt posting
    // The member row before the class's own row, as a checkout takes them.
    const qint64 memberRow =
        month ? steps.run(QStringLiteral("UPDATE 客戶資料 SET 消費金額 = COALESCE(消費金額, 0) + ? WHERE 卡號 = ?"),
                          {Money::whole(amount).toColumn(), card})
              : steps.run(QStringLiteral("UPDATE 客戶資料 SET 消費金額 = COALESCE(消費金額, 0) + ?, 折扣 = ? WHERE 卡號 = ?"),
                          {Money::whole(amount).toColumn(), figure, card});
    // The discount branch also writes the new rate to the member record, so this refusal has to
    // undo both that and the spending.
    if (steps.ok() && memberRow == 0) {
        out.result = PostingResult::refusal(StoredBalance::memberGoneMessage(card));
        out.serial.reset();  // rolled back with the rest
        return out;
    }
    qint64 changed = 0;
    if (opening()) {
        // Only fixed table and column names are put in with arg(); the values are bound. The
        // repeated %1 names the same table in the insert and in its existence test.
        changed = steps.run(QStringLiteral("INSERT INTO %1 (卡號, %2, %3) SELECT ?, ?, ? "
                                           "WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE 卡號 = ?)")
                                .arg(table, month ? QStringLiteral("書數") : QStringLiteral("折數"), endColumn),
                            {card, figure, p.newEnd, card});
    } else {
        // Renewed only while the stored end is still the one the window
        // showed: a renewal at another station meanwhile keeps its months.
        const bool noEnd = current.storedEnd.isNull();
        QVariantList params{figure, p.newEnd, card};
        if (!noEnd)
            params << current.storedEnd;
        // Books accumulate while a rate is replaced: 10 books left plus 30 bought gives 40, but a
        // card at 80 renewed at 70 is simply 70.
        const QString set = month ? QStringLiteral("書數 = COALESCE(書數, 0) + ?") : QStringLiteral("折數 = ?");
        changed = steps.run(QStringLiteral("UPDATE %1 SET %2, %3 = ? WHERE 卡號 = ? AND %4")
                                .arg(table, set, endColumn,
                                     noEnd ? endColumn + QStringLiteral(" IS NULL") : endColumn + QStringLiteral(" = ?")),
                            params);
    }
    // One test for both branches: the INSERT found an existing row, or the UPDATE found the row
    // gone or its end changed.
    if (steps.ok() && changed == 0) {
        out.result = PostingResult::refusal(changedElsewhere(card, table));
        out.serial.reset();  // rolled back with the rest
        return out;
    }
    if (month) {
        Recordset after = steps.read(QStringLiteral("SELECT 書數 FROM 包月會員 WHERE 卡號 = ? ORDER BY rid"), {card});
        // The old count is worked back from the stored one: 40 now after granting 30 means 10
        // before. This includes changes made elsewhere since the window was loaded.
        if (steps.ok() && !after.isEOF()) {
            out.newBooks = after.integer(QStringLiteral("書數"));
            out.oldBooks = out.newBooks - figure;
        }
        steps.run(QStringLiteral("INSERT INTO 購包記錄 (員工, 卡號, 日期, 購買金額, 配發月數, 原期限, 原書數, 新期限, 新書數) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {StaffSession.StaffName, card, today, amount, months,
                   oldEnd.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(oldEnd), out.oldBooks,
                   p.newEnd, out.newBooks});
    } else {
        // Discount cards have no balance to read back; the log takes the new rate and the start
        // and end dates directly.
        steps.run(QStringLiteral("INSERT INTO 折數記錄 (員工, 日期, 卡號, 元, 折數, 月份, 開始日期, 結束日期) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {StaffSession.StaffName, today, card, amount, figure, months,
                   oldEnd.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(oldEnd), p.newEnd});
    }
    if (printReceipt) {
        const QString kind = opening() ? QStringLiteral("開通") : (month ? QStringLiteral("續包") : QStringLiteral("續折"));
        // The receipt writes an opening's old end as its date line writes today.
        const QString oldEndPrinted = current.hasRow ? current.endShown : dayText(now.date());
        QStringList body;
        if (month)
            body = {QStringLiteral("包月會員 - ") + kind + QStringLiteral(" 卡號：") + card,
                    QStringLiteral("購買金額：") + p.amount.trimmed(),
                    QStringLiteral("配發月數：") + p.months.trimmed(),
                    QStringLiteral("原期限：") + oldEndPrinted,
                    QStringLiteral("原書數：") + QString::number(out.oldBooks),
                    QStringLiteral("新期限：") + p.newEnd,
                    QStringLiteral("新書數：") + QString::number(out.newBooks)};
        else
            body = {QStringLiteral("折數會員 - ") + kind + QStringLiteral(" 卡號：") + card,
                    QStringLiteral("購買金額：") + p.amount.trimmed(),
                    QStringLiteral("配發月數：") + p.months.trimmed(),
                    QStringLiteral("原截止：") + oldEndPrinted,
                    QStringLiteral("原租％：") + current.figure,
                    QStringLiteral("新截止：") + p.newEnd,
                    QStringLiteral("新租％：") + QString::number(figure)};
        // Without a serial no receipt is made; a failed draw has already marked the posting as
        // failed, and finish() reports it.
        if (out.serial)
            out.receipt = receiptLines(*out.serial, now, body);
    }
    return finish(steps, tx, out);
}

}  // namespace MembershipPurchase
