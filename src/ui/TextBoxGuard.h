#pragma once
// Every text box of the program refuses a control character as it is put in
// (pasted, dropped, given by an input method): a program-wide filter installed
// at start attaches the text reader's rule to each QLineEdit (an editable
// combo's line and a grid's cell editor included), QTextEdit and
// QPlainTextEdit as it is first made ready to show. The text stays as it was
// and "〔caption〕不可含有控制字元!!" names the box by its caption (the label
// beside or above it), so no window, dialog or tab can miss the rule; windows
// still check their boxes before they write (a text set by the program is not
// a put-in text).
//
// A line's maxLength counts characters as the text reader does: the filter
// keeps the limit the window gave and lets the line hold that many whole
// characters, so an emoji or a CJK Extension-B ideograph at the limit is
// taken whole or not at all, never cut in half (a half is no character and
// is stored as U+FFFD or "?"). What a paste or a typed key brings past the
// limit is dropped from its end, as the line drops it.
//
// A multi-line box is read with textOf(), which keeps every character as
// typed (a no-break space included; QTextDocument::toPlainText() turns it
// into a space) and joins the lines by "\n".

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

namespace TextBoxGuard {

// Whether the filter is installed (it is, wherever a QApplication runs).
bool installed();
// Whether the box carries the rule now (a line whose validator a window
// replaced after it was made ready is given the rule again when it is shown).
bool guards(const QWidget *box);
// The caption a refusal names the box by: its accessible name, the label that
// is its buddy, the label before it in its layout's row or above it in its
// column, the nearest label to its left or above it, its group's title, its
// placeholder; "文字" when nothing names it.
QString captionOf(const QWidget *box);
// The characters the line holds at most: the maxLength its window gave it.
int maxCharacters(const QLineEdit *line);
// A line that writes a text column of the table holds as many whole
// characters as the column takes (Schema::textWidth: its own width, or the
// indexed width of a column an index holds); a column of no width leaves the
// line as it is. The line remembers the column (columnOf: "table.column").
void limitToColumn(QLineEdit *line, const QString &table, const QString &column);
QString columnOf(const QLineEdit *line);
// Shows a stored value in a line limited to its column: whole, even when it
// is longer than the column takes now (stored by an earlier build; the save
// then refuses it by name rather than the box cutting it without a word),
// the line's limit back at the column's width for a value that fits.
void setStoredText(QLineEdit *line, const QString &text);
// A multi-line box's text as typed, its lines joined by "\n".
QString textOf(const QPlainTextEdit *box);
QString textOf(const QTextEdit *box);

}  // namespace TextBoxGuard
