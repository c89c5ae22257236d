#pragma once
// The pricing rules that look at the whole cart rather than the book just
// scanned: the monthly discount days and the spend-threshold discount. Each
// is one function over this station's cart lines, so adding a book and taking
// one out reprice the cart the same way. Free of widgets.

#include "core/Money.h"
#include "db/PostingResult.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace CartPricing {

// ---- spend-threshold discount (租滿額折扣) -----------------------------------
struct SpendDiscount {
    bool reached = false;    // a threshold row applies
    qint64 percent = 100;    // what the member pays of the rent, in percent
    qint64 total = 0;        // the discount of the cart, whole 元 or points, truncated
    QString logLine() const; // the activity-log line of a reached threshold
};

// Whether the rule applies to the member class at all (點數 and 零租 only);
// other classes keep their lines' shares as they are.
bool spendDiscountApplies(const QString &memberClass);

// Recomputes 折扣金 of every cart line from the rent total: the highest
// threshold reached whose column for the class is not 100 gives each line
// rent × (100 − p) % as its share (to the cent, half away from zero); none
// sets every share to 0. Nothing when the cart or rules could not be read.
std::optional<SpendDiscount> applySpendDiscount(const QString &memberClass, QString *error = nullptr);

// ---- monthly discount days (優惠日設定) ---------------------------------------
struct DiscountDayTerms {
    QString memberClass;            // 類別 of the panel: 零租, 點數, 內閱 (others get nothing)
    bool takeOutChosen = false;     // 會員外租 option
    bool readInChosen = false;      // 會員內閱 option
    QString birthday;               // the panel's ROC birthday digits
    bool birthdayUsedToday = false; // a birthday rental of today was already confirmed
    QString category;               // the scanned book's category
    QDate today;
};

// The member code a rule's 對象 is compared with: 1 點數 out, 2 零租 out,
// 3 內閱, 4 點數 in, 5 零租 in; 0 when none fits.
int memberTarget(const DiscountDayTerms &terms);

// Reprices the cart lines the day's rule picks and marks them 'A' (birthday)
// or 'B'; returns how many lines changed. A line already marked keeps its
// price: a percentage is applied once, to the rent the line had before.
qint64 applyDiscountDays(const DiscountDayTerms &terms);
// The scanned book as it will stand in the cart: 動作 and 新書.
struct DiscountDayLine {
    QString action;
    qint64 newMark = 0;
};
// The refusal of the scan when the day's rule would reprice the scanned line
// but its price (租金, or 折數 by percent) is not stored: the rule named,
// never priced as 0. Empty when the scan may go on.
QString discountDayRefusal(const DiscountDayTerms &terms, const DiscountDayLine &line);
QString discountDayNotice();

// ---- the member's fee plan (會員入方案), on the line just scanned ------------
// The plan boxes of the member panel as texts (Txtv 0, 3 to 8).
struct PlanFields {
    QString kind;                 // 方案
    QString single;               // 單折: percent paid for every book
    QString freeBooks;            // 免書: free books left
    QString outPct, inPct;        // 外折, 內折
    QString outFixed, inFixed;    // 外金點, 內金點
};
struct PlanPrice {
    Money rent;
    QString remark;               // 方案備註
    bool free = false;            // one of the plan's free books pays: 優惠碼 "C"
    QString freeBooksAfter;       // 免書 once this line is stored
};
// The plan's price of a line whose fee rule gave ruleRent; nothing when the
// plan leaves the rent alone (a pure fee, no free book left, an empty fixed rent).
std::optional<PlanPrice> planPrice(const PlanFields &plan, bool takeOut, Money ruleRent);
// Stores the price on the cart line of the code.
SqlResult storePlanPrice(const QString &code, const PlanPrice &price);

// ---- a points card's free category --------------------------------------------
inline const QString kFreeCategoryRemark = QStringLiteral("免費優惠書類,0元");
// Makes paying lines of the category free, one free book each, while
// freeLeft lasts; returns how many lines were stored free, so the count
// goes down only for those.
qint64 applyFreeCategory(const QString &category, qint64 freeLeft);

// ---- rental rebates (回饋優惠 rules on renting) ---------------------------------
inline const QString kRebateRemark = QStringLiteral("【租書回饋】");
// Marks the cart lines of the scanned book's category with the rebate the
// category's count earns them (點數 and 零租 members only); returns the
// activity-log lines, one per line marked. A free-category line keeps its
// remark, so it is still known as free when it is taken out again.
QStringList applyRebates(const QString &memberClass, const QString &category, qint64 scannedNewMark,
                         const QDate &today);

// ---- coupon rental (憑卷租書) --------------------------------------------------
inline const QString kCouponRemark = QStringLiteral("憑卷租書");
struct CouponTerms {
    int on = 0;           // startvol: 1 on
    int period = 0;       // volumepk: 0 day, 1 month, 2 year
    QString number;       // volumeid
    qint64 newRent = -1, oldRent = -1;  // volumeco, volumecop; -1 the book keeps its fee
    int classes = 0;      // volvip: 0 零租 and 點數, 1 零租, 2 點數
    QString categories;   // volbk
};
enum class CouponScan { NotCoupon, UsedInPeriod, Accepted };
// Whether a scanned code is the coupon number for this member; a used
// coupon of an unknown period passes on as a book code.
CouponScan couponScan(const CouponTerms &terms, const QString &memberClass, const QString &code, bool usedInPeriod);
QString couponUsedMessage(int period);
QString couponUsedTitle(const CouponTerms &terms);
QString couponAcceptedMessage(const CouponTerms &terms);
// Gives every cart line of the coupon categories (a category contained in
// the list's text) the coupon rent of its age, after all other pricing.
void applyCouponRents(const CouponTerms &terms);

// ---- the cart as it stood before a scan -------------------------------------
// What a scan may change in the lines already there (prices, marks, dates),
// so a scan the operator cancels half way leaves the cart as it was.
struct Snapshot {
    QList<QVariantList> rows;
    QList<qint64> rowIds;
    bool ok = false;
};
Snapshot snapshot();
// Puts every snapshotted line back and drops the lines added since.
bool restore(const Snapshot &before);

// The line's own rent and mark; nothing when the code is not in the cart.
struct LineRent {
    Money rent;
    QString mark;
};
std::optional<LineRent> lineRent(const QString &code);

}  // namespace CartPricing
