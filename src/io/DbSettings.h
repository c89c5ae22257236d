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
//
//   [network]                 ; how a connection finds a lost network
//                             ; (db/ShopDb.h NetworkBounds); each key absent
//                             ; or empty is the shop's value, and a new file
//                             ; holds none of them
//   silence_ms=4000           ; the watch's question unanswered this long
//                             ; counts the server away (500 to 60000)
//   connect_timeout_s=10      ; a connection waits this long to be made (2 to 60)
//   keepalive_idle_s=5        ; TCP keepalives after this much silence (1 to 600),
//   keepalive_interval_s=2    ; then every this often (1 to 60),
//   keepalive_count=3         ; this many (1 to 20)
//   user_timeout_ms=10000     ; data unanswered this long drops the
//                             ; connection (1000 to 600000)
//
// A value out of its range or no whole number is refused naming its key, and
// so is a silence_ms the connections' own time-outs would beat to a cut
// (StationLink::findsACutWithinMs against NetworkBounds::ownTimeoutAfterCutMs).

#include "db/ShopDb.h"

#include <QStringList>

namespace DbSettings {

inline const QString kFileName = QStringLiteral("database.ini");

// Reads database.ini (written with its defaults when missing) and builds the
// connection settings for server netIp and database netDb; error gets the
// first value refused (the settings then hold the default in its place).
DbConfig load(const QString &netIp, const QString &netDb, QString *error = nullptr);

// The values libpq takes for sslmode, from no TLS to a checked server name.
const QStringList &sslModes();

// The host part of NETIP: the text before its first comma.
QString hostOf(const QString &netIp);

}  // namespace DbSettings
