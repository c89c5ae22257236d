#pragma once
// Opens a file or URL with the desktop's program for it (a report page in the
// browser). The outcome is not reported to the user.

#include <QString>

class QWidget;

namespace objectMod {

bool ShellOpenFile(const QString &path, QWidget *owner = nullptr);

}  // namespace objectMod
