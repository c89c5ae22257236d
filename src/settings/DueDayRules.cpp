/*
 * Reads due-day rules into plain values and picks the one that applies to a book, and describes
 * the same table for its editor and text file. A list from rulesFor() or rulesByRowId() can be
 * given to match(), which calls first() for up to three categories. Since first() takes the
 * earliest fitting rule, the order of the list decides between overlapping bands. The kFields list
 * drives both the number checks in table() and the fields of file().
 */
#include "settings/DueDayRules.h"

#include "db/QueryFacade.h"

namespace DueDayRules {

namespace {
// The file's fields with the file's names.
const char *const kFields[][2] = {{"會員類別", "會員類別"}, {"書籍類別", "書籍類別"}, {"書數N1", "書數N1"},
                                  {"書數N2", "書數N2"}, {"限天", "限N天還書"}, {"書箱", "限還至書箱可延N天"},
                                  {"續租", "若是點數則續租"}, {"次數", "點數自動續租次數"},
                                  {"停租", "超過N天未還停租"}, {"次新", "是否次新書"}};
}  // namespace

const RowIdTable &table()
{
    // No book count or day count below 0, each named as its file names it.
    static const RowIdTable t = [] {
        RowIdTable r{QStringLiteral("還書設定"), QStringLiteral("會員類別, 書籍類別, 書數N1")};
        // The column lookup is dereferenced without a test, so every name in kFields must exist in
        // the schema of 還書設定. The two text columns get no number rule.
        for (const auto &f : kFields)
            if (r.column(QString::fromUtf8(f[0]))->type == ColType::Int)
                r.fields.insert(QString::fromUtf8(f[0]), SettingsTextFile::countField(QString::fromUtf8(f[1])));
        return r;
    }();
    return t;
}

const SettingsFileDef &file()
{
    static const SettingsFileDef def = [] {
        SettingsFileDef d;
        d.fileName = QStringLiteral("BKSETHOME.TXT");
        d.table = table().table;
        d.orderBy = table().orderBy + QStringLiteral(", ") + kRowId;
        for (const auto &f : kFields) {
            // The column name serves the database and the second name the file, so 書箱 appears
            // there as 限還至書箱可延N天.
            const QString column = QString::fromUtf8(f[0]);
            // An empty 次新 reads 0, as the start of day sets it: a null one would never match.
            const QVariant empty = column == QStringLiteral("次新") ? QVariant(qint64(0)) : QVariant();
            d.fields << SettingsField{column, QString::fromUtf8(f[1]), fieldKindOf(table().column(column)->type), {}, {}, {},
                                      false, empty, {}, {}, {}};
        }
        d.dashes = 137;
        d.exactFields = true;
        d.questionTitle = QStringLiteral("將天數設定匯入系統資料庫");
        d.questionLines = {QStringLiteral("將{天數設定:BKSETHOME.TXT}匯入系統資料庫"),
                           QStringLiteral("如此做,原本設定將不保留;將採用匯入的{天數設定}")};
        d.dialogFilter = QStringLiteral("'BKSETHOME.TXT' Files (*.TXT *.txt)");
        d.wrongFileMessage = QStringLiteral("天數設定檔指定錯誤.");
        d.successMessage = QStringLiteral("系統已成功匯入天數設定!");
        return d;
    }();
    return def;
}

// With bands 全部 1 to 2, 累加 3 to 9 and 漫畫 1 to 9, a 漫畫 book with categoryBooks 3 and takeOutBooks 5
// misses 全部, fits 累加 and stops there; the 漫畫 rule is not looked at.
Match match(const QList<DueDayRule> &rules, const QString &memberClass, const QString &bookCategory,
            bool nextNewBook, qint64 categoryBooks, qint64 takeOutBooks)
{
    auto firstOf = [&](const QString &category, qint64 books) {
        return first(rules, memberClass, category, nextNewBook, books);
    };
    if (const auto r = firstOf(allCategories(), categoryBooks))
        return {Level::All, *r};
    if (const auto r = firstOf(cumulative(), takeOutBooks))
        return {Level::Cumulative, *r};
    if (const auto r = firstOf(bookCategory, categoryBooks))
        return {Level::Category, *r};
    // Nothing fitted: the level stays None, found() is false and the rule holds only its defaults,
    // with row id -1.
    return {};
}

std::optional<DueDayRule> first(const QList<DueDayRule> &rules, const QString &memberClass, const QString &category,
                                bool nextNewBook, qint64 books)
{
    // A rule whose 次新 is null equals neither 1 nor 0 and so is passed over for every book.
    const qint64 wanted = nextNewBook ? 1 : 0;
    for (const DueDayRule &r : rules)
        if (r.memberClass == memberClass && r.category == category && r.nextNew == wanted && r.bandHolds(books))
            return r;
    return std::nullopt;
}

DueDayRule fromRow(const Recordset &rs)
{
    // Keeps null apart from 0 for the band ends and 次新, where null must never match. The count
    // helper below reads null as 0, so an empty 停租 means no suspension.
    auto optional = [&](const char *c) -> std::optional<qint64> {
        const QVariant v = rs.value(QString::fromUtf8(c));
        if (v.isNull())
            return std::nullopt;
        return v.toLongLong();
    };
    auto count = [&](const char *c) { return rs.value(QString::fromUtf8(c)).toLongLong(); };
    DueDayRule r;
    r.rowId = rs.rowId();
    r.memberClass = rs.text(QStringLiteral("會員類別"));
    r.category = rs.text(QStringLiteral("書籍類別"));
    r.booksFrom = optional("書數N1");
    r.booksTo = optional("書數N2");
    r.dueDays = count("限天");
    r.boxDays = count("書箱");
    // Only a stored 1 turns renewal on; null or any other number leaves it off.
    r.renew = count("續租") == 1;
    r.renewals = count("次數");
    r.suspendDays = count("停租");
    r.nextNew = optional("次新");
    return r;
}

namespace {
// The order text becomes part of the statement itself, so it must come from column names in this
// code; the member class is bound as a value.
QList<DueDayRule> rulesOrderedBy(const QString &memberClass, const QString &orderBy)
{
    QList<DueDayRule> out;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 還書設定 WHERE 會員類別 = ? ORDER BY ") + orderBy,
                                       {memberClass});
    for (; !rs.isEOF(); rs.MoveNext())
        out << fromRow(rs);
    return out;
}
}  // namespace

QList<DueDayRule> rulesFor(const QString &memberClass)
{
    // Within a category the band with the lower start comes first. Given row 4 for 3 to 9 and row
    // 7 for 1 to 5, a count of 4 finds row 7 in this order but row 4 in rulesByRowId().
    return rulesOrderedBy(memberClass, table().orderBy + QStringLiteral(", ") + kRowId);
}

QList<DueDayRule> rulesByRowId(const QString &memberClass)
{
    return rulesOrderedBy(memberClass, kRowId);
}

}  // namespace DueDayRules
