#pragma once
// Opening a window of another subsystem for a member: the card, who opened
// it and the top-up it serves go to the window as arguments once it is
// loaded (MemberEditorChild); nothing waits in a process-wide record. The
// counter's toolbar, its sign-in and scan, the status window, the day member
// desk and the member editor all open such windows through here.

#include "members/MemberEditorChild.h"

#include <QString>
#include <optional>

class QWidget;

struct MemberHandover {
    std::optional<QString> card;  // into the window's box cardBox
    int cardBox = 0;
    QString openerTag;            // the window's Tag, when it takes one
    TopUpKind topUp = TopUpKind::None;
    int opener = 0;               // with topUp: 1 the member form, 2 the top-up prompt, 3 the counter
};

namespace MemberHandovers {

// Hands h to a loaded window that takes it; a window that does not implement
// MemberEditorChild is left as it is.
void handOver(QWidget *window, const MemberHandover &h);

// Loads the window by name, hands h over and shows it as a child of the menu
// (the counter and the menu wait for it). A window not in this build answers
// with its notice, naming caption, and nullptr comes back.
QWidget *open(const QString &window, const MemberHandover &h, const QString &caption = {});

}  // namespace MemberHandovers
