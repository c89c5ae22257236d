#pragma once
// A statement with one parameter, the key, to run first in a transaction
// that checks whether a row of the key exists and adds it when it does not:
// two such transactions on one key run one after the other, so the second
// sees the first's row (for a table without a unique index on the key).
// SQLite takes the file's write lock; PostgreSQL a transaction-scoped
// advisory lock on the table and the key. Written with the dialect's other
// backend differences (db/Dialect.cpp).

#include <QString>

class Dialect;

QString keyLockFirst(const Dialect &dialect, const QString &table);
