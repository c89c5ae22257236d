#pragma once
// The two stores of library records behind one interface: the library
// server (library/LibraryServer) and this shop's copy, the table STOREBKS of
// the shop database that every station shares and downloads fill. A record
// is added only when its code is absent, in one step that two stations (or
// shops) adding one code at the same time cannot both pass. No operation
// changes or deletes a record.

#include "library/LibraryRecord.h"
#include "library/LibraryServer.h"

#include <QDate>
#include <QList>
#include <functional>
#include <memory>

namespace Library {

enum class Added { Added, Repeat, Failed };

class Store {
public:
    virtual ~Store() = default;
    // False when the store cannot be reached (the server refused the login).
    virtual bool isOpen() const = 0;
    virtual QString error() const = 0;

    // The records of one code (the code bound, never spliced), the one to
    // use first. False, with the reason, when the look-up failed.
    virtual bool byCode(const QString &code, QList<LibraryRecord> *out, QString *why = nullptr) = 0;
    // Adds the record unless the store holds its code: never overwrites.
    virtual Added addIfAbsent(const LibraryRecord &record, QString *why = nullptr) = 0;
    // How many records the store holds, and the newest CRDATE (invalid when none).
    virtual bool count(qint64 *n, QString *why = nullptr) = 0;
    virtual bool newest(QDate *day, QString *why = nullptr) = 0;
    // How many records were created from the first to the last day, both included.
    virtual bool countRange(const QDate &first, const QDate &last, qint64 *n, QString *why = nullptr) = 0;
};

// This shop's copy: STOREBKS of the shop database, its code unique.
class LocalStore final : public Store {
public:
    bool isOpen() const override { return true; }
    QString error() const override { return {}; }
    bool byCode(const QString &code, QList<LibraryRecord> *out, QString *why = nullptr) override;
    Added addIfAbsent(const LibraryRecord &record, QString *why = nullptr) override;
    bool count(qint64 *n, QString *why = nullptr) override;
    bool newest(QDate *day, QString *why = nullptr) override;
    bool countRange(const QDate &first, const QDate &last, qint64 *n, QString *why = nullptr) override;
};

// The library server, over one connection for the store's life. BKCREATE is
// never sent: the server fills it from the login.
class ServerStore final : public Store {
public:
    explicit ServerStore(const LibraryServer::Login &login) : m_connection(login) {}
    bool isOpen() const override { return m_connection.isOpen(); }
    QString error() const override { return m_connection.error(); }
    bool byCode(const QString &code, QList<LibraryRecord> *out, QString *why = nullptr) override;
    Added addIfAbsent(const LibraryRecord &record, QString *why = nullptr) override;
    bool count(qint64 *n, QString *why = nullptr) override;
    bool newest(QDate *day, QString *why = nullptr) override;
    bool countRange(const QDate &first, const QDate &last, qint64 *n, QString *why = nullptr) override;
    // The records of a creation-day range, oldest first, handed one at a
    // time to take (which returns false to stop); false when the query failed.
    bool eachInRange(const QDate &first, const QDate &last, const std::function<bool(const LibraryRecord &)> &take,
                     QString *why = nullptr);
    LibraryServer::Connection &connection() { return m_connection; }

private:
    LibraryServer::Connection m_connection;
};

}  // namespace Library
