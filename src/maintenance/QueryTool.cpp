#include "maintenance/QueryTool.h"

#include "db/Dialect.h"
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

namespace {
// A statement that answered: its rows (or none) and the log line counting them.
Run answered(Recordset rs)
{
    Run out;
    out.count = rs.RecordCount();
    out.hasRows = rs.fieldCount() > 0;
    out.result = std::move(rs);
    out.ok = true;
    out.logLine = out.hasRows ? countEntry(out.count) : changedEntry(0);
    return out;
}
}  // namespace

Run readOnlyRun(const QString &sql)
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
    Recordset rs;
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
                rs = MSSQLMod::OpenSqlRs(one.run);
                if (!rs.ok())
                    error = rs.error();
            }
        }
    }
    if (!release.isEmpty())
        (void)db.exec(release);
    // Always undone, so a refused statement leaves the connection writable.
    for (const QString &statement : readOnly.after)
        if (!db.exec(statement) && error.isEmpty())
            error = db.lastError();
    if (!error.isEmpty()) {
        out.logLine = errorEntry(error);
        return out;
    }
    return answered(std::move(rs));
}

Run askedRun(const QString &sql)
{
    Run out;
    if (sql.trimmed().isEmpty()) {
        out.logLine = errorEntry(QStringLiteral("沒有輸入指令"));
        return out;
    }
    Transaction tx;
    if (answersWithRows(sql)) {
        Recordset rs = MSSQLMod::OpenSqlRs(sql);
        if (!rs.ok()) {
            out.logLine = errorEntry(rs.error());
            return out;
        }
        if (!tx.commit()) {
            out.logLine = errorEntry(shopDb().lastError());
            return out;
        }
        return answered(std::move(rs));
    }
    const SqlResult r = MSSQLMod::ExecSql(sql);
    if (!r) {
        out.logLine = errorEntry(r.error);
        return out;
    }
    if (!tx.commit()) {
        out.logLine = errorEntry(shopDb().lastError());
        return out;
    }
    out.ok = true;
    out.count = r.rowsAffected;
    out.logLine = changedEntry(r.rowsAffected);
    return out;
}

Run run(const QString &sql)
{
    if (sql.trimmed().isEmpty()) {
        Run out;
        out.logLine = errorEntry(QStringLiteral("沒有輸入指令"));
        return out;
    }
    return isSingleSelect(sql) ? readOnlyRun(sql) : askedRun(sql);
}

}  // namespace QueryTool
