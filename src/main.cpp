#include "data/Cini.h"
#include "data/Messages.h"
#include "data/ShopFolder.h"
#include "frame/Startup.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tamrel"));

    QString error;
    if (!ShopFolder::init(QApplication::arguments(), &error)) {
        Msg::show(error, Msg::Critical, QStringLiteral("錯誤"));
        return 1;
    }
    Cini ini;
    ini.FileName = ShopFolder::file(QStringLiteral("SERVER.INI"));
    ini.ApplicationKey = QStringLiteral("SQLIP");
    const QString netIp = ini.hasValue(QStringLiteral("NETIP")) ? ini.GetValue(QStringLiteral("NETIP")) : QStringLiteral("127.0.0.1");
    const QString netDb = ini.hasValue(QStringLiteral("NETDB")) ? ini.GetValue(QStringLiteral("NETDB")) : QStringLiteral("TAMREL");
    if (!openShopDatabase(netIp, netDb, &error)) {
        Msg::show(error, Msg::Critical, QStringLiteral("錯誤"));
        return 1;
    }
    QLabel main(QStringLiteral("Solvane-租書網路版"));
    main.setWindowTitle(QStringLiteral("Solvane-租書網路版"));
    main.resize(640, 480);
    main.show();
    return QApplication::exec();
}
