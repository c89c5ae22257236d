#pragma once
// A member's balance read where it is spent. A posting that spends or lowers
// a stored balance (a deposit, points, rebate money, a debt repaid, a monthly
// member's books) reads it inside its own transaction, the row held against
// other writers (on PostgreSQL locked for the update; on SQLite the writer's
// transaction already holds the file), and lands only while what is stored
// still covers what the screen showed. Another station that spent the same
// balance since the screen read it is then told, never overdrawn.

#include "core/Money.h"

#include <QString>
#include <QVariantList>

namespace StoredBalance {

struct Read {
    bool found = false;  // the row is there
    Money value;         // the column as stored (a null reads 0)
    QString error;       // the read failed: the posting fails with it
    bool ok() const { return error.isEmpty(); }
};

// SELECT column FROM table WHERE where, locked for the posting's transaction.
Read locked(const QString &table, const QString &column, const QString &where, const QVariantList &params);

// Whether a posting that moves a balance by change (negative: spent) may
// land on what is stored, the screen having shown the balance `shown`
// before it: the balance it leaves is never below zero, nor, where the shop
// lends (points on credit), below what the screen showed it would leave.
bool covers(Money stored, Money change, Money shown, bool onCredit = false);

// The clerk's message when another station changed the balance: what it
// is, as shown and as stored now. The posting wrote nothing.
QString changedMessage(const QString &member, const QString &what, Money shown, Money stored, const QString &unit);

// The refusal's words when the member row a posting moves is gone (the
// member deleted, at another station perhaps, since the screen read it):
// the posting wrote nothing.
QString memberGoneMessage(const QString &card);

}  // namespace StoredBalance
