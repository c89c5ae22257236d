#pragma once
// Helpers every window uses.

#include <QString>
#include <initializer_list>

class QLabel;
class QWidget;

// Lengths in the windows' own unit: twips (1440 per inch), converted with the
// screen's logical resolution.
int twipsToPixels(qint64 twips, const QWidget *w = nullptr);
qint64 pixelsToTwips(int pixels, const QWidget *w = nullptr);

namespace publicMod {

// The menu window's name: the window the others are opened beside and give the
// focus back to.
inline const QString kMenuWindow = QStringLiteral("Frm_menu");

// Centres the window in its screen's free area (ui/WindowPlacement); the
// shifts in twips of the first layout are no longer applied.
void CenterForm(QWidget *w, qint64 dx = 0, qint64 dy = 0);

// The pseudo-modal hand-over: the opener and the counter are disabled while the
// child is open; closing the child enables them again and unloads the child.
// Without a child (refused) nothing changes.
void ShowChildForm(QWidget *opener, QWidget *child);
void CloseChildForm(QWidget *opener, QWidget *child);
// CloseChildForm once the current event has finished: for a window that closes
// itself from its own button or key. The opener is found by name (may be gone).
void CloseChildFormLater(const QString &openerName, QWidget *child);

// The same by window name; a window not in this build answers with
// notAvailable(caption), caption being the button or menu item that asked.
QWidget *ShowChildForm(QWidget *opener, const QString &childName, const QString &caption = {});
// The notice of a feature not in this build, in the operator's words: the
// button's caption and "此功能尚未提供", never a window's internal name.
void notAvailable(const QString &caption, QWidget *parent = nullptr);
QString notAvailableText(const QString &caption);

// A plain label of a window's layout, its text given in UTF-8.
QLabel *textLabel(const char *utf8, QWidget *parent);

// Tab runs through the boxes in the order given (reading order), from each to
// the next; the window's other controls keep their places around them.
void setTabOrder(std::initializer_list<QWidget *> boxes);

// Key filter of the code and key boxes: a typed a..z becomes A..Z in place.
void UpperKeyAscii(int &keyAscii);
// Switches the input method off for the box (never on), so scanned and typed
// codes arrive as plain Latin characters.
void ImeOff(QWidget *box);
// Makes a line or text box a code box: letters upper-cased as typed, input
// method off.
void MakeCodeBox(QWidget *box);
// Letters upper-cased as typed, the input method left on: a box that takes
// codes and names alike (the member look-up prompts).
void MakeUpperCaseBox(QWidget *box);

}  // namespace publicMod
