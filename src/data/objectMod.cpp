/*
 * Passes the path on to Shell::openFile; the widget argument is unused.
 */
#include "data/objectMod.h"

#include "data/Shell.h"

namespace objectMod {

bool ShellOpenFile(const QString &path, QWidget *)
{
    return Shell::openFile(path);
}

}  // namespace objectMod
