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
// The same by window name; a window not in this build answers with a message.
QWidget *ShowChildForm(QWidget *opener, const QString &childName);

}  // namespace publicMod
