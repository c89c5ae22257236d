#pragma once
// Whether a walk over a query's rows came to their end. QSqlQuery::next()
// answers false both at the end and when the rows stopped coming (a
// statement cut short, a server lost half-way, a row that could not be
// read); only the query's error tells the two apart, so every walk asks
// when its loop ends:
//
//     while (q.next())
//         ...
//     if (!rowsEnded(q, &why))
//         return fail(why);   // a broken read, never a short answer
//
// A walk that left early on its own (it found what it looked for) need not
// ask.

#include <QString>

class QSqlQuery;

// True when the query's last next() reached the end of its rows; false, with
// the driver's text in why, when the rows stopped coming.
bool rowsEnded(const QSqlQuery &q, QString *why = nullptr);
