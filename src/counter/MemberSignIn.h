#pragma once
// What a member sign-in at the counter asks the shop database and decides:
// the look-up by one of the six key kinds, the values of the member panel, a
// points member's terms, the past overdue totals and the visit log, the checks
// that refuse a member, the open rentals with their overdue estimate, the
// returned books, the last-returns note and the closing greetings (the
// recommendation bar it fills is Recommendations'). The window (Frm_user_bk_signin.cpp) only moves these into boxes.
//
// Every later statement of a sign-in keys on the card as stored (Member::card),
// not on the panel's copy with its blanks removed.

#include "core/Money.h"
#include "db/PostingResult.h"
#include "db/Recordset.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace MemberSignIn {

// ---- the key look-up ----------------------------------------------------------

// One key kind: the Optuser index, its key box, the 客戶資料 column searched and
// the texts the operator is shown.
struct KeyKind {
    int option = 0;
    int box = 0;
    QString column;
    QString emptyMessage;
    QString notFoundText;
};
// The kind whose key box is this Txt index; nullptr for any other box.
const KeyKind *kindOfBox(int box);
const KeyKind &kindOfOption(int option);
inline const QString kEmptyTitle = QStringLiteral("輸入會員資料");
inline const QString kNotFoundTitle = QStringLiteral("核對會員");

// A key counts as empty when only apostrophes and blanks are in it.
bool keyIsEmpty(const QString &typed);
QString notFoundMessage(const KeyKind &k, const QString &typed);

// The members matching a typed key by its kind's rule: card, birthday and ID
// equal; phone and mobile equal or ending in the key; the name containing it
// (a typed "%" or "_" is itself, not a wildcard). The key is taken as typed.
Recordset matchingMembers(const KeyKind &k, const QString &typed);
// The members whose 電話 or 手機 (column) ends in the one bound key of
// MemberRecords::kPhoneTailLength characters, letters compared as LIKE
// compares them; served by the index on the numbers' last characters.
QString phoneTailQuery(const QString &column);
// The reservation page's plain look-up: the column equal to the key.
Recordset exactMembers(const KeyKind &k, const QString &typed);

// ---- the member panel -----------------------------------------------------------

// The placeholder the pass-code box shows: the code itself never leaves the database.
inline const QString kPassCodePlaceholder = QStringLiteral("123456789");

// A found member as the sign-in keeps it (the current row of a 客戶資料 recordset).
struct Member {
    qint64 number = 0;      // 編號, the secondary cards hang on it
    QString kind;           // 類別
    QString card;           // 卡號 as stored, inner blanks included
    qint64 right = 0;       // 租權: 3 barred for good
    bool hasPassCode = false;  // 保密 other than 0 (a null 保密 too)
    bool depositPayer = false; // 零租 with 租扣押 1: rents are taken from the deposit
    QString deposit;        // 押金, the balance a deposit payer's box shows
    qint64 bkLimit = 0, newBkLimit = 0, ageBarred = 0;
    QString repeatWarn, depositWarn;
    bool rebate = false;    // 回饋金 above 0: Cmdfeed enabled
    std::array<QString, 6> keys;  // 姓名, 卡號, 電話, 手機, 生日, 身份證, no apostrophes
    QMap<int, QString> boxes;     // the Txt boxes the fill writes, by index
};
Member readMember(const Recordset &rs);

// ---- points terms, overdue totals, visit log, pre-orders ---------------------------

struct PointsTerms {
    bool found = false;
    QString discount;   // 折數, into Txt(27)
    QString freeCats;   // 免類
    qint64 freeLeft = 0;
    int newRate = 0, nextRate = 0, oldRate = 0;
    qint64 prepaid = 0;
    Money points;       // 點數, the balance
};
PointsTerms pointsTerms(const QString &card);
QString freeBooksQuestion(const QString &cats, qint64 left);
inline const QString kFreeBooksTitle = QStringLiteral("免費優惠書類");

// Late returns of the past in both rental tables: books and their overdue
// fees, empty texts when there are none (the sums are null).
struct PastOverdue {
    QString books, fees;
};
std::optional<PastOverdue> pastOverdue(const QString &card);

// The visit in 租還會員記錄 under the stored card: the card's rows refreshed
// (count = rows updated), or one row inserted (count 0) on the first visit of
// the day. kind is the class the panel shows; visit says what the member came
// for: "租書-" at a sign-in, "還書-" at a return.
inline const QString kRentVisit = QStringLiteral("租書-");
inline const QString kReturnVisit = QStringLiteral("還書-");
PostingResult logVisit(const Member &m, const QString &kind, const QString &visit = kRentVisit);

// The deposits of the card's open pre-orders, "0" without any.
QString preOrderDeposits(const QString &card);

// ---- the checks --------------------------------------------------------------------

// A points member's balance and a monthly member's allowance; nullopt without a row.
std::optional<Money> pointsBalance(const QString &card);
// 配發點數 of the card's newest points purchase; nullopt without one.
std::optional<QString> lastPurchasePoints(const QString &card);
struct MonthlyAllowance {
    qint64 books = 0;
    QString endText;  // 期限 as the panel shows it
    QDate end;        // invalid when 期限 is empty or no date
};
std::optional<MonthlyAllowance> monthlyAllowance(const QString &card);

enum class Refusal { None, Barred, Suspended, PointsNotOpened, MonthlyNotOpened, MonthlyUsedUp, PlanExpired };

// What the checks loaded and decided. A refusal other than MonthlyNotOpened
// cancels the counter; what was loaded before it is still here.
struct Checks {
    Refusal refusal = Refusal::None;
    QString message;
    bool feederOn = false;            // Timer2 on
    bool feederOff = false;           // Timer2 off (points used up)
    QStringList pledges;              // Combo1's entries
    QString pledgeText;               // Combo1's text
    std::optional<QString> points;    // Txt(19), Txt(30) shown
    std::optional<QString> lastPurchasePoints;  // Txt(36)
    bool openPointsPurchase = false;  // balance 0 or less
    std::optional<QString> monthBooks, monthEnd;  // Txt(20), Txt(21)
    std::array<QString, 9> plan;      // Txtv(0..8)
    int planJoined = 0, planExpired = 0;
};
// memberState is Txt(18), card the panel's card for the messages; bkco the
// shop's deposit option. A points member's balance is that of the terms the
// sign-in read (none found: not opened), else read here.
Checks check(const Member &m, const QString &memberState, const QString &shownCard, int bkco, const QDate &today,
             const std::optional<PointsTerms> &pointsRead = std::nullopt);
struct SignInRows;
// The same checks taking the pledge entries and the plan the sign-in read
// (signInRows), else reading them.
Checks check(const Member &m, const QString &memberState, const QString &shownCard, int bkco, const QDate &today,
             const std::optional<PointsTerms> &pointsRead, const std::optional<SignInRows> &read);
QStringList pledgeEntries();
// The card's joined plan, the stored values of planColumns; none without one.
std::optional<QVariantList> planRow(const QString &card);
const QStringList &planColumns();
QString planName(const QString &stored);
QString planModeName(const QString &stored);

// ---- the rental context -------------------------------------------------------------

// The overdue fee so far of a line due on due: |perDay| for each whole day
// past it; nothing on its due day or before.
Money overdueEstimate(Money perDay, const QDate &due, const QDate &today);

// One open rental line of the grid, marks already on its title.
struct OpenLine {
    QVariantList cells;     // the fifteen grid columns, 國際書碼 .. 餘點
    bool codeMark = false;  // 優惠碼 A or B
    bool newMark = false;   // 新書 1 or more
    bool overdue = false;
};
inline constexpr int kOpenLineColumns = 15;
const QStringList &openLineHeaders();

struct RentalContext {
    int addRulesOn = 0;
    qint64 newBksOut = 0, bksOut = 0;
    QList<OpenLine> lines;
    qint64 todayOut = 0;   // take-out lines rented today
    qint64 books = 0;      // 數量 of the listed lines
    Money overdueTotal;
    int couponAToday = 0, voucherUsed = 0;
};
// What a sign-in reads of the card's rental lines in both tables, in one
// statement: the past overdue totals (pastOverdue), the new books out, the
// last return day (lastReturnDay), the day of the newest line
// (daysSinceLastRental), whether a coupon-A line was rented today and a
// voucher used in the coupon period (only when startvol is 1), and whether
// any cumulative rule is set. A failed read leaves every figure as each
// reader alone gives it on a failure.
//
// On a server (Dialect::statementsAreRoundTrips) the same statement reads
// the card's open and returned lines, which the sign-in shows next
// (rentalContext, returnedBooks): the lines as they stood at the sign-in,
// the history's first, the open ones in the order they were written.
struct CardLines {
    QList<QVariantList> open;      // the stored values of openLineHeaders' columns
    QList<QVariantList> returned;  // 國際書碼, 書名, 集數, as returnedBooks gives them
};
struct CardFigures {
    std::optional<PastOverdue> pastOverdue;
    qint64 newBksOut = 0;
    QDate lastReturn, lastRental;
    bool couponAToday = false, voucherUsed = false, addRulesOn = false;
    std::optional<CardLines> lines;  // none when the read failed or none was made
};
CardFigures cardFigures(const QString &card, int startvol, int volumepk, const QDate &today);

// What else a sign-in reads before the scans: the station's cart lines, the
// card's plan, the member's secondary cards and the pledge entries, each as
// its own read gives it. On a server (Dialect::statementsAreRoundTrips) they
// are read in one statement (signInRows); elsewhere, and when that read
// failed, none is given and each is read where it is used. They are not
// read with the figures: there every row of a card's lines would carry
// their columns too.
struct SignInRows {
    QList<QVariantList> cart;            // 卡號, 國際書碼, 書名 of the station's cart lines, in the order written
    std::optional<QVariantList> plan;    // as planRow gives it
    QList<QVariantList> secondaryCards;  // as secondaryCardRows gives them
    QStringList pledges;                 // as pledgeEntries gives them
};
std::optional<SignInRows> signInRows(const Member &m);
// The station's cart lines for the sign-in's clear of another card's: those
// read with the sign-in's rows, else read now (ok false, with the error,
// when that read failed).
struct CartLinesRead {
    bool ok = false;
    QString error;
    QList<QVariantList> rows;  // 卡號, 國際書碼, 書名
};
CartLinesRead cartLines(const std::optional<SignInRows> &read);
// Calendar days from the last rental to today; 0 without one.
qint64 daysSince(const QDate &last, const QDate &today);

// walkIn: the 內閱 reader (no coupon counts). The first form reads the card's
// figures itself; the second takes those the sign-in read, and the open lines
// read with them (it reads them only when the figures hold none).
RentalContext rentalContext(const QString &card, bool walkIn, int startvol, int volumepk, const QDate &today);
RentalContext rentalContext(const QString &card, bool walkIn, const CardFigures &f, const QDate &today);
// The coupon period holding today, [from, to): a day, a calendar month or year.
std::optional<std::pair<QDate, QDate>> couponPeriod(int volumepk, const QDate &today);

// ---- returned books, last returns ------------------------------------

Recordset returnedBooks(const QString &card);
// The returned books for the repeat check, as returnedBooks gives them: those
// read with the figures, else read now (ok false, with the error, when that
// read failed).
struct ReturnedBooksList {
    bool ok = false;
    QString error;
    QStringList headers;
    QList<QVariantList> rows;
};
ReturnedBooksList returnedBooks(const QString &card, const CardFigures &f);
QDate lastReturnDay(const QString &card);
// The last-returns note (Frm_user_tellbk): the card's 30 latest return
// days (lines 已還 of both tables), newest first, each with its 扣金 summed
// over both tables, and the list entry "day 扣:fees".
struct ReturnDay {
    QDate day;
    Money fees;
};
struct ReturnDays {
    QList<ReturnDay> days;
    bool ok = true;
    QString error;
};
ReturnDays lastReturnDays(const QString &card);
QString returnDayEntry(const ReturnDay &d);
// The books the card returned on a day, from both tables, oldest 租書日期
// first, with the money columns as amounts and their totals.
struct ReturnedBooks {
    QStringList headers;
    QList<QVariantList> rows;
    Money rent, fees;
    bool ok = true;
    QString error;
};
ReturnedBooks lastReturnBooks(const QString &card, const QDate &day);
struct LastReturnLabels {
    QString books, rent, fees;
};
LastReturnLabels lastReturnLabels(const QString &kind, qint64 count, Money rent, Money fees);


// ---- closing steps ---------------------------------------------------------------------

// Calendar days between today and the card's newest rental line of either
// table, any 租況; 0 without one.
qint64 daysSinceLastRental(const QString &card, const QDate &today);
// The absence alert when days is strictly more than limit (limit 0: never).
std::optional<QString> absenceAlert(qint64 limit, qint64 days);
// A stored birthday falls on today's month and day.
bool birthdayToday(const QString &stored, const QDate &today);
QString memberBirthdayGreeting(const QString &card, const QString &name, const QString &birthday);
struct SecondaryCards {
    bool any = false;
    QString greeting;  // one line per holder whose birthday is today
};
SecondaryCards secondaryCards(qint64 memberNumber, const QDate &today);
// The same from the secondary cards the sign-in read (signInRows), else read now.
SecondaryCards secondaryCards(qint64 memberNumber, const QDate &today, const std::optional<SignInRows> &read);
// 副卡號, 姓名, 生日 of the member's secondary cards, in the order written.
QList<QVariantList> secondaryCardRows(qint64 memberNumber);

}  // namespace MemberSignIn
