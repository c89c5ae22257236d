// The picker's opening, in the UI library: it creates and shows windows.

#include "books/WordLists.h"

#include "books/Frm_toolse.h"
#include "core/Msg.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QPointer>
#include <QWidget>

namespace WordLists {

namespace {
QPointer<QWidget> &opener()
{
    static QPointer<QWidget> w;
    return w;
}

const QString kPicker = QStringLiteral("Frm_toolse");
}  // namespace

void openPicker(QWidget *from, int code)
{
    // The picker serves one opener at a time: one still open for another
    // field gives up its pick first, so no opener stays disabled.
    if (QWidget *old = WindowRegistry::find(kPicker)) {
        if (opener())
            opener()->setEnabled(true);
        WindowRegistry::unload(old);
    }
    opener() = from;
    auto *picker = qobject_cast<Frm_toolse *>(WindowRegistry::window(kPicker));
    if (!picker) {
        publicMod::notAvailable(QStringLiteral("辭庫選取"), from);
        return;
    }
    picker->setTarget(code);
    if (from)
        from->setEnabled(false);
    picker->show();
    picker->raise();
    picker->activateWindow();
}

QWidget *pickerOpener() { return opener(); }

}  // namespace WordLists
