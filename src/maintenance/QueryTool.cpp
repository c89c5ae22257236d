#include "maintenance/QueryTool.h"

#include "db/BackgroundJob.h"
#include "db/Dialect.h"
#include "db/ForwardRows.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/SqliteRows.h"
#include "db/Transaction.h"

#include <QRegularExpression>

#include <optional>

namespace QueryTool {

namespace {
// The statement without a closing ";" and blanks; empty when it holds a
// second statement (a ";" before the end outside quotes, quoted names,
// dollar quotes and comments, as PostgreSQL reads them).
QString statementText(const QString &sql);

QString oneStatement(const QString &sql)
{
    const QString s = statementText(sql);
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s.at(i);
        const QStringView rest = QStringView(s).mid(i);
        qsizetype end = -1;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            end = s.indexOf(c, i + 1);
        } else if (rest.startsWith(QLatin1String("--"))) {
            end = s.indexOf(QLatin1Char('\n'), i);
            if (end < 0)
                end = n;
        } else if (rest.startsWith(QLatin1String("/*"))) {
            end = s.indexOf(QLatin1String("*/"), i + 2);
            if (end >= 0)
                ++end;
        } else if (c == QLatin1Char('$')) {
            static const QRegularExpression tag(QStringLiteral("\\$([A-Za-z_][A-Za-z0-9_]*)?\\$"));
            const QRegularExpressionMatch m =
                tag.match(s, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (!m.hasMatch())
                continue;
            const qsizetype close = s.indexOf(m.captured(0), i + m.capturedLength(0));
            end = close < 0 ? -1 : close + m.capturedLength(0) - 1;
        } else if (c == QLatin1Char(';')) {
            return QString();
        } else {
            continue;
        }
        // An unclosed quote or comment: what follows cannot be told apart.
        if (end < 0)
            return QString();
        i = end;
    }
    return s;
}

// The text sent for a statement run without the question: without its
// closing ";" and blanks, quotes and comments as typed.
QString statementText(const QString &sql)
{
    QString s = sql.trimmed();
    while (s.endsWith(QLatin1Char(';')))
        s = s.chopped(1).trimmed();
    return s;
}

QString firstWord(const QString &s)
{
    static const QRegularExpression word(QStringLiteral("^\\s*([A-Za-z]+)"));
    return word.match(s).captured(1).toLower();
}

// Statements that answer with rows; any other is run for what it changes.
bool answersWithRows(const QString &s)
{
    static const QStringList words{"select", "with", "values", "pragma", "explain", "show", "table"};
    return words.contains(firstWord(s));
}
}  // namespace

bool isSingleSelect(const QString &sql)
{
    const QString s = oneStatement(sql);
    return !s.isEmpty() && firstWord(s) == QLatin1String("select");
}

QString question(const QString &sql)
{
    return QStringLiteral("這不是單一的 SELECT 查詢,執行後可能異動資料庫:\r\n") + sql.trimmed()
           + QStringLiteral("\r\n確定要執行?");
}

QString countEntry(qint64 rows)
{
    return QStringLiteral("執行取得:") + QString::number(rows) + QStringLiteral(" 筆");
}

QString changedEntry(qint64 rows)
{
    return QStringLiteral("執行完成:異動 ") + QString::number(rows) + QStringLiteral(" 筆");
}

QString errorEntry(const QString &error)
{
    return QStringLiteral("執行發生錯誤代碼:(-1)") + error;
}

QString longestValueText(const QString &driverText)
{
    return QStringLiteral("查詢結果中有一個值大於查詢工具能顯示的 %1 MB,未執行完成;請只選取需要的欄位,或用 substr() 取出其中一段.")
               .arg(kLongestValue / (1024 * 1024))
           + ShopDb::detailLine(driverText);
}

QString leftOutNote(qint64 shown, qint64 leftOut)
{
    return QStringLiteral("(表格只顯示前 %1 筆,其餘 %2 筆未顯示)").arg(shown).arg(leftOut);
}

namespace {
bool stopped(BackgroundJob *job) { return job && job->stopAsked(); }

// What a kept value costs the grid, roughly: its text in UTF-16.
qint64 keptBytes(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QString: return 16 + 2 * qint64(v.toString().size());
    case QMetaType::QByteArray: return 16 + qint64(v.toByteArray().size());
    default: return 16;
    }
}

// A value as the grid may keep it: a text or bytes longer than a cell shows
// cut to one character past it (so the grid knows to mark it cut).
QVariant keptValue(const QVariant &v)
{
    constexpr qsizetype kKept = kCellCharacters + 1;
    if (v.metaType().id() == QMetaType::QString && v.toString().size() > kKept)
        return QVariant(v.toString().left(kKept));
    if (v.metaType().id() == QMetaType::QByteArray && v.toByteArray().size() > kKept)
        return QVariant(v.toByteArray().left(kKept));
    return v;
}

// Rows read front to back, whichever way they are read: the first kShownRows
// kept (while they stay within kShownBytes), the others counted.
template <typename Rows>
bool readEach(Rows &rows, const QStringList &columns, BackgroundJob *job, Run &out)
{
    out.columns = columns;
    qint64 bytes = 0;
    bool keeping = true;
    while (!stopped(job) && rows.next()) {
        if (keeping && out.count < kShownRows) {
            QVariantList row;
            row.reserve(columns.size());
            qint64 rowBytes = 0;
            for (qsizetype i = 0; i < columns.size(); ++i) {
                row << keptValue(rows.value(int(i)));
                rowBytes += keptBytes(row.constLast());
            }
            if (bytes + rowBytes > kShownBytes && !out.rows.isEmpty()) {
                keeping = false;
                ++out.leftOut;
            } else {
                bytes += rowBytes;
                out.rows << row;
            }
        } else {
            ++out.leftOut;
        }
        if (++out.count % 256 == 0 && job)
            job->progress(out.count);
    }
    if (stopped(job)) {
        out.logLine = errorEntry(BackgroundJob::kStopped);
        return false;
    }
    if (!rows.error().isEmpty()) {
        out.logLine = errorEntry(rows.error());
        return false;
    }
    out.hasRows = !out.columns.isEmpty();
    out.ok = true;
    out.logLine = out.hasRows ? countEntry(out.count) : changedEntry(0);
    if (out.leftOut > 0)
        out.logLine += leftOutNote(qint64(out.rows.size()), out.leftOut);
    return true;
}

// ForwardRows answers its failure as ok()/error(); read through the one walk.
struct ForwardWalk {
    ForwardRows &rows;
    bool next() { return rows.next(); }
    QVariant value(int i) const { return rows.value(i); }
    QString error() const { return rows.ok() ? QString() : rows.error(); }
};

// On SQLite a statement is read past the driver with its values cut as
// read; on PostgreSQL through the driver (whose forward rows arrive one at
// a time), its values already cut by the server where prepareOne could.
// False with the error entry in out.
bool readRows(const QString &statement, BackgroundJob *job, Run &out, qint64 *changes = nullptr)
{
    ShopDb &db = shopDb();
    if (db.backend() == Backend::SQLite) {
        // Only this statement, on this connection, is held to kLongestValue:
        // the connection's own limit is back when rows goes.
        SqliteRows rows(sqliteHandle(db.connection()), statement, kCellCharacters + 1, kLongestValue);
        if (!rows.error().isEmpty()) {
            out.logLine = errorEntry(rows.tooBig() ? longestValueText(rows.error()) : rows.error());
            return false;
        }
        const bool read = readEach(rows, rows.columnNames(), job, out);
        if (!read && rows.tooBig())
            out.logLine = errorEntry(longestValueText(rows.error()));
        if (read && changes)
            *changes = out.hasRows ? 0 : rows.changes();
        return read;
    }
    ForwardRows rows(statement);
    if (!rows.ok()) {
        out.logLine = errorEntry(rows.error());
        return false;
    }
    ForwardWalk walk{rows};
    return readEach(walk, rows.columnNames(), job, out);
}

Run failedRun(Run out)
{
    out.ok = false;
    out.hasRows = false;
    out.rows.clear();
    out.columns.clear();
    out.count = out.leftOut = 0;
    return out;
}
}  // namespace

Run readOnlyRun(const QString &sql, BackgroundJob *job)
{
    Run out;
    ShopDb &db = shopDb();
    QString error;
    if (!db.isOpen()) {
        out.logLine = errorEntry(ShopDb::kNotOpen);
        return out;
    }
    const Dialect::ReadOnly readOnly = db.dialect().readOnly(db.config());
    for (const QString &statement : readOnly.before)
        if (error.isEmpty() && !db.exec(statement))
            error = db.lastError();
    QString release;
    bool read = false;
    if (error.isEmpty()) {
        // Never committed: the rollback at the end of the scope ends it.
        Transaction tx(Transaction::Reads);
        for (const QString &statement : readOnly.inside)
            if (error.isEmpty() && !db.exec(statement))
                error = db.lastError();
        if (error.isEmpty()) {
            const Dialect::OneStatement one = db.dialect().prepareOne(db, statementText(sql), kCellCharacters + 1);
            release = one.release;
            if (!one.error.isEmpty()) {
                error = one.error;
                db.markTransactionFailed();
            } else {
                read = readRows(one.run, job, out);
                if (!read)
                    db.markTransactionFailed();
            }
        }
    }
    if (!release.isEmpty())
        (void)db.exec(release);
    // Always undone, so a refused statement leaves the connection writable
    // and nothing the statement took for the session stays.
    for (const QString &statement : readOnly.after)
        if (!db.exec(statement) && error.isEmpty() && read)
            error = db.lastError();
    // The station's own claims went with the session's locks.
    db.renewClaims();
    if (!error.isEmpty()) {
        out.logLine = errorEntry(error);
        return failedRun(out);
    }
    return read ? out : failedRun(out);
}

Run askedRun(const QString &sql, BackgroundJob *job)
{
    Run out;
    if (sql.trimmed().isEmpty()) {
        out.logLine = errorEntry(QStringLiteral("沒有輸入指令"));
        return out;
    }
    ShopDb &db = shopDb();
    // Its own transaction, rolled back whole when it fails: a stop may cut
    // short even a statement that writes.
    db.cancelCutsWrites();
    // A statement that cannot write reads in a reader's transaction: on
    // SQLite a writer's would hold every other station's postings for as
    // long as it runs.
    std::optional<Transaction> tx;
    if (db.dialect().readsOnly(db, sql))
        tx.emplace(Transaction::Reads);
    else
        tx.emplace();
    qint64 changed = 0;
    if (db.backend() == Backend::SQLite) {
        // Read past the driver, which would read a first row whole.
        if (!readRows(sql, job, out, &changed))
            return failedRun(out);
        if (!out.hasRows)
            out = Run{};
    } else if (answersWithRows(sql)) {
        // One statement is prepared with its values cut by the server; a
        // text the server will not prepare as one runs as typed.
        const Dialect::OneStatement one = db.dialect().prepareOne(db, sql, kCellCharacters + 1);
        const bool read = readRows(one.error.isEmpty() ? one.run : sql, job, out);
        if (!one.release.isEmpty() && read)
            (void)db.exec(one.release);
        if (!read)
            return failedRun(out);
    } else {
        const SqlResult r = MSSQLMod::ExecSql(sql);
        if (!r) {
            out.logLine = errorEntry(r.error);
            return out;
        }
        changed = r.rowsAffected;
    }
    // A stop asked before the commit leaves nothing changed.
    if (job && !job->finishing()) {
        out.logLine = errorEntry(BackgroundJob::kStopped);
        return failedRun(out);
    }
    if (!tx->commit()) {
        out.logLine = errorEntry(db.lastError());
        return failedRun(out);
    }
    if (out.hasRows)
        return out;
    out.ok = true;
    out.count = changed;
    out.logLine = changedEntry(changed);
    return out;
}

Run run(const QString &sql, BackgroundJob *job)
{
    if (sql.trimmed().isEmpty()) {
        Run out;
        out.logLine = errorEntry(QStringLiteral("沒有輸入指令"));
        return out;
    }
    return isSingleSelect(sql) ? readOnlyRun(sql, job) : askedRun(sql, job);
}

}  // namespace QueryTool
