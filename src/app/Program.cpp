#include "app/Program.h"

#include "core/Msg.h"
#include "io/ShopFolder.h"
#include "ui/Translations.h"
#include "ui/WindowRegistry.h"
#include "app/EndOfRun.h"
#include "app/Session.h"
#include "app/SingleInstance.h"
#include "app/Registrations.h"
#include "app/TamrelMDI.h"

#include <QApplication>
#include <QScreen>

namespace Program {

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tamrel"));
    Translations::installTraditionalChinese(app);
    // The main window has no close command; only the login window's 結束 ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    if (!Registrations::check())
        return 1;
    QString error;
    if (!ShopFolder::init(QApplication::arguments(), &error)) {
        Msg::show(error, Msg::Critical, QStringLiteral("錯誤"));
        return 1;
    }
    SingleInstance instance;
    if (!instance.acquire(ShopFolder::path())) {
        instance.refuse();
        return 1;
    }
    // Declared after the running copy's lock: the shop database is closed
    // before the lock lets the next start in.
    EndOfRun end;

    auto *mdi = WindowRegistry::window<TamrelMDI>(QStringLiteral("TamrelMDI"));
    if (!mdi || !mdi->load()) {
        if (mdi)
            mdi->allowExit();
        for (const QString &name : WindowRegistry::loaded())
            WindowRegistry::unload(name);
        return 1;
    }
    // The whole free screen first, so the backdrop covers it even where no
    // window manager maximises windows (the menu strip sits on its status line).
    if (const QScreen *screen = mdi->screen())
        mdi->setGeometry(screen->availableGeometry());
    mdi->showMaximized();
    Session::showLogin();
    const int status = QApplication::exec();
    // Every window goes before the shop database closes (a window's close may
    // still read or write).
    for (const QString &name : WindowRegistry::loaded())
        WindowRegistry::unload(name);
    return status;
}

}  // namespace Program
