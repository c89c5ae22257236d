#include "library/LibraryLookup.h"

#include "books/BookPostings.h"
#include "core/Clock.h"
#include "core/Records.h"
#include "db/ShopDb.h"
#include "library/LibraryServer.h"

#include <QRegularExpression>

namespace LibraryLookup {

namespace {

// The frame a source's code box stands in, for messages naming it.
QString frameOf(Source s)
{
    return s == Source::Local ? QStringLiteral("引用總書庫建立〔店內書籍〕") : QStringLiteral("引用伺服器建立〔店內書籍〕");
}

bool inCatalogue(const QString &code)
{
    // A failing query counts as not in the catalogue: the save checks again.
    QString error;
    const QVariant n = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 = ?"), {code}, &error);
    return error.isEmpty() && n.toLongLong() > 0;
}

// The editor's boxes when the library has no record of the code.
BookBoxes resetBoxes(const BookBoxes &cleared)
{
    BookBoxes b = cleared;
    for (int i = 0; i <= 12; ++i)
        b.Txt[size_t(i)].clear();
    b.Txt[13] = QStringLiteral("-1");
    b.Txt[14] = QStringLiteral("00:00:00");
    b.Txt[15] = QStringLiteral("0");
    b.Txt[16].clear();
    b.Txt[17] = QStringLiteral("0");
    b.Txt[21] = QStringLiteral("0");
    b.Txt[22] = QStringLiteral("0");
    b.Txt[23] = QStringLiteral("0");
    b.Txt[24].clear();
    b.Txt[25] = StaffSession.StaffName;
    b.ChkDisc = false;
    return b;
}

// The editor's boxes filled from a found record.
BookBoxes filledBoxes(const LibraryRecord &r, const Options &o, const BookBoxes &cleared)
{
    BookBoxes b = cleared;
    if (!o.recordDate)
        b.Txt[0] = Clock::todayText();
    else if (r.CRDATE.isValid())
        b.Txt[0] = r.dateText();
    describeBook(b, r);
    b.Txt[2] = r.CLASSES;
    if (!o.keepShelf)
        b.Txt[3] = r.ARKS;
    if (!o.keepShopCode)
        b.Txt[4] = r.STOREBKBAR;
    b.Txt[12] = r.REPERTORY;
    b.Txt[25] = StaffSession.StaffName;
    BookNumbers::calcBkCost(b.Txt[11], b.Txt[18], b.Txt[19]);
    return b;
}

}  // namespace

void describeBook(BookBoxes &b, const LibraryRecord &r)
{
    b.Txt[1] = r.INTERBKBAR;
    b.Txt[5] = r.BKName;
    b.Txt[6] = r.ASERIES;
    b.Txt[7] = r.PENSTER;
    b.Txt[8] = r.BKCONCERN;
    b.Txt[9] = r.SHANGCODE;
    b.Txt[10] = r.PORGY;
    b.Txt[11] = r.MARKSPRICE;
}

bool wellFormed(const QString &code)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9-]{1,20}$"));
    return pattern.match(code).hasMatch();
}

BookBoxes newBookRow(const LibraryRecord &r, const Options &o, const BookBoxes &cleared)
{
    BookBoxes b = cleared;
    b.Txt[0] = (o.recordDate && r.CRDATE.isValid()) ? r.dateText() : Clock::todayText();
    describeBook(b, r);
    b.Txt[2] = r.CLASSES;
    b.Txt[3] = o.keepShelf ? cleared.Txt[3] : r.ARKS;
    b.Txt[4] = o.keepShopCode ? cleared.Txt[4] : r.STOREBKBAR;
    BookNumbers::calcBkCost(b.Txt[11], b.Txt[18], b.Txt[19]);
    b.Txt[12] = QStringLiteral("1");  // one copy, whatever the record's stock
    b.Txt[13] = QStringLiteral("0");
    b.Txt[14] = QStringLiteral("00:00:00");
    b.Txt[15] = QStringLiteral("0");
    b.Txt[16].clear();
    b.Txt[25] = StaffSession.StaffName;
    return b;
}

Result scan(Source source, const QString &code, const Options &o, const BookBoxes &cleared, Library::Store &store)
{
    Result r;
    r.boxes = cleared;
    if (!wellFormed(code)) {
        r.outcome = Outcome::Malformed;
        r.notices << QStringLiteral("〔") + frameOf(source) + QStringLiteral("〕的書碼格式不正確:") + code
                         + QStringLiteral("\n書碼只能是英文字母、數字與「-」,最長20碼,系統未做任何寫入!!");
        return r;
    }

    // L1, L2: a code the catalogue holds.
    const bool present = inCatalogue(code);
    if (present && o.warnRepeat) {
        r.outcome = Outcome::Repeat;
        r.warning = QStringLiteral("書碼：") + code + QStringLiteral(" , 重複!!");
        r.warningModal = source == Source::Local;
        return r;
    }

    // L3, L4: the record, or none. A library that could not be read is
    // neither: the code may well be there, so the editor is left alone.
    QList<LibraryRecord> found;
    QString why;
    if (!store.isOpen() || !store.byCode(code, &found, &why)) {
        r.outcome = Outcome::Unreadable;
        if (why.isEmpty())
            why = store.error();
        r.unreadable = source == Source::Server ? LibraryServer::unreadableText(why)
                                                : QStringLiteral("總書庫無法讀取,請稍後再試.") + ShopDb::detailLine(why);
        return r;
    }
    if (found.isEmpty()) {
        r.outcome = Outcome::NotFound;
        r.boxes = resetBoxes(cleared);
        r.warning = QStringLiteral("書碼：") + code + QStringLiteral(" , 不存在!!");
        return r;
    }
    const LibraryRecord &record = found.first();
    r.outcome = Outcome::Found;

    // L5: no category, no automatic save.
    bool save = o.continuous;
    if (o.continuous && record.CLASSES.isEmpty()) {
        save = false;
        r.untickContinuous = true;
        r.notices << QStringLiteral("書類=空值,請調整後{再手動儲存}!!");
    }

    // L6: the automatic save of a new book, with one stock-in row for it.
    if (save && !present) {
        if (!record.CRDATE.isValid())
            r.dateNotice = (source == Source::Local ? QStringLiteral("總書庫") : QStringLiteral("伺服器"))
                           + QStringLiteral("的書籍建檔日期是空值,系統自動將本書建檔日期填本日!");
        const BookBoxes row = newBookRow(record, o, cleared);
        const PostingResult saved = BookPostings::addBookIfAbsent(row, o.stockIn);
        if (saved.done()) {
            r.added = true;
            r.status = record.BKName + QStringLiteral(" 第") + record.PORGY + QStringLiteral("集〔引用-新增〕成功!!");
        } else if (saved.failed()) {
            r.failure = saved.message;
            r.status = record.BKName + QStringLiteral(" 第") + record.PORGY + QStringLiteral("集〔引用-新增〕失敗!!");
        }
        // A refusal: another station added the code meanwhile; nothing to add.
    }

    // L7: the editor shows the record. The stock-in record of a book not
    // added here is the editor's own save's to write.
    r.boxes = filledBoxes(record, o, cleared);
    return r;
}

}  // namespace LibraryLookup
