#pragma once
// The shop database out of reach on either backend, as during a server
// stop: on SQLite the database's folder moved away (LostDatabase); on
// PostgreSQL the database takes no connections and the open ones are ended,
// so the station's reconnect is refused too. end() (or the destructor) lets
// the station reach it again.
#include "TestShop.h"

#include "db/ShopDb.h"

class ServerStop {
public:
    ServerStop()
    {
        if (TestShop::backend() == Backend::SQLite) {
            m_lost = std::make_unique<LostDatabase>();
            m_stopped = m_lost->staged();
            return;
        }
        m_config = shopDb().config();
        m_error = TestShop::adminExec(
            m_config, {QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(m_config.database),
                       QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '%1'")
                           .arg(m_config.database)});
        m_stopped = m_error.isEmpty();
    }
    ~ServerStop() { end(); }
    ServerStop(const ServerStop &) = delete;
    ServerStop &operator=(const ServerStop &) = delete;

    bool stopped() const { return m_stopped; }
    const QString &error() const { return m_error; }
    bool end()
    {
        if (!m_stopped)
            return false;
        m_stopped = false;
        if (m_lost)
            return m_lost->restore();
        m_error = TestShop::adminExec(
            m_config, {QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(m_config.database)});
        return m_error.isEmpty();
    }

private:
    std::unique_ptr<LostDatabase> m_lost;
    DbConfig m_config;
    QString m_error;
    bool m_stopped = false;
};
