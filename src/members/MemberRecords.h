#pragma once
// The member record as the member editor keeps it: the values of its boxes,
// the add, change and delete of 客戶資料 with their refusals, the automatic
// card number, the member's secrets and everything the detail
// panel shows of one member. The editor window (Frm_user_add) only moves
// these values in and out of its boxes.

#include "core/Money.h"
#include "db/PostingResult.h"
#include "db/Recordset.h"
#include "db/ShopDb.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <functional>
#include <optional>

struct StaffSessionRecord;

namespace MemberRecords {

// A phone or mobile key of this many characters also finds the numbers ending
// in it; 客戶資料 keeps an index on each number's last characters for it.
inline constexpr int kPhoneTailLength = 4;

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
    QString rebate;         // Txt(27) 回饋金: shown only, never written by the editor
};


// The numeric value of a box as number columns receive it: the whole number
// its text begins with (blanks ignored, a sign allowed), 0 when it begins
// with none.
qint64 boxNumber(const QString &text);

// Today as the editor's date box shows it: "MM-dd-yyyy".
QString todayBoxText();
// A stored date as the date box shows it, the same form as todayBoxText
// ("MM-dd-yyyy"); a text that is no date as it stands.
QString dateBoxText(const QVariant &stored);
// A date box's text as the date column stores it ("yyyy-MM-dd"); an empty box
// stores null; nullopt when the text reads as no date (nothing is stored).
std::optional<QVariant> storedDate(const QString &boxText);

// The card the cleared editor proposes: the next card of the shop's series
// (ShopSettings.VipCodePrefix, VipCodeLen) that no card-keyed table holds
// (客戶資料 nor a deleted member's rows left in the others).
QString nextMemberCard();
// The card-keyed tables (客戶資料 first, then those of CardChange) holding
// rows of this card, compared as the add compares cards (without regard to
// case); nullopt, with the reason in error, when one cannot be read.
std::optional<QStringList> tablesHoldingCard(const QString &card, QString *error = nullptr);
// The prepaid balances of the card that stay in the database after its
// member is deleted, one line each ("點數:120點", "包月:5本 期限:2027-01-31",
// "方案:單本折扣 期限:…"); nullopt, with the reason, when unreadable.
std::optional<QStringList> prepaidBalances(const QString &card, QString *error = nullptr);

// The member's secrets (密碼, 網碼) are stored as salted hashes; an empty
// secret stays empty.
QString hashSecret(const QString &secret);
// Whether typed is the stored rental password (密碼) or network password
// (網碼) of the member with this card; false when there is no such member.
bool memberPasswordMatches(const QString &card, const QString &typed);
bool memberNetPasswordMatches(const QString &card, const QString &typed);

// Why an add was refused, where its caller tells them apart (reason).
enum class AddRefusal { Other, CardKept };
// AddMember: refuses an empty card, an empty name, and a card or (non-empty) ID number that a
// stored member already has (cards and IDs compared without regard to case).
// When other card-keyed tables still hold the card, reuseCard is asked with
// their names; false refuses (reason CardKept, no message). A lookup that
// fails is a failure with its reason, never a duplicate.
PostingResult addMember(const MemberForm &form, const std::function<bool(const QStringList &)> &reuseCard = {});
// The question before an add under a card other tables still hold.
QString reuseCardQuestion(const QString &card, const QStringList &tables);
// UpdateMember: the row of selCard takes the boxes (the counters, 租況, 押金,
// 租欠金額, 回饋金 and 編號 stay). With shown (the boxes as the member was
// shown) only the columns whose box the operator changed are written, so
// another station's save of other columns stays. Done also when the member
// has gone meanwhile: nothing is written then.
PostingResult updateMember(const QString &selCard, const MemberForm &form,
                           const std::optional<MemberForm> &shown = std::nullopt);
// The member's rebate money (回饋金) as stored (0 without a member row);
// nullopt, with the reason, when unreadable.
std::optional<Money> storedRebate(const QString &card, QString *error = nullptr);
// The table each station's counter keeps its signed-in member in (one row,
// + the station suffix; CounterSession writes it), read by the delete.
inline const QString kSignedInTable = QStringLiteral("櫃台登入");
// Why the member of this card may not be deleted ("" when nothing stands in
// the way): books still out in the rentals or their history, reservations,
// open pre-orders (their deposit the member's), a deposit or a debt held (both live in the member row: given back or
// repaid first), books in any station's cart or the member signed in at
// any station's counter (naming the station; counterCard is the card of
// this station's member panel).
QString deleteRefusal(const QString &card, const QString &counterCard);
// Deletes the member row of the card and the secondary cards (會員副卡) whose
// 副卡號 is the card, in one transaction, the member row held and the
// refusals checked again inside it (a member deleted meanwhile is refused
// too). Everything else stays: the class rows (點數會員, 包月會員, 折數會員,
// 會員入方案), rentals, logs and the secondary cards hung on the member's 編號.
PostingResult deleteMember(const QString &card, const QString &counterCard = {});
// The delete's question: the prepaid balances that stay (prepaidBalances),
// the rebate money that goes with the member row, then
// "確定要刪除卡號:<card> ?".
QString deleteQuestion(const QString &card, const QStringList &balances, Money rebate = {});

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
    QString error;       // why the member could not be read ("" when it was, or is not stored)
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

// The fields the editor's find (Cmbdir) offers, in the order of the counter's member keys.
const QStringList &searchFields();
// The card of the first member, in stored order, whose field (one of
// searchFields) holds exactly value; empty when none (or field is another),
// and then error holds why when the search itself failed.
std::optional<QString> findCard(const QString &field, const QString &value, QString *error = nullptr);

// The member list: 類別, 卡號, 姓名, 租況, 生日, 租權 of every member by class
// and card, and what its count labels tell of those rows.
struct MemberList {
    Recordset rows;
    qint64 normal = 0, other = 0;           // 租況 普通, anything else
    qint64 may = 0, never = 0, always = 0;  // 租權 1 可停租, 2 不停租, 3 永停租
};
MemberList memberList();
// The same columns of the members whose 姓名 holds name, by card; the
// characters that would act as wildcards or quotes are dropped from name.
Recordset membersNamed(const QString &name);

// What the cleared editor shows for a new member: today, class 零租, the
// shop's network password, the next free card and the usual defaults.
MemberForm newMemberForm();

// The count labels of the member list.
QString classCountsText();  // Label1(16): "零租：12人,點數：3人, 共：15人"; "" without members
QString stateCountsText(qint64 normal, qint64 other);              // Label1(25)
QString rightCountsText(qint64 may, qint64 never, qint64 always);  // Label1(38)

}  // namespace MemberRecords
