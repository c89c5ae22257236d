#pragma once
// Member pre-orders (預購記錄): books the shop orders for a member, with the
// deposit taken so far. Frm_user_shop takes, changes, deletes and hands them
// over (取書) for one card; Frm_user_shoplog lists every open one. A row is
// addressed by its row id, never by its place in a list. The amounts are
// whole 元 (the columns hold whole numbers).
//
// The deposit is money the counter takes: every posting that raises 已收訂金
// (the order, a save, a hand-over with more paid) writes what it took as a
// dated row of its own in 預購訂金記錄 (staff, moment, amount), and one that
// lowers it or deletes the order writes the money given back as a negative
// row, in the same transaction. The takings read those rows by their own day,
// so a later pay-up, hand-over or delete never moves an earlier day.

#include "core/Money.h"
#include "db/PostingResult.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace PreOrders {

// The entry boxes of Frm_user_shop as typed: Txt(1) 代購標題, Txt(2) 已收訂金,
// Txt(3) 預購金額, Txt(6) 備註. A refusal's `reason` is the box to put the
// focus in (0 none).
struct Form {
    QString title, deposit, amount, notes;
};
enum Box { NoBox = 0, TitleBox = 1, DepositBox = 2, AmountBox = 3, PercentBox = 5 };
// The refusal of a row no longer open (changed, collected or deleted at
// another station): the window lists the member again.
constexpr int kRowGone = 100;
// The refusal of a save, a pick-up or a delete on an order whose money is no
// longer what the window showed (another station took or gave back money on
// it, or changed its 預購金額, meanwhile): nothing is written and the window
// lists the member again, so the clerk posts only against what is there.
constexpr int kOrderChanged = 101;
// The refusal of a posting that takes money for a member whose row is gone
// (deleted, at another station perhaps): nothing is written.
constexpr int kMemberGone = 102;

// One pre-order as the lists show it (member columns only in the shop-wide list).
struct Row {
    qint64 rowId = 0;
    QString staff, takenAt, card;
    std::optional<qint64> deposit, amount, balance;  // null columns stay empty
    QString title, notes;
    QString name, phone, mobile;
};
struct Rows {
    QList<Row> rows;
    bool ok = true;
    QString error;
};

// The card's open pre-orders, oldest first (equal 日期 by row id).
Rows openOf(const QString &card);
// An open order as a list that carries its row id and amounts shows it (差金
// their difference), for a posting guarded on it.
Row shownOrder(qint64 rowId, qint64 deposit, qint64 amount);
// The refusal's words when the order `now` no longer holds one of the money
// figures the window showed (`shown`: 訂金, 預金, 差金, a null as empty),
// naming each that moved; empty while it holds them all.
QString orderChangedMessage(const Row &shown, const Row &now);
// One open pre-order of the card by row id; nullopt when it is gone.
std::optional<Row> openRow(const QString &card, qint64 rowId, QString *error = nullptr);
// The card's collected pre-orders for the grid, newest 取書日期 first.
struct Grid {
    QStringList headers;
    QList<QVariantList> rows;
    bool ok = true;
    QString error;
};
Grid collectedOf(const QString &card);
// Every open pre-order of the shop with its member (a card without a member
// row too), oldest first, and the total of their deposits.
struct OpenList {
    Rows list;
    qint64 depositTotal = 0;
};
OpenList allOpen();
QString depositTotalText(qint64 total);

// 尚差金額 as the boxes stand: |預購金額 − 已收訂金| of the numbers the boxes begin with.
QString balanceText(const QString &deposit, const QString &amount);
// 計算: the deposit as p percent of 預購金額 (p the percent rounded to a
// whole number, the deposit to whole 元, each half to even); refused with
// "折數必須是數值" when the percent is no number.
struct Deposit {
    std::optional<QString> deposit;
    QString refusal;
};
Deposit deposit(const QString &amount, const QString &percent);
// A scanned book code: the amount with the book's 定價 added and the note
// line (CR LF ended) for each copy found; nothing when the code is no book.
struct Scan {
    bool found = false;
    QString amount;
    QString noteLines;
    QString error;
};
Scan scan(const QString &code, const QString &amount);

// The checks of 新增 and 儲存 (title, numbers, deposit not above the amount).
PostingResult checkForm(const Form &form);
// 新增: a new open pre-order of the card taken by staff now.
PostingResult add(const QString &card, const Form &form, const QString &staff);
// The save, the pick-up and the delete act on the order as the window showed
// it: `shown` is the row as openRow read it when it was picked (its row id
// and money figures). Each reads the order inside its own transaction
// (locked against other writers) and posts only while it is still open with
// every money figure shown (else kOrderChanged, or kRowGone, nothing
// written); what it journals is what this clerk took or gave back against it.
// 新增, 儲存 and 取書 take money for a member: each finds the member row
// first in the same transaction (locked on PostgreSQL, as the member file's
// delete holds it), and a member gone is refused (kMemberGone).
//
// 儲存: the picked open row's amounts, title and notes; staff takes (or
// gives back) the typed deposit less the one shown.
PostingResult change(const QString &card, const Row &shown, const Form &form, const QString &staff);
// 刪除: the question naming the title and deposit, then the delete.
QString deleteQuestion(const Row &row);
// The deposit shown goes back to the member (a negative row).
PostingResult remove(const QString &card, const Row &shown, const QString &staff);
// 取書: the checks (refusals naming the box), then the hand-over of the
// picked open row with deposit equal to the amount.
PostingResult checkCollect(const QString &card, bool picked, const Form &form);
inline const QString kCollectQuestion = QStringLiteral("確定要執行<取書>,<取書>後本項將寫入記錄;已備查!!");
inline const QString kCollectTitle = QStringLiteral("取書作業");
// The hand-over: staff takes the typed deposit less the one shown.
PostingResult collect(const QString &card, const Row &shown, const Form &form, const QString &staff);

// The deposits of the orders as dated rows: kind says which posting took it.
inline const QString kDepositTable = QStringLiteral("預購訂金記錄");
inline const QString kTaken = QStringLiteral("收訂金"), kGivenBack = QStringLiteral("退訂金");

}  // namespace PreOrders
