#pragma once
// Downloading the library server's new records into this shop's copy and
// sharing the shop's own books with the library server. Window-free: each
// run hands every record's outcome, with its log line, to the caller, which
// lets the screen's events run and answers whether to go on. Counts say only
// what landed; a record that could not be stored is named in the log.

#include "library/LibraryRecord.h"
#include "library/LibraryStore.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

class BackgroundJob;

namespace LibraryExchange {

// What one record came to, after it was handled.
struct Step {
    qint64 number = 0;     // records handled so far in this run (the grid row of an upload)
    qint64 added = 0;      // stored so far
    qint64 repeats = 0;    // held already so far
    qint64 failed = 0;     // could not be stored so far
    QString logLine;       // the line for the log (with its CR LF), empty when none
};

struct Totals {
    qint64 processed = 0, added = 0, repeats = 0, failed = 0;
    bool stopped = false;  // the caller asked to stop
    QString failure;       // the run could not start or went wrong as a whole
    bool unread = false;   // the server's records could not be read to the end (a download cut short)
};

// Answers after each record whether the run goes on.
using Proceed = std::function<bool(const Step &)>;

// Run as a job (db/BackgroundJob), a run also stops between records once a
// stop is asked; a record whose write the stop cut short counts as not
// reached. What was stored before the stop stays.

// ---- download -------------------------------------------------------------------------

// The library server's records of a creation-day range added to this shop's
// copy, oldest first, kDownloadBatch records at a time: a batch is read
// from the server first and then stored in one transaction of its own, so
// no transaction of the shop waits on the library's network, a stop keeps
// what was handled before it, and records that stopped coming (the session
// cut, the link silent past LibraryServer::kStallMs) leave every record read
// before them stored and none half written. A next run of the same range
// stores what is missing, the rest counted as held already.
inline constexpr int kDownloadBatch = 200;
Totals download(Library::ServerStore &server, Library::Store &local, const QDate &first, const QDate &last,
                const Proceed &proceed, BackgroundJob *job = nullptr);
inline const QString kDownloadDone = QStringLiteral("〔書籍已下載完成〕");
// The last line of a download whose records stopped coming half way.
inline const QString kDownloadCut = QStringLiteral("〔書籍下載未完成,已存入的書籍保留,請再下載一次〕");
inline const QString kNoTarget = QStringLiteral("目標書數：0,無法下載!!");

// ---- upload ----------------------------------------------------------------------------

// The shop's books a range of creation days shares: a 13-character code, a
// title and a price above 0, newest first.
QList<ShopBookRow> booksToShare(const QDate &first, const QDate &last, QString *why = nullptr);

// Each listed book whose code the library server lacks added to it; the
// code trimmed and without "'"; a book without a code skipped unnoticed.
// Lines begin with now() as "MM-dd-yyyy HH:mm:ss". A job hears how many of
// the books were handled.
Totals upload(const QList<ShopBookRow> &books, Library::Store &server, const Proceed &proceed,
              BackgroundJob *job = nullptr);
// The closing lines of an upload: the library's count, its newest date and
// the thanks with what was added (and the failures when there were any).
QString uploadClosing(Library::Store &server, const Totals &totals);
inline const QString kNothingToShare = QStringLiteral("尚無書數,無法上傳{書籍資料}");

// A log line's time prefix.
QString stamp(const QDateTime &at);

}  // namespace LibraryExchange
