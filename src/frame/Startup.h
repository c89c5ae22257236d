#pragma once
#include <QString>

// Opens this station's shop database from database.ini and SERVER.INI's
// NETIP/NETDB, creating or upgrading the schema. A new SQLite shop database is
// created on first start.
bool openShopDatabase(const QString &netIp, const QString &netDb, QString *error);
