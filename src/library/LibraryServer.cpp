#include "library/LibraryServer.h"

#include "core/Records.h"
#include "io/DbSettings.h"
#include "io/StationSettings.h"
#include "io/modPing.h"
#include "db/RowsEnded.h"
#include "db/ShopDb.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace LibraryServer {

namespace {
const QString kQueryCanceled = QStringLiteral("57014");  // the statement time-out's SQLSTATE

// Only the values libpq knows; anything else would be taken as no TLS at all.
QString knownSslMode(const QString &mode)
{
    const QString m = mode.trimmed().toLower();
    return DbSettings::sslModes().contains(m) ? m : QStringLiteral("require");
}
}  // namespace

Login stationLogin()
{
    const StationSettings &s = currentStation();
    Login l;
    l.host = ServerSettings.DBIP;
    l.port = s.libraryPort;
    l.database = s.libraryDatabase;
    l.user = s.libraryUser;
    l.password = s.libraryPassword;
    l.sslmode = s.librarySslMode;
    return l;
}

bool reachable(const Login &login)
{
    if (login.host.trimmed().isEmpty())
        return false;
    const QString address = modPing::HostToIP(login.host);
    if (address.isEmpty())
        return false;
    return modPing::TestTcpConnect(address, QString::number(login.port), login.probeMs);
}

Connection::Connection(const Login &login)
{
    static QAtomicInt serial;
    m_name = QStringLiteral("library%1").arg(serial.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    db.setHostName(login.host);
    db.setPort(login.port);
    db.setDatabaseName(login.database);
    db.setUserName(login.user);
    db.setPassword(login.password);
    db.setConnectOptions(QStringLiteral("connect_timeout=%1;sslmode=%2")
                             .arg(qMax(1, (login.probeMs + 999) / 1000))
                             .arg(knownSslMode(login.sslmode)));
    if (!db.open()) {
        // The driver's reason names the server and the user at most, never the password.
        m_error = db.lastError().text();
        if (m_error.trimmed().isEmpty())
            m_error = QStringLiteral("無法連線");
        return;
    }
    // A lock held on the server ends the statement instead of holding the station.
    QSqlQuery set(db);
    if (!set.exec(QStringLiteral("SET statement_timeout = %1").arg(qMax(1, login.statementMs))))
        m_error = set.lastError().text();
}

Connection::~Connection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

QString Connection::failureText(const QSqlError &e) const
{
    const QString code = e.nativeErrorCode();
    const QSqlDatabase db = database();
    QString sentence;
    if (code == kQueryCanceled)
        sentence = QStringLiteral("書庫伺服器在時限內沒有完成,這次沒有完成;請稍後再試一次.");
    else if (!db.isOpen() || Dialect::create(Backend::PostgreSQL)->connectionLost(db)
             || Dialect::failureOfSqlState(code) != ConnectFailure::Other)
        sentence = QStringLiteral("與書庫伺服器的連線在工作中中斷(書庫伺服器停止或網路中斷),這次沒有完成;"
                                  "請確認網路與書庫伺服器後再試一次.");
    else if (code.size() == 5)
        sentence = QStringLiteral("書庫伺服器拒絕了這項工作(錯誤代碼 %1),這次沒有完成;請把這個訊息告訴技術人員.").arg(code);
    else
        sentence = QStringLiteral("書庫伺服器沒有完成這項工作,這次沒有完成;請再試一次.");
    return sentence + ShopDb::detailLine(e.text());
}

bool Connection::noteFailure(const QSqlError &e, QString *why)
{
    m_timedOut = e.nativeErrorCode() == kQueryCanceled;
    if (why)
        *why = failureText(e);
    return false;
}

bool Connection::rows(const QString &sql, const QVariantList &params, QList<QVariantList> *out, QString *why)
{
    if (!isOpen()) {
        if (why)
            *why = m_error;
        return false;
    }
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return noteFailure(q.lastError(), why);
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        return noteFailure(q.lastError(), why);
    m_timedOut = false;
    const int n = q.record().count();
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < n; ++i)
            row << q.value(i);
        out->append(row);
    }
    // Rows that stopped coming are no answer: the caller gets none.
    if (!rowsEnded(q)) {
        out->clear();
        return noteFailure(q.lastError(), why);
    }
    return true;
}

bool Connection::exec(const QString &sql, const QVariantList &params, int *affected, QString *why)
{
    if (!isOpen()) {
        if (why)
            *why = m_error;
        return false;
    }
    QSqlQuery q(database());
    if (!q.prepare(sql))
        return noteFailure(q.lastError(), why);
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        return noteFailure(q.lastError(), why);
    m_timedOut = false;
    if (affected)
        *affected = q.numRowsAffected();
    return true;
}

bool Connection::begin(QString *why)
{
    QSqlDatabase db = database();
    if (!isOpen() || !db.transaction()) {
        if (why)
            *why = isOpen() ? db.lastError().text() : m_error;
        return false;
    }
    return true;
}

bool Connection::commit(QString *why)
{
    QSqlDatabase db = database();
    if (!db.commit()) {
        if (why)
            *why = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

void Connection::rollback()
{
    database().rollback();
}

}  // namespace LibraryServer
