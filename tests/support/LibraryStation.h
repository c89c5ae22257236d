#pragma once
// The station pointed at a library server of the test's own: DBIP and the
// station.ini [library] login (the test servers speak no TLS).
#include "core/Records.h"
#include "io/StationSettings.h"

#include <QString>

inline void useLibraryServer(const QString &host, int port, const QString &database, const QString &user)
{
    ServerSettings.DBIP = host;
    currentStation().libraryPort = port;
    currentStation().libraryDatabase = database;
    currentStation().libraryUser = user;
    currentStation().librarySslMode = QStringLiteral("disable");
}
