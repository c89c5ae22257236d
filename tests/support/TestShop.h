#pragma once
// Test fixture: a temporary shop folder, scripted message, input and file
// dialogs, and a fresh shop database with its schema on the backend named by
// TAMREL_TEST_BACKEND (sqlite, the default, or postgresql; ./test.sh exports
// the TAMREL_TEST_PG_* settings of its throwaway cluster).

#include "db/ShopDb.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

class TestShop {
public:
    TestShop();
    ~TestShop();

    // Opens a fresh, empty shop database and creates the schema.
    // Returns false with a reason; skip() tells whether the reason is a skip
    // (PostgreSQL asked for but not available and not required).
    bool open(QString *error);
    bool skip() const { return m_skip; }
    void closeDb();

    QString folder() const { return m_dir.path(); }
    static Backend backend();
    static DbConfig freshConfig(const QString &folder, QString *error, bool *skip);
    // The network bounds every fresh database's settings carry from now on:
    // the shop's unless a test sets others (the cut tests' short ones,
    // tests/support/CutServer).
    static void setNetworkBounds(const NetworkBounds &bounds);
    static void dropDatabase(const DbConfig &config);
    // The throwaway PostgreSQL server of ./test.sh (its maintenance database),
    // or false with the reason; skip tells whether that reason is a skip.
    static bool pgServer(DbConfig *server, QString *error, bool *skip);
    // Runs statements on the server's maintenance database; the first error.
    static QString adminExec(const DbConfig &server, const QStringList &statements);
    // The same in one database of the server (a library server's, say).
    static QString execIn(const DbConfig &server, const QString &database, const QStringList &statements);

private:
    QTemporaryDir m_dir;
    DbConfig m_config;
    bool m_skip = false;
};

// In a test's initTestCase() or init(): opens the fresh database or skips/fails.
#define TAMREL_OPEN_SHOP(shop)                                          \
    do {                                                                \
        QString why_;                                                   \
        if (!(shop).open(&why_)) {                                      \
            if ((shop).skip())                                          \
                QSKIP(qPrintable(why_));                                \
            QFAIL(qPrintable(why_));                                    \
        }                                                               \
    } while (0)

// A shop database that cannot be reached, as with the server down: the
// station's connection closed and (SQLite) the database's folder moved away,
// so the reconnect fails too. restore() (or the destructor) puts it back.
class LostDatabase {
public:
    LostDatabase();
    ~LostDatabase();
    bool staged() const { return m_staged; }
    bool restore();

private:
    QString m_folder;
    QString m_moved;
    bool m_staged = false;
};
