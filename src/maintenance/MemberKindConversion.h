#pragma once
// 點數轉零租: the developer's conversion of member kinds in bulk. Points
// members become zero-rent members (points to deposit, or to debt when
// negative), members get deposit deduction (租扣押), and zero-rent members
// with deposit deduction become points members again. Each member is one
// transaction; balances move by relative updates; points are Money.

#include "db/PostingResult.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace MemberKindConversion {

enum class ListKind { None, PointsMembers, Members };

struct List {
    ListKind kind = ListKind::None;
    QList<QPair<QString, int>> columns;  // header, width in twips
    QList<QStringList> rows;             // the cells, 編號 first
    QList<QString> cards;                // each row's card
    QString error;
};
List readPointsMembers();
List readMembers();

// A ticked row: its running number in the list and its card.
struct Ticked {
    int number = 0;
    QString card;
};

struct Outcome {
    PostingResult result;  // refused: the message to show; failed: members left as they were
    QStringList log;       // the lines for TxtMsg
};

QString pointsQuestion();   // 確定要將｛點數會員｝轉成｛零租會員｝?
QString deductionQuestion();

// Job 1. Only on the points-member list; the points are the member's 點數會員
// rows as they stand, not the list's cells. count: members converted.
Outcome pointsToZeroRent(ListKind shown, int rowsShown, const QList<Ticked> &ticked);
// Job 2. count: members changed.
Outcome depositDeductionOn(int rowsShown, const QList<Ticked> &ticked);
// Job 3: every zero-rent member with deposit deduction and a positive
// deposit; the deposit is added to the member's points row (made when there
// is none). count: members converted.
Outcome zeroRentToPoints();

}  // namespace MemberKindConversion
