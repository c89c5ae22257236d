/*
 * Decides whether a booth session may start, and moves the deadline and people count of a running
 * one. open(), overnightTariff() and findMembers() read what a dialog needs beforehand, but
 * start() trusts none of it and reads the booth state and tariff rows again. It runs its checks in
 * a fixed order, builds the session and hands it to UserCHSMod for the write. changeHours() and
 * changePeople() check the size of the step, leave the rest to UserCHSMod, and turn its refusal
 * reasons into this namespace's own messages and reasons.
 */
#include "booths/BoothSessions.h"

#include "booths/BoothTariffs.h"
#include "core/Clock.h"
#include "core/Money.h"
#include "core/NumberText.h"
#include "core/Records.h"
#include "core/StoredDate.h"
#include "db/QueryFacade.h"

namespace BoothSessions {

// Year first and zero padded, so these texts sort in time order. The booth row's start text comes
// from Clock::sessionStartText() instead.
QString deadlineText(const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// ---- starting a session ---------------------------------------------------

namespace {
// Today's tariff row of the booth: 計費方式, 提醒 and the prices the bill
// takes from it, nothing when there is none.
struct TodaysTariff {
    // "0" is the minimum spend, which sells no package.
    QString way;
    qint64 remindMinutes = 0;
    BoothBill::Tariff bill;
};
std::optional<TodaysTariff> todaysTariff(qint64 serial, const QString &weekday)
{
    // Booth and weekday are a unique pair in this table, so the first row is the only one.
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT * FROM 包廂計費設定 WHERE 序號 = ? AND 星期 = ? ORDER BY rid"), {serial, weekday});
    if (rs.isEOF())
        return std::nullopt;
    return TodaysTariff{rs.text(QStringLiteral("計費方式")).trimmed(), rs.integer(QStringLiteral("提醒")),
                        BoothTariffs::billTariff(rs)};
}
}  // namespace

QString noTariffMessage(const QString &weekday)
{
    return QStringLiteral("{包廂設定}中沒有星期") + weekday + QStringLiteral("的計費設定!");
}

Opening open(qint64 serial, const QDate &today)
{
    Opening o;
    o.weekday = BoothTariffs::weekdayOf(today);
    const std::optional<TodaysTariff> tariff = todaysTariff(serial, o.weekday);
    o.tariffFound = tariff.has_value();
    if (!tariff) {
        o.refusal = noTariffMessage(o.weekday);
        return o;
    }
    // An empty 計費方式 still allows a package; only "0" rules it out. start() applies the same rule.
    o.packageAllowed = tariff->way != QStringLiteral("0");
    return o;
}

std::optional<Overnight> overnightTariff(qint64 people)
{
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 小時, 費用, 強制, 時間, 提醒 FROM 包廂過夜設定 WHERE 人數 = ?"), {people});
    if (rs.isEOF())
        return std::nullopt;
    Overnight o;
    // A null reads as the empty text on either backend (a typed null would read "0").
    const auto text = [&rs](const QString &column) { return rs.isNull(column) ? QString() : rs.text(column); };
    o.hours = text(QStringLiteral("小時"));
    // An unset fee stays the empty text here, which start() relies on to refuse it; read as money
    // it could not be told from a fee of 0.
    o.fee = rs.isNull(QStringLiteral("費用")) ? QString() : rs.money(QStringLiteral("費用")).text();
    o.time = text(QStringLiteral("時間"));
    o.enforced = rs.integer(QStringLiteral("強制")) != 0;
    o.remindMinutes = rs.integer(QStringLiteral("提醒"));
    return o;
}

QString overnightMissingMessage(const QString &people)
{
    return QStringLiteral("{包廂過夜設定}尚未設定 人數:") + people + QStringLiteral(",請先設定後;再執行消費{過夜}項!");
}

QString enforcedCaption(bool enforced) { return enforced ? QStringLiteral("強制過") : QStringLiteral("非強制"); }

// With 22:00 set, 21:59:59 is too early and 22:00:00 is allowed. The limit lies on the calendar
// day of now, so 00:30 is compared with 22:00 of the evening to come. Text that is no time sets no
// limit.
bool overnightStartAllowed(const QDateTime &now, const QString &time)
{
    const QTime earliest = StoredDate::typedTime(time);
    if (!earliest.isValid())
        return true;
    return now >= QDateTime(now.date(), earliest);
}

QString overnightTooEarlyMessage(const QString &time)
{
    return QStringLiteral("{過夜}必須在時間:") + time + QStringLiteral("(含)之後才能消費!");
}

QString memberKey(const QString &typed) { return typed.trimmed().remove(QLatin1Char('\'')); }

// One key is tried against five columns, so several members can come back, for example two with
// the same name. A member matching in more than one column is still listed once.
QList<Member> findMembers(const QString &key)
{
    QList<Member> out;
    if (key.isEmpty())
        return out;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 客戶資料 WHERE 卡號 = ? OR 姓名 = ? OR 身份證 = ? "
                                                      "OR 電話 = ? OR 手機 = ? ORDER BY rid"),
                                       {key, key, key, key, key});
    for (; !rs.isEOF(); rs.MoveNext())
        out << Member{rs.rowId(),
                      rs.text(QStringLiteral("卡號")),
                      rs.text(QStringLiteral("姓名")),
                      rs.text(QStringLiteral("身份證")),
                      rs.text(QStringLiteral("電話")),
                      rs.text(QStringLiteral("手機")),
                      rs.text(QStringLiteral("地址")),
                      rs.text(QStringLiteral("性別")),
                      rs.text(QStringLiteral("類別"))};
    return out;
}

QString memberMissingMessage(const QString &key)
{
    return QStringLiteral("輸入會員值:") + key + QStringLiteral(" 不存在,請重新輸入!!");
}

QString noSuchBoothMessage(qint64 serial)
{
    return QStringLiteral("包廂序號 %1 不在本店的 %2 間包廂之內,無法使用!").arg(serial).arg(ServerSettings.BoothCount);
}
QString notFreeMessage() { return QStringLiteral("目前包廂狀態不是{空包廂},已無法使用!"); }
QString noMemberMessage() { return QStringLiteral("當選會員登入,必須先登入!"); }
QString overnightHoursMessage() { return QStringLiteral("過夜基本時數,不是數值;請設定正確!"); }
QString unsetPriceMessage(const QString &table, const QString &row, const QString &column)
{
    return BoothTariffs::unsetPriceText(table, row, column, QStringLiteral("無法開始消費!"));
}

// Nothing is written until every check has passed, so a refusal on the way leaves the booth as it
// was. The weekday, overnight limit, start text and deadline all come from the one `now` passed
// in, so they cannot disagree with each other.
PostingResult start(qint64 serial, const StartRequest &request, const QDateTime &now,
                    UserCHSMod::BoothSession *started)
{
    // A booth past the shop's count has no tile to check it out from.
    if (serial < 0 || serial >= ServerSettings.BoothCount)
        return PostingResult::refusal(noSuchBoothMessage(serial), NoSuchBooth);
    QString unread;
    // Any state but "0" stops the start. The text in `unread` then tells a booth in use from a
    // state that could not be read, which is a failure and not a refusal.
    if (UserCHSMod::GetBoothState(serial, &unread) != QStringLiteral("0"))
        return unread.isEmpty() ? PostingResult::refusal(notFreeMessage(), NotFree)
                                : PostingResult::failure(kStateNotRead + unread);
    if (request.people < 1 || request.people > kMaxPeople)
        return PostingResult::refusal(QStringLiteral("消費人數必須是1到%1人!").arg(kMaxPeople), BadPeople);

    // Taken from the moment of starting, not from when the dialog opened: opened before midnight
    // and confirmed after it, the new day's tariff applies.
    const QString weekday = BoothTariffs::weekdayOf(now.date());
    const std::optional<TodaysTariff> tariff = todaysTariff(serial, weekday);
    if (!tariff)
        return PostingResult::refusal(noTariffMessage(weekday), NoTariff);

    // The overnight row is read again here: its rule, hours and reminder are
    // the ones in force when the session starts.
    std::optional<Overnight> overnight;
    if (request.mode == Mode::Overnight) {
        overnight = overnightTariff(request.people);
        if (!overnight)
            return PostingResult::refusal(overnightMissingMessage(QString::number(request.people)), NoOvernightRow);
        // The time of day binds only when 強制 is set; otherwise it is not looked at.
        if (overnight->enforced && !overnightStartAllowed(now, overnight->time))
            return PostingResult::refusal(overnightTooEarlyMessage(overnight->time), TooEarly);
    }
    // Only an empty card is refused here; the card is not looked up again.
    if (request.memberUse && request.card.isEmpty())
        return PostingResult::refusal(noMemberMessage(), NoMember);

    UserCHSMod::BoothSession s;
    s.start = Clock::sessionStartText(now);
    s.card = request.card;
    s.people = request.people;
    switch (request.mode) {
    // A timed session gets no deadline and no reminder; both keep the defaults of BoothSession.
    case Mode::Timed: s.mode = QStringLiteral("0"); break;
    case Mode::Package:
        if (!tariff->way.isEmpty() && tariff->way == QStringLiteral("0"))
            return PostingResult::refusal(QStringLiteral("今日計費方式為最低消費,無法包時!"), NoPackage);
        if (request.packageHours < 1 || request.packageHours > kMaxPackageHours)
            return PostingResult::refusal(QStringLiteral("包時時數必須是1到%1小時!").arg(kMaxPackageHours), BadHours);
        s.mode = QStringLiteral("1");
        // Three hours sold at 14:20:05 end at 17:20:05, as 3 * 3600 = 10800 seconds are added.
        s.deadline = deadlineText(now.addSecs(request.packageHours * 3600));
        s.remindMinutes = tariff->remindMinutes;
        break;
    case Mode::Overnight: {
        // The overnight row is present here, since a missing one has already returned above for
        // this mode.
        const std::optional<Money> hours = Money::parse(overnight->hours);
        if (!hours)
            return PostingResult::refusal(overnightHoursMessage(), OvernightHoursNotNumeric);
        s.mode = QStringLiteral("2");
        // Counted from the start itself, the hours to the nearest whole hour.
        s.deadline = deadlineText(now.addSecs(hours->roundedToWhole() * 3600));
        // The reminder comes from the overnight row; a package takes it from the weekday's tariff.
        s.remindMinutes = overnight->remindMinutes;
        break;
    }
    }
    // A price the session would be billed with, left empty in an old row,
    // is refused now rather than at 結帳 hours later.
    if (const QStringList unset = BoothBill::unsetPricesNeeded(tariff->bill, s.mode); !unset.isEmpty())
        return PostingResult::refusal(
            unsetPriceMessage(QStringLiteral("包廂計費設定"), QStringLiteral("星期 =") + weekday, unset.first()), UnsetPrice);
    // The fee is looked at only for an overnight session, the one mode for which `overnight` holds
    // a row.
    if (request.mode == Mode::Overnight && overnight->fee.isEmpty())
        return PostingResult::refusal(unsetPriceMessage(QStringLiteral("包廂過夜設定"),
                                                        QStringLiteral("人數 =") + QString::number(request.people),
                                                        QStringLiteral("費用")),
                                      UnsetPrice);

    PostingResult r = UserCHSMod::StartBoothSession(serial, s);
    // Another station may take the booth between the state read above and this write. A refused
    // write is therefore told as a booth not free, while a failed one is returned with its own
    // reason.
    if (r.refused())
        return PostingResult::refusal(notFreeMessage(), NotFree);
    if (r && started)
        *started = s;
    return r;
}

// ---- hours and people ------------------------------------------------------

QString movedDeadline(const QString &stored, qint64 hours)
{
    // A deadline of 23:30 moved by 2 hours gives 01:30 on the next day, and by -2 gives 21:30.
    // This is a preview only: it does not compare the result with the present time, which
    // changeHours() leaves to the write.
    const QDateTime deadline = StoredDate::sessionTime(stored);
    if (!deadline.isValid())
        return {};
    return deadlineText(deadline.addSecs(hours * 3600));
}

QString noDeadlineMessage() { return QStringLiteral("無法加減時數!"); }
QString beforeNowMessage() { return QStringLiteral("調整時數的時間,不可小於現在時間!!\n請重新調整!"); }

PostingResult changeHours(qint64 serial, const QString &start, qint64 hours, const QDateTime &now,
                          QString *newDeadline)
{
    if (hours == 0 || hours < -kMaxPackageHours || hours > kMaxPackageHours)
        return PostingResult::refusal(QStringLiteral("時數必須是1到%1小時!").arg(kMaxPackageHours), OutOfRange);
    const PostingResult r = UserCHSMod::MoveBoothDeadline(serial, start, hours, now, newDeadline);
    // Only these two reasons are reworded. Any other refusal, such as a booth that has moved on to
    // another session, and any failure go back unchanged.
    if (r.refused() && r.reason == UserCHSMod::NoStoredDeadline)
        return PostingResult::refusal(noDeadlineMessage(), NoDeadline);
    if (r.refused() && r.reason == UserCHSMod::MovedBeforeNow)
        return PostingResult::refusal(beforeNowMessage(), BeforeNow);
    return r;
}

qint64 changedPeople(const QString &stored, qint64 step)
{
    // "4" with a step of -1 gives 3, and an empty count with a step of 2 gives 2. There is no
    // lower limit here, so the result can be 0 or less; the refusal below 1 comes from
    // changePeople().
    return NumberText::wholeNumber(stored.trimmed()).value_or(0) + step;
}

QString tooFewPeopleMessage() { return QStringLiteral("已使用包廂人數不得小於1人,請重新調整!"); }

PostingResult changePeople(qint64 serial, const QString &start, qint64 step, qint64 *newPeople)
{
    // The limit is on the step, not on the resulting count.
    if (step == 0 || step < -kMaxPeople || step > kMaxPeople)
        return PostingResult::refusal(QStringLiteral("人數必須是1到%1人!").arg(kMaxPeople), OutOfRange);
    const PostingResult r = UserCHSMod::StepBoothPeople(serial, start, step, newPeople);
    if (r.refused() && r.reason == UserCHSMod::TooFew)
        return PostingResult::refusal(tooFewPeopleMessage(), TooFewPeople);
    return r;
}

}  // namespace BoothSessions
