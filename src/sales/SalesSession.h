#pragma once
// The merchandise sales window without its window: the chosen category and
// its items, the line being prepared (entry and book boxes), the shopping
// list, the member and the payment, with the window's operations as calls.
// Each call answers with a PostingResult plus what the caller shows or asks;
// the window shows Entry, Lines, Member and total() afresh and never reads a
// figure, a card or a class back from a box. The total is always the sum of
// the lines.

#include "counter/MemberLookup.h"
#include "core/Money.h"
#include "db/PostingResult.h"
#include "db/SessionAnswer.h"
#include "sales/GoodsCatalogue.h"
#include "sales/SalesLine.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The line being prepared: the entry boxes Txt(0)..Txt(8) and the book boxes TxtBk(1)..TxtBk(6).
struct SalesEntry {
    QString category, name;  // 商品類別, 商品項目
    qint64 unitPrice = 0, quantity = 1, amount = 0, stock = 0, percent = 100, listPrice = 0, discount = 0;
    qint64 itemRowId = -1;   // the goods item picked; -1 none (or a book)
    // The book found by its code: 書碼, 書名 (with the volume), 庫存, 定價, 進折.
    QString bookCode, bookTitle, bookStock, bookListPrice, bookPercent;
    qint64 cost = 0;         // 進價 of the line: the item's 單價 or the book's 進價金額
    QString percentText = QStringLiteral("100");  // the 折數 box as it stands
    std::optional<QString> amountTyped;           // a 金額 typed over the computed one
    std::optional<QString> quantityTyped;         // a 數量 typed that holds no quantity
    bool priceUnset = false;  // the item's 單價 (a book's 定價) is empty or 0: nothing to sell it at
};

struct SalesMember {
    QString card, memberClass;
    QString points;             // the 點數 box: a points member's balance ("0" without a 點數會員 row)
    bool mayPayInPoints = false;
    bool attached() const { return !card.isEmpty(); }
};

// The book look-up's three options.
struct BookScanOptions {
    bool continuous = false;    // 刷書碼連續動作: a found book is added at once
    bool noCategory = true;     // 刷書碼品名不加書類
    bool volume = false;        // 集數
};

// The focus goes to the book code box (ScanBox) or the member key box (CardBox).
struct SalesAnswer : SessionAnswer {
    enum class Ask { None, NoCard } ask = Ask::None;  // answered by checkout(true)
    QList<MemberLookup::Member> choose;  // several members match: the operator picks one (serve)

    explicit operator bool() const { return bool(result); }
};

class SalesSession {
public:
    QList<GoodsCatalogue::Category> Categories;
    QString Category;                      // the category chosen
    QList<GoodsCatalogue::Item> Items;     // its items
    SalesEntry Entry;
    QList<SalesLine> Lines;
    SalesMember Member;
    bool PayInPoints = false;              // 點數結帳 chosen
    BookScanOptions BookOptions;

    qint64 total() const;

    // The categories afresh and the first one chosen (as the window opens).
    SalesAnswer load();
    // Lists the category's items, resets the entry and drops the member (back to cash).
    SalesAnswer chooseCategory(const QString &category);
    // The item of the list by its row id: name, price, stock; the percent back to 100,
    // the quantity kept. A waiting book is dropped from the book boxes.
    SalesAnswer pickItem(qint64 rowId);

    // ---- the entry boxes -------------------------------------------------------
    // The 折數 box as typed: no whole number puts "100" back; the price is recomputed.
    void typePercent(const QString &text);
    void typeName(const QString &text);
    void typeAmount(const QString &text);
    // The 數量 box as typed: a whole number other than 0 (below 0 a return
    // line) is the quantity, capped as ↑加 caps it, and the amount is
    // recomputed; any other text is kept for 確定 to refuse naming the box.
    void typeQuantity(const QString &text);
    void quantityUp();    // ↑加: capped at the stock (1 when the stock is 0)
    void quantityDown();  // ↓減: 1 goes to -1 (a return line)

    // 確定: the entry as a new line, or a refusal (stock 0, no name, amount 0 or no number).
    SalesAnswer add();
    // A book code scanned or typed: the book in stock becomes the entry (and, in
    // continuous mode, a line at once).
    SalesAnswer scanBook(const QString &typed);

    // ---- the list ---------------------------------------------------------------
    static const QStringList &tags();  // |半糖, |無糖, |少冰, |去冰
    // Tag 0..3 moved to the end of each selected line's name; 4 takes every tag off.
    SalesAnswer tag(int index, const QList<qint64> &selected);
    void tick(qint64 lineId, bool ticked);
    void deleteTicked();
    void deleteAll();

    // ---- member and checkout ----------------------------------------------------
    // The members whose field (position in MemberLookup::keyFields(), -1 none)
    // equals value: one is served, several are offered (choose), none is said.
    SalesAnswer lookUpMember(int field, const QString &value);
    SalesAnswer serve(const MemberLookup::Member &m);
    void setPayInPoints(bool on);  // only a points member with a 點數會員 row may
    // 確定結帳: a sale without a card asks first (noCardAgreed answers it).
    SalesAnswer checkout(bool noCardAgreed = false);
    // The receipt's lines, or the refusal of an empty list.
    SalesAnswer receipt(const QDateTime &at, QStringList *lines) const;

    // Book item names: B; B 集:12; {A}B; {A}B 集:12.
    static QString bookLineName(const QString &category, const QString &title, const QString &volume,
                                const BookScanOptions &options);

private:
    enum class Rounding { HalfEven, Truncate };
    void recompute(Rounding rounding);
    void resetEntry();
    void clearBook();
    void clearMember();
    qint64 m_nextLineId = 1;
};
