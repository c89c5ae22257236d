/*
 * Reaches the library server over PostgreSQL and puts its failures into words for the shop's
 * staff. A Login gathered from the station's settings can be probed with a plain TCP connect, then
 * opened as a Connection whose queries hand back a bool with the reason in why. Errors inside a
 * session pass through failureText, and login errors through connectFailureText. StallWatch stands
 * beside a connection and cuts it from a second thread when a wait for data lasts too long, so the
 * blocked call can fail instead of hanging.
 */
#include "library/LibraryServer.h"

#include "core/Records.h"
#include "io/DbSettings.h"
#include "io/StationSettings.h"
#include "io/modPing.h"
#include "db/RowsEnded.h"
#include "db/ShopDb.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace LibraryServer {

namespace {
const QString kQueryCanceled = QStringLiteral("57014");  // the statement time-out's SQLSTATE

// Only the values libpq knows; anything else would be taken as no TLS at all.
QString knownSslMode(const QString &mode)
{
    // Case and outer blanks do not matter: " Require" passes as "require", while an unknown word
    // falls back to it.
    const QString m = mode.trimmed().toLower();
    return DbSettings::sslModes().contains(m) ? m : QStringLiteral("require");
}
}  // namespace

Login stationLogin()
{
    const StationSettings &s = currentStation();
    Login l;
    // The host comes from the server settings and the network bounds from the shop's own database
    // connection; the other values set here are the station's library settings.
    l.host = ServerSettings.DBIP;
    l.port = s.libraryPort;
    l.database = s.libraryDatabase;
    l.user = s.libraryUser;
    l.password = s.libraryPassword;
    l.sslmode = s.librarySslMode;
    l.network = shopDb().config().network;
    return l;
}

bool reachable(const Login &login)
{
    if (login.host.trimmed().isEmpty())
        return false;
    const QString address = modPing::HostToIP(login.host);
    if (address.isEmpty())
        return false;
    // Success only means that something accepted a connection on the port; the login can still be
    // refused.
    return modPing::TestTcpConnect(address, QString::number(login.port), login.probeMs);
}

QString connectFailureText(ConnectFailure cause, const Login &login, const QString &driverText)
{
    QString sentence;
    switch (cause) {
    case ConnectFailure::ServerDown:
        sentence = QStringLiteral("書庫伺服器 %1 有回應,但連接埠 %2 沒有書庫服務(書庫服務已停止或尚未啟動),請稍後再試一次.")
                       .arg(login.host)
                       .arg(login.port);
        break;
    case ConnectFailure::Refused:
        // Both names go into a single arg() call, so a "%2" inside the user name is not filled in
        // by the database name.
        sentence = QStringLiteral("書庫伺服器不接受這台電腦以書庫帳號 %1 連到書庫 %2,請確認 station.ini [library] 的設定,"
                                  "或請書庫伺服器的管理者允許這家店連線.")
                       .arg(login.user, login.database);
        break;
    case ConnectFailure::NoRole:
        sentence = QStringLiteral("書庫伺服器上沒有書庫帳號 %1,請確認 station.ini [library] 的 user(名稱的大小寫須相同).")
                       .arg(login.user);
        break;
    case ConnectFailure::Password:
        sentence = QStringLiteral("書庫伺服器拒絕了書庫帳號 %1 的密碼,請確認 station.ini [library] 的 password.").arg(login.user);
        break;
    case ConnectFailure::NoDatabase:
        sentence = QStringLiteral("書庫伺服器上沒有書庫 %1,請確認 station.ini [library] 的 database(名稱的大小寫須相同).")
                       .arg(login.database);
        break;
    case ConnectFailure::Tls:
        sentence = QStringLiteral("與書庫伺服器的加密連線無法建立,請確認 station.ini [library] 的 sslmode(現為 %1).")
                       .arg(knownSslMode(login.sslmode));
        break;
    case ConnectFailure::ServerStarting:
        sentence = QStringLiteral("書庫伺服器正在啟動或關閉,請稍候一分鐘再試一次.");
        break;
    case ConnectFailure::TooMany:
        sentence = QStringLiteral("書庫伺服器的連線數已滿,請稍後再試一次.");
        break;
    case ConnectFailure::Unreachable:
    case ConnectFailure::CutOff:
    case ConnectFailure::SessionEnded:
    case ConnectFailure::LostInWork:
        sentence = QStringLiteral("書庫伺服器 %1 連接埠 %2 沒有回應或網路中斷,請確認網路已連接,稍後再試一次.")
                       .arg(login.host)
                       .arg(login.port);
        break;
    case ConnectFailure::Other:
        sentence = QStringLiteral("書庫伺服器 %1 連接埠 %2 沒有接受這次登入(那裡可能不是書庫伺服器),請檢查書庫伺服器的設定.")
                       .arg(login.host)
                       .arg(login.port);
        break;
    }
    // The text starts with kLoginFailed, the prefix the Connection constructor looks for before
    // adding it.
    return kLoginFailed + sentence + ShopDb::detailLine(driverText);
}

QString stallText(const Login &login)
{
    // The seconds come from kStallMs, so this text fits a watch that was given that same limit.
    return QStringLiteral("書庫伺服器 %1 超過 %2 秒沒有送來資料(網路中斷或書庫伺服器沒有回應),這次讀取在這裡停止;"
                          "請確認網路與書庫伺服器後再試一次.")
        .arg(login.host)
        .arg(kStallMs / 1000);
}

Connection::Connection(const Login &login) : m_login(login)
{
    // Qt keeps connections by name for the whole process, and adding a name twice replaces the
    // first connection. The atomic counter keeps names apart even when two threads open
    // connections at once: library0, library1 and so on.
    static QAtomicInt serial;
    m_name = QStringLiteral("library%1").arg(serial.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    db.setHostName(login.host);
    db.setPort(login.port);
    db.setDatabaseName(login.database);
    db.setUserName(login.user);
    db.setPassword(login.password);
    // A link that goes silent ends a wait for the server as the shop's own
    // connections do (keepalives, then the user time-out), rather than never.
    const int connectSeconds = qMax(1, (login.probeMs + 999) / 1000);
    const NetworkBounds &n = login.network;
    // connect_timeout takes whole seconds, and libpq reads 0 as no limit. So probeMs is rounded up
    // and held at 1 or more: 1500 gives (1500 + 999) / 1000 = 2, and 0 gives 1.
    db.setConnectOptions(QStringLiteral("connect_timeout=%1;sslmode=%2;keepalives=1;keepalives_idle=%3;"
                                        "keepalives_interval=%4;keepalives_count=%5;tcp_user_timeout=%6")
                             .arg(connectSeconds)
                             .arg(knownSslMode(login.sslmode))
                             .arg(n.keepaliveIdleSeconds)
                             .arg(n.keepaliveIntervalSeconds)
                             .arg(n.keepaliveCount)
                             .arg(n.userTimeoutMs));
    QElapsedTimer opening;
    opening.start();
    if (!db.open()) {
        // The driver's reason names the server and the user at most, never
        // the password. The cause comes from a login of its own watched stage
        // by stage, unless this one already waited out its time-out (no
        // answer, which asking again would cost once more).
        DbConfig c;
        c.backend = Backend::PostgreSQL;
        c.host = login.host;
        c.port = login.port;
        c.database = login.database;
        c.user = login.user;
        c.password = login.password;
        c.sslmode = knownSslMode(login.sslmode);
        // The 200 ms margin counts a time-out that ends slightly early as one. With connectSeconds
        // at 2, a failure after 1900 ms is taken as Unreachable, while one after 300 ms leads to
        // the second login that finds the cause.
        const ConnectFailure cause = opening.elapsed() >= connectSeconds * 1000 - 200
                                         ? ConnectFailure::Unreachable
                                         : Dialect::create(Backend::PostgreSQL)->connectFailure(c);
        m_error = connectFailureText(cause, login, db.lastError().text().trimmed());
        return;
    }
    // A lock held on the server ends the statement instead of holding the station.
    QSqlQuery set(db);
    // PostgreSQL treats a statement_timeout of 0 as no limit at all, hence the minimum of 1 ms.
    if (!set.exec(QStringLiteral("SET statement_timeout = %1").arg(qMax(1, login.statementMs)))) {
        m_error = failureText(set.lastError());
        if (!m_error.startsWith(kLoginFailed))
            m_error.prepend(kLoginFailed);
    }
}

Connection::~Connection()
{
    {
        // The inner block destroys this handle before removeDatabase runs; Qt warns that the
        // connection is still in use if a handle outlives it. Passing false keeps database() from
        // opening a closed connection just to close it.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Connection::database() const
{
    // With false a dropped connection stays closed, so failureText can still see that it is gone.
    return QSqlDatabase::database(m_name, false);
}

QString Connection::failureText(const QSqlError &e) const
{
    const QString code = e.nativeErrorCode();
    const QSqlDatabase db = database();
    QString sentence;
    // The order of the tests matters. A cancelled statement and an ended session have their own
    // sentences, so they come before the wider test, which takes each remaining recognised cause
    // as a lost link. That branch probes the port again to choose its words, so it may take a
    // while. What then remains is an error with a five-character SQLSTATE, meaning the server
    // refused the statement, or one without.
    const ConnectFailure byCode = Dialect::failureOfSqlState(code);
    if (code == kQueryCanceled)
        sentence = QStringLiteral("書庫伺服器在時限內沒有完成,這次沒有完成;請稍後再試一次.");
    else if (byCode == ConnectFailure::SessionEnded)
        sentence = QStringLiteral("書庫伺服器結束了這台電腦的連線(書庫伺服器仍在執行),這次沒有完成;請再試一次.");
    else if (!db.isOpen() || Dialect::create(Backend::PostgreSQL)->connectionLost(db) || byCode != ConnectFailure::Other)
        // A server that still takes a connection on its port stopped or
        // restarted; one that does not answer is behind a network that went.
        sentence = reachable(m_login)
                       ? QStringLiteral("與書庫伺服器的連線在工作中被中斷:書庫伺服器已停止或重新啟動,這次沒有完成;"
                                        "請稍後再試一次.")
                       : QStringLiteral("與書庫伺服器的連線在工作中中斷:書庫伺服器 %1 沒有回應(網路中斷或逾時),這次沒有完成;"
                                        "請確認網路已連接,再試一次.")
                             .arg(m_login.host);
    else if (code.size() == 5)
        sentence = QStringLiteral("書庫伺服器拒絕了這項工作(錯誤代碼 %1),這次沒有完成;請把這個訊息告訴技術人員.").arg(code);
    else
        sentence = QStringLiteral("書庫伺服器沒有完成這項工作,這次沒有完成;請再試一次.");
    return sentence + ShopDb::detailLine(e.text());
}

bool Connection::noteFailure(const QSqlError &e, QString *why)
{
    // The flag follows the latest failure, and a later successful execution resets it. Returning
    // false lets callers write the failure and their own return in one statement.
    m_timedOut = e.nativeErrorCode() == kQueryCanceled;
    if (why)
        *why = failureText(e);
    return false;
}

// Parameters are bound by position, so their order must follow the placeholders in sql. Rows are
// appended to out, but a read that breaks off empties it entirely, so pass a list that holds
// nothing worth keeping.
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
    // next() returns false at the last row and on a failure alike, so the end of this loop does
    // not yet prove that the rows are complete; rowsEnded decides that below.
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
    // On a failure affected keeps its old value, so the return value has to be checked first.
    if (affected)
        *affected = q.numRowsAffected();
    return true;
}

bool Connection::begin(QString *why)
{
    QSqlDatabase db = database();
    // isOpen() is asked first, so no transaction is tried on a login that failed; why then gets
    // the reason stored at opening.
    if (!isOpen() || !db.transaction()) {
        if (why)
            *why = isOpen() ? failureText(db.lastError()) : m_error;
        return false;
    }
    return true;
}

bool Connection::commit(QString *why)
{
    QSqlDatabase db = database();
    if (!db.commit()) {
        // The reason is read before the rollback, which could replace the last error. The rollback
        // leaves no half-finished transaction behind, so after false the caller need not roll
        // back.
        if (why)
            *why = failureText(db.lastError());
        db.rollback();
        return false;
    }
    return true;
}

void Connection::rollback()
{
    database().rollback();
}

// State shared by the thread that reads from the server and the watching thread. The atomic since
// is written without the lock, so marking a wait costs the reader little; ending is changed under
// the lock.
struct StallWatch::Watch {
    std::unique_ptr<Dialect::ConnectionCut> cut;
    qint64 limitMs = 0;
    QElapsedTimer clock;
    std::atomic<qint64> since{-1};  // when the wait began (the clock's ms), -1 while not waiting
    std::mutex lock;
    std::condition_variable wake;
    bool ending = false;
    std::thread thread;
};

StallWatch::StallWatch(const QSqlDatabase &db, int limitMs) : m_watch(std::make_unique<Watch>())
{
    Watch &w = *m_watch;
    w.cut = Dialect::create(Backend::PostgreSQL)->connectionCut(db);
    w.limitMs = limitMs;
    w.clock.start();
    // Without a means to cut the connection no thread starts: waiting() and arrived() still work,
    // but the watch does not fire.
    if (!w.cut)
        return;
    // The thread uses this object and its Watch by address, so both must stay in place until the
    // destructor has joined it.
    w.thread = std::thread([this, &w] {
        std::unique_lock<std::mutex> hold(w.lock);
        while (!w.ending) {
            // The clock is checked about every 250 ms, so a limit of 30000 ms fires between
            // roughly 30000 and 30250 ms.
            w.wake.wait_for(hold, std::chrono::milliseconds(250));
            const qint64 since = w.since;
            if (!w.ending && since >= 0 && w.clock.elapsed() - since > w.limitMs) {
                // The flag is set before the cut, so a reader whose call fails because of the cut
                // can already see that the watch caused it. Resetting since ends the current wait,
                // which keeps the next pass from cutting again.
                m_fired = true;
                w.since = -1;
                w.cut->cut();
            }
        }
    });
}

StallWatch::~StallWatch()
{
    Watch &w = *m_watch;
    if (w.thread.joinable()) {
        {
            // Setting ending under the lock means the thread cannot miss it between its test and
            // its wait. The notify spares the destructor the rest of a 250 ms pause, and the join
            // keeps the Watch alive until the thread is done with it.
            std::lock_guard<std::mutex> hold(w.lock);
            w.ending = true;
        }
        w.wake.notify_all();
        w.thread.join();
    }
}

void StallWatch::waiting()
{
    // Once the watch has fired, no new wait is timed, since the connection has been cut.
    if (!m_fired)
        m_watch->since = m_watch->clock.elapsed();
}

void StallWatch::arrived()
{
    // Time between this call and the next waiting() is not counted, so slow handling of a received
    // row does not pass for a stall.
    m_watch->since = -1;
}

}  // namespace LibraryServer
