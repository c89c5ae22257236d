#pragma once
// Every window name of the program, the windows not built yet included (the
// menu and other windows already ask for them by name). A name written in the
// code and missing here is a misspelling; a test holds the code to this list.

#include <QStringList>

namespace WindowNames {

const QStringList &all();

}  // namespace WindowNames
