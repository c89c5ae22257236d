#include "maintenance/QueryTool.h"

#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"

#include <QRegularExpression>

namespace QueryTool {

namespace {
// The statement without a closing ";" and blanks; empty when it holds a
// second statement (a ";" outside quotes before the end).
QString oneStatement(const QString &sql)
{
    QString s = sql.trimmed();
    while (s.endsWith(QLatin1Char(';')))
        s = s.chopped(1).trimmed();
    QChar quote;
    for (QChar c : s) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            return QString();
        }
    }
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

Run run(const QString &sql)
{
    Run out;
    if (sql.trimmed().isEmpty()) {
        out.logLine = errorEntry(QStringLiteral("沒有輸入指令"));
        return out;
    }
    const bool readOnly = isSingleSelect(sql);
    Transaction tx;
    if (readOnly || answersWithRows(sql)) {
        Recordset rs = MSSQLMod::OpenSqlRs(sql);
        if (!rs.ok()) {
            out.logLine = errorEntry(rs.error());
            return out;
        }
        // A SELECT is never committed: whatever it might have changed is undone.
        if (!readOnly && !tx.commit()) {
            out.logLine = errorEntry(shopDb().lastError());
            return out;
        }
        out.count = rs.RecordCount();
        out.hasRows = rs.fieldCount() > 0;
        out.result = std::move(rs);
        out.ok = true;
        out.logLine = out.hasRows ? countEntry(out.count) : changedEntry(0);
        return out;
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

}  // namespace QueryTool
