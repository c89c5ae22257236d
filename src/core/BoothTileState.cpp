/*
 * Keeps what a booth tile shows and decides, and changes it on ticks and dialog answers; the
 * caller passes in the current time. clockTick counts the session and works out the reminder,
 * while keeperTick takes up a pending startFlag and derives colour, mode name and the add-hour
 * button from flag and mode. Around a dialog, prepare fills the exchange before it opens and
 * confirmed applies the answer. The flag holds a state's name, not its digit, so codeOf and
 * stateName translate between them.
 */
#include "core/BoothTileState.h"

#include "core/Clock.h"
#include "core/NumberText.h"
#include "core/Records.h"
#include "core/StoredDate.h"

namespace {

// A state's digit, 0 to 4, is its index in both tables, so their order must stay the same and
// match the digits tested below.
const char *const kNames[] = {"空包廂", "使用中", "清潔中", "預約中", "停用中"};
const quint32 kColours[] = {BoothTileState::kWhite, 0xFFC0C0, 0xC0FFC0, 0xFFC0FF, 0xE0E0E0};

int codeOf(const QString &name)
{
    for (int i = 0; i < 5; ++i)
        if (name == QString::fromUtf8(kNames[i]))
            return i;
    return -1;
}

// A property holding "any value": its whole number, 0 for anything else.
qint64 wholeOf(const QString &text)
{
    return NumberText::wholeNumber(text.trimmed()).value_or(0);
}

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

QString BoothTileState::stateName(const QString &code)
{
    const QString c = code.trimmed();
    // " 2 " gives 清潔中; "5" and "02" give an empty name.
    if (c.size() != 1 || c.at(0) < QLatin1Char('0') || c.at(0) > QLatin1Char('4'))
        return {};
    return QString::fromUtf8(kNames[c.at(0).digitValue()]);
}

QString BoothTileState::stateDialogCode(const QString &name)
{
    const int code = codeOf(name);
    // In use (1) has no code here, like an unknown name; prepare then leaves NewState as it was.
    return code < 0 || code == 1 ? QString() : QString::number(code);
}

qint64 BoothTileState::stateColour(const QString &name)
{
    const int code = codeOf(name);
    // Widened to 64 bits so that -1, for an unknown name, cannot be mistaken for a colour.
    return code < 0 ? -1 : qint64(kColours[code]);
}

bool BoothTileState::shown(Button b) const
{
    switch (b) {
    case Button::Start: return buttons == ButtonSet::Free;
    case Button::End:
    case Button::Shop:
    case Button::Convert:
    case Button::AddPeople: return buttons == ButtonSet::InUse;
    case Button::Trans: return true;
    case Button::State: return buttons != ButtonSet::InUse;
    // Depends on the mode, which keeperTick reads, and not on the button set.
    case Button::AddHour: return addHourShown;
    }
    return false;
}

bool BoothTileState::minutesLeft(const QString &deadline, const QDateTime &now, qint64 *minutes)
{
    const QDateTime end = StoredDate::sessionTime(deadline);
    if (!end.isValid() || !now.isValid())
        return false;
    // Whole clock minutes: both times with their seconds dropped.
    const QDateTime endMinute(end.date(), QTime(end.time().hour(), end.time().minute()));
    // At 14:25:50 a 14:30:00 deadline is 5 minutes away; counting the seconds would give 4.
    const QDateTime nowMinute(now.date(), QTime(now.time().hour(), now.time().minute()));
    *minutes = nowMinute.secsTo(endMinute) / 60;
    return true;
}

void BoothTileState::clearReminder()
{
    reminder.clear();
    reminderShown = false;
}

// Adds one second per call and does not compare with the clock, so it must be called once a
// second; now serves the reminder alone.
void BoothTileState::clockTick(const QDateTime &now)
{
    if (++seconds >= 60) {
        seconds = 0;
        if (++minutes >= 60) {
            minutes = 0;
            if (++hours >= 24) {
                hours = 0;
                ++days;
            }
        }
    }
    // Days are not padded, the rest has two digits: 1天02時05分09秒.
    elapsed = QString::number(days) + QStringLiteral("天") + twoDigits(hours) + QStringLiteral("時") + twoDigits(minutes)
        + QStringLiteral("分") + twoDigits(seconds) + QStringLiteral("秒");

    const qint64 remindMinutes = wholeOf(remind);
    if (start.isEmpty() || end.isEmpty() || remindMinutes <= 0)
        return;
    qint64 left = 0;
    if (!minutesLeft(end, now, &left))
        return;
    // With a reminder of 10, 10 minutes left shows nothing, 9 shows 剩:9, 0 shows 超:0 and 3 minutes
    // past shows 超:3.
    if (left >= remindMinutes) {
        clearReminder();
        return;
    }
    reminderShown = true;
    const bool before = left > 0;
    reminder = (before ? QStringLiteral("剩:") : QStringLiteral("超:")) + QString::number(before ? left : -left);
    // Light and blue by turns, light first.
    if (++m_blink == 1) {
        reminderColour = before ? kLightYellow : kPink;
    } else {
        reminderColour = kBlue;
        m_blink = 0;
    }
}

void BoothTileState::keeperTick(const QDateTime &now)
{
    const QString pending = startFlag.trimmed();
    if (pending == QStringLiteral("1")) {
        // Cleared at once so that the request is carried out one time; left in place, it would be
        // repeated on every tick.
        startFlag.clear();
        const QDateTime began = StoredDate::sessionTime(start);
        if (began.isValid()) {
            // A start later than now counts as 0. 93784 seconds become 1 day, 2 hours, 3 minutes
            // and 4 seconds. If the start cannot be read, the counters stay as they are but the
            // clock still goes on.
            const qint64 total = qMax<qint64>(0, began.secsTo(now));
            seconds = int(total % 60);
            minutes = int((total / 60) % 60);
            hours = int((total / 3600) % 24);
            days = int(total / 86400);
        }
        showSet(ButtonSet::InUse);
        clockOn = true;
    } else if (pending == QStringLiteral("2") || pending == QStringLiteral("3") || pending == QStringLiteral("4")) {
        startFlag.clear();
        showSet(ButtonSet::Closed);
    } else if (pending == QStringLiteral("0")) {
        startFlag.clear();
        showSet(ButtonSet::Free);
    }

    const int code = codeOf(flag);
    // An unknown state name keeps the colour, mode name and add-hour button of the last known one.
    if (code >= 0) {
        flagColour = kColours[code];
        if (code == 1) {
            const QString m = mode.trimmed();
            if (m == QStringLiteral("0")) {
                modeName = QStringLiteral("計時");
                addHourShown = false;
            } else if (m == QStringLiteral("1")) {
                modeName = QStringLiteral("包時");
                addHourShown = true;
            } else if (m == QStringLiteral("2")) {
                modeName = QStringLiteral("過夜");
                addHourShown = false;
            }
        } else {
            modeName.clear();
            addHourShown = false;
        }
    }
    // With the clock off, the reminder is taken down here rather than by clockTick.
    if (!clockOn)
        clearReminder();
}

void BoothTileState::prepare(Button b, BoothDlgRecord &dlg) const
{
    // Cleared so that the answer of an earlier dialog is not taken for a confirmation of this one.
    dlg.Result = 0;
    dlg.SysId = wholeOf(sysId);
    switch (b) {
    case Button::Start:
        dlg.EndTime.clear();
        dlg.People = 0;
        break;
    case Button::AddHour: dlg.EndTime.clear(); break;
    case Button::AddPeople: dlg.People = int(wholeOf(people)); break;
    case Button::State:
        if (const QString code = stateDialogCode(flag); !code.isEmpty())
            dlg.NewState = code;
        break;
    default: break;
    }
}

// Call it after a confirmed dialog. Answers are copied out before the exchange is cleared for the
// next one. The colour and mode name are not set here; the next keeperTick derives them from flag
// and mode.
void BoothTileState::confirmed(Button b, BoothDlgRecord &dlg, const QDateTime &now)
{
    switch (b) {
    case Button::Start:
        showSet(ButtonSet::InUse);
        clockOn = true;
        days = hours = minutes = seconds = 0;
        start = Clock::sessionStartText(now);
        end = dlg.EndTime;
        people = QString::number(dlg.People);
        dlg.Result = 0;
        dlg.EndTime.clear();
        flag = stateName(QStringLiteral("1"));
        remind = QString::number(dlg.RemindMin);
        mode = dlg.Mode;
        break;
    case Button::AddHour:
        end = dlg.EndTime;
        dlg.Result = 0;
        dlg.EndTime.clear();
        break;
    case Button::AddPeople:
        people = QString::number(dlg.People);
        dlg.Result = 0;
        dlg.People = 0;
        break;
    case Button::State: {
        dlg.Result = 0;
        const QString code = dlg.NewState.trimmed();
        if (code == QStringLiteral("0")) {
            flag = stateName(code);
            showSet(ButtonSet::Free);
        } else if (code == QStringLiteral("2") || code == QStringLiteral("3") || code == QStringLiteral("4")) {
            // Digit 1 is not accepted: a booth comes into use through Start, which also sets the
            // clock and times.
            flag = stateName(code);
            showSet(ButtonSet::Closed);
        }
        break;
    }
    case Button::Convert:
    case Button::End: resetToFree(); break;
    case Button::Shop:
    // Neither changes the tile's state.
    case Button::Trans: break;
    }
}

// The second counters are left alone, since Start zeroes them. The next keeperTick sees the new
// flag and the stopped clock, and clears the mode name, add-hour button and reminder.
void BoothTileState::resetToFree()
{
    showSet(ButtonSet::Free);
    clockOn = false;
    start.clear();
    end.clear();
    elapsed = QStringLiteral("0天0時0分0秒");
    people = QStringLiteral("0");
    flag = stateName(QStringLiteral("0"));
    remind = QStringLiteral("0");
    mode = QStringLiteral("0");
}
