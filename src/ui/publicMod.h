#pragma once
// Helpers every window uses.

#include <QString>

class QWidget;

// Lengths in the windows' own unit: twips (1440 per inch), converted with the
// screen's logical resolution.
int twipsToPixels(qint64 twips, const QWidget *w = nullptr);
qint64 pixelsToTwips(int pixels, const QWidget *w = nullptr);

namespace publicMod {

// Centres the window on its screen, moved by dx and dy twips.
void CenterForm(QWidget *w, qint64 dx = 0, qint64 dy = 0);

// The pseudo-modal hand-over: the opener and the counter are disabled while the
// child is open; closing the child enables them again and unloads the child.
void ShowChildForm(QWidget *opener, QWidget *child);
void CloseChildForm(QWidget *opener, QWidget *child);
// CloseChildForm once the current event has finished: for a window that closes
// itself from its own button or key. The opener is found by name (may be gone).
void CloseChildFormLater(const QString &openerName, QWidget *child);

// The maintenance windows' refusal when no row is picked: "請先指定(選取)要修改
// 的資料項!!" or "...要刪除的資料項!!". True when a row is picked.
enum class PickFor { Modify, Delete };
bool RequirePick(bool picked, PickFor action, QWidget *parent = nullptr);

// Their button row 新增, 修改, 刪除, Esc 離開, 儲存, 取消 (indices 0 to 5): while
// editing, 儲存 and 取消 show in the places of the other four.
template <class Buttons> void ShowEditButtons(Buttons &buttons, bool editing)
{
    for (size_t i = 0; i < 4; ++i)
        buttons[i]->setVisible(!editing);
    buttons[4]->setVisible(editing);
    buttons[5]->setVisible(editing);
}

// The same by window name; a window not in this build answers with a message.
QWidget *ShowChildForm(QWidget *opener, const QString &childName);

// Key filter of the code and key boxes: a typed a..z becomes A..Z in place.
void UpperKeyAscii(int &keyAscii);
// Switches the input method off for the box (never on), so scanned and typed
// codes arrive as plain Latin characters.
void ImeOff(QWidget *box);
// Makes a line or text box a code box: letters upper-cased as typed, input
// method off.
void MakeCodeBox(QWidget *box);

}  // namespace publicMod
