#pragma once
// Opens a file or URL with the desktop's program for it (a report page in the
// browser). When nothing could open it the operator is told where it is.

#include <QString>

class QWidget;

namespace objectMod {

bool ShellOpenFile(const QString &path, QWidget *owner = nullptr);

}  // namespace objectMod
