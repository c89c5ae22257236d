#include "maintenance/QueryTool.h"

#include "db/BackgroundJob.h"
#include "db/Dialect.h"
#include "db/ForwardRows.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"

#include <QRegularExpression>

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

QString leftOutNote(qint64 shown, qint64 leftOut)
{
    return QStringLiteral("(表格只顯示前 %1 筆,其餘 %2 筆未顯示)").arg(shown).arg(leftOut);
}

namespace {
bool stopped(BackgroundJob *job) { return job && job->stopAsked(); }

// A statement that answers with rows, read front to back: the first
// kShownRows kept, the others counted. False with the error entry in out.
bool readRows(const QString &statement, BackgroundJob *job, Run &out)
{
    ForwardRows rows(statement);
    out.columns = rows.columnNames();
    while (!stopped(job) && rows.next()) {
        if (out.count < kShownRows) {
            QVariantList row;
            row.reserve(out.columns.size());
            for (qsizetype i = 0; i < out.columns.size(); ++i)
                row << rows.value(int(i));
            out.rows << row;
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
    if (!rows.ok()) {
        out.logLine = errorEntry(rows.error());
        return false;
    }
    out.columns = rows.columnNames();
    out.hasRows = !out.columns.isEmpty();
    out.ok = true;
    out.logLine = out.hasRows ? countEntry(out.count) : changedEntry(0);
    if (out.leftOut > 0)
        out.logLine += leftOutNote(qint64(out.rows.size()), out.leftOut);
    return true;
}

Run failed(Run out)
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
        out.logLine = errorEntry(QStringLiteral("shop database is not open"));
        return out;
    }
    const Dialect::ReadOnly readOnly = db.dialect().readOnly();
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
            const Dialect::OneStatement one = db.dialect().prepareOne(db, statementText(sql));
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
        return failed(out);
    }
    return read ? out : failed(out);
}

Run askedRun(const QString &sql, BackgroundJob *job)
{
    Run out;
    if (sql.trimmed().isEmpty()) {
        out.logLine = errorEntry(QStringLiteral("沒有輸入指令"));
        return out;
    }
    Transaction tx;
    qint64 changed = 0;
    if (answersWithRows(sql)) {
        if (!readRows(sql, job, out))
            return failed(out);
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
        return failed(out);
    }
    if (!tx.commit()) {
        out.logLine = errorEntry(shopDb().lastError());
        return failed(out);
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
