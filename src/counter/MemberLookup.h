#pragma once
// What the two member look-up prompts decide: the top-up prompt (會員卡號,
// Frm_user_input: points, monthly or discount-card top-up) and the
// timed-reading prompt (Frm_user_inputa). A member is found by one key field
// whose value equals the typed text exactly; the field comes from the fixed
// list below, never from typed text. Where several members match, the
// operator chooses; nothing here picks one for them.

#include "db/PostingResult.h"
#include "members/MemberEditorChild.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace MemberLookup {

// The key fields, in the order of the counter's member keys (姓名, 卡號, 電話, 手機, 生日, 身份證); each is the 客戶資料 column searched.
const QStringList &keyFields();
// The field at this position of the list; nullopt outside it.
std::optional<QString> keyField(int index);
inline const QString kPickAField = QStringLiteral("條件選項請勿輸入其它文字");

// A matching member, as the prompts and the chooser show it.
struct Member {
    qint64 rowId = -1;
    QString card, name, memberClass, idNumber;
    QString key;  // the member's value of the searched field
};

// The members whose field equals value exactly, of memberClass (empty: any),
// in the order the database returns them. A failed query is a failure, not
// an empty list.
struct Matches {
    PostingResult result;
    QList<Member> members;
};
Matches find(int field, const QString &value, const QString &memberClass = {});

// ---- top-ups -------------------------------------------------------------------

using TopUp = TopUpKind;

// The candidates of a top-up: a refusal or failure, or the members to serve
// (more than one: the operator chooses). needsConversion: they are 零租
// members a points top-up offers to turn into points members.
struct TopUpSearch {
    PostingResult result;
    QList<Member> members;
    bool needsConversion = false;
};
TopUpSearch searchTopUp(TopUp kind, int field, const QString &value);

inline const QString kConversionTitle = QStringLiteral("零租轉點數");
QString conversionQuestion(int field, const QString &value);
// Turns the one member into a points member: its class, and a 點數會員 row of
// its card with 點數 0 and 折數 100 unless the card has one already (its
// balance stays). One transaction; a member no longer 零租 is refused.
PostingResult convertToPoints(const Member &m);

// The purchase window of a top-up: Frm_user_vipadd, Frm_user_monadd or Frm_user_discadd.
QString purchaseWindow(TopUp kind);

// ---- timed reading -------------------------------------------------------------

// Members of any class whose field equals value; none is refused.
Matches searchReading(int field, const QString &value);

// What the timed-reading window served shows of its member.
struct ReadingFill {
    QString card, memberClass, points;
};
// The fill of a found member: card, class and "0"; a points member's balance
// from its 點數會員 row. A points member without that row is refused, the fill
// (card, 點數, 0) still given; a failed query gives no fill.
struct ReadingOutcome {
    PostingResult result;
    std::optional<ReadingFill> fill;
};
ReadingOutcome readingFill(const Member &m);

// Reading mode 1: the start window, 2: the checkout window; empty otherwise.
QString readingWindow(int readingMode);
// The boxes of that window taking card, class and points.
std::optional<std::array<int, 3>> readingBoxes(int readingMode);

}  // namespace MemberLookup
