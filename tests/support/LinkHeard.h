#pragma once
// A statement on the screen's thread tried once just after the station
// link's watch heard the server (its next answer), so what the link heard is
// fresh while it runs: the first try after a connection was lost must
// succeed then. A try the machine held past the watch's next question tells
// nothing (the link may rightly find the network unanswered by then) and is
// made again, so no load fails it.
#include "db/StationLink.h"

#include <QElapsedTimer>
#include <QTest>

#include <functional>

namespace LinkHeard {

// True when one try made so succeeded; false when one failed while what the
// link heard was certainly fresh, or no answer of the watch came.
inline bool firstTrySucceeds(const std::function<bool()> &tryOnce)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        const qint64 seen = StationLink::watchAnswers();
        QElapsedTimer clock;
        clock.start();
        // The answer came after the look that began at heardAfter.
        qint64 heardAfter = 0;
        for (;;) {
            const qint64 lookAt = clock.elapsed();
            if (StationLink::watchAnswers() > seen)
                break;
            if (lookAt > 20000)
                return false;
            heardAfter = lookAt;
            QTest::qWait(5);
        }
        if (tryOnce())
            return true;
        if (clock.elapsed() - heardAfter < StationLink::kWatchEveryMs)
            return false;
    }
    return false;
}

}  // namespace LinkHeard
