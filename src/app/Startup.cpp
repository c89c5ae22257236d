#include "app/Startup.h"

#include "core/Clock.h"
#include "io/Cini.h"
#include "io/DatabaseFolder.h"
#include "io/DbSettings.h"
#include "db/QueryFacade.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "core/StationNumber.h"
#include "db/BackgroundJob.h"
#include "counter/CounterSession.h"
#include "db/ShopDb.h"
#include "io/ShopFolder.h"
#include "io/StationSettings.h"
#include "io/modPing.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <functional>
#include <memory>
#include <optional>

namespace {
// Which server, port and settings files the station tried, so the owner knows
// what to correct.
QString triedText(const DbConfig &config)
{
    return QStringLiteral("\n\n已嘗試: %1 連接埠 %2 (資料庫 %3)\n設定檔: %4, %5")
        .arg(config.host)
        .arg(config.port)
        .arg(config.database, ShopFolder::file(QStringLiteral("SERVER.INI")), ShopFolder::file(DbSettings::kFileName));
}

// What waits on the network before the station's connection is open (a host
// name looked up, the server's PC asked, the first connection made) is
// waited off the screen's thread: the wait window paints meanwhile. With no
// shop connection open the job's work runs on a thread without one.
void waitOffTheScreen(const std::function<void()> &work)
{
    BackgroundJob job;
    job.run([&work](BackgroundJob &) { work(); });
}
}  // namespace

bool openShopDatabase(const QString &netIp, const QString &netDb, QString *error)
{
    QString why;
    DbConfig config = DbSettings::load(netIp, netDb, &why);
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    if (config.backend == Backend::SQLite) {
        QString notice;
        config.sqliteFile = DatabaseFolder::settle(QFileInfo(config.sqliteFile).fileName(), &notice);
        if (!notice.isEmpty())
            Msg::show(notice, Msg::Warning, QStringLiteral("資料庫位置"));
    }
    // A silent server holds the first connection for its time-out: it is
    // made first on a thread of its own, and the station's own is opened
    // only once that one came.
    if (config.backend == Backend::PostgreSQL) {
        QString why;
        waitOffTheScreen([&config, &why] { why = ShopDb::ThreadConnection(config).error(); });
        if (!why.isEmpty()) {
            if (error)
                *error = why + triedText(config);
            return false;
        }
    }
    if (!shopDb().open(config, error)) {
        if (error && config.backend == Backend::PostgreSQL)
            *error += triedText(config);
        return false;
    }
    // A restore by hand may leave the members' data readable by others.
    if (config.backend == Backend::SQLite)
        if (const QString notice = DatabaseFolder::keepOwnerOnly(config.sqliteFile); !notice.isEmpty())
            Msg::show(notice, Msg::Warning, QStringLiteral("資料庫資料夾"));
    return shopDb().ensureSchema(error);
}

namespace Startup {

namespace {
Cini serverIni()
{
    Cini ini;
    ini.FileName = ShopFolder::file(kServerIni);
    ini.ApplicationKey = QStringLiteral("SQLIP");
    return ini;
}

// SERVER.INI names the shop server and this station's number: readable by
// its owner only, as database.ini is (each write makes the file anew).
void keepOwnerOnly(const Cini &ini)
{
    if (QFile::exists(ini.FileName))
        QFile::setPermissions(ini.FileName, QFile::ReadOwner | QFile::WriteOwner);
}
}  // namespace

void readServerSettings()
{
    Cini ini = serverIni();
    if (!QFile::exists(ini.FileName)) {
        ini.SetValue(QStringLiteral("NETIP"), QStringLiteral("127.0.0.1"));
        ini.SetValue(QStringLiteral("NETDB"), QStringLiteral("TAMREL"));
        ini.SetValue(QStringLiteral("CASHID"), QStringLiteral("01"));
        ini.SetValue(QStringLiteral("SQLBK"), QStringLiteral("N"));
    }
    keepOwnerOnly(ini);
    ServerSettings.DBIP = ini.GetValue(QStringLiteral("DBIP"));
    ServerSettings.NETIP = ini.GetValue(QStringLiteral("NETIP"));
    ServerSettings.NETDB = ini.GetValue(QStringLiteral("NETDB"));
    ServerSettings.CASHID = ini.GetValue(QStringLiteral("CASHID"));
    ServerSettings.SQLBK = ini.GetValue(QStringLiteral("SQLBK"));
}

void writeDbIp(const QString &address)
{
    Cini ini = serverIni();
    ini.SetValue(QStringLiteral("DBIP"), address);
    keepOwnerOnly(ini);
    ServerSettings.DBIP = address;
}

bool checkStation()
{
    QString suffix;
    if (!StationNumber::suffixFor(ServerSettings.CASHID, &suffix)) {
        Msg::show(QStringLiteral("機台代號設定不符合,無法正常運作!!\n請重新設定正確後,再執行!!"), Msg::NoIcon,
                  QStringLiteral("提示"));
        return false;
    }
    ServerSettings.StationSuffix = suffix;
    return true;
}

namespace {
// The station's own lock file, of the thread that claimed it (a test's
// second station is a thread of its own).
std::unique_ptr<QLockFile> &stationLockFile()
{
    static thread_local std::unique_ptr<QLockFile> held;
    return held;
}

// The suffix of the number this thread's run holds (empty optional: none).
std::optional<QString> &claimedSuffix()
{
    static thread_local std::optional<QString> suffix;
    return suffix;
}
}  // namespace

QString stationNumberTakenText(const QString &cashId)
{
    return QStringLiteral("機台代號 %1 已有這台電腦上另一個執行中的 Tamrel 正在使用,同一個機台代號不可同時使用兩次.\n"
                          "請先結束另一個 Tamrel;若兩個都要使用,請在這個商店資料夾的 %2 把 CASHID 改成沒有使用的代號(01 到 05),再重新執行.")
        .arg(cashId, ShopFolder::file(kServerIni));
}

bool claimStationNumber(QString *refusal, const StationClaim::Pc &pc, int silenceSeconds)
{
    const QString cashId = ServerSettings.CASHID.trimmed();
    // The number is this run's alone from here: a member its earlier holder
    // left signed in (killed, cut off, or taken over) is no longer served
    // there. Best effort: the counter clears it again when it opens.
    const auto taken = [&cashId] {
        if (QString suffix; StationNumber::suffixFor(cashId, &suffix)) {
            (void)CounterSession::clearSignedIn(suffix);
            claimedSuffix() = suffix;
        }
        return true;
    };
    bool elsewhere = false;
    QString error;
    if (shopDb().backend() == Backend::SQLite) {
        const QString file = shopDb().config().sqliteFile + QStringLiteral(".station-%1.lock").arg(cashId);
        // One this station held already (the main window loaded again) is given up first.
        stationLockFile().reset();
        auto lock = std::make_unique<QLockFile>(file);
        // Never stale while its station lives; one left by a station that died is taken over.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            stationLockFile() = std::move(lock);
            return taken();
        }
        // A folder that takes no lock file leaves the number unguarded, as the one PC's own.
        if (lock->error() != QLockFile::LockFailedError)
            return taken();
        elsewhere = true;
    } else {
        const StationClaim::Claim claim = StationClaim::take(cashId, pc, silenceSeconds);
        if (claim.kind == StationClaim::Claim::Taken)
            return taken();
        if (refusal)
            *refusal = claim.kind == StationClaim::Claim::HeldElsewhere
                           ? StationClaim::heldElsewhereText(cashId, claim)
                           : QStringLiteral("無法確認機台代號 %1 是否已有其他電腦使用:").arg(cashId) + claim.error;
        return false;
    }
    if (refusal)
        *refusal = elsewhere ? stationNumberTakenText(cashId)
                             : QStringLiteral("無法確認機台代號 %1 是否已有其他電腦使用:").arg(cashId) + error;
    return false;
}

bool clearOwnSignIn()
{
    if (!claimedSuffix() || !shopDb().isOpen())
        return false;
    // Through the shop connection: a run whose number another PC took over
    // writes nothing, so the new holder's member stays signed in.
    return CounterSession::clearSignedIn(*claimedSuffix());
}

void releaseStationNumber()
{
    // An orderly end with a member still signed in leaves no row behind.
    (void)clearOwnSignIn();
    claimedSuffix().reset();
    stationLockFile().reset();
    StationClaim::release();
}

void resolveMakerHost(const StationSettings &station)
{
    if (station.makerHost.isEmpty()) {
        writeDbIp(QString());
        return;
    }
    QString address;
    waitOffTheScreen([&station, &address] { address = modPing::HostToIP(station.makerHost); });
    if (address.isEmpty()) {
        Msg::show(QStringLiteral("沒有網路."), Msg::NoIcon, QStringLiteral("提示"));
        Msg::show(QStringLiteral("無法取得服務器IP,無法下傳新書資料!\n請先確認目前網路是通的後,再重新執行租書軟體!"),
                  Msg::NoIcon, QStringLiteral("提示"));
    }
    writeDbIp(address);
}

bool checkDatabaseHost(int timeoutMs)
{
    const DbConfig config = DbSettings::load(ServerSettings.NETIP, ServerSettings.NETDB);
    if (config.backend == Backend::SQLite)
        return true;
    bool connects = false;
    waitOffTheScreen([&config, timeoutMs, &connects] {
        connects = modPing::TcpConnects(config.host, quint16(config.port), timeoutMs);
    });
    if (connects)
        return true;
    Msg::show(QStringLiteral("主機IP:") + ServerSettings.NETIP
                  + QStringLiteral("\n偵測不存在,無法正常運作;請檢查 SERVER.INI 設定值!") + triedText(config),
              Msg::NoIcon, QStringLiteral("網路主機"));
    return false;
}

QDate futureRentalDate()
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 日期 FROM 外租內閱 WHERE 日期 IS NOT NULL "
                                                      "ORDER BY 日期 DESC")
                                       + shopDb().dialect().limit(1));
    if (rs.isEOF())
        return {};
    const QDate newest = rs.date(QStringLiteral("日期"));
    return newest.isValid() && newest > Clock::today() ? newest : QDate();
}

QString futureRentalWarning(const QDate &stored)
{
    return QStringList{QStringLiteral("出現本視窗,請先嘗試結束系統後;再重新啟動一次"),
                       QStringLiteral("〔當日期是正確〕,請在〔新增移除程式〕移除所有〔MSXML〕版本;重開機後,再安裝一次〔MSXML 4.0 SP2〕"),
                       QStringLiteral("上次日期：") + Clock::dateText(stored),
                       QStringLiteral("當前日期：") + Clock::todayText(),
                       QString(),
                       QStringLiteral("請務必改正當前日期，以防出錯！"),
                       QString(),
                       QStringLiteral("系統將進入調整租書日期視窗")}
        .join(QLatin1Char('\n'));
}

bool startBackup(const StationSettings &station)
{
    if (ServerSettings.SQLBK != QLatin1String("Y") || station.backupCommand.isEmpty())
        return true;
    QStringList args = QProcess::splitCommand(station.backupCommand);
    if (args.isEmpty())
        return true;
    const QString program = args.takeFirst();
    // In the database's folder, so a command naming the database by its bare
    // name finds it.
    const QString folder = shopDb().isOpen() && shopDb().backend() == Backend::SQLite
                               ? QFileInfo(shopDb().config().sqliteFile).absolutePath()
                               : ShopFolder::path();
    return QProcess::startDetached(program, args, folder);
}

}  // namespace Startup
