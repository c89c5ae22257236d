#pragma once
// PostgreSQL: fresh shop databases for the test functions of one program,
// reset for the next test function instead of copied anew where the test left
// them as made (see FreshDatabases.cpp).
#include "db/ShopDb.h"
#include <QString>

namespace FreshDatabases {
// A database given back and reset, or empty: make a new copy.
QString take();
// Called once a new copy is made, before a test writes in it: the first copy
// is read as what every reset database must equal.
void made(const DbConfig &config);
// Resets a database the test is done with and keeps it for the next test;
// false (nothing kept) when it is not as made or cannot be reset: drop it.
bool giveBack(const DbConfig &config);
}
