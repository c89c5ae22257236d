#pragma once
// What must hold after any number of stations posted checkouts and returns,
// however they interleaved or were cut off: each posting landed whole or not
// at all. The checker compares the shop with a baseline taken before the run
// (kept as a JSON file between processes):
//   - each book's stock is its start less its open rental lines (and the
//     booth bills' food of it), never below 0;
//   - each member's balances moved exactly, to the hundredth, by what the
//     rental lines and the money logs record: debt by the overdue fees of
//     returned lines (not 點數), the arrears log (租欠異動記錄) and the
//     repayments (租欠還金) and the renewals moved to it (續租記錄.轉欠), the
//     overdue count by the lines with a fee, spending (零租) by the rents, the
//     rental count by the checkouts, points (點數) by the rents, the fees,
//     the points bought (購點記錄), changed (點數異動記錄) and renewed
//     (續租記錄) and the timed readings paid in points (計時記錄 付款方式 1,
//     by 付款卡號), the deposit by the deposit logs (押金記錄 in,
//     零租扣押金記錄 and 退押金記錄 out), rebate money (回饋金) by the rebate
//     lines a checkout paid with (動作 回饋), the rebates credited and the
//     balance window's log (回饋金異動記錄);
//   - a checkout is its receipt serial (收據號 of its lines): one serial is
//     one member's checkout at one station, and the serial of the checkout
//     day advanced once per checkout (two checkouts in one second are two);
//   - a timed reading recorded (計時記錄) is one receipt serial of its day;
//   - a book has at most one stock-in record (進書): a save replaces it;
//   - each pre-order's deposit (預購記錄.訂金, 0 once deleted) moved only by
//     its dated deposit rows (預購訂金記錄: what each clerk took or gave
//     back), and a collected one holds its whole amount (訂金 = 預金);
//   - each goods item's stock (商品項目, by 類別 and 項目) is its start less
//     the goods lines sold of it (商品銷售, drink tags taken off the name);
//     the member's spending rises and a points sale's points fall by the
//     sales lines' 金額;
//   - a booth bill is whole: its amount is its total line's and its other
//     lines' sum, its food rows (點餐記錄) belong to a bill and were ordered
//     for the bill's own session, and the food's stock is its start less
//     what the bills took;
//   - no member balance (arrears, rebate money, deposit, monthly books,
//     points) is below 0 without a row that says so: a balance window's log
//     with a value typed below 0, for points also a rental line leaving the
//     balance below 0 or a fee a return took in points; and a points
//     checkout leaving the balance below 0 (餘點) is one the station priced
//     so (kCreditJournal): otherwise it spent points another station spent
//     after this one read them;
//   - the journals of the stations name no receipt serial and no returned line twice
//     (but once more after each desk undo of its return, whose fee cleared stays on
//     the balance: "U table rid card class fee"), and no line renewed twice from one
//     due date (two desks showing it, one lands);
//   - a payables settlement is whole: none of its paid amounts below 0, they make
//     its 已沖金額, which is its 應沖金額, 計未付 and the 未付 of the payables it
//     stamped as they are stored (a payable edited after the search shows);
//   - each station's takings of each day, 營收金額 of its staff plus its
//     booth line (包廂帳目(另計)), are the cash its postings took, as the
//     stations journalled it (kCashJournal);
//   - each day's takings in report 41 (單日營收) are 營收金額 of all staff,
//     but for the spend and rental discounts the two read by design apart;
//   - a day registered in the shift accounts (每日銀收記錄, the newest
//     registration of a staff and day) still has the 營收金額 registered as
//     its 電腦營收, whatever was posted or edited after;
//   - with everyTerm, every term of the takings (reports/Takings) and the
//     booth line carried money over the run: a term the cycles left at
//     zero is named, so no kind of money posting stays outside the load run.
// The status window's cash checkout (which logs a part repayment in both
// 租欠異動記錄 and 租欠還金) is not part of a load run.

#include "core/Money.h"

#include <QDate>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace LoadCheck {

// The load harness's own journal of the cash each posting of a station took
// (the shop program never writes it): one row per posting with its staff,
// day, kind and cash in hundredths (negative for a deposit given back). A
// station writes the row inside the posting's transaction, so a station
// killed at any moment leaves the posting and its row both or neither.
inline const QString kCashJournal = QStringLiteral("load_cash");
// Makes the journal's table when the shop has none; the error, or empty.
QString ensureCashJournal();
// One posting's row, in the caller's open transaction; the error, or empty.
QString journalCash(const QString &staff, const QDate &day, const QString &kind, Money cash);
// The harness's record of a points checkout the counter priced to leave the
// points below 0 (on credit, 賒點, or on a balance below 0 already) or to
// spend none (the balance is then below 0 by what spent it before), written
// with the posting:
// a points line leaving the balance below 0 is explained only by such a
// checkout (kCreditJournal: day, receipt serial, card).
inline const QString kCreditJournal = QStringLiteral("load_credit");
QString journalCredit(const QDate &day, qint64 serial, const QString &card);
// Where stations meet on a shared member (the harness's own table, made
// with the cash journal): a station signed in on one writes its row, and
// another station signing the same member in marks itself its partner.
inline const QString kMeetings = QStringLiteral("load_meet");
// The same for one pre-order on two counters' screens (order_rid, station,
// at, partner).
inline const QString kOrderMeetings = QStringLiteral("load_meet_order");

// The figures of the shop the invariants are made of, per book and per member.
struct Figures {
    QMap<QString, qint64> stockPlusOpen;            // book: 庫存 + its open lines
    QMap<QString, qint64> goodsPlusSold;            // 類別|項目: 庫存 + its goods lines sold
    QMap<QString, QMap<QString, qint64>> drift;     // card: balance name -> balance less what the lines record
    QDate serialDay;                                // PRINTDAY
    qint64 serial = 0;                              // PRINTOUTX
    QMap<QString, qint64> checkoutsPerDay;          // day: checkouts on it
    QMap<QString, qint64> purchasesPerDay;          // day: membership purchases on it (each with a receipt)
    QMap<QString, qint64> readingsPerDay;           // day: timed readings recorded on it (each with a receipt)
    QMap<QString, qint64> orderDrift;               // pre-order rid: 訂金 (0 once deleted) less its 預購訂金記錄 rows
    QStringList faults;                             // seen while reading (negative stock, ...)
    // A balance below 0 that no row of the shop says why (card, balance name,
    // hundredths): a fault unless the journal does (a desk's undo).
    QList<QStringList> unexplainedBelowZero;
};

// Reads the figures, all of one moment of the shop, nullopt-like: error set
// when the shop could not be read.
Figures measure(QString *error);

// Test seam: called while the figures are read, once the members are read
// ("members"), so a test can post as another station in between.
void setReadHook(std::function<void(const QString &step)> hook);

QJsonObject toJson(const Figures &f);
Figures fromJson(const QJsonObject &o);

struct Report {
    QStringList faults;
    qint64 books = 0, members = 0, checkouts = 0, serials = 0, returnsJournalled = 0;
    qint64 purchases = 0;  // membership purchases journalled, each with its own receipt serial
    qint64 readings = 0;   // timed readings journalled, each with its own receipt serial
    qint64 renewals = 0;   // desk renewals journalled, never two of one line from one due date
    qint64 undos = 0;      // desk undos of a return journalled: each lets its line be returned once more
    qint64 goods = 0;      // goods items checked
    qint64 takingsDays = 0;  // days whose report 41 takings were held to 營收金額
    qint64 stationDays = 0;  // station-days whose takings were held to the cash journalled
    qint64 registeredDays = 0;  // staff-days registered whose 營收金額 was read again
    qint64 orders = 0;          // pre-orders whose deposit was held to its deposit rows
    Money cash;              // the cash journalled, all stations and days
    QStringList terms;       // each takings term and the booth line with what the run took in it
    QStringList notes;     // differences the two reports have by design, named
    bool ok() const { return faults.isEmpty(); }
    QString summary() const;
};

// Compares the shop now with the baseline; journal lines are those the
// stations wrote (StationRun's "C ..." and "R ..." lines).
Report check(const Figures &baseline, const QStringList &journal, bool everyTerm = false);

}  // namespace LoadCheck
