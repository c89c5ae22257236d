#include "db/StationClaim.h"

#include "db/Recordset.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"

#include <QDebug>
#include <QHash>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace StationClaim {

namespace {

const QString kTable = QStringLiteral("機台使用");

const SchemaRegistration stationClaimRegistration([] {
    TableDef t{kTable};
    t.text(QStringLiteral("機台"), 2)
        .text(QStringLiteral("電腦"))
        .text(QStringLiteral("電腦識別"))
        .text(QStringLiteral("執行"))
        .integer(QStringLiteral("心跳"), 0)
        .uniqueIndex({QStringLiteral("機台")});
    Schema::add(t);
});

// One held number: its heartbeat thread, and whether it was lost.
struct Held {
    QString cashId;
    QString runName;
    DbConfig config;
    int beatSeconds = kBeatSeconds;
    std::atomic<bool> lost{false};
    QString takenBy;  // the PC that took it over (under the registry's lock)
    QString refused;  // why the server refused the heartbeat's connection (under the registry's lock)
    std::mutex lock;
    std::condition_variable wake;
    bool stopping = false;
    std::unique_ptr<QThread> beat;
};

// The numbers held in this process, by run name (a test's second station is
// a run of its own on a thread of the same process).
std::mutex registryLock;
// Never destroyed: a number still held at the process's exit (a run that
// ended without giving it back) leaves its heartbeat to end with the process.
QHash<QString, std::shared_ptr<Held>> &registry()
{
    static auto *held = new QHash<QString, std::shared_ptr<Held>>;
    return *held;
}
std::atomic<int> anyLost{0};

std::shared_ptr<Held> heldBy(const QString &runName)
{
    std::lock_guard<std::mutex> hold(registryLock);
    return registry().value(runName);
}

QString unendedText(const QString &cashId, const QString &holder)
{
    return QStringLiteral("機台代號 %1 上一次在電腦「%2」的執行仍連在伺服器上,這台電腦無法結束它的連線"
                          "(各機台須以同一個帳號登入伺服器,見說明書),所以沒有接手這個機台代號;"
                          "請確認電腦「%2」上的 Tamrel 已結束,或請技術人員把各機台的 database.ini 改用同一個帳號.")
        .arg(cashId, holder);
}

QString beatStatement(const Dialect &d)
{
    return QStringLiteral("UPDATE 機台使用 SET 心跳 = %1 WHERE 機台 = ? AND 執行 = ?").arg(d.serverSecondsNow());
}

// Marks the number lost, with the PC that holds it now.
void markLost(Held &h, const QSqlDatabase &db)
{
    QString holder;
    // The PC that took the number over ends this PC's sessions, the beat's
    // among them, maybe just now: the name is asked once more on a new one.
    QSqlDatabase conn = db;
    for (int attempt = 0; attempt < 2; ++attempt) {
        QSqlQuery q(conn);
        if (runQuery(q, QStringLiteral("SELECT 電腦 FROM 機台使用 WHERE 機台 = ?"), {h.cashId})) {
            if (q.next())
                holder = q.value(0).toString();
            break;
        }
        q = QSqlQuery();
        conn.close();
        if (!conn.open())
            break;
    }
    {
        std::lock_guard<std::mutex> hold(registryLock);
        h.takenBy = holder;
    }
    if (!h.lost.exchange(true)) {
        ++anyLost;
        qWarning().noquote() << "station number" << h.cashId << "was taken over by" << holder
                             << "; this station writes nothing more";
    }
}

// One heartbeat on db: true when written, false with the connection to be
// made again; the number marked lost when the row is no longer this run's.
bool beatOn(Held &h, const QSqlDatabase &db, const Dialect &d)
{
    QSqlQuery q(db);
    if (!runQuery(q, beatStatement(d), {h.cashId, h.runName}))
        return false;
    if (q.numRowsAffected() == 0)
        markLost(h, db);
    return true;
}

void beatUntilStopped(const std::shared_ptr<Held> &h)
{
    const QString name = QStringLiteral("station-beat-") + h->runName;
    const std::unique_ptr<Dialect> dialect = Dialect::create(h->config.backend);
    {
        QSqlDatabase db = ShopDb::addConnection(h->config, name);
        std::unique_lock<std::mutex> hold(h->lock);
        while (!h->stopping && !h->lost) {
            hold.unlock();
            if (!db.isOpen()) {
                QString refused;
                if (db.open())
                    ShopDb::startSession(db, *dialect, h->config);
                else
                    refused = ShopDb::refusalText(dialect->connectFailure(h->config), h->config, db.lastError().text());
                std::lock_guard<std::mutex> guard(registryLock);
                if (refused != h->refused)
                    qWarning().noquote() << "station number" << h->cashId << ": the heartbeat's connection"
                                         << (refused.isEmpty() ? QStringLiteral("is open again") : QStringLiteral("is refused: ") + refused);
                h->refused = refused;
            }
            if (db.isOpen() && !beatOn(*h, db, *dialect))
                db.close();  // made again at the next beat
            hold.lock();
            h->wake.wait_for(hold, std::chrono::seconds(h->beatSeconds), [&] { return h->stopping; });
        }
        hold.unlock();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Stops the heartbeat of the number the run holds (joined); the number it held, if any.
std::shared_ptr<Held> stopHeld(const QString &runName)
{
    std::shared_ptr<Held> h;
    {
        std::lock_guard<std::mutex> hold(registryLock);
        h = registry().take(runName);
    }
    if (!h)
        return h;
    {
        std::lock_guard<std::mutex> hold(h->lock);
        h->stopping = true;
    }
    h->wake.notify_all();
    h->beat->wait();
    if (h->lost.exchange(false))
        --anyLost;
    return h;
}

}  // namespace

Pc thisPc()
{
    Pc pc;
    pc.name = QSysInfo::machineHostName();
    pc.id = QString::fromLatin1(QSysInfo::machineUniqueId());
    if (pc.id.isEmpty())
        pc.id = pc.name;
    return pc;
}

QString newRunName()
{
    return QStringLiteral("tamrel-%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
}

Claim take(const QString &cashId, const Pc &pc, int silenceSeconds)
{
    // Several beats within the silence, so one late beat never looks like a gone station.
    const int beatSeconds = std::clamp(silenceSeconds / 3, 1, kBeatSeconds);
    Claim c;
    ShopDb &db = shopDb();
    const QString run = db.config().applicationName;
    const Dialect &d = db.dialect();
    if (run.isEmpty()) {
        c.error = QStringLiteral("這次執行的資料庫連線沒有執行名稱,無法取得機台號碼;請把這個訊息告訴技術人員.");
        return c;
    }
    // A number this run held before (the main window loaded again) stops beating first.
    stopHeld(run);
    QString earlierRun;
    {
        if (const SqlResult r = db.exec(QStringLiteral("INSERT INTO 機台使用 (機台, 執行, 心跳) VALUES (?, '', 0) "
                                                       "ON CONFLICT (機台) DO NOTHING"),
                                        {cashId});
            !r) {
            c.error = r.error;
            return c;
        }
        Transaction tx;
        Recordset rs = Recordset::open(QStringLiteral("SELECT 電腦, 電腦識別, 執行, %1 - 心跳 AS 沉默 FROM 機台使用 "
                                                      "WHERE 機台 = ?")
                                               .arg(d.serverSecondsNow())
                                           + d.forUpdate(),
                                       {cashId});
        if (!rs.ok() || rs.isEOF()) {
            c.error = rs.ok() ? QStringLiteral("機台代號 %1 的使用紀錄(機台使用)讀不到,無法確認這台電腦可以使用這個機台代號;請再執行一次.").arg(cashId)
                              : rs.error();
            return c;
        }
        const QString holderRun = rs.text(QStringLiteral("執行"));
        const QString holderId = rs.text(QStringLiteral("電腦識別"));
        c.silentFor = rs.value(QStringLiteral("沉默")).toLongLong();
        const bool free = holderRun.isEmpty() || holderRun == run;
        if (!free && holderId != pc.id && c.silentFor < silenceSeconds) {
            c.kind = Claim::HeldElsewhere;
            c.holder = rs.text(QStringLiteral("電腦"));
            c.waitSeconds = int(silenceSeconds - c.silentFor);
            return c;
        }
        if (!free)
            earlierRun = holderRun;
        // What the earlier run left on the server goes before the number
        // changes hands: its open transactions roll back and the rows it
        // held are free. Sessions the server does not let this login end
        // (stations logged in as different roles) would go on writing as the
        // number's old holder: then the number is not taken.
        if (!earlierRun.isEmpty() && !d.endSessionsQuery().isEmpty()) {
            QString why;
            (void)db.scalar(d.endSessionsQuery(), {earlierRun}, &why);
            if (!why.isEmpty()) {
                c.error = unendedText(cashId, rs.text(QStringLiteral("電腦"))) + ShopDb::detailLine(why);
                return c;
            }
        }
        const SqlResult r = db.exec(QStringLiteral("UPDATE 機台使用 SET 電腦 = ?, 電腦識別 = ?, 執行 = ?, 心跳 = %1 "
                                                   "WHERE 機台 = ?")
                                        .arg(d.serverSecondsNow()),
                                    {pc.name, pc.id, run, cashId});
        if (!r || !tx.commit()) {
            c.error = r ? shopDb().lastError() : r.error;
            return c;
        }
    }
    auto h = std::make_shared<Held>();
    h->cashId = cashId;
    h->runName = run;
    h->config = db.config();
    h->beatSeconds = beatSeconds;
    {
        std::lock_guard<std::mutex> hold(registryLock);
        registry().insert(run, h);
    }
    h->beat.reset(QThread::create([h] { beatUntilStopped(h); }));
    h->beat->start();
    c.kind = Claim::Taken;
    return c;
}

void release()
{
    if (!shopDb().isOpen())
        return;
    const QString run = shopDb().config().applicationName;
    const std::shared_ptr<Held> h = stopHeld(run);
    if (!h)
        return;
    (void)shopDb().exec(QStringLiteral("UPDATE 機台使用 SET 執行 = '', 心跳 = 0 WHERE 機台 = ? AND 執行 = ?"),
                        {h->cashId, run});
}

QString beatRefused(const QString &runName)
{
    const std::shared_ptr<Held> h = heldBy(runName);
    if (!h)
        return {};
    std::lock_guard<std::mutex> hold(registryLock);
    return h->refused;
}

bool lost(const QString &runName)
{
    if (anyLost.load() == 0 || runName.isEmpty())
        return false;
    const std::shared_ptr<Held> h = heldBy(runName);
    return h && h->lost;
}

QString lostText(const QString &runName)
{
    const std::shared_ptr<Held> h = heldBy(runName);
    if (!h)
        return {};
    QString holder;
    {
        std::lock_guard<std::mutex> hold(registryLock);
        holder = h->takenBy.isEmpty() ? QStringLiteral("另一台電腦") : QStringLiteral("「%1」").arg(h->takenBy);
    }
    return QStringLiteral("機台代號 %1 已由電腦%2接手使用,這台電腦不再存檔;"
                          "這次的工作請到另一台機台(例如%2)查明是否已存檔,需要時在那裡再做一次,在這台電腦重試不會成功.\n"
                          "請結束這台電腦的 Tamrel;要在這台電腦繼續使用機台 %1,請先結束%2上的 Tamrel,再重新執行.")
        .arg(h->cashId, holder);
}

void confirmOn(const QSqlDatabase &db, const QString &runName)
{
    const std::shared_ptr<Held> h = heldBy(runName);
    if (!h || h->lost)
        return;
    const std::unique_ptr<Dialect> dialect = Dialect::create(h->config.backend);
    (void)beatOn(*h, db, *dialect);
}

bool lostNow(const QString &runName)
{
    const std::shared_ptr<Held> h = heldBy(runName);
    if (!h)
        return false;
    if (h->lost)
        return true;
    static std::atomic<int> made{0};
    const QString name = QStringLiteral("station-confirm-%1").arg(++made);
    {
        QSqlDatabase db = ShopDb::addConnection(h->config, name);
        if (db.open()) {
            const std::unique_ptr<Dialect> dialect = Dialect::create(h->config.backend);
            (void)beatOn(*h, db, *dialect);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return h->lost;
}

QString heldElsewhereText(const QString &cashId, const Claim &claim)
{
    return QStringLiteral("機台代號 %1 正由電腦「%2」使用中(%3 秒前仍在連線),同一個機台代號不可同時在兩台電腦上使用.\n"
                          "若「%2」已關機、當機或已換掉,請等 %4 秒後再執行一次,這台電腦就會接手機台 %1(購物車與收據設定照舊);\n"
                          "若「%2」仍要使用,這台電腦是新增的機台,請在這台電腦的 SERVER.INI 把 CASHID 改成沒有使用的代號(01 到 05).")
        .arg(cashId, claim.holder)
        .arg(claim.silentFor)
        .arg(claim.waitSeconds + 1);
}

}  // namespace StationClaim
