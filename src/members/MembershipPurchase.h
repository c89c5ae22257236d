#pragma once
// Selling memberships: points (點數會員, opened or topped up from a package of
// 點數設定), monthly (包月會員 from 包月設定) and discount cards (折數會員 from
// 折數設定), each logged (購點記錄, 購包記錄, 折數記錄), added to the
// member's spending (客戶資料.消費金額) and, when the shop prints that kind,
// given the daily receipt serial, all in one transaction. Balances change by
// relative updates; the log and the receipt carry the stored values before
// and after. A row another station opened, renewed or removed since the
// window read it stops the purchase with nothing written. The windows
// (Frm_user_vipadd, Frm_user_monadd, Frm_user_discadd) only show and forward;
// the receipt is printed by the window after the posting committed.

#include "core/Money.h"
#include "db/PostingResult.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace MembershipPurchase {

// A box holding a whole number as the purchase windows take it: digits only,
// blanks around them aside (an empty box is no number).
std::optional<qint64> wholeNumber(const QString &text);
// The number a box starts with, 0 when it starts with none (the fixed rents).
qint64 leadingWhole(const QString &text);

// The new end of a term: the later of the shown end and today, plus the
// months (the last day of a shorter month: 2017-01-31 + 1 is 2017-02-28).
// An invalid shown end counts as today.
QDate termEnd(const QDate &shownEnd, const QDate &today, int months);
// Today as the purchase windows show it for a membership not yet opened
// (MM-dd-yyyy); dates read from the database are shown yyyy-MM-dd.
QString dayText(const QDate &day);

// The receipt of a purchase: 流水, 日期 (MM-dd-yyyy + "　" + hh:mm:ss), 店名,
// 電話, 地址, 開單, the rule, the body, "　", the rule.
QStringList receiptLines(qint64 serial, const QDateTime &now, const QStringList &body);
QString receiptRule();  // 20 full-width low lines

// What a purchase window does when it closes, by who opened it (1 the member
// form, 2 the top-up prompt, 3 the counter).
struct HandBack {
    bool reloadMembers = false;  // the member form's grid (Frm_user_add.read_rs)
    bool enableMembers = false;  // the member form
    bool enableCounter = false;  // the counter and the menu
    bool resumeFeeder = false;   // the counter's feeder of picked books
};
HandBack handBack(int opener, bool purchased, bool topUpPosted = false);

// The numbers of a posting and what the window shows after it.
struct Posted {
    PostingResult result;
    QStringList receipt;          // the lines to print; empty when no receipt is made
    std::optional<qint64> serial;
    Money oldPoints, newPoints;   // points: the stored balance before and after
    qint64 oldBooks = 0, newBooks = 0;  // monthly: the stored books before and after
    bool topUpPosted = false;     // points: an existing row was topped up
};

// ---- points ------------------------------------------------------------------

class PointsPurchase {
public:
    struct Current {  // the member's 點數會員 row as loaded
        bool hasRow = false;
        QString card, points = QStringLiteral("0"), rate, limited, unticked, freeCategory, freeBooks, newRate,
                      nextRate, oldRate, prepaid;
    };
    struct Package {  // one row of 點數設定, each cell as text (null empty)
        QString amount, points, rate, limited, unticked, freeCategory, freeBooks, newRate, nextRate, oldRate;
    };
    // The purchase fields as they stand at the click.
    struct Form {
        QString card;
        QString amount = QStringLiteral("0"), points = QStringLiteral("0"), rate = QStringLiteral("100");
        QString freeBooks = QStringLiteral("0"), newRate = QStringLiteral("0"), nextRate = QStringLiteral("0"),
                oldRate = QStringLiteral("0");
        QString freeCategory;
        QList<bool> ticks;  // per category of categories
    };

    // The member's row, the packages by 元, the categories; a failed read is
    // reported and leaves what could not be read empty.
    PostingResult load(const QString &card);
    Current current;
    QList<Package> packages;
    QStringList categories;
    bool opening() const { return !current.hasRow; }
    static QString noPackagesMessage();

    // The first check the form fails, in the window's order (numbers, rate
    // 1..100, the card, a category ticked); nothing when it may be bought.
    std::optional<QString> refusal(const Form &f) const;
    QString question(const Form &f) const;
    // One transaction: the row (opened or topped up), 購點記錄, 消費金額 and,
    // with printReceipt, the receipt serial.
    Posted post(const Form &f, bool printReceipt, const QDateTime &now) const;
};

// ---- monthly and discount cards --------------------------------------------

class TermPurchase {
public:
    enum class Kind { Month, Disc };
    explicit TermPurchase(Kind kind) : m_kind(kind) {}
    Kind kind() const { return m_kind; }

    struct Current {
        bool hasRow = false;
        QString card;
        QString figure;     // 目前書數 (month) or 目前租％ (disc)
        QString endShown;   // 目前期限 / 目前截止 as shown
        QDate end;          // the stored end; invalid when empty
        QVariant storedEnd; // the stored value, to tell a change by another station
    };
    struct Package {
        QString amount, months, rate;  // 元, 月 (月份), 折數 (disc)
    };
    struct Pick {
        QString amount = QStringLiteral("0"), months = QStringLiteral("0"), rate = QStringLiteral("0");
        QString books = QStringLiteral("0");  // month: 借閱書數
        QString newEnd;                       // 最新期限 / 最新截止, yyyy-MM-dd
        QString unset;                        // the refusal of a package whose price or term is not stored
    };

    PostingResult load(const QString &card, const QDate &today);
    Current current;
    QList<Package> packages;
    bool opening() const { return !current.hasRow; }
    QString noPackagesMessage() const;

    // The fields a package fills; every pick starts from the loaded end.
    Pick pick(int index, const QDate &today) const;
    // The window's checks: the card, the books granted (month), the price
    // and the rate 0..100 (disc).
    std::optional<QString> refusal(const QString &card, const Pick &p) const;
    // One transaction: the row (opened, or renewed while its stored end is
    // still the one shown), the log, 消費金額 (and 折扣 for a card), the serial.
    Posted post(const QString &card, const Pick &p, bool printReceipt, const QDateTime &now) const;

private:
    Kind m_kind;
};

}  // namespace MembershipPurchase
