#include "counter/Checkout.h"

#include "counter/CartPricing.h"

#include "counter/AfterScan.h"
#include "counter/Bookings.h"

#include "core/Clock.h"
#include "core/MoneyRange.h"
#include "core/Records.h"
#include "core/StoredDate.h"
#include "counter/CounterCart.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"
#include "db/Transaction.h"
#include "db/ReceiptSerial.h"
#include "db/StationClaim.h"
#include "db/StoredBalance.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace Checkout {

namespace {
const QString kWalkIn = QStringLiteral("內閱");
const QString kZeroRent = QStringLiteral("零租");
const QString kPoints = QStringLiteral("點數");
const QString kMonthly = QStringLiteral("包月");
const QString kSeparator = QStringLiteral("＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿");
const QString kBlank = QStringLiteral("　");

// The cart columns a rental row copies, in the rental table's order.
const QStringList kCopied{
    QStringLiteral("卡號"), QStringLiteral("會員類別"), QStringLiteral("國際書碼"), QStringLiteral("店內書碼"),
    QStringLiteral("書名"), QStringLiteral("集數"), QStringLiteral("數量"), QStringLiteral("書籍類別"),
    QStringLiteral("排放櫃位"), QStringLiteral("動作"), QStringLiteral("租金"), QStringLiteral("逾期金"),
    QStringLiteral("損毀金"), QStringLiteral("限還日期"), QStringLiteral("限還書箱"), QStringLiteral("續租"),
    QStringLiteral("停租"), QStringLiteral("次數"), QStringLiteral("逾期停止"), QStringLiteral("新書"),
    QStringLiteral("方案備註"), QStringLiteral("優惠碼"), QStringLiteral("回饋金"), QStringLiteral("生效日期"),
    QStringLiteral("回饋"), QStringLiteral("折扣金"), QStringLiteral("租書時間"), QStringLiteral("折數"),
    QStringLiteral("副卡號")};

// The rental table's columns a checkout writes, in the order of its values.
QStringList rentalColumns()
{
    QStringList columns{QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("租況"), QStringLiteral("扣金")};
    columns += kCopied;
    columns += {QStringLiteral("還書日期"), QStringLiteral("還書時間"), QStringLiteral("備註"), QStringLiteral("餘點"),
                QStringLiteral("收據號"), QStringLiteral("轉欠")};
    return columns;
}

// " IN (?, ?, ...)" for n values.
QString inList(qsizetype n)
{
    return QStringLiteral(" IN (%1)").arg(QStringList(n, QStringLiteral("?")).join(QStringLiteral(", ")));
}

// Rows go into one statement this many at a time.
constexpr qsizetype kRowsPerStatement = 100;

// What a deposit payer's rent takes from the deposit, and where the rest goes.
struct DepositUse {
    Money typed;       // |Txt(28)|
    Money taken;       // out of the deposit for this cart's rent
    Money shortfall;   // added to the debt (the debt choice)
    bool cash = false; // the rest paid in cash: the member stops paying from the deposit
    QString note;      // 零租扣押金記錄.備註
    bool logged = false;
};

DepositUse depositUse(const Sale &s)
{
    DepositUse u;
    const Money typed = s.depositTyped;
    u.typed = typed < Money() ? -typed : typed;
    // Only a zero-rent member pays rent from the deposit; a choice left over
    // from another member means nothing here.
    if (!s.member.is(MemberClass::ZeroRent))
        return u;
    const Money available = s.member.depositHeld + u.typed;
    const Money rent = s.rent;
    if (s.DepositToCash == -1) {
        u.cash = true;
        u.taken = available;
        u.note = QStringLiteral("轉一般零租付現,並取消自動扣押金");
        u.logged = true;
    } else if (s.deductionShown()) {
        u.logged = true;
        if (s.DepositToDebt == -1 && rent > available) {
            u.taken = available;
            u.shortfall = rent - available;
            u.note = QStringLiteral("轉租欠金額");
        } else {
            u.taken = rent;
        }
    }
    return u;
}

// Runs the statements of one posting; the first failure is kept and the
// rest are skipped, so the transaction rolls back with its reason.
class Steps {
public:
    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    SqlResult exec(const QString &sql, const QVariantList &params = {})
    {
        if (!ok())
            return {};
        SqlResult r = MSSQLMod::ExecSql(sql, params);
        if (!r)
            m_error = r.error;
        return r;
    }
    void run(const QString &sql, const QVariantList &params = {}) { (void)exec(sql, params); }
    QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        if (!ok())
            return {};
        QString why;
        const QVariant v = shopDb().scalar(sql, params, &why);
        if (!why.isEmpty())
            m_error = why;
        return v;
    }
    void fail(const QString &error) { m_error = error; }

private:
    QString m_error;
};

QString failedMessage(const QString &error)
{
    // A station that lost its number can never post here: no retry is offered.
    if (StationClaim::lost(shopDb().config().applicationName))
        return QStringLiteral("租書確定失敗!! 本次租書沒有寫入任何資料.\n原因：") + error;
    // A commit whose answer the network lost may have landed: not said to be unwritten.
    if (shopDb().commitInDoubt())
        return QStringLiteral("租書確定失敗!! 刷入的書籍仍在.\n原因：") + error;
    return QStringLiteral("租書確定失敗!! 本次租書沒有寫入任何資料,刷入的書籍仍在,可再按確定租書.\n原因：") + error;
}

// The commit was sent and the connection went before its answer: the rental
// may have landed or not, and only the member's rentals tell which.
QString unknownCommitMessage(const QString &card, const QString &error)
{
    return QStringLiteral("租書確定的結果不明!! 與商店資料庫的連線在存檔的那一刻中斷,這次租書可能已經存檔,也可能沒有.\n"
                          "請等連線恢復後先查看會員〔%1〕的租書記錄:已經租出就按〔S+Esc取消〕清除刷書清單,不要再按確定租書;"
                          "沒有租出才再按確定租書.\n原因：")
               .arg(card)
           + error;
}

}  // namespace

PostingResult check(const Sale &s)
{
    // The typed deposit was read by the session's one parser; below 0 is refused here.
    if (s.depositTyped < Money())
        return PostingResult::refusal(QStringLiteral("租書押金不得小於 0 "), DepositNotNumber);

    if (s.rentOutOfRange || !MoneyRange::holds(s.rent))
        return PostingResult::refusal(QStringLiteral("本次租金超出範圍或小於 0 (請檢查租金設定),本次租書沒有寫入任何資料"),
                                      RentOutOfRange);

    // The remark and pledge typed at the counter are texts of the member's row.
    QList<QPair<QString, QVariant>> texts{{QStringLiteral("抵押"), s.pledge}};
    if (s.remark)
        texts.append({QStringLiteral("備註"), *s.remark});
    if (const QString why = textValuesRefusal(QStringLiteral("客戶資料"), texts); !why.isEmpty())
        return PostingResult::refusal(why, TextRefused);

    const QString memberClass = s.member.className();
    if (s.DepositWarn == QLatin1String("Y") && ShopSettings.bkco == 1 && ShopSettings.bkcoinfb == 1
        && memberClass != kWalkIn) {
        const bool pledgedMoney = s.pledgeChoice == QStringLiteral("押金");
        const bool noDeposit = s.member.depositHeld <= Money() && s.depositTyped <= Money();
        bool demanded = false;
        if (memberClass == kZeroRent || memberClass == kMonthly)
            demanded = pledgedMoney && noDeposit;
        else if (memberClass == kPoints)
            demanded = s.member.points <= Money() && pledgedMoney && noDeposit;
        if (demanded)
            return PostingResult::refusal(QStringLiteral("請先輸入本次押金後,再確定租書!!\r\n或將{F8押物設定:無}"),
                                          DepositDemanded);
    }
    // A deposit payer's rent above the deposit goes nowhere until the
    // operator says where the rest goes (the overrun question).
    if (s.deductionShown() && s.DepositToDebt == 0 && s.rent > s.member.depositBalance)
        return PostingResult::refusal(QStringLiteral("租金〔已大於〕押金,請選擇不足的金額轉付現金或轉租欠金額,或退出書籍後再確定租書."),
                                      DepositShort);
    if (s.member.card.size() > 20)
        return PostingResult::refusal(
            QStringLiteral("卡號->長度超過20字串,系統無法使用;請修正{卡號}後,並重新刷書!!"), CardTooLong);
    return PostingResult::success();
}

std::optional<qint64> cartLineCount(QString *error)
{
    QString why;
    const QVariant n = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + CounterCart::table(), {}, &why);
    if (error)
        *error = why;
    if (!why.isEmpty())
        return std::nullopt;
    return n.toLongLong();
}

QString maskedCard(const QString &card, int hidden)
{
    if (hidden <= 0 || hidden >= card.size())
        return card;
    return QString(hidden, QLatin1Char('*')) + card.mid(hidden);
}

QStringList bookLines(const QString &title, Money volume, Money rent, bool points, const QDate &due, bool wrap)
{
    const QString unit = points ? QStringLiteral("點") : QStringLiteral("元");
    const QString priced = title.trimmed() + QLatin1Char(' ') + volume.text() + QStringLiteral("集 -- ") + rent.text() + unit;
    const QString dueText = QStringLiteral("限還:") + (due.isValid() ? Clock::dateText(due) : QString());
    const QString full = priced + QLatin1Char(' ') + dueText;
    if (wrap && full.size() > 30)
        return {priced, dueText};
    return {full};
}

StatusFigures statusFigures(const Sale &s)
{
    StatusFigures f;
    const bool points = s.member.is(MemberClass::Points);
    const Money rent = s.rent;
    const Money typed = s.depositTyped;
    const Money debt = s.member.debt;
    // The money due: rent, deposit and debt. A points member's rent is points
    // and stays out of it; so does what a deposit payer's deposit paid and
    // what went to the debt: only the rent left to pay in cash is due.
    const DepositUse deposit = depositUse(s);
    const Money cashRent = points ? Money() : s.deductionShown() ? rent - deposit.taken - deposit.shortfall : rent;
    const Money due = cashRent + typed + debt;
    f.Labbks[8] = (points ? QStringLiteral("租滿折點：") : QStringLiteral("租滿折金：")) + s.spendDiscount.text();
    f.Labbks[0] = QStringLiteral("本次書數：") + QString::number(s.books);
    f.Labbks[1] = QStringLiteral("本次金點：0");
    f.Labbks[2] = QStringLiteral("本次押金：") + typed.text();
    f.Labbks[3] = QStringLiteral("上結押金：") + s.member.depositHeld.text();
    f.Labbks[4] = QStringLiteral("應收金額：") + due.text();
    f.Labbks[5] = QStringLiteral("實收金額");
    f.Labbks[7] = QStringLiteral("租欠金額：") + debt.text();
    f.due = due.text();
    if (points)
        f.Labbks[1] = QStringLiteral("應扣點數：") + rent.text();
    else if (rent > Money())
        f.Labbks[1] = QStringLiteral("本次租金：") + rent.text();
    // The cash settlement takes the rent still to pay from here.
    f.Txtaco = {(s.deductionShown() ? cashRent : rent).text(), typed.text(), debt.text()};
    f.card = s.member.card;
    return f;
}

namespace {

// One checkout's posting, as its steps in the order they run. Each step that
// may stop the posting returns false with out.result telling why (a refusal,
// or the failure kept by steps); the transaction then rolls back whole.
class Posting {
public:
    Posting(const Sale &s, bool printReceipt)
        : s(s), printReceipt(printReceipt), memberClass(s.member.className()), card(s.member.card),
          walkIn(memberClass == kWalkIn), staff(StaffSession.StaffName), today(Clock::todayText()),
          now(Clock::nowText()), rent(s.rent), deposit(depositUse(s))
    {
    }

    Outcome run()
    {
        Transaction tx;
        if (!readCart())
            return std::move(out);
        drawSerial();
        useSecondaryCard();
        writeRentalRows();
        settleReservations();
        putBackBooksReadHere();
        if (!takeStock())
            return stopped();
        // The member's balances, each read where it is spent and moved by
        // what this rental changes: the member row first, then the class's.
        if (!recordVisit() || !moveDeposit() || !spendRebate() || !spendPoints() || !spendMonthlyBooks() || !useFreeBooks())
            return stopped();
        logDiscounts();
        logSpendDiscount();
        if (!steps.ok() || !tx.commit()) {
            out.serial.reset();
            // Where the server can tell later whether it landed (commitInDoubt),
            // the next confirm asks it first; elsewhere only the clerk can look.
            const bool unknown = steps.ok() && shopDb().lastCommitUnknown() && !shopDb().commitInDoubt();
            const QString why = steps.ok() ? shopDb().lastError() : steps.error();
            out.result = PostingResult::failure(unknown ? unknownCommitMessage(card, why) : failedMessage(why));
            return std::move(out);
        }
        out.result = PostingResult::success({}, lines.RecordCount());
        if (printReceipt)
            writeReceipt();
        return std::move(out);
    }

private:
    const Sale &s;
    const bool printReceipt;
    const QString memberClass, card;
    const bool walkIn;
    const QString staff, today, now;
    const Money rent;
    const DepositUse deposit;
    Steps steps;
    Outcome out;
    Recordset lines;

    // What the lines bring, gathered as the rental rows are written.
    struct Leaving { QString code, title, card; QVariant due; QDate day; };  // a copy that leaves the shop
    QStringList readHere;  // read in the shop and entered as returned: the copy stays
    QList<Leaving> leaving;
    QList<std::pair<QString, QDate>> rented;  // each line's book and due date, for the reservations
    QList<qint64> pointsRows;                 // the rows whose 餘點 is the balance the points update leaves
    QStringList bookText;
    QString lastCard, lastClass;
    Money rebate;
    qint64 freeCategoryLines = 0, planFreeLines = 0;  // the free books this cart uses up

    // What the balance steps read and left, for the receipt.
    std::optional<Money> depositBefore;  // the deposit a payer's rent came from, the typed one in it
    Money pointsBefore, pointsLeft;

    // The posting stopped on a refusal or a failure: nothing of it lands.
    Outcome stopped()
    {
        out.serial.reset();
        if (out.result)
            out.result = PostingResult::failure(failedMessage(steps.error()));
        return std::move(out);
    }
    bool refuse(const QString &message, Refusal reason)
    {
        out.result = PostingResult::refusal(message, reason);
        return false;
    }
    bool failed()
    {
        out.result = PostingResult::failure(failedMessage(steps.error()));
        return false;
    }
    // A balance read where it is spent; false (the failure kept) when it could not be read.
    std::optional<StoredBalance::Read> lockedBalance(const QString &table, const QString &column)
    {
        if (!steps.ok())
            return std::nullopt;
        StoredBalance::Read r = StoredBalance::locked(table, column, QStringLiteral("卡號 = ?"), {card});
        if (!r.ok()) {
            steps.fail(r.error);
            return std::nullopt;
        }
        return r;
    }
    bool balanceChanged(const QString &what, Money shown, Money stored, const QString &unit)
    {
        return refuse(StoredBalance::changedMessage(card, what, shown, stored, unit)
                          + QStringLiteral("\n已依現在的餘額重新計算本次租金;請確認後再按確定租書."),
                      BalanceChanged);
    }

    // The cart's lines, every one the member's own: a line another card left
    // in the station's cart is never charged to this member.
    bool readCart()
    {
        // A points member's line paid in cash is still the points member's line.
        steps.run(QStringLiteral("UPDATE ") + CounterCart::table() + QStringLiteral(" SET 會員類別 = ? WHERE 點轉零 = 1"),
                  {kPoints});
        lines = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM ") + CounterCart::table() + QStringLiteral(" ORDER BY rid"));
        if (steps.ok() && !lines.ok())
            steps.fail(lines.error());
        if (!steps.ok())
            return failed();
        if (lines.RecordCount() == 0)
            return refuse(QStringLiteral("尚未租借書籍,不需〔確定租書〕"), EmptyCart);
        for (lines.MoveFirst(); !lines.isEOF(); lines.MoveNext())
            if (const QString other = lines.text(QStringLiteral("卡號")); other != card)
                return refuse(QStringLiteral("刷書清單中有其他卡號〔") + other
                                  + QStringLiteral("〕的書籍,本次租書沒有寫入任何資料;\n請取消後重新登入會員再刷書."),
                              OtherCard);
        return true;
    }

    void drawSerial()
    {
        if (!printReceipt)
            return;
        QString why;
        out.serial = ReceiptSerial::next(Clock::today(), &why);
        if (!why.isEmpty())
            steps.fail(why);
        else if (!out.serial)
            out.serial = ShopSettings.PRINTOUTX;  // no parameter row: the number held
    }

    void useSecondaryCard()
    {
        if (!s.member.secondarySerial.isEmpty() && !s.member.secondaryCard.isEmpty())
            steps.run(QStringLiteral("UPDATE 會員副卡 SET 日期 = ?, 正卡點數 = ? WHERE 序號 = ? AND 副卡號 = ?"),
                      {now, (memberClass == kPoints ? s.member.points : Money()).toColumn(),
                       s.member.secondarySerial.toLongLong(), s.member.secondaryCard});
    }

    // What the deposit could not pay and went to the debt is marked on the
    // lines it falls on (the last ones: the deposit paid the first), so the
    // takings leave it out until it is repaid.
    QList<Money> movedToDebt()
    {
        QList<Money> toDebt;
        for (lines.MoveFirst(); !lines.isEOF(); lines.MoveNext())
            toDebt << lines.money(QStringLiteral("租金"));
        Money unmarked = deposit.shortfall;
        for (qsizetype at = toDebt.size() - 1; at >= 0; --at) {
            const Money part = toDebt[at] > Money() ? std::min(toDebt[at], unmarked) : Money();
            toDebt[at] = part;
            unmarked -= part;
        }
        return toDebt;
    }

    // The rental rows in the cart's order, a hundred to a statement; the
    // points lines' row ids come back (by their class) for the balance their
    // update leaves.
    void writeRentalRows()
    {
        const bool wrap = ShopSettings.BkNameWrap == QLatin1String("Y");
        const QList<Money> toDebt = movedToDebt();
        QList<QVariantList> rentalRows;
        qsizetype lineNumber = 0;
        for (lines.MoveFirst(); !lines.isEOF() && steps.ok(); lines.MoveNext()) {
            const QString code = lines.text(QStringLiteral("國際書碼"));
            const QString action = lines.text(QStringLiteral("動作"));
            const QString lineClass = lines.text(QStringLiteral("會員類別"));
            const bool returnedNow = action == kWalkIn && lines.text(QStringLiteral("自還")) == QLatin1String("Y");
            const bool rebateLine = action == QStringLiteral("回饋");
            QVariantList values{staff, today, returnedNow || rebateLine ? QStringLiteral("已還") : QStringLiteral("已租"),
                                Money().toColumn()};
            for (const QString &column : kCopied)
                values << lines.value(column);
            if (returnedNow || rebateLine)
                values << today << now
                       << (returnedNow ? QStringLiteral("內閱-租書自動還書機制") : QStringLiteral("使用回饋金支付租金點"));
            else
                values << QVariant() << QVariant() << QVariant();
            values << Money().toColumn() << (out.serial ? QVariant(*out.serial) : QVariant())
                   << toDebt.value(lineNumber++).toColumn();
            rentalRows << values;
            if (rebateLine)
                rebate += lines.money(QStringLiteral("租金"));
            if (lines.text(QStringLiteral("優惠碼")) == QLatin1String("C"))
                ++planFreeLines;
            if (lines.text(QStringLiteral("方案備註")) == CartPricing::kFreeCategoryRemark)
                ++freeCategoryLines;
            if (returnedNow)
                readHere << code;
            else if (!rebateLine)
                leaving.append({code, lines.text(QStringLiteral("書名")), lines.text(QStringLiteral("卡號")),
                                lines.value(QStringLiteral("限還日期")), StoredDate::day(lines.value(QStringLiteral("日期")))});
            bookText += bookLines(lines.text(QStringLiteral("書名")), lines.money(QStringLiteral("集數")),
                                  lines.money(QStringLiteral("租金")), lineClass == kPoints,
                                  lines.date(QStringLiteral("限還日期")), wrap);
            rented.append({code, lines.date(QStringLiteral("限還日期"))});
            lastCard = lines.text(QStringLiteral("卡號"));
            lastClass = lineClass;
        }
        const QStringList columns = rentalColumns();
        const QString rowMarks = QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))
                                 + QLatin1Char(')');
        for (qsizetype from = 0; from < rentalRows.size() && steps.ok(); from += kRowsPerStatement) {
            const QList<QVariantList> part = rentalRows.mid(from, kRowsPerStatement);
            QVariantList values;
            for (const QVariantList &row : part)
                values += row;
            const Recordset added = MSSQLMod::OpenSqlRs(
                QStringLiteral("INSERT INTO 外租內閱 (") + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ")
                    + QStringList(part.size(), rowMarks).join(QStringLiteral(", ")) + QStringLiteral(" RETURNING rid, 會員類別"),
                values);
            if (!added.ok()) {
                steps.fail(added.error());
                break;
            }
            for (int i = 0; i < added.rows().size(); ++i)
                if (added.rows().at(i).value(0).toString() == kPoints)
                    pointsRows << added.rowIds().at(i);
        }
    }

    // This member's reservations of the books are settled; the others wait
    // until the new due dates.
    void settleReservations()
    {
        if (steps.ok())
            if (const PostingResult settled = Bookings::settleOnCheckout(card, rented); !settled)
                steps.fail(settled.message);
    }

    // The books' rows in code order, as every posting takes them, so two
    // stations posting the same books queue instead of deadlocking.
    void putBackBooksReadHere()
    {
        readHere.sort();
        for (const QString &code : std::as_const(readHere))
            steps.run(QStringLiteral("UPDATE 店內書籍 SET 租書日期 = NULL, 限還日期 = NULL, 卡號 = '' WHERE 國際書碼 = ?"),
                      {code});
    }

    // Stock: the check and the decrement are one statement (a hundred books
    // to it; a book on two lines leaves two copies), so a copy another
    // station lent meanwhile is not lent twice. A book on two lines keeps
    // the last line's renter.
    bool takeStock()
    {
        struct Copies { qint64 count = 0; QVariant day, due; QString card; };
        QHash<QString, Copies> copies;
        QStringList leavingCodes;
        for (const Leaving &book : std::as_const(leaving)) {
            Copies &c = copies[book.code];
            if (c.count++ == 0)
                leavingCodes << book.code;
            c.day = book.day.isValid() ? QVariant(Clock::dateText(book.day)) : QVariant();
            c.due = book.due;
            c.card = book.card;
        }
        leavingCodes.sort();
        QSet<QString> lent;
        for (qsizetype from = 0; from < leavingCodes.size() && steps.ok(); from += kRowsPerStatement) {
            const QStringList part = leavingCodes.mid(from, kRowsPerStatement);
            QString stock, day, due, renter, enough;
            QVariantList stockValues, dayValues, dueValues, renterValues, enoughValues, codes;
            for (const QString &code : part) {
                const Copies &c = copies.value(code);
                stock += QStringLiteral(" WHEN ? THEN 庫存 - ?");
                day += QStringLiteral(" WHEN ? THEN ?");
                due += QStringLiteral(" WHEN ? THEN ?");
                renter += QStringLiteral(" WHEN ? THEN ?");
                enough += QStringLiteral(" WHEN ? THEN 庫存 >= ?");
                stockValues << code << c.count;
                dayValues << code << c.day;
                dueValues << code << c.due;
                renterValues << code << c.card;
                enoughValues << code << c.count;
                codes << code;
            }
            const Recordset taken = MSSQLMod::OpenSqlRs(
                QStringLiteral("UPDATE 店內書籍 SET 庫存 = CASE 國際書碼%1 ELSE 庫存 END, 租書日期 = CASE 國際書碼%2 ELSE 租書日期 END, "
                               "限還日期 = CASE 國際書碼%3 ELSE 限還日期 END, 卡號 = CASE 國際書碼%4 ELSE 卡號 END "
                               "WHERE 國際書碼%5 AND CASE 國際書碼%6 ELSE FALSE END RETURNING 國際書碼")
                    .arg(stock, day, due, renter, inList(part.size()), enough),
                stockValues + dayValues + dueValues + renterValues + codes + enoughValues);
            if (!taken.ok()) {
                steps.fail(taken.error());
                break;
            }
            for (const QVariantList &row : taken.rows())
                lent.insert(row.value(0).toString());
        }
        for (const Leaving &book : std::as_const(leaving)) {
            if (!steps.ok())
                return failed();
            if (lent.contains(book.code))
                continue;
            const QVariant known = steps.scalar(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 = ?"), {book.code});
            if (steps.ok() && known.toLongLong() > 0)
                return refuse(QStringLiteral("書籍〔") + book.title.trimmed() + QStringLiteral("〕") + book.code
                                  + QStringLiteral(" 已無庫存,可能剛被其他櫃台租出.\n本次租書沒有寫入任何資料;請將此書移出後,再按確定租書."),
                              CopyGone);
        }
        return steps.ok() || failed();
    }

    // The visit on the member's row: the count, the pledge, the remark when
    // the operator changed it, a zero-rent member's spending. The member row
    // must still be there: a member deleted since the sign-in is refused,
    // nothing written.
    bool recordVisit()
    {
        if (walkIn)
            return true;
        QStringList sets{QStringLiteral("租書次數 = 租書次數 + 1"), QStringLiteral("抵押 = ?")};
        QVariantList values{s.pledge};
        if (s.remark) {
            sets << QStringLiteral("備註 = ?");
            values << *s.remark;
        }
        if (memberClass == kZeroRent) {
            sets << QStringLiteral("消費金額 = 消費金額 + ?");
            values << rent.toColumn();
        }
        values << card;
        const QVariant updated = steps.scalar(
            QStringLiteral("UPDATE 客戶資料 SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE 卡號 = ? RETURNING 卡號"),
            values);
        if (!steps.ok())
            return failed();
        if (updated.isNull())
            return memberGone();
        return true;
    }
    bool memberGone(const QString &what = {})
    {
        return refuse(what.isEmpty() ? StoredBalance::memberGoneMessage(card)
                                     : QStringLiteral("會員 %1 的%2資料已不存在(可能已在其他工作站刪除或變更類別),本次沒有寫入任何資料.")
                                           .arg(card, what),
                      MemberGone);
    }

    // The deposit: what is typed goes in, a deposit payer's rent comes out
    // while the stored deposit still covers it, and what it could not pay
    // goes to the debt (the debt choice) with a row of the debt before and
    // after, or is paid in cash (the cash choice, which ends the payments
    // from the deposit). The deposit's logs record it as stored.
    bool moveDeposit()
    {
        const Money change = deposit.typed - deposit.taken;
        if (!walkIn && (!change.isZero() || deposit.cash || !deposit.shortfall.isZero() || deposit.logged)) {
            const std::optional<StoredBalance::Read> held = lockedBalance(QStringLiteral("客戶資料"), QStringLiteral("押金"));
            if (!held)
                return failed();
            if (!held->found)
                return memberGone();
            if (!StoredBalance::covers(held->value, change, s.member.depositHeld))
                return balanceChanged(QStringLiteral("押金"), s.member.depositHeld, held->value, QStringLiteral("元"));
            depositBefore = held->value + deposit.typed;
            QStringList sets;
            QVariantList values;
            if (!change.isZero()) {
                sets << QStringLiteral("押金 = 押金 + ?");
                values << change.toColumn();
            }
            if (deposit.cash)
                sets << QStringLiteral("租扣押 = 0");
            if (!deposit.shortfall.isZero()) {
                sets << QStringLiteral("租欠金額 = 租欠金額 + ?");
                values << deposit.shortfall.toColumn();
            }
            if (!sets.isEmpty()) {
                values << card;
                const QString update = QStringLiteral("UPDATE 客戶資料 SET ") + sets.join(QStringLiteral(", "))
                                       + QStringLiteral(" WHERE 卡號 = ?");
                if (deposit.shortfall.isZero()) {
                    steps.run(update, values);
                } else {
                    const QVariant after = steps.scalar(update + QStringLiteral(" RETURNING 租欠金額"), values);
                    if (steps.ok() && !after.isNull()) {
                        const Money debtAfter = Money::fromColumn(after);
                        steps.run(QStringLiteral("INSERT INTO 租欠異動記錄 (員工, 日期, 卡號, 原租欠, 異租欠, 備註) VALUES (?, ?, ?, ?, ?, ?)"),
                                  {staff, now, card, (debtAfter - deposit.shortfall).toColumn(), debtAfter.toColumn(),
                                   QStringLiteral("租書押金不足,轉租欠金額")});
                    }
                }
            }
        }
        if (s.depositTyped > Money())
            steps.run(QStringLiteral("INSERT INTO 押金記錄 (員工, 日期, 卡號, 類別, 押金) VALUES (?, ?, ?, ?, ?)"),
                      {staff, today, card, memberClass, deposit.typed.toColumn()});
        if (deposit.logged) {
            const Money box = depositBefore.value_or(s.member.depositBalance);
            steps.run(QStringLiteral("INSERT INTO 零租扣押金記錄 (員工, 日期, 卡號, 類別, 租金, 原押金, 餘押金, 備註) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {staff, today, card, memberClass, deposit.taken.toColumn(), box.toColumn(),
                       (box - deposit.taken).toColumn(), deposit.note.isEmpty() ? QVariant() : QVariant(deposit.note)});
        }
        return steps.ok() || failed();
    }

    // Rebate money paid on the cart (its negative line) comes off while the
    // stored rebate still covers it.
    bool spendRebate()
    {
        if (walkIn || rebate.isZero())
            return true;
        const std::optional<StoredBalance::Read> held = lockedBalance(QStringLiteral("客戶資料"), QStringLiteral("回饋金"));
        if (!held)
            return failed();
        if (!held->found)
            return memberGone();
        if (!StoredBalance::covers(held->value, rebate, s.member.rebate))
            return balanceChanged(QStringLiteral("回饋金"), s.member.rebate, held->value, QStringLiteral("元"));
        steps.run(QStringLiteral("UPDATE 客戶資料 SET 回饋金 = 回饋金 + ? WHERE 卡號 = ?"), {rebate.toColumn(), card});
        return steps.ok() || failed();
    }

    // A points member pays the cart's rent to the hundredth, after the stock
    // and the member row (the order a return takes them in, so a checkout and
    // a return of the same member at two stations never wait on each other).
    // The balance may go below 0 only as far as the screen showed it would
    // (points on credit); the rows record the balance this update leaves
    // (餘點).
    bool spendPoints()
    {
        if (memberClass != kPoints)
            return true;
        const std::optional<StoredBalance::Read> held = lockedBalance(QStringLiteral("點數會員"), QStringLiteral("點數"));
        if (!held)
            return failed();
        if (!held->found)
            return memberGone(QStringLiteral("點數"));
        if (!StoredBalance::covers(held->value, -rent, s.member.points, true))
            return balanceChanged(QStringLiteral("點數"), s.member.points, held->value, QStringLiteral("點"));
        QString sql = QStringLiteral("UPDATE 點數會員 SET 點數 = 點數 - ?");
        QVariantList values{rent.toColumn()};
        if (s.UseFreeBks == QLatin1String("Y") && freeCategoryLines > 0) {
            sql += QStringLiteral(", 免本 = 免本 - ?");
            values << freeCategoryLines;
        }
        values << card;
        const QVariant after = steps.scalar(sql + QStringLiteral(" WHERE 卡號 = ? RETURNING 點數"), values);
        pointsLeft = after.isNull() ? s.member.points - rent : Money::fromColumn(after);
        pointsBefore = pointsLeft + rent;
        for (qsizetype from = 0; from < pointsRows.size(); from += kRowsPerStatement) {
            const QList<qint64> part = pointsRows.mid(from, kRowsPerStatement);
            QVariantList values{pointsLeft.toColumn()};
            for (const qint64 rid : part)
                values << rid;
            steps.run(QStringLiteral("UPDATE 外租內閱 SET 餘點 = ? WHERE rid") + inList(part.size()), values);
        }
        return steps.ok() || failed();
    }

    // A monthly member's books come off the allowance while what is stored
    // still covers them.
    bool spendMonthlyBooks()
    {
        if (memberClass != kMonthly)
            return true;
        const std::optional<StoredBalance::Read> held = lockedBalance(QStringLiteral("包月會員"), QStringLiteral("書數"));
        if (!held)
            return failed();
        // 書數 is a count: the read takes it as whole units.
        const Money stored = Money::whole(held->value.hundredths());
        const Money shown = Money::whole(s.member.monthBooks);
        if (!held->found)
            return memberGone(QStringLiteral("包月"));
        if (!StoredBalance::covers(stored, -Money::whole(s.books), shown)) {
            if (stored == shown)
                return refuse(AfterScan::monthlyStops(s.member.monthBooks, s.books, {}, Clock::today()).value(0),
                              BalanceChanged);
            return balanceChanged(QStringLiteral("包月書數"), shown, stored, QStringLiteral("本"));
        }
        steps.run(QStringLiteral("UPDATE 包月會員 SET 書數 = 書數 - ? WHERE 卡號 = ?"), {s.books, card});
        return steps.ok() || failed();
    }

    // The fee plan's free books; those another station used meanwhile are
    // not given twice.
    bool useFreeBooks()
    {
        if ((memberClass == kPoints || memberClass == kZeroRent) && s.member.plan[0] == QStringLiteral("免費書數")
            && planFreeLines > 0)
            steps.run(QStringLiteral("UPDATE 會員入方案 SET 免書數 = 免書數 - ? WHERE 卡號 = ?"), {planFreeLines, card});
        if (steps.ok() && (freeCategoryLines > 0 || planFreeLines > 0)) {
            const QVariant below = steps.scalar(
                QStringLiteral("SELECT (SELECT COUNT(*) FROM 點數會員 WHERE 卡號 = ? AND 免本 < 0) + "
                               "(SELECT COUNT(*) FROM 會員入方案 WHERE 卡號 = ? AND 免書數 < 0)"),
                {card, card});
            if (steps.ok() && below.toLongLong() > 0)
                return refuse(QStringLiteral("會員的免費書數已不足,可能剛在其他櫃台使用.\n本次租書沒有寫入任何資料;請重新登入會員後再刷書."),
                              FreeBooksGone);
        }
        return steps.ok() || failed();
    }

    // The member's rate and the adjuster's discount, a 租書折扣 row each.
    void logDiscounts()
    {
        const qint64 pct = Money::leading(s.member.ratePct).roundedToWhole();
        const auto discountRow = [&](Money before, qint64 rate, Money after) {
            steps.run(QStringLiteral("INSERT INTO 租書折扣 (員工, 日期, 卡號, 類別, 原租金, 折數, 折租金, 書況) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, '0')"),
                      {staff, today, card, memberClass, before.toColumn(), rate, after.toColumn()});
        };
        if (s.AdjustedFrom) {
            // The member's own rate took the lines to the rent the adjuster
            // opened on, the adjuster's discount took that to the charge: a row
            // each, so the lines less the two are what was charged.
            if (s.RentBeforeDisc != *s.AdjustedFrom)
                discountRow(s.RentBeforeDisc, s.RateBeforeAdjust, *s.AdjustedFrom);
            if (*s.AdjustedFrom != rent || pct < 100)
                discountRow(*s.AdjustedFrom, pct, rent);
        } else if (pct < 100) {
            discountRow(s.RentBeforeDisc, pct, rent);
        }
    }

    void logSpendDiscount()
    {
        const Money spend = s.spendDiscount;
        if ((memberClass == kZeroRent || memberClass == kPoints) && spend > Money())
            steps.run(QStringLiteral("INSERT INTO 滿額折扣記錄 (員工, 日期, 卡號, 原租金, 折扣金, 實際租金) VALUES (?, ?, ?, ?, ?, ?)"),
                      {staff, now, card, (spend + rent).toColumn(), spend.toColumn(), rent.toColumn()});
    }

    // The receipt, top to bottom.
    void writeReceipt()
    {
        ShopSettings.PRINTOUTX = *out.serial;
        const QDateTime at = Clock::now();
        QStringList &r = out.receipt;
        r << ReceiptSerial::text(*out.serial)
          << QStringLiteral("日期：") + at.toString(QStringLiteral("MM-dd-yyyy")) + kBlank + at.toString(QStringLiteral("HH:mm:ss"))
          << QStringLiteral("店名：") + ShopSettings.ShopName << QStringLiteral("電話：") + ShopSettings.ShopTel
          << QStringLiteral("地址：") + ShopSettings.ShopAddr << QStringLiteral("開單：") + staff
          << QStringLiteral("會員：") + maskedCard(lastCard, ShopSettings.vipcardlen) + QStringLiteral(" - ") + lastClass
          << kBlank << QStringLiteral("租書折數：") + s.member.ratePct + QStringLiteral("%")
          << QStringLiteral("　　押金：") + (s.member.depositHeld + s.depositTyped).text()
          << QStringLiteral("抵押物品：") + s.pledge << kBlank;
        r += bookText;
        if (walkIn)
            return;
        const bool pointsMember = memberClass == kPoints;
        r << kSeparator << QStringLiteral("總計：") + rent.text() + (pointsMember ? QStringLiteral(" 點") : QStringLiteral(" 元"));
        if (s.deductionShown()) {
            const Money box = depositBefore.value_or(s.member.depositBalance);
            r << QStringLiteral("〔零租-租書由押金扣除〕") << QStringLiteral("原押金：") + box.text() + QStringLiteral(" 元")
              << QStringLiteral("餘押金：") + (box - rent).text() + QStringLiteral(" 元");
        }
        if (pointsMember) {
            r << kSeparator << QStringLiteral("原點數：") + pointsBefore.text() + QStringLiteral(" 點")
              << QStringLiteral("總計扣：") + rent.text() + QStringLiteral(" 點")
              << QStringLiteral("總餘點：") + pointsLeft.text() + QStringLiteral(" 點");
            if (s.PointsOnCredit == -1)
                r << QStringLiteral("負點數：") + s.pointsAfter.text() + QStringLiteral(" (賒點)");
        } else if (memberClass == kMonthly) {
            r << kSeparator << QStringLiteral("總計扣：") + QString::number(s.books) + QStringLiteral(" 本書數");
        }
    }
};

}  // namespace

Outcome post(const Sale &s, bool printReceipt)
{
    return Posting(s, printReceipt).run();
}

std::optional<StoredBalances> storedBalances(const QString &card, MemberClass cls, QString *error)
{
    StoredBalances b;
    Recordset member = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 押金, 租欠金額, 回饋金 FROM 客戶資料 WHERE 卡號 = ? ORDER BY rid"), {card});
    if (!member.ok()) {
        if (error)
            *error = member.error();
        return std::nullopt;
    }
    if (!member.isEOF()) {
        b.deposit = member.money(QStringLiteral("押金"));
        b.debt = member.money(QStringLiteral("租欠金額"));
        b.rebate = member.money(QStringLiteral("回饋金"));
    }
    const QString table = cls == MemberClass::Points ? QStringLiteral("點數會員")
                          : cls == MemberClass::Monthly ? QStringLiteral("包月會員")
                                                        : QString();
    if (table.isEmpty())
        return b;
    Recordset own = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT %1 FROM %2 WHERE 卡號 = ? ORDER BY rid")
            .arg(cls == MemberClass::Points ? QStringLiteral("點數") : QStringLiteral("書數"), table),
        {card});
    if (!own.ok()) {
        if (error)
            *error = own.error();
        return std::nullopt;
    }
    if (!own.isEOF()) {
        if (cls == MemberClass::Points)
            b.points = own.money(QStringLiteral("點數"));
        else
            b.monthBooks = own.integer(QStringLiteral("書數"));
    }
    return b;
}

}  // namespace Checkout
