#pragma once
// One counter station driven without a screen, as the load and fault runs use
// it: each cycle signs a member in (or serves the walk-in reader), scans one
// to four books into the station's cart, to take out or read in the shop,
// checks them out with a receipt, one cycle in six takes a line of the card
// rented today back at its rate (the temporary return), and returns some of the member's open
// books at the desk or from the book box, a few of them late (the clock is
// moved), so overdue fees post; some cycles then take a repayment of the
// member's arrears, or a deposit at another member (taken, or part or all
// of it given back), and one cycle in six also sells a points top-up or a
// monthly package with its receipt, and one in five starts a reading package
// and a timed reading and checks a timed reading out, and one in five starts
// a booth session with a drink and checks a booth in use out, half of them
// adding a person, an hour and a drink to a booth in use (perhaps the one
// another station is checking out). One cycle in five opens the member's
// arrears window, lets a repayment post meanwhile, and saves. Races of two
// desks: one cycle in four renews one of the shop's oldest open lines at the
// day member desk (at times twice from one reading, the second refused), one
// in five checks out a booth with 實收 typed while a person is added (the
// bill priced again, its change of the new amount), one in eight enters a
// payable and settles the supplier's newest ones (at times one edited first,
// the settlement refused and made again after a new search). One cart in
// three of a member with a rate or of a points member is discounted in the
// cart adjuster; a deposit payer whose cart outgrows the deposit answers the
// overrun question 是 (the rest in cash) or 否 (to the debt) in turn. One
// cycle in five takes a pre-order with a deposit on a day of its own,
// registers that day's takings, and on the next day pays up and hands over
// (or lowers, or deletes) the station's oldest open order, or, one time in
// two, meets another station on one order: it joins an order another
// station has just put on its screen, or puts its own on the screen and
// waits a moment for a partner, so both read the deposit before either
// posts and the second is refused (counted, never an error); one in six pays
// an expense, takes a plan fee or sells a title by its condition record, and
// a zero-rent member's membership purchase may be a discount card. Three
// member cycles in ten serve one of the shared members (LoadSeed), signed in
// at two stations at once on purpose: a station joins the one another has
// just signed in, or signs one in and waits at its checkout for a partner,
// so both read the balance before either spends it; the checkout refused as
// changed at another station is confirmed again on the balance as stored.
// A zero-rent member pays part of the rent with rebate money, one sale in
// four brings goods back, one late fee in three is cut at the counter, one
// member cycle in ten serves a monthly member at the counter, and a deposit
// payer's line with rent owed (轉欠) is taken back first. Everything goes
// through the counter's own engines. The cycles are deterministic per seed,
// station and cycle number (but for which meeting a station joins).

#include "core/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace StationRun {

struct Options {
    QString cashId = QStringLiteral("01");  // 01 to 05: picks the station's cart and staging tables
    int cycles = 10;
    quint64 seed = 1;
    // Every checkout is on this day, so the receipt serials form one sequence.
    QDate checkoutDay = QDate(2026, 3, 2);
    // Told each posting as it lands ("C day serial card lines", "R table rid
    // fee", "P day serial card" for a membership purchase, "T day serial token"
    // for a timed reading's receipt, "N table rid due" for a desk renewal of
    // a line due that day, "U table rid card class fee" for a desk undo of a
    // return that cleared that fee), for the serial, double-return and
    // double-renewal checks and the fees an undo leaves on a balance.
    std::function<void(const QString &)> journal;
    // While the server is away (a cycle failed and the server does not
    // answer) the station waits before it asks again, from firstWaitMs
    // doubling up to maxWaitMs. serverAnswers and wait replace the probe
    // (SELECT 1 on the shop database) and the sleep, for tests.
    int firstWaitMs = 100, maxWaitMs = 5000;
    std::function<bool(QString *why)> serverAnswers;
    std::function<void(int ms)> wait;
};

struct Totals {
    qint64 cycles = 0, checkouts = 0, lines = 0, copyGone = 0, returns = 0, closedElsewhere = 0;
    qint64 repayments = 0, deposits = 0, refunds = 0;  // arrears paid, deposits taken and given back
    qint64 purchases = 0, purchasesRefused = 0;  // memberships sold; refused as changed at another station
    qint64 readings = 0, readingsRefused = 0;    // timed readings receipted; token taken or checked out elsewhere first
    qint64 stockIns = 0;                         // stock-in batches saved
    qint64 sales = 0, salesRefused = 0;          // goods sales; refused as a points sale above the balance
    qint64 boothBills = 0, boothsRefused = 0;    // booth checkouts; a booth taken, closed or ordered for elsewhere first
    qint64 boothEdits = 0, boothEditsRefused = 0;  // people, hours, drinks added; the session gone or changed first
    qint64 windowSaves = 0, windowsRefused = 0;    // arrears window saved; refused as changed elsewhere
    qint64 renewals = 0, renewalsRefused = 0;      // desk renewals; renewed or taken back elsewhere first
    qint64 swaps = 0, swapsRefused = 0;            // desk copy swaps; the line or the copy changed elsewhere first
    qint64 undos = 0, undosRefused = 0;            // desk undos of a return; out again or no copy on the shelf
    qint64 deskDuringReturn = 0;                   // lines the desk renewed or swapped after the return read them
    qint64 boothsRepriced = 0;                     // booth bills priced again after people were added
    qint64 settlements = 0, settlementsRefused = 0;  // payables settled; edited or settled elsewhere first
    qint64 preOrders = 0, preOrderPayments = 0;    // pre-orders taken with a deposit; paid up, lowered or deleted later
    qint64 ordersMet = 0;                          // an order joined while another station had it on its screen
    qint64 preOrdersRefused = 0;                   // paid up, lowered or deleted from a screen another station overtook
    qint64 otherPostings = 0;                      // expenses, plan fees, titles sold by their condition record
    qint64 takenBack = 0;                          // lines taken back the day they were rented (臨時退書)
    qint64 takenBackOwed = 0;                      // of them, a deposit payer's line with rent owed (轉欠)
    qint64 meetings = 0;                           // a shared member joined while another station had it signed in
    qint64 changedElsewhere = 0;                   // checkouts refused as the balance changed elsewhere, confirmed again
    qint64 rebatesUsed = 0;                        // carts paid partly with rebate money
    qint64 goodsBack = 0;                          // goods brought back, their money or points given back
    qint64 feeCuts = 0, feeCutsRefused = 0;        // overdue fees cut at the counter
    qint64 monthlyVisits = 0;                      // monthly members served at the counter
    qint64 stops = 0;                              // carts cancelled by a stop (a monthly member's books used up)
    Money fees;
    QStringList errors;   // failed postings, each with its reason
    // Each time the server went away: one line when it went (with the reason)
    // and one when it answered again; the cycle's failures meanwhile are not
    // errors, and the cycle is run again.
    QStringList outages;
    QString summary() const;
};

// The staff name a station posts under, "load01" .. "load05".
QString staffOf(const QString &cashId);

// Sets up the station (suffix, staff, empty cart) and runs the cycles. A
// station started again goes on after its last posted checkout. Stops early
// (with the error) only when the station cannot be set up.
Totals run(const Options &options);

}  // namespace StationRun
