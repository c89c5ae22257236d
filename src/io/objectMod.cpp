/*
 * Hands the path to the shell; a failed open is reported before false returns.
 */
#include "io/objectMod.h"

#include "io/Shell.h"

namespace objectMod {

bool ShellOpenFile(const QString &path, QWidget *)
{
    if (Shell::openFile(path))
        return true;
    Shell::reportOpenFailure(path);
    return false;
}

}  // namespace objectMod
