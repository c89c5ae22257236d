#pragma once
// Membership-fee plans: the shop's plans (會員方案, kept by Frm_user_vippjtset),
// a member's current plan (會員入方案, one row per card) and the log of every
// join and renewal (會員入方案記錄, the plan-fee income the shift accounts
// count). PlanMembership is the engine of the fee plan window Frm_user_vippjt:
// it holds the member, the picked plan and its term, says which operation the
// shop offers, and joins or renews in one transaction. Free of widgets.

#include "db/PostingResult.h"
#include "db/Recordset.h"
#include "db/RowIdTable.h"
#include "settings/RuleControlMap.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

namespace FeePlans {

// 會員方案, listed by 方案 (the row id breaks ties).
const RowIdTable &table();

// The kinds 0 to 4: the name every window shows ("純收會費" ...; empty
// outside 0..4), the editor's option caption ("0:純收會費" ...), the kind
// of a name, and the name's colour (none for kind 0: the button text's).
constexpr int kKinds = 5;
QString kindText(qint64 kind);
QString kindOption(int kind);
std::optional<int> kindOf(const QString &text);
using Rgb = std::array<int, 3>;  // red, green, blue
std::optional<Rgb> kindColour(int kind);
std::optional<Rgb> kindColourOf(const QString &text);
// 模式: 0 "有限", anything else "無限".
QString modeText(qint64 mode);
QString modeText(const QVariant &stored);

// The six values a plan may set, in their column order, and the boxes of the
// editor (Txt(3) to Txt(8)) and of the fee plan window (Txt(4) to Txt(9))
// that show them.
const std::array<QString, 6> &valueColumns();
// The editor's boxes a kind may type into (3 to 8).
QList<int> kindBoxes(int kind);
// Every box of the editor that can be typed into for a kind and term mode:
// the fee (1), the months (2) of a limited plan, the kind's boxes.
QList<int> enabledBoxes(int kind, bool limited);

// ---- the plan editor ----------------------------------------------------------

// Txt(0) 方案, Txt(1) 會費, Opta 模式 (first option 期限型 = 0), Txt(2) 月數,
// Txt(3..8) the six values.
const QList<ControlColumn> &controlMap();
// 清欄位: every box "0", 無限型, kind 0.
RuleControls clearedControls();
// The first box holding no whole number of 0 or more, in the panel's order,
// the message naming its field; then (儲存) the pick.
QString refusal(const RuleControls &controls, bool change, bool picked);
// The columns a save writes: the values of other kinds and the months of an
// unlimited plan as 0, whatever their boxes hold.
QHash<QString, QString> rowTexts(const RuleControls &controls);
QList<QPair<QString, int>> listHeaders();
QStringList listCells(const Recordset &plan);
const RuleEditorEngine &editor();

// ---- the rules of joining ---------------------------------------------------------

// A plan's term as the window shows and stores it: none (an unlimited plan),
// a date, or the member's current term kept (it is no date the program can read).
struct Term {
    enum Kind { None, Date, Kept } kind = None;
    QDate date;
    bool operator==(const Term &o) const { return kind == o.kind && date == o.date; }
};
// Unlimited: none. Limited: today + months when the current term is empty,
// the later of the current term and today + months when it is a date
// (MembershipPurchase::termEnd), kept when it is anything else.
Term termOf(bool limited, qint64 months, const QVariant &currentTerm, const QDate &today);

// Which of 加入方案 and 續入方案 the shop offers: a join without a plan, a
// renewal with one; a 包月 member only a 純收會費 plan (kind 0), once one is
// picked.
struct Offer {
    bool join = false;
    bool renew = false;
    bool operator==(const Offer &o) const { return join == o.join && renew == o.renew; }
};
Offer offer(bool hasPlan, const QString &memberClass, std::optional<int> pickedKind);

// ---- the fee plan window's engine ------------------------------------------------------

class PlanMembership {
public:
    enum Refusal { NoPick = 1, NotOffered, HasPlan, NoPlan, NoMember, DiscountCard, ChangedElsewhere, PlanGone };

    struct Plan {  // a row of 會員方案 as picked
        qint64 rowId = -1;
        int kind = 0;
        qint64 fee = 0;
        int mode = 1;
        qint64 months = 0;
        std::array<qint64, 6> values{};
    };
    struct Current {  // the member's 會員入方案 row (the first of the card)
        bool hasPlan = false;
        qint64 rowId = -1;
        QString kind, mode, term;  // as shown: kind name, 有限/無限, yyyy-MM-dd or the stored text
        QVariant storedTerm;
        std::array<QString, 6> values;
    };
    struct HistoryRow {  // one row of 會員入方案記錄, as the grid shows it
        qint64 rowId = -1;
        QStringList cells;  // 員工, 日期, 卡號, 方案, 會費, 模式, 月數, 期限, then the six values
        QString detailDate, detailTerm;  // yyyy-MM-dd hh:mm:ss, yyyy-MM-dd
    };

    // The card and the class the member form shows; the class decides the
    // offer until the member is read.
    void setMember(const QString &card, const QString &memberClass);
    const QString &card() const { return m_card; }
    const QString &memberClass() const { return m_class; }

    // The member's plan and history afresh; a member with a plan needs a new
    // pick (the picked plan is dropped). A failed read is reported.
    PostingResult load();
    const Current &current() const { return m_current; }
    const QList<HistoryRow> &history() const { return m_history; }
    qint64 feeTotal() const { return m_feeTotal; }
    static QStringList historyHeaders();

    // A plan of the list picked by its row id, with its term for this member
    // today; a plan deleted meanwhile is refused.
    PostingResult pick(qint64 planRowId, const QDate &today);
    const std::optional<Plan> &picked() const { return m_picked; }
    const Term &pickedTerm() const { return m_term; }
    // The term box: the picked term, or the current term while it is kept.
    QString termText() const;

    Offer offer() const;

    // One transaction each: the member's plan row and its log row. The offer
    // rule is the engine's: a join of a member with a plan, a renewal of one
    // without, a 包月 member's plan other than 純收會費, a member not on file or
    // with a discount card are refused with nothing written. Two stations
    // joining one card leave one plan row: the member row is locked first and
    // the insert checks in the same statement that the card has none. A
    // renewal whose stored term changed since the pick is refused.
    PostingResult join(const QDateTime &now);
    PostingResult renew(const QDateTime &now);

    static QString pickFirstMessage();
    static QString lostMessage(const QString &card);

private:
    PostingResult post(bool joining, const QDateTime &now);

    QString m_card, m_class;
    Current m_current;
    QList<HistoryRow> m_history;
    qint64 m_feeTotal = 0;
    std::optional<Plan> m_picked;
    Term m_term;
};

}  // namespace FeePlans
