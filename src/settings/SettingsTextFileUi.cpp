// The settings windows' file buttons, in the UI library: they speak to the
// operator over the window that runs them. The table is read and the file
// written, or the file read, checked whole and loaded in one transaction, off
// the screen's thread on the station link's worker, in the counting box
// (ui/PostingWait::runHeld): the window keeps painting while the server is
// slow or away, and its keys and clicks wait meanwhile. The question, the
// file choice, the text editor and the messages stay on the screen's thread.

#include "settings/SettingsTextFileUi.h"

#include "core/Msg.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "ui/PostingWait.h"
#include "ui/ShopWindow.h"

namespace SettingsTextFile {

bool runExport(const SettingsFileDef &def, ShopWindow *window)
{
    QString path;
    PostingResult r;
    PostingWait::runHeld(window, QStringLiteral("設定匯出"), [&] { r = exportFile(def, &path); });
    if (r)
        r = openExported(path);
    if (!r)
        Msg::show(r.message, Msg::NoIcon, {}, Msg::Ok, window);
    return r.done();
}

bool runImport(const SettingsFileDef &def, ShopWindow *window, const std::function<void()> &reload)
{
    if (Msg::show(def.questionLines.join(QLatin1Char('\n')), Msg::NoIcon, def.questionTitle, Msg::YesNo, window)
        != Msg::AnsYes)
        return false;
    const QString path = Shell::getOpenFileName(window, def.questionTitle, ShopFolder::path(), def.dialogFilter);
    if (path.isEmpty())
        return false;
    PostingResult r;
    PostingWait::runHeld(window, QStringLiteral("設定匯入"), [&] { r = importChosen(def, path); });
    Msg::show(r.message, Msg::NoIcon, {}, Msg::Ok, window);
    if (r && reload)
        reload();
    return r.done();
}

}  // namespace SettingsTextFile
