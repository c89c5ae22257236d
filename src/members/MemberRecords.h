#pragma once
// The member record as the member editor keeps it: the values of its boxes,
// the add, change and delete of 客戶資料 with their refusals, the automatic
// card number, the member's secrets and everything the detail
// panel shows of one member. The editor window (Frm_user_add) only moves
// these values in and out of its boxes.

#include "db/ShopDb.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <array>
#include <optional>

struct StaffSessionRecord;

namespace MemberRecords {

// The editor's boxes, as the add and the change write them into 客戶資料.
struct MemberForm {
    QString date;           // Txt(0) 日期: "MM-dd-yyyy" after a clear, as stored once shown
    QString kind;           // Txt(1) 類別
    QString card;           // Txt(2) 卡號
    QString protect;        // Txt(3) 保密: "Y" or "N"
    QString password;       // Txt(4) 密碼 as typed; empty on a change keeps the stored one
    QString name, sex, birthday, idNumber, phone, mobile, email;  // Txt(5) to Txt(11)
    QString address;        // Txt(12) 地址
    QString address2;       // Txt(29) 地址1
    QString remark;         // Txt(13) 備註
    QString pledge;         // Txt(14) 抵押
    QString deposit;        // Txt(15) 押金 (the add only)
    QString discount;       // Txt(16) 折扣
    bool depositPays = false;  // Chk 租扣押
    QString netPassword;    // Txt(17) 網碼 as typed; empty on a change keeps the stored one
    QString right;          // Txt(18) 租權
    QString limit;          // Txt(19) 限本
    QString newLimit;       // Txt(32) 新限本
    bool adultUnlocked = false;  // Chk18 年禁
    QString repeatPrompt;   // Txt(28) 重複提示
    QString depositPrompt;  // Txt(30) 押金提示
    QString department;     // Txt(31) 部門
};

// What an add, change or delete came to. A refusal or failure carries the
// message for the operator; Done carries none.
struct Outcome {
    enum Kind { Done, Refused, Failed } kind = Done;
    QString message;
    bool done() const { return kind == Done; }
};

// The numeric value of a box as number columns receive it: the whole number
// its text begins with (blanks ignored, a sign allowed), 0 when it begins
// with none.
qint64 boxNumber(const QString &text);

// Today as the editor's date box shows it: "MM-dd-yyyy".
QString todayBoxText();
// A date box's text as the date column stores it ("yyyy-MM-dd"); an empty box
// stores null; nullopt when the text reads as no date (nothing is stored).
std::optional<QVariant> storedDate(const QString &boxText);

// The card the cleared editor proposes: the next card of the shop's series
// (ShopSettings.VipCodePrefix, VipCodeLen) that is not stored yet.
QString nextMemberCard();

// The member's secrets (密碼, 網碼) are stored as salted hashes; an empty
// secret stays empty.
QString hashSecret(const QString &secret);
// Whether typed is the stored rental password (密碼) or network password
// (網碼) of the member with this card; false when there is no such member.
bool memberPasswordMatches(const QString &card, const QString &typed);
bool memberNetPasswordMatches(const QString &card, const QString &typed);

// AddMember: refuses an empty card and a card or (non-empty) ID number that a
// stored member already has.
Outcome addMember(const MemberForm &form);
// UpdateMember: the row of selCard takes the boxes (the counters, 租況, 押金,
// 租欠金額, 回饋金 and 編號 stay). Done also when the member has gone meanwhile:
// nothing is written then.
Outcome updateMember(const QString &selCard, const MemberForm &form);
// Why the member of this card may not be deleted ("" when nothing stands in
// the way): books still out in the rentals or their history, reservations,
// books in this station's cart, or the member signed in at this station's
// counter (counterCard, the card of the counter's member panel).
QString deleteRefusal(const QString &card, const QString &counterCard);
// Deletes the member with its own secondary cards and its 點數會員, 包月會員,
// 折數會員 and 會員入方案 rows, in one transaction. Rentals, history and logs
// stay.
Outcome deleteMember(const QString &card);

// The five buttons of the editor that staff rights open.
struct EditorGates {
    bool pointsLog = false;    // DBut(0) 購點記錄: U29
    bool monthLog = false;     // DBut(1) 購包記錄: U30
    bool pointsEdit = false;   // CBut(1) 異動點數: U40
    bool arrearsEdit = false;  // CBut(4) 異動租欠: U41
    bool monthEdit = false;    // CBut(2) 異動包月: U42
};
// The built-in accounts (demonstration and developer) open all five.
EditorGates editorGates(const StaffSessionRecord &staff);

// Everything the detail panel shows of one member.
struct VipDetails {
    bool found = false;
    QVariantMap member;  // the 客戶資料 row by column name (nulls stay null)

    // The member-class line (Label1(24)) and discount end (Label1(32)); an
    // empty optional leaves the label as it stands (a class the shop does not
    // know).
    std::optional<QString> status;
    std::optional<QString> discountEnd;
    QString freeKinds, freeCount, fixedRent;  // Label1(72), (73), (76)
    bool planButton = false;                  // Cmdpjt

    QString suspensions;    // TxtMsg
    QString openRentals;    // Label1(41)
    bool dueDateButton = false;  // Cmdb: books out in either rental table
    std::optional<QString> overdueTotal;  // Label1(43); empty optional: leave it
    std::optional<QString> repaidTotal;   // Label1(44)

    bool hasPlan = false;
    std::array<std::optional<QString>, 9> plan;  // Txtpjt(0..8); an empty optional leaves the box
};
VipDetails vipDetails(const QString &card);

// The texts of a stored column as the boxes show them: null "", whole REAL
// values without decimals.
QString shownValue(const QVariant &v);

// The count labels of the member list.
QString classCountsText();  // Label1(16): "零租：12人,點數：3人, 共：15人"; "" without members
QString stateCountsText(qint64 normal, qint64 other);              // Label1(25)
QString rightCountsText(qint64 may, qint64 never, qint64 always);  // Label1(38)

}  // namespace MemberRecords
