#pragma once
// What the shop owes its suppliers (應付帳款) and the settlement of open
// payables under a settlement code of the day (應付帳沖銷結轉): the engine of
// Frm_spayamt. A payable is open while its 結轉代碼 is null; it is changed,
// deleted and settled by row id and only while still open, so another
// station's settlement or change meanwhile is refused, never overwritten: a
// change lands only while the payable still holds what the window showed.
// A settlement is one transaction: its paid amounts read by box (none below
// 0), each ticked payable still open and as the search listed it (one another
// station changed meanwhile refuses it, asking for a new search), its sums
// taken from the payables as stored, the settlement row
// under a code unique in 應付帳沖銷結轉 (a clash with another station's code
// is drawn again), and the code stamped into every payable it covers.

#include "core/Money.h"
#include "db/PostingResult.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace Payables {

enum Refusal {
    NoSupplier = 1, NotNumber, NotPicked, Gone,
    NothingTicked, NothingPaid, Unbalanced, SettledMeanwhile, ChangedMeanwhile, TextRefused,
};

struct Payable {
    qint64 rowId = -1;
    QDate day;           // 日期
    QString supplier;    // 書商代碼 + " " + 書商名稱; empty when the supplier record is gone
    QString code;        // 書商代碼
    QString number;      // 單號
    Money payable, refund, cash, unpaid;  // 應付, 退款, 付現, 未付
    QString remark;      // 備註
};

// The open payables of every supplier, newest day first (row id within a day).
std::optional<QList<Payable>> open(QString *error = nullptr);
// One supplier's open payables of a period (both days included), newest first.
std::optional<QList<Payable>> search(const QString &supplierCode, const QDate &first, const QDate &last,
                                     QString *error = nullptr);
// The payables a settlement covers, newest first.
std::optional<QList<Payable>> ofSettlement(const QString &settlementCode, QString *error = nullptr);

// The payables page's boxes.
struct Form {
    bool supplierChosen = false;  // a supplier entry is chosen
    QString supplierCode;
    QDate day;
    QString number;   // Txt(0) 單號
    QString payable;  // Txt(1) 應付
    QString refund;   // Txt(2) 退款
    QString cash;     // Txt(3) 付現
    QString remark;   // Txt(5) 備註
};
// 未付 as the box shows it while typing: 應付 − 退款 − 付現 of the numbers
// the three boxes begin with ("1000", "100", "300" give "600").
QString unpaidText(const QString &payable, const QString &refund, const QString &cash);

PostingResult add(const QString &staff, const Form &form);
// The payable picked set to the form while it is open and still holds what
// the window showed (shown, as the list read it); one another station changed
// meanwhile is refused (ChangedMeanwhile) naming it, and nothing is written.
PostingResult change(qint64 rowId, const QString &staff, const Form &form, const Payable &shown);
PostingResult remove(qint64 rowId);

// The settlement page.
struct Sums {
    Money payable, refund, cash, unpaid;  // 計應付, 計退款, 計付現, 計未付 (= 應沖金額)
};
// The sums of the ticked payables, in hundredths as each payable holds them.
Sums sums(const QList<Payable> &ticked);

struct Payment {
    QString cash;       // Txta(4) 現金付款
    QString allowance;  // Txta(5) 折讓金額
    QString cheque;     // Txta(6) 支票金額
    QString chequeNo;   // Txta(7)
    QString remark;     // Txta(8)
};
// 已沖金額 as the page shows it while typing: the three amounts by their
// leading numbers (letters after a number are ignored). What a settlement
// stores is read by check() instead.
Money paid(const Payment &p);

// The three amounts as a settlement stores them, each read by the number
// reader: from 0 to the money range, to the hundredth; an empty box is 0.
struct PaidAmounts {
    Money cash, allowance, cheque;
    Money total() const { return cash + allowance + cheque; }
};
// The amounts, or the refusal naming the box (NotNumber).
PostingResult readPayment(const Payment &payment, PaidAmounts *amounts);

// The settlement code: the day as yyyymmdd and the day's number, at least
// two digits (01 ... 99, 100).
QString settlementCode(const QDate &day, qint64 number);

// The refusals the page gives before it asks: nothing ticked, an amount the
// reader refuses (naming its box), nothing paid against an amount to settle,
// a difference left.
PostingResult check(qsizetype ticked, const Sums &sums, const Payment &payment);
// The message of a settlement whose payables another station changed since
// the search: it names one of them and asks for a new search.
QString changedSinceSearchMessage(const Payable &shown);
// Settles the ticked payables (as the search listed them) of the supplier
// searched for, today. A ticked payable settled, deleted or moved to another
// supplier meanwhile refuses it (SettledMeanwhile); one another station
// changed since the search (its amounts, day, number or remark) refuses it as
// changed elsewhere (ChangedMeanwhile); either way nothing is written. *code
// receives the settlement code.
PostingResult settle(const QString &staff, const QString &supplierCode, const QList<Payable> &ticked,
                     const Payment &payment, QString *code = nullptr);

struct Settlement {
    QString code;       // 結轉代碼
    QDate day;          // 日期
    QString supplier;   // 書商代碼 + " " + 書商名稱
    Money payable, refund, cash, unpaid, toSettle, settled, cashPaid, allowance;
    QString chequeNo;
    Money cheque;
    QString remark;
};
// Every settlement, newest day first.
std::optional<QList<Settlement>> settlements(QString *error = nullptr);

inline const QString kNoSupplier = QStringLiteral("無書商資料,請先至{商家建立}建立書商基本資料!!");

}  // namespace Payables
