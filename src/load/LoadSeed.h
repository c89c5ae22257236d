#pragma once
// The small shop the load and fault runs work on: members of the two classes
// the station cycles serve (零租 and 點數), books of which some have a single
// copy (so stations compete for them), and the fee and due-day rules a scan
// needs. Kept in this one place so a larger generated shop can replace it.

#include "db/PostingResult.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace LoadSeed {

struct Size {
    int members = 200;
    int books = 300;
    int singleCopyEvery = 4;   // every n-th book has one copy; the rest two or three
};

// Codes of the seeded rows: members "LM0001".., books "LB00001"..
inline const QString kMemberPrefix = QStringLiteral("LM");
inline const QString kBookPrefix = QStringLiteral("LB");
// The drink the booths order (a 店內書籍 row of the meal category, not for rent).
inline const QString kMealCode = QStringLiteral("LMEAL01");
// The members every station signs in at once on purpose, so that one
// balance is spent at two counters concurrently: two deposit payers holding
// 30, two points members holding 20 points, two zero-rent members holding
// 5 of rebate money (回饋金) and a monthly member with 3 books left of its
// month. Kept low, so two carts at once overrun them.
struct SharedMember {
    QString card;
    enum Balance { Deposit, Points, Rebate, MonthlyBooks } balance;
};
QList<SharedMember> sharedMembers();
// What a station tops a shared member's balance up to before a sign-in
// when it is low (points and rebate through the balance window, the deposit
// typed at the checkout): whole 元 or points.
inline constexpr qint64 kSharedDeposit = 30, kSharedPoints = 20, kSharedRebate = 5, kSharedBooks = 3;

// The supplier every station's payables are entered for and settled with.
inline const QString kSupplierCode = QStringLiteral("LS01");
// A title the counter sells by its condition record (賣出), never rented.
inline const QString kSaleCode = kMealCode + QStringLiteral("S");

// Writes the members, books and rules, the booths (27, each with a timed
// tariff and packages on every weekday), their drink and the supplier of the payables (the walk-in reader 內閱 has rules too) in one transaction. Refused when the
// shop already holds seeded members (a second seed would change the start).
PostingResult seed(const Size &size = {});

}  // namespace LoadSeed
