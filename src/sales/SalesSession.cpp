/*
 * Holds the state of one sales window: the chosen category and its items, the entry being
 * prepared, the shopping list and the member being served. Picking an item or scanning a book
 * fills the entry, the type and quantity methods adjust it, and add() checks it and copies it into
 * the list. checkout() hands the list and the member to PostSale and clears up after a posted
 * sale. Steps that can be refused return a SalesAnswer carrying the result, the message, the
 * question to ask or the box to focus, and the caller acts on it.
 */
#include "sales/SalesSession.h"

#include "core/Clock.h"
#include "core/FieldReader.h"
#include "core/Msg.h"
#include "core/NumberBox.h"
#include "core/NumberText.h"
#include "core/Records.h"
#include "db/QueryFacade.h"
#include "sales/PostSale.h"
#include "sales/SalesReceipt.h"

#include <limits>

namespace {
// The member class for which serve() looks up a points balance.
const QString kPointsClass = QStringLiteral("點數");
constexpr qint64 kMaxPercent = 1000000;

// The range of a signed 16-bit number, -32768 to 32767, both ends included.
bool fitsUnitPrice(qint64 v)
{
    return v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max();
}
}  // namespace

qint64 SalesSession::total() const
{
    return PostSale::total(Lines);
}

// A failed read leaves the categories, items and entry as they were. An empty catalogue clears
// them, and otherwise the first category is chosen, which also detaches the member.
SalesAnswer SalesSession::load()
{
    SalesAnswer a;
    GoodsCatalogue::Categories found = GoodsCatalogue::categories();
    if (!found.result) {
        a.result = found.result;
        a.say(found.result.message);
        return a;
    }
    Categories = found.rows;
    if (Categories.isEmpty()) {
        Category.clear();
        Items.clear();
        resetEntry();
        return a;
    }
    return chooseCategory(Categories.first().name);
}

// The entry and the member are reset even when the items cannot be read, so nothing from the
// previous category stays in the boxes. The shopping list is kept. Category must be set before
// resetEntry(), which copies it into the entry.
SalesAnswer SalesSession::chooseCategory(const QString &category)
{
    SalesAnswer a;
    Category = category;
    GoodsCatalogue::Items found = GoodsCatalogue::items(category);
    Items = found.rows;
    if (!found.result) {
        a.result = found.result;
        a.say(found.result.message);
    }
    resetEntry();
    clearMember();
    return a;
}

SalesAnswer SalesSession::pickItem(qint64 rowId)
{
    SalesAnswer a;
    // The name from the loaded list serves the message alone: a row that is gone can no longer
    // supply its own.
    QString listed;
    for (const GoodsCatalogue::Item &i : Items)
        if (i.rowId == rowId)
            listed = i.name;
    // Read afresh instead of taken from Items, because price and stock may have changed since the
    // list was loaded. Until this read succeeds the entry is not touched.
    const GoodsCatalogue::ItemRead read = GoodsCatalogue::item(rowId);
    if (!read.result) {
        a.result = read.result;
        a.say(read.result.message);
        return a;
    }
    if (!read.item) {
        a.result = PostingResult::refusal(QStringLiteral("系統未找到〔商品項目：") + listed
                                          + QStringLiteral("〕詳細資料."));
        a.say(a.result.message);
        return a;
    }
    const GoodsCatalogue::Item &item = *read.item;
    // A goods pick leaves no book waiting: its code would otherwise go with the goods line.
    clearBook();
    Entry.category = item.category;
    Entry.name = item.name;
    Entry.itemRowId = item.rowId;
    Entry.listPrice = item.price.value_or(0);
    // Remembers that the zero comes from the item and not from a percent, so add() can tell the
    // user to set a price.
    Entry.priceUnset = Entry.listPrice == 0;
    Entry.cost = Entry.listPrice;
    Entry.stock = item.stock.value_or(0);
    Entry.percent = 100;
    Entry.percentText = QStringLiteral("100");
    Entry.discount = 0;
    // Set before recompute(), which keeps the standing unit price when the new one does not fit 16
    // bits. A price of 40000 therefore stays 40000 instead of leaving the previous item's price.
    // The quantity is not reset: with 3 in the box and a price of 40 the amount becomes 120.
    Entry.unitPrice = Entry.listPrice;
    recompute(Rounding::Truncate);
    return a;
}

// Derives unit price, amount and discount from list price, percent and quantity. List price 200 at
// 90 percent and quantity 3 gives unit 180, amount 540 and discount 60. Where the division leaves
// a remainder the rounding counts: 35 at 90 percent is 3150 / 100, which Truncate makes 31.
void SalesSession::recompute(Rounding rounding)
{
    const qint64 product = Entry.listPrice * Entry.percent;
    const qint64 unit = rounding == Rounding::HalfEven ? Money::divide(product, 100) : product / 100;
    // A unit price the 16-bit box cannot hold is not taken; the old one stands.
    if (fitsUnitPrice(unit))
        Entry.unitPrice = unit;
    // The amount multiplies the already rounded unit price, so it agrees with the unit price and
    // quantity shown on the line.
    Entry.amount = Entry.quantity * Entry.unitPrice;
    Entry.discount = Entry.listPrice * Entry.quantity - Entry.amount;
    // A recalculation replaces an amount typed by hand, so such an amount has to be typed after
    // percent and quantity.
    Entry.amountTyped.reset();
}

// Empties the entry for the current category; the shopping list and the member are not touched.
void SalesSession::resetEntry()
{
    clearBook();
    Entry.cost = 0;
    Entry.category = Category;
    Entry.name.clear();
    Entry.unitPrice = Entry.amount = Entry.stock = Entry.listPrice = Entry.discount = 0;
    Entry.quantity = 1;
    Entry.quantityTyped.reset();
    Entry.percent = 100;
    Entry.percentText = QStringLiteral("100");
    Entry.itemRowId = -1;
    Entry.amountTyped.reset();
    Entry.priceUnset = false;
}

// An empty bookCode is what makes add() treat the entry as goods. Name, prices and stock stay, so
// callers reset those themselves where needed.
void SalesSession::clearBook()
{
    Entry.bookCode.clear();
    Entry.bookTitle.clear();
    Entry.bookStock.clear();
    Entry.bookListPrice.clear();
    Entry.bookPercent.clear();
}

// Both go together, so a choice to pay in points cannot pass from one customer to the next.
void SalesSession::clearMember()
{
    Member = SalesMember{};
    PayInPoints = false;
}

// Text that is no whole number, or lies beyond the limit, puts both the value and the box back to
// 100: "85" is taken as 85, "abc" becomes 100.
void SalesSession::typePercent(const QString &text)
{
    std::optional<qint64> v = NumberText::wholeNumber(text);
    // No bounds of its own, but a percent past any price's reach is no number.
    if (v && (*v > kMaxPercent || *v < -kMaxPercent))
        v.reset();
    Entry.percent = v.value_or(100);
    Entry.percentText = v ? text : QStringLiteral("100");
    recompute(Rounding::HalfEven);
}

void SalesSession::typeName(const QString &text)
{
    Entry.name = text;
}

void SalesSession::typeAmount(const QString &text)
{
    // The text is kept even when it is no number; Entry.amount then holds its old value and add()
    // refuses the line by this text.
    Entry.amountTyped = text;
    if (const std::optional<qint64> v = NumberText::wholeNumber(text))
        Entry.amount = *v;
}

namespace {
// Negative counts are let through for returns. Zero passes the reader as well, so the callers deal
// with it.
FieldReader::Field quantityField()
{
    return FieldReader::count(QStringLiteral("數量"), -FieldReader::kMaxCount, FieldReader::kMaxCount);
}
}  // namespace

void SalesSession::typeQuantity(const QString &text)
{
    const FieldReader::Reading r = FieldReader::read(quantityField(), text);
    // Entry.quantity keeps its last good value while the rejected text is stored, which makes
    // add() refuse until a usable quantity replaces it.
    if (!r || r.whole == 0) {
        Entry.quantityTyped = text;
        return;
    }
    Entry.quantityTyped.reset();
    // As ↑加 does, never past the stock (1 when the stock is 0).
    Entry.quantity = r.whole > 0 && Entry.stock <= r.whole ? (Entry.stock > 0 ? Entry.stock : 1) : r.whole;
    recompute(Rounding::HalfEven);
}

void SalesSession::quantityUp()
{
    Entry.quantityTyped.reset();
    qint64 q = Entry.quantity + 1;
    // With a stock of 5, a quantity of 4 goes to 5 and then stays there.
    if (Entry.stock <= q)
        q = Entry.stock > 0 ? Entry.stock : 1;
    Entry.quantity = q;
    recompute(Rounding::HalfEven);
}

void SalesSession::quantityDown()
{
    Entry.quantityTyped.reset();
    const qint64 q = Entry.quantity - 1;
    // Zero is skipped: from 1 the quantity goes straight to -1, which starts a return.
    Entry.quantity = q == 0 ? -1 : q;
    recompute(Rounding::HalfEven);
}

// The checks run in a fixed order and the first that fails gives the message. A refusal leaves
// both the list and the entry unchanged, so the user can correct the box and try again.
SalesAnswer SalesSession::add()
{
    SalesAnswer a;
    auto refuse = [&a](const QString &text) {
        a.result = PostingResult::refusal(text);
        a.say(text);
        return a;
    };
    // This also catches an entry nothing was picked for, since resetEntry() leaves the stock at 0.
    if (Entry.stock == 0)
        return refuse(QStringLiteral("庫存數為 0 , 無法置入〔購物清單列表〕"));
    if (Entry.name.isEmpty())
        return refuse(QStringLiteral("商品項目名稱不可空白"));
    // The name as typed goes into the sale's rows and the shift's reports: a
    // control character (a NUL the server refuses the checkout for) is refused.
    if (const QString why = FieldReader::controlRefusal(QStringLiteral("商品項目"), Entry.name); !why.isEmpty())
        return refuse(why);
    if (Entry.quantityTyped) {
        const FieldReader::Reading r = FieldReader::read(quantityField(), *Entry.quantityTyped);
        // The stored text was either unreadable or zero, so one that reads well here can only be
        // zero.
        return refuse(r ? QStringLiteral("數量不可為 0 , 無法新增到〔購物列表〕") : r.refusal);
    }
    if (Entry.amountTyped && !NumberText::wholeNumber(*Entry.amountTyped))
        return refuse(NumberBox::refusal(NumberBox::Kind::Whole, QStringLiteral("金額"), *Entry.amountTyped));
    // A negative line is a return; only the size of a line, and of the list
    // with it, is bounded, so no total the checkout posts can wrap around.
    const FieldReader::Field line = PostSale::lineField();
    // The computed amount goes through the reader as text, so a calculated and a typed amount meet
    // the same limits and the same wording.
    if (const FieldReader::Reading r = FieldReader::read(line, QString::number(Entry.amount)); !r)
        return refuse(r.refusal);
    if (Entry.amount == 0) {
        // A price never set is said as such: the item's 單價 (a book's 定價) is to be set, or a 金額 typed.
        if (Entry.priceUnset && !Entry.amountTyped)
            return refuse(QStringLiteral("〔") + Entry.name +
                          (Entry.bookCode.isEmpty() ? QStringLiteral("〕沒有設定單價(商品設定中為空白或 0)")
                                                    : QStringLiteral("〕沒有設定定價(書籍資料中為空白或 0)")) +
                          QStringLiteral(",購買金額是 0 , 無法新增到〔購物列表〕;請先設定價格,或在〔金額〕輸入售價."));
        return refuse(QStringLiteral("購買金額不可為 0 , 無法新增到〔購物列表〕"));
    }
    // A trial copy takes the new amount, the one field checkedTotal() looks at, so Lines stays as
    // it is if the sum is refused.
    QList<SalesLine> with = Lines;
    with.append(SalesLine{});
    with.back().amount = Entry.amount;
    if (!PostSale::checkedTotal(with))
        return refuse(PostSale::totalOutOfRangeMessage() + QStringLiteral(",無法新增到〔購物列表〕"));
    SalesLine l;
    // The number is used up only once all checks have passed; tick() and tag() find a line by it.
    l.id = m_nextLineId++;
    l.category = Entry.category;
    l.name = Entry.name;
    l.unitPrice = Entry.unitPrice;
    l.quantity = Entry.quantity;
    l.amount = Entry.amount;
    l.bookCode = Entry.bookCode;
    l.percent = Entry.percent;
    l.listPrice = Entry.listPrice;
    l.discount = Entry.discount;
    l.cost = Entry.cost;
    // PostSale::post() lowers the stock of any line with a row id of 0 or more, so a book line
    // must carry -1 to leave the goods table alone.
    l.itemRowId = Entry.bookCode.isEmpty() ? Entry.itemRowId : -1;
    Lines.append(l);
    if (!Entry.bookCode.isEmpty()) {
        // The book goes with this line alone; the entry stays for another goods line.
        clearBook();
        Entry.itemRowId = -1;
    }
    return a;
}

// Category "A", title "B" and volume "3" give "{A}B 集:3" with the volume option on; noCategory
// drops the part in braces.
QString SalesSession::bookLineName(const QString &category, const QString &title, const QString &volume,
                                   const BookScanOptions &options)
{
    const QString suffix = options.volume ? QStringLiteral(" 集:") + volume : QString();
    return (options.noCategory ? QString() : QStringLiteral("{") + category + QStringLiteral("}")) + title + suffix;
}

// Looks up a book in stock by its code and fills the entry from it. Apostrophes are dropped first,
// and if nothing is left the entry stays untouched. Where several rows share the code, the one
// with the lowest row id is taken.
SalesAnswer SalesSession::scanBook(const QString &typed)
{
    SalesAnswer a;
    QString code = typed;
    code.remove(QLatin1Char('\''));
    if (code.isEmpty())
        return a;
    // Set before the read, so the cursor returns to the scan box after a failure or a miss too,
    // ready for the next scan.
    a.focus = SalesAnswer::Focus::ScanBox;
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 國際書碼, 書名, 集數, 類別, 定價, 庫存, 進價折數, 進價金額 FROM 店內書籍 "
                       "WHERE 國際書碼 = ? AND 庫存 >= 1 ORDER BY %1").arg(kRowId),
        {code});
    if (!rs.ok()) {
        a.result = PostingResult::failure(rs.error());
        a.say(rs.error());
        return a;
    }
    if (rs.isEOF()) {
        clearBook();
        Entry.cost = 0;
        Entry.listPrice = 0;
        // Must be noted before the percent is overwritten. The recompute() below then works from a
        // list price of 0 and brings unit price and amount to 0.
        const bool percentChanged = Entry.percent != 100;
        Entry.percent = 100;
        Entry.percentText = QStringLiteral("100");
        Entry.discount = 0;
        if (percentChanged)
            recompute(Rounding::HalfEven);
        a.result = PostingResult::refusal(QStringLiteral("系統未找到書碼:") + code + QStringLiteral(" (或庫存量=0)"));
        a.say(a.result.message, Msg::Information);
        return a;
    }
    const QString volume = rs.isNull(QStringLiteral("集數")) ? QString() : rs.money(QStringLiteral("集數")).text();
    const Money listPrice = rs.money(QStringLiteral("定價"));
    Entry.bookCode = rs.text(QStringLiteral("國際書碼"));
    Entry.bookTitle = rs.text(QStringLiteral("書名")) + (BookOptions.volume ? QStringLiteral(" 集:") + volume : QString());
    Entry.bookStock = rs.text(QStringLiteral("庫存"));
    Entry.bookListPrice = listPrice.text();
    Entry.bookPercent = rs.text(QStringLiteral("進價折數"));
    Entry.name = bookLineName(rs.text(QStringLiteral("類別")), rs.text(QStringLiteral("書名")), volume, BookOptions);
    Entry.listPrice = listPrice.roundedToWhole();
    Entry.priceUnset = Entry.listPrice == 0;
    // A book without a purchase price costs its list price, as the start of day completes old rows.
    Entry.cost = rs.isNull(QStringLiteral("進價金額")) ? Entry.listPrice : rs.integer(QStringLiteral("進價金額"));
    // As in pickItem(), the list price stands as the unit price should the computed one not fit 16
    // bits.
    Entry.unitPrice = Entry.listPrice;
    Entry.stock = rs.integer(QStringLiteral("庫存"));
    Entry.quantity = 1;
    Entry.amount = Entry.listPrice;
    Entry.category = rs.text(QStringLiteral("類別"));
    Entry.discount = 0;
    Entry.itemRowId = -1;
    Entry.amountTyped.reset();
    // Continuous scanning puts the book on the list at once: with 90 percent in force, a list
    // price of 300 is added at 270. The answer of add() is passed on, so its refusals reach the
    // user as well.
    if (BookOptions.continuous) {
        // The percent typed before stays in force for every book scanned this way.
        recompute(Rounding::HalfEven);
        SalesAnswer added = add();
        added.focus = SalesAnswer::Focus::ScanBox;
        return added;
    }
    // Outside continuous scanning each book starts at full price and waits in the entry for add().
    Entry.percent = 100;
    Entry.percentText = QStringLiteral("100");
    recompute(Rounding::HalfEven);
    return a;
}

const QStringList &SalesSession::tags()
{
    static const QStringList all{QStringLiteral("|半糖"), QStringLiteral("|無糖"), QStringLiteral("|少冰"),
                                 QStringLiteral("|去冰")};
    return all;
}

// An index into tags() sets that tag on the selected lines; the index one past the last tag strips
// them all. Any other index changes nothing.
SalesAnswer SalesSession::tag(int index, const QList<qint64> &selected)
{
    SalesAnswer a;
    if (Lines.isEmpty()) {
        a.result = PostingResult::refusal(QStringLiteral("購物清單列表為 0 件,無法執行!!"));
        a.say(a.result.message, Msg::Information, QStringLiteral("提示"));
        return a;
    }
    if (index < 0 || index > tags().size())
        return a;
    for (SalesLine &l : Lines) {
        if (!selected.contains(l.id) || l.name.isEmpty())
            continue;
        if (index == tags().size()) {
            for (const QString &t : tags())
                l.name.remove(t);
        } else {
            // Removing before appending keeps a tag from doubling: "Tea|半糖|少冰" given |半糖 again
            // becomes "Tea|少冰|半糖".
            l.name.remove(tags().at(index));
            l.name += tags().at(index);
        }
    }
    return a;
}

void SalesSession::tick(qint64 lineId, bool ticked)
{
    for (SalesLine &l : Lines)
        if (l.id == lineId)
            l.ticked = ticked;
}

void SalesSession::deleteTicked()
{
    Lines.removeIf([](const SalesLine &l) { return l.ticked; });
}

void SalesSession::deleteAll()
{
    Lines.clear();
}

SalesAnswer SalesSession::lookUpMember(int field, const QString &value)
{
    SalesAnswer a;
    // Points payment is withdrawn before the lookup starts, so neither a failed lookup nor a
    // pending choice leaves it switched on. The card already attached stays through those cases
    // and is dropped when the search finds nobody.
    PayInPoints = false;
    Member.mayPayInPoints = false;
    const std::optional<QString> name = MemberLookup::keyField(field);
    if (!name) {
        a.result = PostingResult::refusal(QStringLiteral("不正確的〔查尋項目〕,系統無法正確找尋客戶資料!!"));
        a.say(a.result.message);
        return a;
    }
    a.focus = SalesAnswer::Focus::CardBox;
    const MemberLookup::Matches found = MemberLookup::find(field, value);
    if (!found.result) {
        a.result = found.result;
        a.say(found.result.message);
        return a;
    }
    if (found.members.isEmpty()) {
        clearMember();
        a.result = PostingResult::refusal(QStringLiteral("系統無法找到指定〔") + *name + QStringLiteral("=") + value
                                          + QStringLiteral("〕的客戶資料"));
        a.say(a.result.message);
        return a;
    }
    if (found.members.size() > 1) {
        // With several matches nobody is served yet; the caller lets the user choose and passes
        // the choice to serve().
        a.choose = found.members;
        return a;
    }
    SalesAnswer served = serve(found.members.first());
    served.focus = SalesAnswer::Focus::CardBox;
    return served;
}

SalesAnswer SalesSession::serve(const MemberLookup::Member &m)
{
    SalesAnswer a;
    clearMember();
    Member.card = m.card;
    Member.memberClass = m.memberClass;
    if (Member.memberClass != kPointsClass || Member.card.isEmpty())
        return a;
    // Shown when the member has the points class but no account row; paying in points then stays
    // barred.
    Member.points = QStringLiteral("0");
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = ?"), {Member.card});
    if (!rs.ok()) {
        a.result = PostingResult::failure(rs.error());
        a.say(rs.error());
        return a;
    }
    if (!rs.isEOF()) {
        Member.points = rs.isNull(QStringLiteral("點數")) ? QString() : rs.money(QStringLiteral("點數")).text();
        Member.mayPayInPoints = true;
    }
    return a;
}

void SalesSession::setPayInPoints(bool on)
{
    // Switching on has no effect unless serve() found a points account for the current member.
    PayInPoints = on && Member.mayPayInPoints;
}

// Without a member this takes two calls: the first returns the question and posts nothing, the
// second comes with noCardAgreed set once the user has said yes.
SalesAnswer SalesSession::checkout(bool noCardAgreed)
{
    SalesAnswer a;
    if (Lines.isEmpty()) {
        a.result = PostingResult::refusal(QStringLiteral("購物清單列表為 0 件,無法〔交易結帳〕!!"), PostSale::EmptyList);
        a.say(a.result.message);
        return a;
    }
    if (!Member.attached() && !noCardAgreed) {
        a.ask = SalesAnswer::Ask::NoCard;
        a.question = {QStringLiteral("確定不記錄〔會員卡號〕？"), Msg::NoIcon, QStringLiteral("系統確認提示")};
        a.buttons = Msg::YesNo;
        return a;
    }
    // The sale works on copies. If post() refuses or fails, the list, the member and the entry
    // remain for another attempt.
    PostSale sale;
    sale.lines = Lines;
    sale.card = Member.card;
    sale.inPoints = PayInPoints && Member.mayPayInPoints;
    sale.staff = StaffSession.StaffName;
    sale.day = Clock::todayText();
    a.result = sale.post();
    if (!a.result) {
        a.say(a.result.message, a.result.failed() ? Msg::Critical : Msg::NoIcon);
        return a;
    }
    // chooseCategory() rereads the items, so the list shows the stock after the sale, and it
    // detaches the member. Its own result is replaced by that of the posting: if the reread fails,
    // the message is still shown, but the sale must not look unposted and be checked out again.
    const PostingResult posted = a.result;
    SalesAnswer reset = chooseCategory(Category);
    Lines.clear();
    reset.result = posted;
    return reset;
}

// Works from the current list, so it has to be called before checkout() empties it. On a refusal
// *lines is left as it was; otherwise lines must point to a list.
SalesAnswer SalesSession::receipt(const QDateTime &at, QStringList *lines) const
{
    SalesAnswer a;
    if (Lines.isEmpty()) {
        a.result = PostingResult::refusal(SalesReceipt::kEmptyList);
        a.say(SalesReceipt::kEmptyList, Msg::Information, QStringLiteral("提示"));
        return a;
    }
    *lines = SalesReceipt::lines(at, {ShopSettings.ShopName, ShopSettings.ShopTel, ShopSettings.ShopAddr,
                                      StaffSession.StaffName},
                                 Member.card, Lines, total());
    return a;
}
