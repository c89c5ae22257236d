#pragma once
// Keys typed ahead of a window, and a scanner's codes, each kept for the box
// it belongs to.
//
// The one rule for keys: what a person types into a box lands in that box, at
// any speed, in order; a scan is a whole code (a run of characters a few
// milliseconds apart ending in Return, told only as a whole, never by one
// short gap) and goes to the counter's scan box unless the box it reached
// asks for a code; a message box is answered only by a person's key.
//
// - A message box (`BoxKind::Answers`): a scan reaching it is kept, whole,
//   and typed into the box that had the focus (the scan box) once the last
//   box closes; a person's key answers it (Enter, Esc, Space, Tab and the
//   arrows, a button's letter), except in its first half second, when the key
//   was typed before the box could be seen and answers nothing; a key that
//   answers nothing is dropped, never typed elsewhere, but for the counter's
//   keys (F1 to F12), which take effect once the box is closed.
// - An input box (`BoxKind::TakesText`) takes every key typed at it, a scan
//   included: it asks for a code, a card, a number, a password.
// - An input box answered and left up for the question asked next in it
//   (`boxAnswered`): what is typed at it waits for that question, or goes back
//   to the focus once it closes without one.
// - A window's first half second (`holdWhileUnseen`): what is typed into it
//   lands in it, but a scan goes back to the scan box.
// - While the screen's thread is busy (a posting) keys wait in the window
//   system's queue; those that would reach a window a box blocks (typed at
//   the counter while the box opens, or queued during a posting) are caught
//   where the window system delivers them and given to the box under the same
//   rule, so nothing typed is lost to Qt's blocking of the window behind.
// - A scan that lands in a money box is taken out of it and scanned at the
//   counter (`scansNotMoney`); an amount typed however fast stays there. So is
//   one that lands in a date box, the box keeping its date (`scansNotDates`).
// - A window without a scan box (the day member desk) hands every scan typed
//   at it whole to the counter's scan box (`scansToTheCounter`).

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

class QDateTimeEdit;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace TypeAhead {

// Keys this soon after a box opens were typed before it could be seen.
inline constexpr qint64 kUnseenMs = 500;
// Keys of one run are at most this far apart.
inline constexpr qint64 kRunGapMs = 60;
// A scan's keys are this far apart on average, at most (a scanner types a
// key every 3–5 ms; the fastest typist's keys are 20 ms apart).
inline constexpr qint64 kScanMeanGapMs = 12;
// A scan has at least this many characters before its Return.
inline constexpr int kScanMinLength = 4;

// A mode key (F1 to F12, Home, Esc, Shift+Enter) that reaches the program
// this long after it was typed (by the window system's stamp) was pressed
// while the screen's thread stood and could not paint: it is dropped, with a
// word in the main window's status bar, never acted on later unasked.
inline constexpr qint64 kStoodMs = 1000;
QString stoodKeyText(const QString &keyName);
// Mode keys so dropped in this run.
int stoodKeysDropped();

// Whether characters typed with these gaps (between each press and the next,
// the last one before the Return) are a scan.
bool isScan(const QList<qint64> &gapsMs);
// Whether a key is a character a code may hold: printable, no space, without
// Ctrl or Alt.
bool isCodeCharacter(const QKeyEvent *key);

// Keeps the keys that reach the program while it lives; they go back to
// `target` (the focus widget now, when none is given) once the last hold ends.
// `box`, when given, is a window shown under this hold: its keys reach it by
// its kind's rule.
class Hold {
public:
    // A message box is answered by its keys; an input box takes what is typed
    // into it; a window just shown takes its keys but sends a scan back.
    enum class BoxKind { Answers, TakesText, Unseen };
    explicit Hold(QWidget *target = nullptr, QWidget *box = nullptr, BoxKind kind = BoxKind::Answers);
    ~Hold();
    Hold(const Hold &) = delete;
    Hold &operator=(const Hold &) = delete;

    // The box shown under this hold, from now on (the clock of its first half
    // second starts here).
    void setBox(QWidget *box, BoxKind kind = BoxKind::Answers);
    // The box the kept keys go back to, from now on, when this is the
    // outermost hold (a turn that moves the focus on gives its keys to the box
    // it ends in).
    void giveBackTo(QWidget *target);
    // Keys kept so far under every hold (a box may say a code is waiting).
    static int kept();

private:
    int m_id;
};

// A hold for the first half second of a window just shown (the counter's
// status window): a scan typed into it so soon goes back to `target`.
void holdWhileUnseen(QWidget *target, QWidget *window);

// A key being handled (a hot key, a window's key preview, the scan box's
// Enter), for as long as this lives: kept keys are given back only between
// such turns, so each takes effect after the one before it is done, never in
// the middle of its handling.
class KeyTurn {
public:
    KeyTurn();
    ~KeyTurn();
    KeyTurn(const KeyTurn &) = delete;
    KeyTurn &operator=(const KeyTurn &) = delete;
};

// An input box answered and left up for a question that may follow in it:
// what is typed at it from now on waits for that question, or, once the box
// closes without one, goes back to the focus.
void boxAnswered(QWidget *box);
void answeredBoxClosed(QWidget *box, bool giveBack = true);

// Whether the program is holding keys now.
bool holding();

// Whether keys are caught where the window system delivers them (on X).
bool catchingWindowSystemKeys();

// A scan ending in Enter, typed into `box`, is taken out of the box (which
// keeps what it held before the scan) and scanned at the counter as a book
// code; nothing else of the box changes.
void scansNotMoney(QLineEdit *box);
// The same for a box that asks for something other than a code (a number): a
// scan ending in Enter is handed to `scanned`; one it takes (returning true)
// is taken out of the box, in the place of the box's Enter.
void scansElsewhere(QLineEdit *box, std::function<bool(const QString &)> scanned);

// The same for a date box (each of the program's, by DateBoxes): a scan
// ending in Enter typed into it is taken out of it (the box keeps its date)
// and scanned at the counter, with a word in the main window's status bar
// (scanNotDateText); its Enter never reaches the window's key preview. A
// window that hands every scan to the counter (scansToTheCounter) keeps its
// own rule for its date boxes.
void scansNotDates(QDateTimeEdit *box);
// The word on a code scanned into a date box; toTheCounter: scanned there.
QString scanNotDateText(const QString &code, bool toTheCounter);

// A window without a scan box (the day member desk): a scan typed at it, or
// given back to it after a box, goes whole to the counter's scan box with its
// Enter, and the window never sees that Enter; a person's keys reach the box
// they were typed into (a run of characters once it is clear it is no scan).
// A scan whose first characters reached the counter's window, typed before
// this window had the focus, is scanned there whole.
void scansToTheCounter(QWidget *window);

}  // namespace TypeAhead
