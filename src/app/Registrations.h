#pragma once
// The program's registrations (windows and table columns, gathered before
// main()) checked at start: a window name registered twice or a column
// declared twice with another type stops the program with a message.

#include <QStringList>

namespace Registrations {

// One line per clash; empty when there is none.
QStringList conflicts();
// Shows the clashes, if any, in one message; false then (the program ends).
bool check();

}  // namespace Registrations
