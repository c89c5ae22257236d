#pragma once
// Every date box of the program takes typed digits: a digit typed where the
// box holds no selection (the cursor placed by a click, or after the arrow
// keys) replaces the part of the date the cursor stands in, and the box moves
// on to the next part once that is full, as it does when Tab brought the
// focus. Without this a click into a full year, month or day left every
// typed digit refused: the arrow keys and the calendar were the only way.
// A scan typed into a date box is no date: it goes whole to the counter and
// the box keeps its date (TypeAhead::scansNotDates, set on the box as it first
// takes the focus).
// Installed for the whole program when the application starts.

class QDateTimeEdit;
class QKeyEvent;

namespace DateBoxes {

// The key's digit goes to the part of the date under the cursor (selects
// that part first when nothing is selected). False for any other key.
bool prepareForDigit(QDateTimeEdit *box, const QKeyEvent *key);
// Whether the program's date boxes take typed digits (the filter is in place).
bool installed();

}  // namespace DateBoxes
