#pragma once
// Moving a member to a new card number (舊卡轉換新卡): the card check counts
// the old card's rows table by table; the card change rewrites 卡號 from the
// old to the new number in 客戶資料 and in every table that keys rows by card,
// all in one transaction: either every row moves or none does. The member
// keeps its 編號, so its secondary cards (hung on 編號) stay with it.
//
// The lines both write are the window's TxtMsg, one per table group:
//   "7.核對{原舊卡資料}〔租書記錄〕...計：8筆"
//   "7.開始{原舊卡資料}〔租書記錄〕...轉換{新卡:V0002}"

#include "db/PostingResult.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace CardChange {

// One line of the check and the change: the label between 〔 〕 and the
// tables counted and rewritten under it, in order.
struct CardTables {
    QString label;
    QStringList tables;
};

// Every group of card-keyed tables (客戶資料 not among them), in the order of
// the check: the shop's long-standing list first, then the tables it used to
// leave behind (fee plans, their log, rebate changes, timed reading, tokens,
// pre-orders, overdue contacts, held carts, booths and their bills, the
// book's current renter, the stations' carts and return staging), then any
// other table of the schema with a 卡號 column.
const QList<CardTables> &cardTables();
// The number of a check line n (1-based) as the change writes it: the
// change's step 20 removes the old member row, so lines from 20 on count one
// higher.
int changeStep(int checkLine);

// The boxes as both operations read them: every apostrophe removed.
QString cleanedCard(const QString &typed);

// The checks of the common entry after the boxes: the old card must be a
// member's, the new one no member's (compared as the member add compares
// cards, without regard to case). "" when both hold.
QString entryRefusal(const QString &oldCard, const QString &newCard);

// 卡號核對: the count lines, joined by CR LF (a count that cannot be read is 0).
QString checkLines(const QString &oldCard);

// The posting's result (message: the closing message box) with its report.
struct Result : PostingResult {
    QString lines;     // for TxtMsg; on a failure also the failing step and that nothing moved
    QStringList moved; // the groups whose rows moved (a group holding no row of the card included)
};
// 開始轉換, after the common entry.
Result change(const QString &oldCard, const QString &newCard);

}  // namespace CardChange
