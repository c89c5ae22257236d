#pragma once
// The member history browser's engine (會員 - 內閱 租書記錄): the modes and
// which tabs they switch, the member found by a key field, the member grid
// and its counts, the suspensions, and the contents of the ten record tabs,
// for one card or for every member (the combined view, read a page at a time
// with its totals from aggregate queries). Reads only.

#include "counter/MemberLookup.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QStringList>
#include <array>
#include <optional>

namespace MemberHistory {

// ---- modes ------------------------------------------------------------------

enum Option { MemberOption, WalkInOption, CombinedOption };
inline constexpr int kTabCount = 11;
struct ModeSwitch {
    int selectedTab = 0;
    QList<int> on, off;  // among tabs 0 to 6; tabs 7 to 10 are never switched
};
ModeSwitch modeSwitch(int option);

// ---- the member -------------------------------------------------------------

// The six key fields of the look-up, in the combo's order.
QStringList keyFields();

struct Member {
    QString card, memberClass;
    std::array<QString, 16> boxes;  // Txt(0) to Txt(15)
    QMap<int, QString> stats;       // Label1(index) -> its caption
};
struct Found {
    std::optional<Member> member;
    QString error;  // the query failed (not the same as no member)
    // Several members match the key: the operator chooses among these (no member then).
    QList<MemberLookup::Member> candidates;
};
// The member whose key field (one of keyFields()) equals the value, or,
// where several do, the candidates to choose among.
Found findByKey(int keyField, const QString &value);
Found findByCard(const QString &card);
QString notFoundText(int keyField, const QString &value);
QString pickedNotFoundText(const QString &card);
inline const QString kNoComboItem = QStringLiteral("條件選項請勿輸入其它文字");

// 停租記錄 of the card, newest first, for TxtMsg; "無停租記錄" when none.
QString suspensionsText(const QString &card, QString *error = nullptr);

struct MemberGrid {
    QStringList headers;
    QList<QStringList> rows;
    QString countsLabel;
    QString error;
};
MemberGrid memberGrid();

// ---- the record tabs --------------------------------------------------------

// Whose records: one card, or every member (then the rental lists and grids
// show 卡號 and 類別, and rows come a page at a time).
struct Scope {
    std::optional<QString> card;  // nullopt: every member
    qint64 offset = 0;
    qint64 limit = -1;            // -1: every row
    bool all() const { return !card; }
    // An empty card is bound as an empty text, never as null.
    static Scope of(const QString &card) { return Scope{card.isNull() ? QStringLiteral("") : card, 0, -1}; }
    static Scope everyone(qint64 offset, qint64 limit) { return Scope{std::nullopt, offset, limit}; }
};

struct Tab {
    // What the tab keeps: an empty card stops some loaders before they read.
    enum Keep { Nothing, Everything, Totals } keep = Nothing;
    QStringList headers;
    QList<int> widths;          // list views: twips per column
    QList<QStringList> rows;    // list views: the running number first
    QMap<int, quint32> colours;  // list views: the columns drawn in a colour, 0xRRGGBB
    QStringList lines;          // text lists
    QStringList totals;         // the tab's total boxes, in order
    QString error;
    bool more = false;          // a page: further rows wait
};

Tab pointsPurchases(const Scope &s);  // HFGrid3, Txtco(0)
Tab monthPurchases(const Scope &s);   // HFGrid4, Txtco(1)
Tab onLoan(const Scope &s, const QDate &today);    // LView1, Txtco(2..4)
Tab overdue(const Scope &s, const QDate &today);   // LView2, Txtco(5..7)
// memberClass decides points or money for every row of one member; every
// member's rows are split by their own 會員類別.
Tab returned(const Scope &s, const QString &memberClass);  // HFGrid1, Txtco(8..11)
Tab withdrawn(const Scope &s);        // LView4, Txtco(12)
Tab arrears(const Scope &s);          // List2, Txtco(13)
Tab timedUse(const Scope &s);         // List3, Txtco(14)
Tab merchandise(const Scope &s);      // HFGrid2, Txtco(15)
Tab bookConditions(const Scope &s);   // HFGrid5, Txtco(16)
Tab plans(const Scope &s);            // HFGrid6, Txtco(17)

// The days and fee a line past due has run up by today: |逾期金| a day.
qint64 overdueDays(const QDate &due, const QDate &today);

}  // namespace MemberHistory
