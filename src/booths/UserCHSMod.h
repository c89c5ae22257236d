#pragma once
// The booth table's shared routines.

#include "db/PostingResult.h"
#include "core/Money.h"
#include "db/ShopDb.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace UserCHSMod {

// Creates the 66 booth rows (序號 0 to 65, numbered "001" to "066", name
// "一般包廂", free) when 包廂設定 holds no row. A table with rows is left
// alone, but for one no one has set (every row "000" and "一般包廂"), whose
// booths are numbered so (NumberUntouchedBooths). The rows go in together or
// not at all, so a failed attempt is made again at the next login instead of
// leaving a half-filled table behind.
SqlResult EnsureBoothRows();
SqlResult NumberUntouchedBooths();
// A default booth's number: 序號 + 1 in three digits ("001").
QString defaultBoothNumber(qint64 serial);

inline constexpr int kBoothRows = 66;

// The ten booth counters above the tiles, over the booths in use (序號 below
// ServerSettings.BoothCount): 0 booths run, 1 free, 2 in use, 3 cleaning, 4 reserved, 5 out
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
// booth has no row or the table cannot be read (then *failure, when asked
// for, holds why: a read that failed is no booth in use). The start dialog
// goes on only with "0", the checkout only with "1" (GetBoothState2, the
// same read).
QString GetBoothState(qint64 serial, QString *failure = nullptr);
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

// The booth's row as a dialog opens on it: its name, state and the session
// running (開始 the empty text when none). Nothing when the booth has no row.
struct BoothShown {
    QString number, name;  // 號碼, 名稱
    QString state;         // 狀態
    QString start;         // 開始, the session the dialog works on
    QString deadline;      // 包時
    QString people;        // 人數
    QString note;          // 備註
};
std::optional<BoothShown> ReadBooth(qint64 serial);
// "包廂 號碼 名稱 已被其他工作站變更,請重新讀取": the session or state a dialog
// showed is no longer the booth's.
QString sessionChangedMessage(qint64 serial);

// The edits of a running session land only on the session the dialog opened
// on (its 開始), so a dialog left open across a checkout and a new start
// never writes onto the new group; each moves what is stored, so two
// stations' steps both count. Refused (BoothChanged, sessionChangedMessage)
// when the booth no longer runs that session.
//
// The deadline moved by hours (negative: earlier) from the one stored;
// refused (DeadlineRefusal) when the session has none or the moved one would
// lie before `now`. On success `moved` holds the deadline stored.
enum DeadlineRefusal { NoStoredDeadline = 5, MovedBeforeNow };
PostingResult MoveBoothDeadline(qint64 serial, const QString &start, qint64 hours, const QDateTime &now,
                                QString *moved = nullptr);
// The people count moved by step; refused (TooFew) when it would fall
// below 1. On success `people` holds the count stored.
enum PeopleRefusal { TooFew = 7 };
PostingResult StepBoothPeople(qint64 serial, const QString &start, qint64 step, qint64 *people = nullptr);
// A booth not in use takes the state "0", "2", "3" or "4"; the note is kept
// only for "3" (reserved). Lands only while the booth still holds the state
// and note the dialog showed; a booth outside the board (序號 not below
// boothCount) is refused, and so is a note holding a control character
// (NoteRefused, naming 預約備註).
enum StateRefusal { NotOnBoard = 8, NoteRefused = 9 };
PostingResult SetBoothState(qint64 serial, int boothCount, const QString &code, const QString &note,
                            const BoothShown &shown);

// The free booths a session may move to: 序號 below boothCount, 狀態 "0",
// not the booth moving away; by 序號.
struct FreeBooth {
    qint64 serial = 0;
    QString number, name;  // 號碼, 名稱
};
QList<FreeBooth> ListFreeBooths(int boothCount, qint64 except);

// Moves the session of the booth in use `source` with its open order to the
// free booth `target` (序號 below boothCount), in one transaction: the target
// takes the source's session only while still free, the source becomes a new
// booth row only while still in use as read, and the order rows are re-keyed.
// A refusal or failure leaves both booths and the order as they were. On
// success `moved` (when given) holds the target's row as the tiles take it.
enum MoveRefusal { SourceNotInUse = 2, TargetNotFree = 3 };
QString sourceNotInUseMessage();
QString targetNotFreeMessage();
PostingResult MoveBoothSession(qint64 source, qint64 target, int boothCount, BoothTileRow *moved = nullptr);

// One line of a booth's food and goods order (點餐暫存).
struct FoodLine {
    QString code;       // 條碼: the item's 國際書碼
    QString name;       // 品名: its 書名 when ordered
    qint64 quantity = 0;
    Money price;        // 單價: its 定價 when ordered
    qint64 amount = 0;  // 金額: price × quantity in whole 元 (Money::divide)
};
// A session's order lines: each line carries the 開始 of the session it was
// ordered for, so no other group's bill can take it; lines stored before
// lines carried their session (開始 null) go with the booth's session. The
// condition takes the parameters of SessionOrderParams.
inline const QString kSessionOrder = QStringLiteral("序號 = ? AND (開始 IS NULL OR 開始 = ?)");
QVariantList SessionOrderParams(qint64 serial, const QString &start);
// The stored order of the booth's session `start` in the order it was stored.
QList<FoodLine> ListFoodOrder(qint64 serial, const QString &start);
// Stores the lines behind the session's stored ones, marked with its 開始, all
// or none, only while the booth runs the session `start` the order was taken for.
PostingResult AddFoodOrderItem(qint64 serial, const QString &start, const QList<FoodLine> &lines);
// Deletes every stored line of the session, only while the booth runs it.
PostingResult ClearFoodOrder(qint64 serial, const QString &start);

}  // namespace UserCHSMod
