#pragma once
// What a posting came to, for every engine that writes: done, refused (a rule
// of the shop said no and nothing was written) or failed (a statement failed
// and the transaction rolled back). A refusal carries the message the operator
// is shown; a failure carries its error (after the engine's own words where
// the engine says so). An engine that needs more (a count, which refusal)
// adds it here rather than a result type of its own.

#include "db/ShopDb.h"

#include <QString>

struct [[nodiscard]] PostingResult {
    enum Kind { Done, Refused, Failed };
    Kind kind = Done;
    QString message;   // a refusal's message, a failure's error; on Done a confirmation or empty
    int reason = 0;    // which refusal, for an engine whose callers tell them apart (its own enum)
    qint64 count = 0;  // how many rows the posting moved or changed, for an engine that counts

    static PostingResult success(const QString &message = {}, qint64 count = 0)
    {
        return {Done, message, 0, count};
    }
    static PostingResult refusal(const QString &message, int reason = 0) { return {Refused, message, reason, 0}; }
    static PostingResult failure(const QString &error) { return {Failed, error, 0, 0}; }
    // A single statement's result: done with the rows it changed, or failed.
    static PostingResult of(const SqlResult &r) { return r ? success({}, r.rowsAffected) : failure(r.error); }

    bool done() const { return kind == Done; }
    bool refused() const { return kind == Refused; }
    bool failed() const { return kind == Failed; }
    explicit operator bool() const { return kind == Done; }
};
