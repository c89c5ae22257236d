#include "frame/Startup.h"

#include "data/DbSettings.h"
#include "data/ShopDb.h"

bool openShopDatabase(const QString &netIp, const QString &netDb, QString *error)
{
    QString why;
    const DbConfig config = DbSettings::load(netIp, netDb, &why);
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    return shopDb().open(config, error) && shopDb().ensureSchema(error);
}
