#pragma once
// What the booth tile's session dialogs decide, without a screen: starting a
// session (member or walk-in guest, people, timed, a package of hours or
// overnight), moving its deadline by hours, changing its people. Each write
// answers with a PostingResult; the dialogs only forward and show, and hand
// -1 to the tile only after a write that landed.

#include "booths/UserCHSMod.h"
#include "db/PostingResult.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace BoothSessions {

inline const QString kTitle = QStringLiteral("提示");

// "yyyy-MM-dd HH:mm:ss" of a moment: how a deadline is kept.
QString deadlineText(const QDateTime &t);

// ---- starting a session ---------------------------------------------------

enum class Mode { Timed = 0, Package = 1, Overnight = 2 };
inline constexpr int kMaxPeople = 10;
inline constexpr int kMaxPackageHours = 48;

// Today's tariff row of the booth, as the start dialog opens on it.
struct Opening {
    bool tariffFound = false;   // false: only cancelling is possible
    bool packageAllowed = true;  // 計費方式 "0" (minimum spend) sells no package
    QString weekday;            // today's 星期 letter
    QString refusal;            // the message when no tariff row is found
};
Opening open(qint64 serial, const QDate &today);
QString noTariffMessage(const QString &weekday);

// The overnight tariff of a people count (包廂過夜設定), as the dialog shows it.
struct Overnight {
    QString hours, fee, time;  // 小時, 費用, 時間 as text (a null the empty text)
    bool enforced = false;     // 強制 not 0: "強制過"
    qint64 remindMinutes = 0;
};
std::optional<Overnight> overnightTariff(qint64 people);
QString overnightMissingMessage(const QString &people);
QString enforcedCaption(bool enforced);  // "強制過" or "非強制"

// The overnight start rule: at or after the time of day 時間 of the current
// calendar day (an empty time or none at all allows every start).
bool overnightStartAllowed(const QDateTime &now, const QString &time);
QString overnightTooEarlyMessage(const QString &time);

// Members whose 卡號, 姓名, 身份證, 電話 or 手機 equals the key (trimmed, with
// every apostrophe removed), in the table's order; none for an empty key.
struct Member {
    qint64 rowId = -1;
    QString card, name, idNumber, phone, mobile, address, sex, memberClass;
};
QString memberKey(const QString &typed);
QList<Member> findMembers(const QString &key);
QString memberMissingMessage(const QString &key);

struct StartRequest {
    bool memberUse = true;  // 會員 chosen: a member must have been found
    QString card;           // the found member's card, empty when none
    Mode mode = Mode::Timed;
    qint64 packageHours = 1;
    qint64 people = 1;
};
enum StartRefusal {
    NotFree = 10,       // the dialog closes as cancelled
    NoTariff,
    TooEarly,
    NoMember,
    BadPeople,
    BadHours,
    NoPackage,
    NoOvernightRow,
    OvernightHoursNotNumeric,  // the critical message
    NoSuchBooth,               // a serial outside the shop's booths (ServerSettings.BoothCount)
    UnsetPrice,                // a price the session would be billed with is empty in its row
};
QString noSuchBoothMessage(qint64 serial);
QString notFreeMessage();
// The first line of a start whose booth's state could not be read (a cut, a
// server away; the reason follows): never told as a booth not free.
inline const QString kStateNotRead = QStringLiteral("包廂狀態無法讀取,這次沒有開始消費:\n");
QString noMemberMessage();
QString overnightHoursMessage();
// "在〔table〕中,〔row〕的〔column〕未設定(空白),無法開始消費!"
QString unsetPriceMessage(const QString &table, const QString &row, const QString &column);
// Checks in the dialog's order, then one update of the booth row that lands
// only while the booth is free. On success `started` holds what the tile takes.
PostingResult start(qint64 serial, const StartRequest &request, const QDateTime &now,
                    UserCHSMod::BoothSession *started = nullptr);

// ---- hours and people ------------------------------------------------------

// The deadline shown moved by hours (negative: earlier), as the dialog
// previews it; empty when the text is no time.
QString movedDeadline(const QString &stored, qint64 hours);
enum ChangeRefusal { NoDeadline = 20, BeforeNow, TooFewPeople, OutOfRange };
QString noDeadlineMessage();
QString beforeNowMessage();
// Moves the stored deadline of the session `start` (the one the dialog
// opened on) by ±1 to 48 hours; refused when there is none or it would lie
// before now (equal to now is taken), or when the booth no longer runs that
// session (UserCHSMod::BoothChanged). `newDeadline` holds the one stored,
// which another station's step in between has moved too.
PostingResult changeHours(qint64 serial, const QString &start, qint64 hours, const QDateTime &now,
                          QString *newDeadline = nullptr);

// The count after a step of ±1 to 10 on the one shown (an empty or
// non-numeric count is 0), as the dialog previews it.
qint64 changedPeople(const QString &stored, qint64 step);
QString tooFewPeopleMessage();
// Moves the stored count of the session `start` by a step of ±1 to 10,
// refused below 1 or when the booth no longer runs that session.
PostingResult changePeople(qint64 serial, const QString &start, qint64 step, qint64 *newPeople = nullptr);

}  // namespace BoothSessions
