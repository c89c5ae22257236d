// The settings windows' file buttons, in the UI library: they speak to the
// operator over the window that runs them.

#include "settings/SettingsTextFileUi.h"

#include "core/Msg.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "ui/ShopWindow.h"

namespace SettingsTextFile {

bool runExport(const SettingsFileDef &def, ShopWindow *window)
{
    const PostingResult r = exportAndOpen(def);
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
    const PostingResult r = importChosen(def, path);
    Msg::show(r.message, Msg::NoIcon, {}, Msg::Ok, window);
    if (r && reload)
        reload();
    return r.done();
}

}  // namespace SettingsTextFile
