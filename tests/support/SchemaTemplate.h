#pragma once
// The PostgreSQL database a test's fresh databases are copied from.

#include "db/ShopDb.h"

#include <QString>

// Makes the database `name` anew on the server with the shop's schema; the
// error, or empty.
QString buildSchemaTemplate(const DbConfig &server, const QString &name);
