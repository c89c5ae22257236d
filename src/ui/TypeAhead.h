#pragma once
// Keys typed ahead of a window, kept for the box they were typed into.
//
// A key typed before a window could be seen (a scanner's burst behind a
// refusal, a code scanned while the counter posts) belongs to the box that had
// the focus when it was typed, usually the counter's scan box. While a hold is
// up, such keys are kept, in order, and given back to that box when the last
// hold ends; they never answer a box. A message box is answered only by a key
// a person typed after it was shown: past its first half second, a key that is
// not part of a scanner's run (keys a few milliseconds apart) and that the box
// uses (Enter, Space, Esc, Tab and the arrows, a button's letter); digits and
// the like typed into a box are kept for the scan box.
//
// A scanner's run ending in Enter that lands in a money box is a scan, not an
// amount: `scansNotMoney` takes it out of the box and hands the code to the
// counter's scan box.

#include <QtGlobal>

class QLineEdit;
class QWidget;

namespace TypeAhead {

// Keys this soon after a window opens were typed before it could be seen.
inline constexpr qint64 kUnseenMs = 500;
// Keys closer together than this come from a scanner, not a person.
inline constexpr qint64 kScannerGapMs = 35;
// A scanner's run into a money box has at least this many characters.
inline constexpr int kScanMinLength = 4;

// Keeps the keys that reach the program while it lives; they go back to
// `target` (the focus widget now, when none is given) once the last hold ends.
// `box`, when given, is a window shown under this hold: keys a person types
// into it after it could be seen reach it.
class Hold {
public:
    // A message box is answered by its keys (Enter, Esc, a button's letter);
    // an input box takes what a person types as well.
    enum class BoxKind { Answers, TakesText };
    explicit Hold(QWidget *target = nullptr, QWidget *box = nullptr, BoxKind kind = BoxKind::Answers);
    ~Hold();
    Hold(const Hold &) = delete;
    Hold &operator=(const Hold &) = delete;

    // The box shown under this hold, from now on (the clock of its first half
    // second starts here).
    void setBox(QWidget *box, BoxKind kind = BoxKind::Answers);
    // Keys kept so far under every hold (a box may say a code is waiting).
    static int kept();

private:
    int m_id;
};

// A hold for the first half second of a window just shown (the counter's
// status window): what is typed into it so soon goes back to `target`.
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

// Whether the program is holding keys now.
bool holding();

// A run of keys at a scanner's speed ending in Enter, typed into `box`, is
// taken out of the box (which keeps what it held before the run) and scanned
// at the counter as a book code; nothing else of the box changes.
void scansNotMoney(QLineEdit *box);

}  // namespace TypeAhead
