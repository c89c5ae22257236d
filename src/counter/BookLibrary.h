#pragma once
// The shared book library on the library server: a PostgreSQL database of its
// own (table STOREBKS) that the counter's library page reads. Nothing here
// writes to it. Each look-up first tries a TCP connect with a short time-out,
// so a server that is off or out of reach gives one message and no wait; each
// statement then runs under a statement time-out, so a server holding a lock
// gives up with one message too. The look-up runs on a thread of its own with
// its own connection: asked from the screen's thread, the screen keeps
// painting and its timers running while it waits. The login travels only to
// the driver, never into a message or a log.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "library/LibraryServer.h"

namespace BookLibrary {

// Where the library server is and how to log in (library/LibraryServer).
using Login = LibraryServer::Login;

// The login this station uses now (DBIP and station.ini).
Login stationLogin();

enum class Status { Ok, Unreachable, Failed };

// The nine fields the page shows, with the names it shows them under.
inline const QStringList kFieldNames{
    QStringLiteral("建檔日期"), QStringLiteral("國際書碼"), QStringLiteral("類別"),
    QStringLiteral("書名"),     QStringLiteral("系列"),     QStringLiteral("作者"),
    QStringLiteral("出版社"),   QStringLiteral("集數"),     QStringLiteral("定價")};

struct Records {
    Status status = Status::Failed;
    bool timedOut = false;        // Failed: the statement time-out ended it (message kTimedOut)
    QString message;              // what the counter shows; empty when all went well
    QList<QStringList> rows;      // each row: the nine fields as text, a null as ""
};

struct Summary {
    Status status = Status::Failed;
    bool timedOut = false;
    QString message;
    qint64 count = 0;             // 0 when the count could not be read
    QString newest;               // CRDATE of the newest record, "" when none
};

// Whether the server takes a TCP connection within login.probeMs.
bool reachable(const Login &login);

// Every record of one code, in the order the server returns them.
Records byCode(const Login &login, const QString &code);
// The records created on one day.
Records byDay(const Login &login, const QDate &day);
// How many records the library holds and its newest creation date.
Summary summary(const Login &login);

// A typed or scanned code without double quotes, apostrophes, back quotes,
// semicolons and colons.
QString cleanCode(const QString &typed);

// Messages of the page.
inline const QString kUnreachable = LibraryServer::kUnreachable;
inline const QString kTimedOut = QStringLiteral("遠端書庫忙碌中,查詢逾時未回應,請稍後再試");
QString notFoundCode(const QString &code);
QString notFoundDay(const QDate &day);

}  // namespace BookLibrary
