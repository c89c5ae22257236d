#include "io/objectMod.h"

#include "io/Shell.h"

namespace objectMod {

bool ShellOpenFile(const QString &path, QWidget *)
{
    return Shell::openFile(path);
}

}  // namespace objectMod
