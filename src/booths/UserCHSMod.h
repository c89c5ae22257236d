#pragma once
// The booth table's shared routines.

#include "db/PostingResult.h"
#include "db/ShopDb.h"

#include <QList>
#include <QString>
#include <array>

namespace UserCHSMod {

// Creates the 66 booth rows (序號 0 to 65, number "000", name "一般包廂", free)
// when 包廂設定 holds no row; a table with any row is left alone. The rows go
// in together or not at all, so a failed attempt is made again at the next
// login instead of leaving a half-filled table behind.
SqlResult EnsureBoothRows();

inline constexpr int kBoothRows = 66;

// The ten booth counters above the tiles, over the booths in use (序號 below
// BoothCount): 0 booths run, 1 free, 2 in use, 3 cleaning, 4 reserved, 5 out
// of service; of those in use 6 timed, 7 a package of hours, 8 overnight,
// 9 on a member card. All 0 when the table cannot be read.
std::array<qint64, 10> CountBoothStates(int boothCount);

// One booth row as the counter's tiles take it, every value as text (a null
// the empty text), in the order the tile's properties are set.
struct BoothTileRow {
    qint64 serial = 0;  // 序號, the tile's index
    QString id, title, people, start, end, state, remind, mode;
};
// The rows of the booths in use (序號 below boothCount), by 序號; none when
// the table cannot be read.
QList<BoothTileRow> LoadBoothTiles(int boothCount);

// A booth's 狀態 ("0" free ... "4" out of service); the empty text when the
// booth has no row or the table cannot be read. The start dialog goes on only
// with "0", the checkout only with "1" (GetBoothState2, the same read).
QString GetBoothState(qint64 serial);
inline QString GetBoothState2(qint64 serial) { return GetBoothState(serial); }

// The booth's reservation note while 狀態 is "3" (code "3"); empty otherwise.
QString GetBoothNote(qint64 serial, const QString &code);

// The session writes of the booth dialogs, each one statement on the booth's
// row that lands only while the booth is in the state the dialog showed, so
// a booth changed at another station in between is refused, not overwritten.
enum BoothRefusal { BoothChanged = 1 };
QString boothChangedMessage();

struct BoothSession {
    QString mode;      // 方式 "0" timed, "1" package of hours, "2" overnight
    QString start;     // 開始, "MM-dd-yyyy HH:mm:ss"
    QString deadline;  // 包時, "yyyy-MM-dd HH:mm:ss", empty for a timed session
    QString card;      // 卡號, empty for a walk-in guest
    qint64 people = 0;
    qint64 remindMinutes = 0;
};
// A free booth (狀態 "0") takes the session (狀態 "1").
PostingResult StartBoothSession(qint64 serial, const BoothSession &session);
// A booth in use takes a new deadline or people count.
PostingResult SetBoothDeadline(qint64 serial, const QString &deadline);
PostingResult SetBoothPeople(qint64 serial, qint64 people);
// A booth not in use takes the state "0", "2", "3" or "4"; the note is kept
// only for "3" (reserved).
PostingResult SetBoothState(qint64 serial, const QString &code, const QString &note);

}  // namespace UserCHSMod
