#pragma once
// Opening documents and asking for file names goes through here, so tests can
// see what would have been opened and give the answers of the file dialogs.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace Shell {

// Opens a file or URL with the desktop's program for it (reports in the browser).
bool openFile(const QString &pathOrUrl);
// Opens a text file in the desktop's text editor.
bool openInTextEditor(const QString &path);

// A file of the shop database or its folder chosen in either dialog is
// refused with a message and answered as no file (io/DatabaseFolder).
QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir = {},
                        const QString &filter = {});
QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir = {},
                        const QString &filter = {});

// Test seam: while set, nothing is opened and no dialog appears.
struct Script {
    std::function<QString(const QString &caption)> fileName;  // answer of a file dialog
    QStringList opened;                                        // what would have been opened
};
void setScript(std::function<QString(const QString &caption)> fileName = {});
void clearScript();
const QStringList &opened();

// The desktop's side (ui/Presenters): opening a URL with its program and the
// file dialogs. Without it a file opens through xdg-open and dialogs answer
// with no file.
struct Desktop {
    std::function<bool(const QString &url)> openUrl;
    std::function<QString(QWidget *, const QString &, const QString &, const QString &)> openFileName;
    std::function<QString(QWidget *, const QString &, const QString &, const QString &)> saveFileName;
};
void setDesktop(Desktop desktop);

}  // namespace Shell
