/*
 * Moves library records in two directions: download copies a date range from the server into the
 * local store in batches, and upload offers the shop's books to the server one at a time. Both
 * rely on addIfAbsent to tell added, repeated and failed records apart, keep running sums in a
 * Totals, and pass a Step to the caller after each record they handle. They end early when the
 * caller's proceed answers false or the job is asked to stop. booksToShare supplies the list for
 * upload, and uploadClosing words the result afterwards.
 */
#include "library/LibraryExchange.h"

#include "core/Clock.h"
#include "db/BackgroundJob.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"

#include <utility>

namespace LibraryExchange {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

QString stamp(const QDateTime &at)
{
    // Month first, on a 24-hour clock: 5 March 2024 at seven past two in the afternoon gives
    // "03-05-2024 14:07:00".
    return at.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss"));
}

// ---- download -------------------------------------------------------------------------

Totals download(Library::ServerStore &server, Library::Store &local, const QDate &first, const QDate &last,
                const Proceed &proceed, BackgroundJob *job)
{
    Totals t;
    // The records read and not yet stored: a batch is stored in one
    // transaction once it is read whole (or the walk ended), so no
    // transaction of the shop's waits on the library server's network.
    QList<LibraryRecord> read;
    read.reserve(kDownloadBatch);
    // Stores the batch read; false when the run is to end (a stop, the
    // caller, a batch that did not land).
    auto storeBatch = [&]() {
        // Nothing to store is no reason to end the run, and no transaction is opened for it.
        if (read.isEmpty())
            return true;
        bool goOn = true;
        qint64 pending = 0;  // added in this batch: they count once it lands
        QStringList pendingCodes;
        // Covers the whole loop. The breaks below leave only the loop and still reach the commit,
        // so records added before a stop are kept.
        Transaction batch;
        for (const LibraryRecord &r : std::as_const(read)) {
            if (job && job->stopAsked()) {
                t.stopped = true;
                goOn = false;
                break;
            }
            Step s;
            QString error;
            const Library::Added added = local.addIfAbsent(r, &error);
            // Tested before the switch, so that a write cut short by the stop raises neither
            // failed nor processed.
            if (added == Library::Added::Failed && job && job->stopAsked()) {
                // The stop cut its write short: the record is not in, as though
                // the stop had come before it.
                t.stopped = true;
                goOn = false;
                break;
            }
            switch (added) {
            case Library::Added::Added:
                ++pending;
                pendingCodes << r.INTERBKBAR;
                // Numbered across batches: with 200 landed earlier and three added in this batch,
                // the line says 203.
                s.logLine = QStringLiteral(" ●") + QString::number(t.added + pending) + QStringLiteral(".")
                            + r.INTERBKBAR + QStringLiteral("〔新增〕") + kCrLf;
                break;
            case Library::Added::Repeat: ++t.repeats; break;
            case Library::Added::Failed:
                ++t.failed;
                s.logLine = QStringLiteral(" ✕") + r.INTERBKBAR + QStringLiteral("〔寫入失敗〕") + error + kCrLf;
                break;
            }
            ++t.processed;
            s.number = t.processed;
            s.added = t.added + pending;
            s.repeats = t.repeats;
            s.failed = t.failed;
            // Asked after the record was counted, so the record on which the caller ends the run
            // is still part of the totals.
            if (!proceed(s)) {
                t.stopped = true;
                goOn = false;
                break;
            }
        }
        // Emptied before the commit is known, so the next batch starts fresh and a batch that did
        // not land is not tried again in this run.
        read.clear();
        // If the commit fails, none of the batch's additions are in: with 200 landed earlier and
        // 50 pending, added stays at 200 and failed grows by 50. The codes are listed because
        // their log lines have already gone out.
        if (!batch.commit()) {
            t.failed += pending;
            t.failure = QStringLiteral("書籍資料寫入失敗,以下") + QString::number(pending)
                        + QStringLiteral("筆未存入:") + pendingCodes.join(QStringLiteral(", ")) + QStringLiteral("\n")
                        + shopDb().lastError();
            return false;
        }
        t.added += pending;
        return goOn;
    };
    QString why;
    bool ended = false;  // the run ended on its own (a stop, the caller, a failed batch)
    const bool whole = server.eachInRange(first, last, [&](const LibraryRecord &r) {
        if (job && job->stopAsked()) {
            t.stopped = true;
            ended = true;
            return false;
        }
        read.append(r);
        // Only full batches are stored here. Of 450 records, 400 go in as two batches during the
        // walk, and the last 50 are left to the call after it.
        if (read.size() >= kDownloadBatch && !storeBatch()) {
            ended = true;
            return false;
        }
        return true;
    }, &why);
    // What was read before the rows stopped coming is stored; what a stop
    // left unread waits for the next run.
    if (!ended && !(job && job->stopAsked()))
        storeBatch();
    else if (job && job->stopAsked())
        t.stopped = true;
    // Records read before the break may already be stored and counted, so unread marks a range cut
    // short, not a run without result.
    if (!whole) {
        t.unread = true;
        t.failure = QStringLiteral("伺服器書籍資料讀取失敗:\n") + why;
    }
    return t;
}

// ---- upload ----------------------------------------------------------------------------

QList<ShopBookRow> booksToShare(const QDate &first, const QDate &last, QString *why)
{
    QList<ShopBookRow> books;
    // RTRIM keeps trailing blanks out of the length, so a 12-character code padded to 13 is left
    // out. Rows with a null title or price drop out as well, since a comparison with null is not
    // true. rid gives books of the same date a fixed order.
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 建檔日期, 國際書碼, 類別, 書名, 系列, 作者, 出版社, 集數, 定價 FROM 店內書籍 "
                       "WHERE 建檔日期 >= ? AND 建檔日期 <= ? AND LENGTH(RTRIM(國際書碼)) = 13 "
                       "AND 書名 <> '' AND 定價 > 0 ORDER BY 建檔日期 DESC, rid"),
        {Clock::dateText(first), Clock::dateText(last)});
    // The empty list looks the same as a range without books; only why tells the two apart.
    if (!rs.ok()) {
        if (why)
            *why = rs.error();
        return books;
    }
    // Filled in the field order of ShopBookRow. Date, volume and price stay raw values, so a null
    // remains recognizable as one.
    for (; !rs.isEOF(); rs.MoveNext())
        books.append({rs.value(QStringLiteral("建檔日期")), rs.text(QStringLiteral("國際書碼")),
                      rs.text(QStringLiteral("類別")), rs.text(QStringLiteral("書名")), rs.text(QStringLiteral("系列")),
                      rs.text(QStringLiteral("作者")), rs.text(QStringLiteral("出版社")),
                      rs.value(QStringLiteral("集數")), rs.value(QStringLiteral("定價"))});
    return books;
}

Totals upload(const QList<ShopBookRow> &books, Library::Store &server, const Proceed &proceed, BackgroundJob *job)
{
    Totals t;
    for (const ShopBookRow &book : books) {
        if (job) {
            if (job->stopAsked()) {
                t.stopped = true;
                break;
            }
            // Reported before this book is counted, so the first of 40 books reports 0 of 40.
            job->progress(t.processed, books.size());
        }
        // Counted before the code is looked at, so that a skipped book also moves the number on,
        // and with it the caller's place in the list.
        ++t.processed;
        const LibraryRecord r = LibraryRecords::forUpload(book);
        Step s;
        // A book without a code still sends a Step, with an empty log line. Three books of which
        // one has no code end with processed at 3, while added, repeats and failed sum to 2.
        if (!r.INTERBKBAR.isEmpty()) {
            QString error;
            // A failure is logged and counted, and the loop goes on to the next book. Added and
            // repeated books are numbered separately, so ●5 and ◇5 can both appear in one log.
            switch (server.addIfAbsent(r, &error)) {
            case Library::Added::Added:
                ++t.added;
                s.logLine = stamp(Clock::now()) + QStringLiteral(" ●") + QString::number(t.added) + QStringLiteral(".")
                            + r.INTERBKBAR + QStringLiteral("〔新增〕") + kCrLf;
                break;
            case Library::Added::Repeat:
                ++t.repeats;
                s.logLine = stamp(Clock::now()) + QStringLiteral(" ◇") + QString::number(t.repeats)
                            + QStringLiteral(".") + r.INTERBKBAR + QStringLiteral("〔重複〕") + kCrLf;
                break;
            case Library::Added::Failed:
                ++t.failed;
                s.logLine = stamp(Clock::now()) + QStringLiteral(" ✕") + r.INTERBKBAR + QStringLiteral("〔上傳失敗〕")
                            + error + kCrLf;
                break;
            }
        }
        s.number = t.processed;
        s.added = t.added;
        s.repeats = t.repeats;
        s.failed = t.failed;
        if (!proceed(s)) {
            t.stopped = true;
            break;
        }
    }
    return t;
}

QString uploadClosing(Library::Store &server, const Totals &t)
{
    QString out;
    qint64 count = 0;
    // A failed query just leaves its line out; the thanks below are written in any case.
    if (server.count(&count))
        out += stamp(Clock::now()) + QStringLiteral(" 書庫書數:") + QString::number(count) + kCrLf;
    QDate newest;
    // When the query succeeds but gives no valid date, the line appears with nothing after its
    // label.
    if (server.newest(&newest))
        out += stamp(Clock::now()) + QStringLiteral(" 最新日期:")
               + (newest.isValid() ? Clock::dateText(newest) : QString()) + kCrLf;
    out += stamp(Clock::now()) + QStringLiteral(" 〔已上傳書籍資料完畢,計{新增:") + QString::number(t.added)
           + QStringLiteral("筆};感謝您的分享!!〕") + kCrLf;
    if (t.failed > 0)
        out += stamp(Clock::now()) + QStringLiteral(" 〔") + QString::number(t.failed)
               + QStringLiteral("筆上傳失敗,請稍後再上傳一次〕") + kCrLf;
    return out;
}

}  // namespace LibraryExchange
