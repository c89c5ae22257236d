/*
 * Brings an existing shop database to the layout this build expects by running numbered steps, and
 * stamps a database without shop tables with the latest number. The version is one number in a
 * table of its own; upgrade() reads it through storedVersion(), runs in list order the steps above
 * it, and writes the new number in the transaction that holds that step's changes. The money steps
 * feed fixed table and column lists to the dialect, while the others rewrite or copy rows with
 * SQL. Steps skip source tables the database lacks, and report failure by returning false with a
 * message in error.
 */
#include "db/SchemaUpgrades.h"

#include "db/Dialect.h"
#include "db/Schema.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"

#include <QSqlDatabase>
#include <QSqlRecord>

namespace SchemaUpgrades {

namespace {

const QString kVersionTable = QStringLiteral("資料庫版本");
const QString kVersion = QStringLiteral("版本");

// One definition serves both the registration and createVersionTable(), so the table made here,
// ahead of the first stamp, has the columns the schema expects.
TableDef versionTable()
{
    TableDef t{kVersionTable};
    t.integer(kVersion);
    return t;
}

const SchemaRegistration schemaUpgradesRegistration([] { Schema::add(versionTable()); });

// Ignores case because PostgreSQL folds unquoted Latin letters: 外租內閱暫存A may be listed there as
// 外租內閱暫存a and still has to be found.
bool hasTable(const QStringList &existing, const QString &name)
{
    return existing.contains(name, Qt::CaseInsensitive);
}

// Always returns false, so a caller can set the message and leave in one statement; error may be
// null.
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// IF NOT EXISTS lets every step call this, whether or not an earlier one has made the table. The
// row id column is added by hand because the TableDef lists only the declared columns.
bool createVersionTable(ShopDb &db, QString *error)
{
    const TableDef t = versionTable();
    QStringList cols{db.dialect().rowIdColumnDdl()};
    for (const Column &c : t.columns)
        cols << db.dialect().columnDdl(c);
    const SqlResult r = db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                                    .arg(t.name, cols.join(QStringLiteral(", "))));
    return r ? true : fail(error, t.name + QStringLiteral(": ") + r.error);
}

// Writes the version inside the caller's transaction.
bool setVersion(ShopDb &db, int version, QString *error)
{
    SqlResult r = db.exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(kVersionTable, kVersion), {version});
    // An update that touches no row means the table is still empty, so the first stamp is inserted
    // and later ones overwrite it, which keeps the table at one row.
    if (r && r.rowsAffected == 0)
        r = db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(kVersionTable, kVersion), {version});
    return r ? true : fail(error, kVersionTable + QStringLiteral(": ") + r.error);
}

}  // namespace

// The names are written out rather than read from the schema, which describes today's columns and
// not those of version 0. No column here is repeated in the lists of the later money steps, so
// none is converted by two of them.
QList<QPair<QString, QStringList>> moneyColumnsOfVersion0()
{
    auto list = [](std::initializer_list<const char *> names) {
        QStringList out;
        for (const char *n : names)
            out << QString::fromUtf8(n);
        return out;
    };
    const QStringList rentalLines = list({"扣金", "租金", "逾期金", "損毀金", "回饋金", "折扣金", "餘點"});
    QList<QPair<QString, QStringList>> out{
        {QStringLiteral("租書設定"),
         list({"內閱", "外租", "逾期", "損毀", "舊內閱", "舊外租", "舊逾期", "舊損毀", "書低價", "書高價", "次內閱",
               "次外租", "次逾期", "次損毀"})},
        {QStringLiteral("外租內閱"), rentalLines},
        {QStringLiteral("外租內閱歷史"), rentalLines},
        {QStringLiteral("續租記錄"), list({"點數", "扣點", "餘點", "租金"})},
    };
    // Scratch tables exist once per station: with the suffixes "", A, B, C and D this adds ten
    // entries to the four above.
    for (const QString &suffix : Schema::stationSuffixes()) {
        out.append({QStringLiteral("外租內閱暫存") + suffix, list({"租金", "逾期金", "損毀金", "回饋金", "折扣金", "定價"})});
        out.append({QStringLiteral("刷書預表") + suffix, list({"扣金", "逾期金", "回饋金"})});
    }
    return out;
}

namespace {

// Converts the listed columns table by table and stops at the first failure, with the table's name
// put before the dialect's message. Tables done before the failure are undone only if the caller's
// transaction is, so call it inside one.
bool changeToMoney(ShopDb &db, const QList<QPair<QString, QStringList>> &tables, Dialect::MoneyFrom from,
                   QString *error)
{
    const QStringList existing = db.connection().tables(QSql::Tables);
    for (const auto &[table, columns] : tables) {
        // A table the database lacks is created later with money columns.
        if (!hasTable(existing, table))
            continue;
        QString e;
        if (!db.dialect().changeToMoney(db, table, columns, from, &e))
            return fail(error, table + QStringLiteral(": ") + e);
    }
    return true;
}

}  // namespace

bool moneyInHundredths(ShopDb &db, QString *error)
{
    return changeToMoney(db, moneyColumnsOfVersion0(), Dialect::MoneyFrom::Decimals, error);
}

// 外租內閱 and its history appear here again after version 0's list, but only for 集數; their amounts
// were already converted by step 1.
QList<QPair<QString, QStringList>> wholeColumnsOfVersion1()
{
    const QStringList volumeAndPrice{QStringLiteral("集數"), QStringLiteral("定價")};
    const QStringList volume{QStringLiteral("集數")};
    QList<QPair<QString, QStringList>> out{
        {QStringLiteral("店內書籍"), volumeAndPrice},
        {QStringLiteral("進書"), volumeAndPrice},
        {QStringLiteral("退書"), volumeAndPrice},
        // The rows that copy a book's volume.
        {QStringLiteral("外租內閱"), volume},
        {QStringLiteral("外租內閱歷史"), volume},
        {QStringLiteral("書籍預約"), volume},
    };
    for (const QString &suffix : Schema::stationSuffixes()) {
        out.append({QStringLiteral("外租內閱暫存") + suffix, volume});
        out.append({QStringLiteral("刷書預表") + suffix, volume});
    }
    return out;
}

bool volumesAndPricesInHundredths(ShopDb &db, QString *error)
{
    return changeToMoney(db, wholeColumnsOfVersion1(), Dialect::MoneyFrom::AnyNumber, error);
}

// Versions must rise down the list, since upgrade() runs it in order and takes the last entry as
// the latest. A shipped number must keep its meaning because databases store it; add a new step at
// the end with the next number.
const QList<Step> &steps()
{
    static const QList<Step> all{
        {1, QStringLiteral("金額欄改存整數(分)"), moneyInHundredths},
        {2, QStringLiteral("集數與定價保留小數"), volumesAndPricesInHundredths},
        {3, QStringLiteral("打卡記錄與店內支出"), staffClockAndExpenses},
        {4, QStringLiteral("會員餘額保留小數"), balancesInHundredths},
        {5, QStringLiteral("計時記錄的時間與分鐘"), timedReadingTimes},
        {6, QStringLiteral("預購訂金逐筆記錄"), preOrderDeposits},
        {7, QStringLiteral("臨時退書逐筆記錄"), temporaryReturns},
        {8, QStringLiteral("機台暫存表在伺服器當機後保留"), scratchTablesKept},
    };
    return all;
}

int latestVersion()
{
    return steps().isEmpty() ? 0 : steps().last().version;
}

// Returns the stored number, 0 when there is no version table or it holds no row, and -1 when
// reading fails. fresh must not be null; it becomes true only when neither the version table nor
// any other registered table exists.
int storedVersion(ShopDb &db, bool *fresh, QString *error)
{
    const QStringList existing = db.connection().tables(QSql::Tables);
    *fresh = false;
    if (!hasTable(existing, kVersionTable)) {
        *fresh = true;
        // A single shop table is enough to show a database that predates version numbers; it stays
        // at 0 so that every step runs on it. Tables the schema doesn't know don't count.
        for (const TableDef &t : Schema::tables())
            if (t.name != kVersionTable && hasTable(existing, t.name))
                *fresh = false;
        return 0;
    }
    QString e;
    const QVariant v = db.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(kVersion, kVersionTable), {}, &e);
    if (!e.isEmpty()) {
        fail(error, kVersionTable + QStringLiteral(": ") + e);
        return -1;
    }
    return int(v.toLongLong());
}

bool upgrade(ShopDb &db, QString *error)
{
    return upgrade(db, steps(), error);
}

// Must run before the shop's tables are created: a new database that already had them would read
// as version 0, and the steps would convert columns that are already in their new form.
bool upgrade(ShopDb &db, const QList<Step> &list, QString *error)
{
    bool fresh = false;
    int version = storedVersion(db, &fresh, error);
    if (version < 0)
        return false;
    const int latest = list.isEmpty() ? 0 : list.last().version;
    // There is no old data to convert, so the steps are skipped and the latest number is stored at
    // once.
    if (fresh) {
        Transaction tx;
        if (!createVersionTable(db, error) || !setVersion(db, latest, error))
            return false;
        return tx.commit() ? true : fail(error, kVersionTable + QStringLiteral(": ") + db.lastError());
    }
    // A database a newer build has upgraded holds data this build would
    // misread (amounts in another unit, say): refuse it rather than write.
    if (version > latest)
        return fail(error, QStringLiteral("資料庫為較新版本(第%1版),本程式只能使用到第%2版;請先更新程式!!")
                               .arg(version)
                               .arg(latest));
    // With 5 stored and 8 the latest, steps 6, 7 and 8 run. If 7 fails, 6 stays committed and the
    // next start resumes at 7.
    for (const Step &step : list) {
        if (step.version <= version)
            continue;
        auto failed = [&](const QString &why) {
            return fail(error, QStringLiteral("資料庫升級到第%1版(%2)失敗: ").arg(step.version).arg(step.what) + why);
        };
        // One transaction per step covers the version table, the data changes and the new number.
        // Each early return below leaves it uncommitted, so a half-done step is never recorded as
        // finished.
        Transaction tx;
        QString why;
        if (!createVersionTable(db, &why))
            return failed(why);
        if (!step.upgrade(db, &why))
            return failed(why);
        if (!setVersion(db, step.version, &why))
            return failed(why);
        if (!tx.commit())
            return failed(db.lastError());
        version = step.version;
    }
    return true;
}

bool staffClockAndExpenses(ShopDb &db, QString *error)
{
    const QStringList existing = db.connection().tables(QSql::Tables);
    // If one 姓名 has open rows with rid 5, 9 and 12, then 5 and 9 are closed and 12 stays open.
    if (hasTable(existing, QStringLiteral("上下班"))) {
        // Only the newest open record of a name stays open; the others were
        // left by two stations clocking in at once and never had a clock-out.
        const SqlResult r = db.exec(QStringLiteral(
            "UPDATE 上下班 SET 記錄 = 0 WHERE 記錄 = 1 AND %1 < "
            "(SELECT MAX(o.%1) FROM 上下班 o WHERE o.姓名 = 上下班.姓名 AND o.記錄 = 1)").arg(kRowId));
        if (!r)
            return fail(error, QStringLiteral("上下班: ") + r.error);
    }
    return changeToMoney(db, {{QStringLiteral("店內支出記錄"), {QStringLiteral("金額")}}},
                         Dialect::MoneyFrom::AnyNumber, error);
}

bool preOrderDeposits(ShopDb &db, QString *error)
{
    const QStringList existing = db.connection().tables(QSql::Tables);
    // With no pre-orders there is nothing to copy.
    if (!hasTable(existing, QStringLiteral("預購記錄")))
        return true;
    QString why;
    // The steps run on a database that may not have this newer table yet, so it is made before the
    // insert.
    if (!db.ensureRegisteredTable(QStringLiteral("預購訂金記錄"), &why))
        return fail(error, why);
    // Copies one row for each pre-order whose 取書 is 'N', keeping that row's rid in 預購 as the link
    // back to it. Running it twice would double the rows; the version number prevents that.
    const SqlResult r = db.exec(QStringLiteral(
        "INSERT INTO 預購訂金記錄 (員工, 日期, 卡號, 預購, 金額, 備註) "
        "SELECT 員工, 日期, 卡號, %1, 訂金, '收訂金' FROM 預購記錄 WHERE 取書 = 'N' ORDER BY %1")
                                    .arg(kRowId));
    return r ? true : fail(error, QStringLiteral("預購訂金記錄: ") + r.error);
}

bool temporaryReturns(ShopDb &db, QString *error)
{
    const QStringList existing = db.connection().tables(QSql::Tables);
    QString why;
    if (!db.ensureRegisteredTable(QStringLiteral("臨時退書記錄"), &why))
        return fail(error, why);
    // Each line taken back so far left the takings of its own rental day:
    // one row on that day, under the line's staff, keeps every day as it was.
    for (const QString &table : {QStringLiteral("外租內閱歷史"), QStringLiteral("外租內閱")}) {
        if (!hasTable(existing, table))
            continue;
        // The column is looked up in the live table because an older database may not have 轉欠, and
        // naming it would then fail the whole statement. Where it exists, a 零租 line with 租金 3000
        // and 轉欠 1000 is recorded as 2000, while a 內閱 line keeps its full 租金.
        const bool toDebt = db.connection().record(table).indexOf(QStringLiteral("轉欠")) >= 0;
        const SqlResult r = db.exec(
            QStringLiteral("INSERT INTO 臨時退書記錄 (員工, 日期, 卡號, 會員類別, 國際書碼, 租書日期, 租金) "
                           "SELECT 員工, 日期 || ' 00:00:00', 卡號, 會員類別, 國際書碼, 日期, "
                           "COALESCE(租金, 0)%1 FROM %2 WHERE 租況 = '已退' AND 會員類別 IN ('零租', '內閱') "
                           "AND 日期 IS NOT NULL ORDER BY %3")
                .arg(toDebt ? QStringLiteral(" - CASE WHEN 會員類別 = '零租' THEN COALESCE(轉欠, 0) ELSE 0 END")
                            : QString(),
                     table, kRowId));
        if (!r)
            return fail(error, table + QStringLiteral(": ") + r.error);
    }
    return true;
}

QList<QPair<QString, QStringList>> wholeColumnsOfVersion3()
{
    auto list = [](std::initializer_list<const char *> names) {
        QStringList out;
        for (const char *n : names)
            out << QString::fromUtf8(n);
        return out;
    };
    return {
        {QStringLiteral("客戶資料"), list({"押金", "回饋金", "租欠金額", "消費金額"})},
        {QStringLiteral("點數會員"), list({"點數"})},
        {QStringLiteral("會員副卡"), list({"正卡點數"})},
        {QStringLiteral("點數異動記錄"), list({"原點數", "異點數"})},
        {QStringLiteral("購點記錄"), list({"原點數", "新點數"})},
        {QStringLiteral("租欠異動記錄"), list({"原租欠", "異租欠"})},
        {QStringLiteral("租欠還金"), list({"原欠", "清還"})},
        {QStringLiteral("回饋金異動記錄"), list({"原回饋金", "異回饋金"})},
        {QStringLiteral("回饋金使用記錄"), list({"使用", "剩餘"})},
        {QStringLiteral("押金記錄"), list({"押金"})},
        {QStringLiteral("退押金記錄"), list({"原押金", "退押金"})},
    };
}

bool balancesInHundredths(ShopDb &db, QString *error)
{
    return changeToMoney(db, wholeColumnsOfVersion3(), Dialect::MoneyFrom::AnyNumber, error);
}

bool timedReadingTimes(ShopDb &db, QString *error)
{
    const QStringList existing = db.connection().tables(QSql::Tables);
    // month-day-year (MM-dd-yyyy HH:mm:ss) to year-month-day.
    const auto longForm = [](const QString &c) {
        // "03-15-2024 10:20:30" becomes "2024-03-15 10:20:30": the last SUBSTR starts at the
        // space, so the time is carried over unchanged. A value already in the new form doesn't
        // match the pattern and is left alone. The first arg fills only %1, leaving %2 for the
        // table name.
        return QStringLiteral("UPDATE %2 SET %1 = SUBSTR(%1, 7, 4) || '-' || SUBSTR(%1, 1, 2) || '-' || "
                              "SUBSTR(%1, 4, 2) || SUBSTR(%1, 11) WHERE %1 LIKE '__-__-____ __:__:__'")
            .arg(c);
    };
    for (const QString &table : {QStringLiteral("計時動作"), QStringLiteral("計時記錄")}) {
        if (!hasTable(existing, table))
            continue;
        const QSqlRecord columns = db.connection().record(table);
        for (const QString &column : {QStringLiteral("開始"), QStringLiteral("結束")}) {
            if (columns.indexOf(column) < 0)
                continue;
            QStringList statements{longForm(column).arg(table)};
            // A time of day alone belongs to the row's day.
            if (table == QStringLiteral("計時記錄") && columns.indexOf(QStringLiteral("日期")) >= 0)
                statements << QStringLiteral("UPDATE 計時記錄 SET %1 = 日期 || ' ' || %1 WHERE %1 LIKE '__:__:__' "
                                             "AND 日期 LIKE '____-__-__'")
                                  .arg(column);
            for (const QString &sql : statements)
                if (const SqlResult r = db.exec(sql); !r)
                    return fail(error, table + QStringLiteral(": ") + r.error);
        }
    }
    if (!hasTable(existing, QStringLiteral("計時記錄")))
        return true;
    QString why;
    if (!db.dialect().changeToWhole(db, QStringLiteral("計時記錄"), {QStringLiteral("牌號"), QStringLiteral("時分")}, &why))
        return fail(error, QStringLiteral("計時記錄: ") + why);
    return true;
}

// Takes the names from the current schema instead of a fixed list, so it covers each table now
// marked scratch, station copies included.
bool scratchTablesKept(ShopDb &db, QString *error)
{
    QStringList scratch;
    for (const TableDef &t : Schema::tables())
        if (t.scratch)
            scratch << t.name;
    QString why;
    return db.dialect().makeScratchTablesLogged(db, scratch, &why) ? true : fail(error, why);
}

}  // namespace SchemaUpgrades
