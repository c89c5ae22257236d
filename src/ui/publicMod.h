#pragma once
// Helpers every window uses.

#include <QString>
#include <functional>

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

// The next automatic code: the head of the last code (prefix + digits long)
// followed by its number + 1 zero-padded to digits; prefix + 1 otherwise.
// Upper-cased. A number that outgrows its digits comes back one longer.
QString NextBkCode(const QString &lastCode, const QString &prefix, int digits);
QString NextVipCode(const QString &lastCard, const QString &prefix, int digits);

// The proposal the editors show: the next code after the greatest stored code
// of the series that is not yet stored, so it never repeats a stored code.
// table and column name where the codes live (店內書籍.店內書碼, 客戶資料.卡號).
QString nextFreeCode(const QString &table, const QString &column, const QString &prefix, int digits);
// The same rule over any store: taken(code) tells whether a code is in use.
QString nextFreeCode(const QString &lastCode, const QString &prefix, int digits,
                     const std::function<bool(const QString &)> &taken);

// Remove the characters that must not reach a statement or a posted text:
// " ' ` ; : and > <. The argument is changed and returned.
QString StripQuotes(QString &text);
QString StripAngles(QString &text);

// The check of the national identity number; message always tells the outcome.
bool CheckIDNumber(const QString &text, QString &message);

// True only when a TCP connection to host:port is established within timeoutMs.
bool TestTcpConnect(const QString &host, const QString &port, int timeoutMs = 3000);

}  // namespace publicMod
