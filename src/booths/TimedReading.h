#pragma once
// Timed in-shop reading on the numbered tokens of 計時動作 and its history
// 計時記錄: the kinds, the payment modes, the time texts, the token board,
// the postings of a start and of a checkout and the release of a package.
//
// A token is taken only while it is free and given back only while it is in
// use with the start this station saw (UPDATE ... WHERE 動作 = ..., the rows
// counted): a token taken or checked out at another station meanwhile stops
// the posting with a message naming it and nothing written. Token, record,
// points and receipt serial are one transaction; the serial is drawn first
// (the lock every receipt posting takes first, so two stations queue on it
// instead of waiting on each other's rows). Who paid and how is recorded in
// 計時記錄.付款卡號 and 付款方式 (0 money, 1 points) from the member as stored
// at the posting; the remark's "VIP:" mark is still written for older readers.
//
// 開始 and 結束 are stored as date-times ("yyyy-MM-dd HH:mm:ss"); screens and
// receipts show them as month-day-year (03-07-2024 14:05:09).

#include "booths/TimeCharge.h"
#include "core/Money.h"
#include "db/PostingResult.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

namespace TimedReading {

// The kinds: 包時 (a package of hours paid at the start), 計時 (shown 外場),
// 包廂 and 計點, each charged by the time at the checkout.
enum class Kind { None, Package, Timed, Booth, Points };
Kind kindOf(const QString &stored);
QString storedName(Kind kind);   // 包時, 計時, 包廂, 計點
QString shownName(Kind kind);    // 包時, 外場, 包廂, 計點
bool chargedByTime(Kind kind);   // 計時, 包廂, 計點

enum class PayMode { Money = 0, Points = 1 };
QString unitOf(PayMode mode);  // 元 or 點

// The time texts: stored date-times, and older rows' month-day-year form.
QDateTime readTime(const QVariant &stored);
QString screenText(const QDateTime &t);  // MM-dd-yyyy HH:mm:ss
// A 計點 token's card: the text after the first "VIP:" of its remark.
QString cardAfterMark(const QString &note);

// Whether this station prints the start and the checkout receipts.
bool startPrints();     // PRINTD, PRINTE or PRINTF
bool checkoutPrints();  // PRINTE or PRINTF

// ---- the tokens ----------------------------------------------------------------

struct Token {
    int number = 0;
    bool inUse = false;
    Kind kind = Kind::None;
    QString kindText;          // 類別 as stored
    QVariant storedStart;      // 開始 as stored, to find the same reading at the checkout
    QDateTime start, end;
    QString pledge, note, card;
};

struct Counts {
    int package = 0, timed = 0, booth = 0, points = 0;
};
// "包時:" n, "外場:" n, "包廂:" n, "計點:" n.
QStringList countLabels(const Counts &c);

struct Board {
    PostingResult result;
    QList<Token> tokens;  // by 牌號
    Counts inUse;
};
Board readBoard();

// Package tokens in use whose end has passed, with the member holding each
// (a token without a member on file is not listed). An end that is not a
// date-time is passed over.
struct ExpiredPackage {
    int number = 0;
    QDateTime end;
    QString card, name, sex;
};
PostingResult expiredPackages(const QDateTime &now, QList<ExpiredPackage> *out);

// ---- the postings --------------------------------------------------------------

struct Posted {
    PostingResult result;
    QStringList receipt;            // the lines to print; empty when no receipt is due
    std::optional<qint64> serial;
    std::optional<Money> balanceBefore, balanceAfter;  // points mode: 點數 as stored
};

// PointsChanged: the member's points were spent at another station since the
// window showed them, past what the charge may leave (nothing written).
enum Refusal { NoPackage = 1, NoToken, NoCard, NotPointsMember, NoPointsAccount, TokenTaken, TokenGone, NoTariff,
               NoSuchToken, PointsChanged };
// The tokens of the board are numbered 1 to kMaxToken; another number is refused as such.
inline constexpr int kMaxToken = 108;
QString noSuchTokenMessage();

struct Start {
    Kind kind = Kind::Timed;
    PayMode mode = PayMode::Money;
    int token = 0;
    QDateTime start, end;   // end: a package's
    qint64 hours = 0;       // a package's
    qint64 price = 0;       // a package's, after a promotion
    QString pledge, remark, card;
    std::optional<Money> shownPoints;  // the member's points as the window showed them
};
// The four checks in the window's order, the member's class read as stored.
// Then, in one transaction: the serial, the token taken while free, for a
// package the record and in points mode the member's points.
Posted postStart(const Start &s, bool printReceipt, const QDateTime &now);

struct Checkout {
    int token = 0;
    Kind kind = Kind::None;
    QVariant storedStart;   // the token's 開始 as read at the pick
    QDateTime start, end;
    qint64 minutes = 0, amount = 0;
    QString note, card;
    PayMode mode = PayMode::Money;
    std::optional<Money> shownPoints;  // the member's points as the window showed them
};
// Points mode needs a points member (class and points row read as stored).
// One transaction: the serial, the token given back while still in use with
// the start of the pick, the record, the points.
Posted postCheckout(const Checkout &c, bool printReceipt, const QDateTime &now);
// 包時關閉: the package token given back while in use; nothing else.
PostingResult releasePackageToken(int token);

// The receipt's head (流水, 日期, 店名, telephone, address, 開單, the rule, a
// blank line); a receipt ends with a blank line and the rule.
QStringList receiptHead(qint64 serial, const QDateTime &now);
QString receiptRule();

}  // namespace TimedReading
