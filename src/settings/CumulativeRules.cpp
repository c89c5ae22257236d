#include "settings/CumulativeRules.h"

#include "db/QueryFacade.h"

namespace CumulativeRules {

const RowIdTable &table()
{
    // No book count or day count below 0, each named as its file names it.
    static const RowIdTable t = [] {
        RowIdTable r{QStringLiteral("累加設定"), QStringLiteral("會員類別")};
        for (const Column &c : r.columns())
            if (c.type == ColType::Int)
                r.fields.insert(c.name, SettingsTextFile::countField(c.name));
        return r;
    }();
    return t;
}

const SettingsFileDef &file()
{
    static const SettingsFileDef def = [] {
        SettingsFileDef d;
        d.fileName = QStringLiteral("BKDAYADD.TXT");
        d.table = table().table;
        d.orderBy = QStringLiteral("會員類別, 書籍類別, ") + kRowId;
        for (const Column &c : table().columns()) {
            SettingsField f{c.name, c.name, fieldKindOf(c.type), {}, {}, {}, false, {}, {}, {}, {}};
            if (c.name == QStringLiteral("書籍類別")) {
                f.toFile = [](const QString &s) { return QString(s).replace(QLatin1Char(','), QLatin1Char('|')); };
                f.fromFile = [](const QString &s) { return QString(s).replace(QLatin1Char('|'), QLatin1Char(',')); };
            }
            d.fields << f;
        }
        d.dashes = 137;
        d.questionTitle = QStringLiteral("將累加設定匯入系統資料庫");
        d.questionLines = {QStringLiteral("將{累加設定:BKDAYADD.TXT}匯入系統資料庫"),
                           QStringLiteral("如此做,原本設定將不保留;將採用匯入的{累加設定}")};
        d.dialogFilter = QStringLiteral("'BKDAYADD.TXT' Files (*.TXT *.txt)");
        d.wrongFileMessage = QStringLiteral("累加設定檔指定錯誤.");
        d.successMessage = QStringLiteral("系統已成功匯入累加設定!");
        return d;
    }();
    return def;
}

QStringList memberClasses()
{
    return {QStringLiteral("零租"), QStringLiteral("點數"), QStringLiteral("包月")};
}

QString joinCategories(const QStringList &picked)
{
    return picked.join(QLatin1Char(','));
}

QStringList splitCategories(const QString &stored)
{
    if (stored.isEmpty())
        return {};
    return stored.split(QLatin1Char(','));
}

bool listsCategory(const QString &stored, const QString &category)
{
    for (const QString &name : splitCategories(stored))
        if (name.trimmed() == category)
            return true;
    return false;
}

CumulativeRule fromRow(const Recordset &rs)
{
    auto count = [&](const char *c) { return rs.integer(QString::fromUtf8(c)); };
    CumulativeRule r;
    r.rowId = rs.rowId();
    r.memberClass = rs.text(QStringLiteral("會員類別"));
    for (const QString &name : splitCategories(rs.text(QStringLiteral("書籍類別"))))
        r.categories << name.trimmed();
    r.booksFrom = count("書數");
    r.booksTo = count("書止");
    r.newBooks = count("新書") >= 1;
    r.oldBooks = count("舊書") == 1;
    r.dueDays = count("限還");
    r.boxDays = count("書箱");
    r.renew = count("續租");
    r.renewals = count("次數");
    r.suspendDays = count("停租");
    return r;
}

QList<CumulativeRule> rulesByRowId()
{
    QList<CumulativeRule> out;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 累加設定 ORDER BY ") + kRowId);
    for (; !rs.isEOF(); rs.MoveNext())
        out << fromRow(rs);
    return out;
}

bool any()
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT COUNT(*) AS n FROM 累加設定"));
    return rs.integer(QStringLiteral("n")) > 0;
}

}  // namespace CumulativeRules
