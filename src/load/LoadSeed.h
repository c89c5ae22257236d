#pragma once
// The small shop the load and fault runs work on: members of the two classes
// the station cycles serve (零租 and 點數), books of which some have a single
// copy (so stations compete for them), and the fee and due-day rules a scan
// needs. Kept in this one place so a larger generated shop can replace it.

#include "db/PostingResult.h"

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
// The supplier every station's payables are entered for and settled with.
inline const QString kSupplierCode = QStringLiteral("LS01");
// A title the counter sells by its condition record (賣出), never rented.
inline const QString kSaleCode = kMealCode + QStringLiteral("S");

// Writes the members, books and rules, the booths (27, each with a timed
// tariff and packages on every weekday), their drink and the supplier of the payables (the walk-in reader 內閱 has rules too) in one transaction. Refused when the
// shop already holds seeded members (a second seed would change the start).
PostingResult seed(const Size &size = {});

}  // namespace LoadSeed
