#pragma once
// Opening documents and asking for file names goes through here, so tests can
// see what would have been opened and give the answers of the file dialogs.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace Shell {

// Opens a file or URL with the desktop's program for it (reports in the browser).
// False when no opener could be started. When the opener starts but finds no
// program for the file (xdg-open ends with a failure), the operator is told
// later (openFailureText).
bool openFile(const QString &pathOrUrl);
// What the operator is told when nothing could open a file or page: the page
// or file named, with where it lies.
QString openFailureText(const QString &pathOrUrl);
// Shows that text (a warning box).
void reportOpenFailure(const QString &pathOrUrl);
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

// The desktop's side (ui/Presenters): the file dialogs, and a stand-in for
// opening a URL (tests). Without an opener a file opens through xdg-open,
// watched for its failure; without dialogs they answer with no file.
struct Desktop {
    std::function<bool(const QString &url)> openUrl;
    std::function<QString(QWidget *, const QString &, const QString &, const QString &)> openFileName;
    std::function<QString(QWidget *, const QString &, const QString &, const QString &)> saveFileName;
};
void setDesktop(Desktop desktop);

}  // namespace Shell
