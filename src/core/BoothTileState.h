#pragma once
// What a booth tile on the counter's booth page shows and decides, without a
// screen: the texts of its labels, which of its eight buttons are shown, the
// state colour, the session clock and the deadline reminder. The tile widget
// (controls/UserCHS) draws it and runs its two one-second timers over it;
// neither touches the database.
//
// The clock counts ticks: it is set from the stored start only when a pending
// state "1" is applied (the counter's load, a moved session), and from zero
// when a session starts at the tile.

#include <QDateTime>
#include <QString>

// The exchange between a booth tile and the dialog it opens: the tile fills
// it (BoothTileState::prepare), the dialog reads its booth from it and answers
// in it, and the tile reads the answer once the dialog has closed.
struct BoothDlgRecord {
    qint64 SysId = 0;
    qint64 ToSysId = 0;
    int Result = 0;  // -1 confirmed
    QString EndTime;
    int People = 0;
    QString NewState;
    int RemindMin = 0;
    QString Mode;    // "0" timed, "1" package of hours, "2" overnight
};

// A dialog a booth tile opens (booths/BoothDialog): once created, before it
// shows, the tile hands it its exchange, which stays the tile's.
class BoothTileDialog {
public:
    virtual void openFor(BoothDlgRecord *exchange) = 0;

protected:
    ~BoothTileDialog() = default;
};

class BoothTileState {
public:
    enum class Button { AddPeople, AddHour, Start, State, Convert, Shop, Trans, End };
    enum class ButtonSet { Free, InUse, Closed };

    // 狀態 codes and their names: "0" 空包廂, "1" 使用中, "2" 清潔中, "3" 預約中,
    // "4" 停用中; any other code has no name.
    static QString stateName(const QString &code);
    // The state dialog's code for a shown name (使用中 and others: none).
    static QString stateDialogCode(const QString &name);
    // The state label's background as 0xRRGGBB; -1 for a name none of the five.
    static qint64 stateColour(const QString &name);
    static constexpr quint32 kWhite = 0xFFFFFF;
    static constexpr quint32 kBlue = 0x0000FF;
    static constexpr quint32 kLightYellow = 0xFFFFC0;  // "剩:" blinking
    static constexpr quint32 kPink = 0xFFC0C0;         // "超:" blinking

    // The labels' texts (what the host reads and sets as the tile's properties).
    QString title;                 // LabTitle: 名稱
    QString id = QStringLiteral("0");      // LabId: 號碼
    QString flag;                  // LabFlag: the state name
    QString people = QStringLiteral("0");  // LabPepo
    QString start;                 // LabStart
    QString end;                   // LabEnd: the deadline, empty for a timed session
    QString elapsed = QStringLiteral("0天0時0分0秒");  // LabHave
    QString modeName;              // LabMode: 計時, 包時, 過夜
    QString reminder;              // LabRemind: "剩:n" or "超:n"
    // Held by the tile.
    QString sysId = QStringLiteral("0");    // 序號
    QString startFlag;             // the pending state, applied on the next keeper tick
    QString remind = QStringLiteral("0");   // reminder minutes, 0 none
    QString mode = QStringLiteral("0");     // 方式

    ButtonSet buttons = ButtonSet::Free;
    bool addHourShown = false;
    bool clockOn = false;
    bool reminderShown = false;      // LabRemind opaque
    quint32 reminderColour = kLightYellow;
    quint32 flagColour = kWhite;
    int days = 0, hours = 0, minutes = 0, seconds = 0;

    bool shown(Button b) const;

    // One second of the session clock (Timer1): the clock text, then the
    // reminder against the deadline at now.
    void clockTick(const QDateTime &now);
    // One second of the state keeper (Timer2): a pending state applied, the
    // colour, mode name and 加減時數 by the state, the reminder cleared while
    // the clock is off.
    void keeperTick(const QDateTime &now);

    // The whole clock minutes from now to the deadline text (either stored
    // form), seconds dropped from both; false when the text is no time.
    static bool minutesLeft(const QString &deadline, const QDateTime &now, qint64 *minutes);

    // The tile after a confirmed dialog (Result -1), by the button
    // that opened it; the record's fields the tile has used are cleared.
    void confirmed(Button b, BoothDlgRecord &dlg, const QDateTime &now);
    // Free again: after a checkout or a move away.
    void resetToFree();
    // The hand-over fields a button sets before its dialog opens.
    void prepare(Button b, BoothDlgRecord &dlg) const;

private:
    void showSet(ButtonSet set) { buttons = set; }
    void clearReminder();
    int m_blink = 0;
};
