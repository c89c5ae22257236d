#pragma once
// Secondary cards (會員副卡): cards held by other people that rent on a main
// member's account. A card hangs on its main member's 編號 (its 序號), never
// on the main card number, so a card number change leaves them in place; a
// card is addressed by the pair (序號, 副卡號), and a 副卡號 is used once over
// the whole table.
//
// The member editor's page 副卡資料 lists, adds, changes and deletes them;
// the counter's picker (Frm_bk_secvip) hands one to the counter for a rental.

#include "db/Recordset.h"
#include "members/MemberRecords.h"

#include <QString>
#include <optional>

class QWidget;

namespace SecondaryCards {

// The card fields of the member editor (Txt(20) to Txt(25)).
struct CardFields {
    QString card;      // 副卡號
    QString name;      // 姓名
    QString sex;       // 性別: 男 or 女
    QString birthday;  // 生日, ROC digits as typed
    QString relation;  // 正副關係
    QString remark;    // 備註
};

using MemberRecords::Outcome;

// The editor's list of a main member's cards: 序號, 副卡號, 姓名, 最後登入時間
// (日期) and 當時正卡點數 (正卡點數), by 副卡號.
Recordset listOf(qint64 seq);
// Every column the picker shows of a main member's cards, by 副卡號.
Recordset cardsOf(qint64 seq);
// The main member's 編號 by card number; 0 when there is no such member.
qint64 memberNumber(const QString &mainCard);

// 新增: refuses empty 副卡號, 姓名 or 性別 (in that order) and a 副卡號 that
// any card holds already, naming its holder. 日期 and 正卡點數 stay empty
// until the card's first rental.
Outcome add(qint64 seq, const CardFields &fields);
// 修改: the same checks, then the holder data of the main member's card with
// that number; 副卡號 is half of the address and never changes.
Outcome modify(qint64 seq, const CardFields &fields);
// 刪除: removes the main member's card with that number (none: nothing).
Outcome remove(qint64 seq, const QString &card);
// One card of the main member; empty when there is none.
std::optional<CardFields> find(qint64 seq, const QString &card);
// The picker's 更換生日 saves the note it shows.
SqlResult saveRemark(qint64 seq, const QString &card, const QString &remark);

// (In the UI library, SecondaryCardsUi.cpp.)
// The counter's secondary-card button: disables the counter and the main
// menu and shows the picker for the member signed in at the counter.
QWidget *openPicker();

}  // namespace SecondaryCards
