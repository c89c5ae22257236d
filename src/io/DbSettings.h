#pragma once
// How this station reaches the shop database: the file "database.ini" in the
// shop folder holds the backend and the login; the server and database name are
// SERVER.INI's NETIP and NETDB. The file may hold a password, so it is kept
// readable by its owner only, and the password is never logged or shown.
//
//   [database]
//   backend=sqlite            ; or postgresql
//   user=tamrel
//   password=
//   port=5432                 ; used when NETIP gives none ("host,port")
//   sslmode=prefer            ; TLS to the server: disable, allow, prefer,
//                             ; require, verify-ca or verify-full
//   sslrootcert=              ; the root certificate (a file) verify-ca and
//                             ; verify-full check the server's against

#include "db/ShopDb.h"

#include <QStringList>

namespace DbSettings {

inline const QString kFileName = QStringLiteral("database.ini");

// Reads database.ini (written with its defaults when missing) and builds the
// connection settings for server netIp and database netDb.
DbConfig load(const QString &netIp, const QString &netDb, QString *error = nullptr);

// The values libpq takes for sslmode, from no TLS to a checked server name.
const QStringList &sslModes();

// The host part of NETIP: the text before its first comma.
QString hostOf(const QString &netIp);

}  // namespace DbSettings
