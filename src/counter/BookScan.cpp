/*
 * Looks up a scanned book and decides whether it may go on a rental: deposit, book limits, earlier
 * rental, condition, age and the in-shop period. readBook turns the catalogue row into a Book,
 * whose fields the condition, age and in-shop checks then read. Only readBook and rentedBefore
 * query the database; the others work from the values handed to them. Tests and their message
 * texts are mostly separate functions, so the caller picks the order of the checks and what to do
 * with an answer.
 */
#include "counter/BookScan.h"

#include "core/RocDate.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"

namespace BookScan {

namespace {
// Compared exactly with the member's class; it exempts the walk-in reader from both book limits
// and from inShopOnly. BookReturn::kWalkInClass holds the same text.
const QString kWalkIn = QStringLiteral("內閱");
}  // namespace

// The braces fill BookTerms by position, so this order has to follow its field order.
FeeQuote::BookTerms Book::terms() const
{
    return {category, listPrice, created, fixedTakeOut, fixedInShop, fixedFor};
}

// nullopt covers both an unknown code and a failed read; error is written only on failure and not
// cleared otherwise, so pass an empty string to tell them apart. When several rows share the code,
// the lowest rid wins, as in rentedBefore's subqueries.
std::optional<Book> readBook(const QString &code, QString *error)
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 店內書籍 WHERE 國際書碼 = ? ORDER BY rid"), {code});
    if (!rs.ok() && error)
        *error = rs.error();
    if (rs.isEOF())
        return std::nullopt;
    Book b;
    b.code = rs.text(QStringLiteral("國際書碼"));
    b.shopCode = rs.text(QStringLiteral("店內書碼"));
    b.title = rs.text(QStringLiteral("書名"));
    // From here the title may differ from the stored 書名, so it can't serve as a lookup key.
    if (rs.integer(QStringLiteral("完篇")) == 1)
        b.title += QStringLiteral("(完)");
    b.volume = rs.money(QStringLiteral("集數"));
    b.category = rs.text(QStringLiteral("類別"));
    b.shelf = rs.text(QStringLiteral("櫃位"));
    b.stock = rs.integer(QStringLiteral("庫存"));
    b.created = rs.date(QStringLiteral("建檔日期"));
    // 0 is a real limit (held on the filing day until the release time), so an empty column
    // becomes -1, which inShopOnly takes as no restriction.
    b.inShopDays = rs.isNull(QStringLiteral("借出")) ? -1 : rs.integer(QStringLiteral("借出"));
    b.releaseTime = StoredDate::time(rs.value(QStringLiteral("時間")));
    b.listPrice = rs.money(QStringLiteral("定價"));
    b.adultsOnly = rs.integer(QStringLiteral("年禁")) == 1;
    b.condition = rs.integer(QStringLiteral("書況"));
    b.fixedTakeOut = rs.integer(QStringLiteral("租金"));
    b.fixedInShop = rs.integer(QStringLiteral("內租金"));
    b.fixedFor = rs.integer(QStringLiteral("對象"));
    b.noDiscount = rs.isNull(QStringLiteral("折扣")) ? QString() : rs.text(QStringLiteral("折扣"));
    return b;
}

// The member class picks which amount counts as paid: the typed deposit for 零租 and 包月, the
// remaining points for 點數; other classes are not stopped. A standing deposit above zero is enough
// by itself, so a 點數 member with 0 points and 100 standing passes.
bool depositMissing(const DepositGate &g)
{
    if (g.depositWarn != QStringLiteral("Y") || g.bkco != 1 || g.bkcoinfb != 0)
        return false;
    Money paid;
    if (g.memberClass == QStringLiteral("零租") || g.memberClass == QStringLiteral("包月"))
        paid = g.typedDeposit;
    else if (g.memberClass == QStringLiteral("點數"))
        paid = g.pointsLeft;
    else
        return false;
    return paid <= Money() && g.pledge == QStringLiteral("押金") && g.standingDeposit <= Money();
}

QString depositMessage()
{
    return QStringLiteral("請先輸入本次押金後,再刷書碼!!\n或將{F8押物設定:無}");
}

QString depositTitle()
{
    return QStringLiteral("押金");
}

// A limit of 0 or less means none. Reaching the limit already refuses: with limit 5 and 3 books
// out, 1 cart line passes (4) and 2 refuse (5).
bool overBookLimit(qint64 limit, qint64 booksOut, qint64 cartLines, const QString &memberClass)
{
    return limit > 0 && memberClass != kWalkIn && cartLines + booksOut >= limit;
}

QString bookLimitMessage(const QString &card, const QString &name, qint64 limit, qint64 booksOut,
                         const QString &cartBooks)
{
    return QStringLiteral("會員〔") + card + QStringLiteral(" - ") + name + QStringLiteral("〕限制租出書數：")
        + QString::number(limit) + QStringLiteral("\n已租數：") + QString::number(booksOut)
        + QStringLiteral("　　現租書：") + cartBooks + QStringLiteral("\n已超過限制書數,不得再租出書籍");
}

// Same edge and exemptions as overBookLimit, on the new-book counts: limit 2 with 1 out passes on
// an empty cart and refuses with 1 new book in it.
bool overNewBookLimit(qint64 limit, qint64 newOut, qint64 newInCart, const QString &memberClass)
{
    return limit > 0 && memberClass != kWalkIn && newInCart + newOut >= limit;
}

QString newBookLimitMessage(const QString &card, const QString &name, qint64 limit, qint64 newOut, qint64 newInCart)
{
    return QStringLiteral("會員〔") + card + QStringLiteral(" - ") + name + QStringLiteral("〕限制新書租出書數：")
        + QString::number(limit) + QStringLiteral("\n已租數：") + QString::number(newOut)
        + QStringLiteral("　　現租書：") + QString::number(newInCart)
        + QStringLiteral("\n已超過限制書數,不得再租出新書籍");
}

std::optional<RentedBefore> rentedBefore(const QString &card, const QString &code)
{
    // One statement (one round trip on the server): the card's returned lines
    // with the code, or with the book's title and volume as the catalogue
    // has them (an untitled book by its code alone; a volume the catalogue
    // leaves empty is 0); the history's before the live table's, the oldest
    // first. The card's index holds every column read.
    const QString first = shopDb().dialect().limit(1);
    const QString book = QStringLiteral("(SELECT %1 FROM 店內書籍 WHERE 國際書碼 = ? ORDER BY rid") + first + QLatin1Char(')');
    // The four-argument arg() substitutes in a single pass, so %1 and %2 put in for themselves
    // survive for the table name and sort number filled in per table below. Chained arg() calls
    // would overwrite them. For a code not in the catalogue the title subquery is NULL, so only
    // the code itself can match.
    const QString one = QStringLiteral(
                            "SELECT %2 AS 表, rid, 書名, 集數 FROM %1 WHERE 卡號 = ? AND 租況 = '已還' AND (國際書碼 = ? "
                            "OR (書名 <> '' AND 書名 = %3 AND 集數 = COALESCE(%4, 0)))")
                            .arg(QStringLiteral("%1"), QStringLiteral("%2"), book.arg(QStringLiteral("書名")),
                                 book.arg(QStringLiteral("集數")));
    // In placeholder order: the card, the code compared directly, then the code inside the title
    // and the volume subquery. The list is passed twice, once per half of the UNION.
    const QVariantList params{card, code, code, code};
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 書名, 集數 FROM (") + one.arg(QStringLiteral("外租內閱歷史"), QStringLiteral("0"))
                                           + QStringLiteral(" UNION ALL ") + one.arg(QStringLiteral("外租內閱"), QStringLiteral("1"))
                                           + QStringLiteral(") t ORDER BY 表, rid") + first,
                                       params + params);
    if (rs.isEOF())
        return std::nullopt;
    // Title and volume come from the old rental line, which may carry another code than the one
    // scanned.
    return RentedBefore{rs.text(QStringLiteral("書名")), rs.money(QStringLiteral("集數"))};
}

QString repeatQuestion(const QString &code, const RentedBefore &row)
{
    return QStringLiteral("書碼：") + code + QStringLiteral("\n書名： ") + row.title + QStringLiteral("\n集數：")
        + row.volume.text() + QStringLiteral("\n 已〔租閱過〕,是否要重覆租借?\n") + QString(42, QLatin1Char('_'))
        + QStringLiteral("\n\n[Y]是,要租!!\n[N]否,離開!!\n[取消],都要租!!");
}

QString repeatTitle()
{
    return QStringLiteral("重覆租閱");
}

QString notCataloguedMessage(const QString &code)
{
    return QStringLiteral("〔國際書碼〕：") + code + QStringLiteral("　尚未建檔.\n請先建立書籍資料!");
}

QString outOfStockMessage(const QString &code, const Book &book)
{
    return QStringLiteral("國際書碼：") + code + QStringLiteral("　庫存量<=0\n書　　名：") + book.title
        + QStringLiteral("　集數：") + book.volume.text() + QStringLiteral("\n書籍已借出!");
}

// An empty text means the book can be rented. Conditions 1 to 6 index the word list (3 gives 賣出);
// a higher number still refuses, with the word left blank. A new condition needs both a word and a
// higher bound.
QString conditionMessage(const Book &book)
{
    if (book.condition <= 0)
        return {};
    static const char *words[] = {"", "缺頁", "損毀", "賣出", "遺失", "其它", "下架"};
    const QString word = book.condition <= 6 ? QString::fromUtf8(words[book.condition]) : QString();
    return QStringLiteral("書碼：") + book.code + QStringLiteral("\n書名：") + book.title + QStringLiteral("\n書況：")
        + word + QStringLiteral(" 〔無法被租閱〕\n書況只有是{正常}，才能出租!");
}

// An unreadable birthday is reported before ageBanLifted is looked at, so lifting the ban does not
// hide it. Born 2006-05-10, a member passes from 2024-05-10; the day before gives Lifted or
// Refused.
AgeCheck ageCheck(const Book &book, const QString &birthday, qint64 ageBanLifted, const QDate &today)
{
    if (!book.adultsOnly)
        return AgeCheck::Passes;
    const QDate born = RocDate::birthday(birthday);
    if (!born.isValid())
        return AgeCheck::BirthdayIncomplete;
    // Eighteen on the birthday itself, by the full date.
    if (today >= born.addYears(18))
        return AgeCheck::Passes;
    return ageBanLifted != 0 ? AgeCheck::Lifted : AgeCheck::Refused;
}

// Lifted has a text too, so a non-empty message does not by itself mean a refusal.
QString ageMessage(AgeCheck check, const Book &book, const QString &name, const QString &birthday)
{
    switch (check) {
    case AgeCheck::Refused:
        return name + QStringLiteral(" 未滿18歲,禁止-租閱〔") + book.title + QStringLiteral("〕本書被列為18禁.");
    case AgeCheck::Lifted:
        return name + QStringLiteral(" 未滿18歲,開放-租閱〔") + book.title + QStringLiteral("〕本書被列為18禁.");
    case AgeCheck::BirthdayIncomplete:
        return QStringLiteral("提示　書名：") + book.title
            + QStringLiteral(" 被設定為18禁,但客戶生日不全;系統無法過濾.\n目前生日：{") + birthday + QStringLiteral("}\n");
    case AgeCheck::Passes:
        break;
    }
    return {};
}

// Counts calendar days from filing. With inShopDays 2, release time 14:00 and filing on the 1st,
// the book stays in on the 2nd and on the 3rd until 14:00, and may leave from 14:00 sharp. Without
// a valid release time it is free from the start of the 3rd.
bool inShopOnly(const Book &book, const QString &memberClass, bool takingOut, const QDateTime &now)
{
    if (memberClass == kWalkIn || book.inShopDays < 0 || !takingOut || !book.created.isValid())
        return false;
    const qint64 days = book.created.daysTo(now.date());
    if (days < book.inShopDays)
        return true;
    return days == book.inShopDays && book.releaseTime.isValid() && now.time() < book.releaseTime;
}

// An invalid release time formats as empty text, leaving just the day count.
QString inShopOnlyMessage(const Book &book)
{
    return QStringLiteral("書名〔") + book.title + QStringLiteral("〕被限制〔內閱〕無法外租\n建檔日期:")
        + book.created.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("   系統限制第:")
        + QString::number(book.inShopDays) + QStringLiteral("天") + book.releaseTime.toString(QStringLiteral("HH:mm:ss"))
        + QStringLiteral(" 後,才能外借!!");
}

}  // namespace BookScan
