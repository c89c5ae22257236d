#pragma once
// The multi-book pick (Frm_user_bkindex) without its window: the searches
// that list a title's or a set's books with their stock and current renter,
// the tick rules, select-all, and the hand-over that chooses the codes the
// counter then scans into the cart one by one. The series-pick start lists
// the cart's books. Read-only; the pick mode is handed in and answered, the
// window keeps it.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace MultiBookPick {

enum Mode { Off = 0, Keyword = 1, Series = 2, SetNumber = 3 };
QString modeCaption(int mode);  // "模式:關鍵引書", "模式:套裝引書", "模式:套書編號"

struct Row {
    QString code;     // 國際書碼 (the item text)
    QString title;    // 中文書名
    QString volume;   // 集數 as shown
    QString stock;    // 庫存 as shown; "0" cannot be picked
    QString renter;   // 租書者: 會員類別 - 卡號 of an open line, "遺失" when none; only for stock 0
    QString author;   // 作者
    bool ticked = false;
    bool pickable() const { return stock != QLatin1String("0"); }
};

struct Listing {
    QList<Row> rows;
    int mode = Series;
    // The first and the last listed volume (TxtIn(0), TxtIn(1)); one row
    // writes only the first, no row neither.
    std::optional<QString> firstVolume, lastVolume;
    QString message;       // the set-number search's refusal or not-found message
    bool unchanged = false; // a refused set number: list, boxes and mode stay
};

// The window's activation: the set of the start book when it has one (套書 > 0),
// else every book of its exact title.
Listing startBookSet(const QString &code, const QString &title);
// "關鍵搜尋": books whose title contains the first three characters of the key.
Listing keyword(const QString &title);
// "套裝搜尋": books of exactly this title.
Listing series(const QString &title);
// "套書編號搜尋": the set typed into Txt2 (a number above 0).
Listing setNumber(const QString &typed);

// The tick rule after a tick: rows out of stock are unticked; the count of ticked rows.
qint64 applyTickRule(QList<Row> &rows);
QString pickedCaption(qint64 n);  // "已選：n本"

// "全選": more than kSelectAllMax rows are refused (the message); otherwise
// every pickable row is ticked and the ticked count answered.
inline constexpr int kSelectAllMax = 100;
struct SelectAll {
    std::optional<QString> refusal;
    qint64 ticked = 0;
};
SelectAll selectAll(QList<Row> &rows);

// The hand-over. In the series and set modes the rows are ticked afresh by
// the volume range (whole numbers, read half to even; a volume with a
// fraction never matches) and, when an author is given, that author alone;
// in keyword mode the operator's ticks stand. Rows out of stock and the start
// book are skipped; the first kMaxCodes codes in list order are handed over
// while count counts them all. A range box that holds no number is refused,
// naming the box, and nothing is handed over.
inline constexpr int kMaxCodes = 500;
struct HandOver {
    std::optional<QString> refusal;
    QStringList codes;
    qint64 count = 0;
};
struct Range {
    QString first, last;  // TxtIn(0), TxtIn(1) as typed
    QString author;       // Txtau
};
HandOver handOver(QList<Row> &rows, int mode, const Range &range, const QString &startCode);

// The series-pick start's list: the station's cart, newest line first.
struct CartBook {
    QString code, title, volume;
};
QList<CartBook> cartBooks();
// The cart's line of a code, when the code is in the station's cart.
std::optional<CartBook> cartBook(const QString &code);

}  // namespace MultiBookPick
