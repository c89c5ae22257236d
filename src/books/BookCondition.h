#pragma once
// What happened to a copy outside the rental flow (missing pages, damage, a
// sale, a loss, another event), recorded in 書況記錄 for a member or a walk-in
// customer and paid in cash or added to the member's arrears; the batch that
// settles a member's open rentals under one condition; and the condition
// figures. The window Frm_bk_status only moves values in and out.

#include "core/Money.h"
#include "db/PostingResult.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace BookCondition {

// The condition codes an event records: 1 缺頁, 2 損毀, 3 賣出, 4 遺失, 5 其它.
inline constexpr int kMissingPages = 1, kDamaged = 2, kSold = 3, kLost = 4, kOther = 5;
// "缺頁" ... "其它" for 1 to 5 (0 "正常" too); empty for any other code.
QString conditionName(qint64 code);
// A sale or a loss takes the copy away for good; the others leave it in the shop.
bool takesCopyAway(int code);
// 對象 is kept as a code: "會員" for 0, "一般" for 1, any other as stored.
QString subjectName(qint64 code);

// A typed key or code without the characters a look-up never takes: " ' ` ; :
QString stripQuotes(const QString &text);

// A text of a grid: the headers and the rows as they are shown.
struct TextGrid {
    QStringList headers;
    QList<QStringList> rows;
    QString error;  // the query failed (not the same as no rows)
};

// ---- one event ------------------------------------------------------------------

// 試算: 定價 × 折數 ÷ 100 to a whole amount, a half to the even neighbour.
Money trialAmount(Money price, qint64 ratePercent);

struct Book {
    QString code, title;
    Money volume, price;
};
// The book scanned for an event: it must be on file, 正常 and in stock, or
// out on rental (a copy its holder lost); holders are the cards holding it
// open, the oldest line first.
struct BookFound {
    std::optional<Book> book;
    QStringList holders;
    QString error;
};
BookFound bookInStock(const QString &code);
QString bookRefusal(const QString &code);

// The member panel of the window: Label1(9) to Label1(25), caption and value.
struct MemberPanel {
    QString card;
    std::array<QString, 17> lines;  // Label1(9 + i)
};
// The bare captions.
MemberPanel barePanel();
// The panel of the member with this card; nullopt when none (error set when the query failed).
std::optional<MemberPanel> memberPanel(const QString &card, QString *error = nullptr);
QString memberNotFound(const QString &field, const QString &key);

enum Refusal { NoCard = 1, WalkInArrears, NoBook, BookNotInStock, MemberGone, BadCondition, BadAmount };

struct Event {
    QString staff;
    QDate day;
    bool walkIn = false;   // 對象 一般 (else 會員)
    QString card;          // the member's card; empty for a walk-in
    QString code, title;   // the scanned book
    Money volume, price;
    qint64 rate = 100;     // 折數
    int condition = kSold;
    QString remark;
    bool toArrears = false;  // 轉入租欠 (else 現金收入)
    Money amount;
};
inline const QString kConfirmTitle = QStringLiteral("再次確認");
inline const QString kConfirmQuestion = QStringLiteral("〔確定結帳〕將影響　書庫量,書況,營收　？");
// The refusals checked before the question is asked; success when none.
PostingResult check(const Event &e);
// One transaction: the book's condition and stock, the member's arrears and
// the 書況記錄 row. A sale or a loss takes one copy off the stock; the title
// is marked sold or lost only when no copy is left, so the other copies stay
// rentable. The book must still be 正常 and in stock.
//
// A member's loss of a copy she holds first closes her open line of the book
// as the counter's return does (the overdue fee to her debt or points, no
// return rebate, no reservation told a copy is back), so she is no longer listed overdue nor charged on; the
// copy then goes off the stock. The success message says so.
PostingResult record(const Event &e);
// The message of a loss that closed the member's line, with the fee charged.
// memberClass "點數": the fee came off the points, else it went to the debt.
QString lostLineClosedMessage(const QString &card, const QString &title, Money fee, const QString &memberClass = {});

// ---- the batch ------------------------------------------------------------------

// One open rental of the card, as listed: its table and row id, and the
// values shown (定價 empty when the book has no record).
struct RentalLine {
    QString table;
    qint64 rowId = -1;
    QString card, code, title;
    Money volume;
    std::optional<Money> price;
    QDate due;
    qint64 stop = 0;
    Money rate;
    QStringList texts() const;  // the list's eight columns
};
QStringList rentalHeaders();
struct Rentals {
    PostingResult result;  // refused: no card, or no open rental
    QList<RentalLine> lines;
};
Rentals openRentals(const QString &card);

enum class Charge { Fixed, PriceTimesRate };
// 合計現金收入 of the ticked lines.
Money batchTotal(Charge mode, const QList<RentalLine> &ticked, Money fixed, qint64 ratePercent);
// One line's amount in mode PriceTimesRate: 定價 × 折數 ÷ 100 cut to whole 元 toward zero.
Money lineAmount(const RentalLine &line, qint64 ratePercent);
// The fee of a line returned today: 逾期停止 and 逾期金 taken to whole numbers first.
Money batchFee(const RentalLine &line, const QDate &today);

struct Batch {
    QString staff;
    QDateTime now;
    int condition = kMissingPages;
    Charge mode = Charge::Fixed;
    Money fixed;
    qint64 rate = 100;
    QList<RentalLine> ticked;
};
inline const QString kBatchTitle = QStringLiteral("批次書況設定");
QString batchQuestion();
struct BatchOutcome {
    PostingResult result;   // count: the lines settled
    Money overdueTotal;
    qint64 skipped = 0;     // lines returned meanwhile at a counter
    QString message;        // the closing notice
};
// One transaction: each ticked rental still open is closed as returned with
// its fee (by its table and row id), its book gets the condition (a copy that
// comes back is counted in again; a sold or lost one is not), the member owes
// the fees, and one 書況記錄 row per line. A line returned meanwhile is left alone.
BatchOutcome settle(const Batch &b);

// ---- statistics ------------------------------------------------------------------

struct Figure {
    qint64 books = 0;
    Money amount;
};
struct Statistics {
    std::array<Figure, 5> byCondition;  // 缺頁 to 其它
    QString error;
};
Statistics statistics();
// Label2(0) to Label2(9) for these figures.
QStringList statisticLabels(const Statistics &s);

inline const QString kNothingTicked = QStringLiteral("統計項目或指定日期,必須有一項是勾選的");
QStringList recordKinds();  // Cmbb's eight entries
struct RecordFilter {
    bool byKind = true;
    QString kind;  // Cmbb's text
    bool byDay = true;
    QDate day;
};
// The record list: 員工 ... 國際書碼 with 書況 and 方式 named.
TextGrid records(const RecordFilter &f);

}  // namespace BookCondition
