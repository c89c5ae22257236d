#include "db/Schema.h"

#include "core/FieldReader.h"
#include "core/Money.h"

#include "core/NumberText.h"
#include "core/StoredDate.h"

#include <QCryptographicHash>
#include <QTime>
#include <limits>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

TableDef &TableDef::col(const QString &n, ColType t, QVariant def, int w)
{
    columns.append(Column{n, t, std::move(def), w});
    return *this;
}

QVariant columnValueFromText(ColType type, const QString &text, bool *ok)
{
    *ok = true;
    if (type == ColType::Text)
        return text;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    switch (type) {
    case ColType::Int:
    case ColType::Identity:
        if (const auto v = NumberText::wholeNumber(t))
            return *v;
        break;
    case ColType::Money:
        if (const auto v = Money::parse(t))
            return v->toColumn();
        break;
    case ColType::Date:
        if (StoredDate::isDate(t))
            return t;
        break;
    case ColType::Time:
        for (const QString &form :
             {QStringLiteral("HH:mm:ss"), QStringLiteral("H:mm:ss"), QStringLiteral("HH:mm"), QStringLiteral("H:mm")})
            if (const QTime d = QTime::fromString(t, form); d.isValid())
                return d.toString(QStringLiteral("HH:mm:ss"));
        break;
    case ColType::DateTime:
        if (StoredDate::isDateTime(t))
            return t;
        break;
    case ColType::Text: break;
    }
    *ok = false;
    return {};
}

const Column *TableDef::find(const QString &column) const
{
    for (const Column &c : columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QString valueRefusal(const Column &column, const QVariant &value)
{
    if (value.isNull())
        return {};
    if (column.type == ColType::Date && !StoredDate::isDate(value))
        return QStringLiteral("〔%1〕的「%2」不是日期(應為 yyyy-MM-dd),這次沒有存檔").arg(column.name, value.toString());
    if (column.type == ColType::DateTime && !StoredDate::isDateTime(value))
        return QStringLiteral("〔%1〕的「%2」不是日期時間(應為 yyyy-MM-dd HH:mm:ss),這次沒有存檔").arg(column.name, value.toString());
    // A NUL is cut at or refused by the drivers; no text column stores a
    // control character, a leading U+FEFF (which the drivers drop), nor more
    // characters than its index holds.
    if (column.type == ColType::Text && value.typeId() == QMetaType::QString) {
        if (const QString why = FieldReader::controlRefusal(column.name, value.toString()); !why.isEmpty())
            return why;
        if (const QString why = FieldReader::leadingMarkRefusal(column.name, value.toString()); !why.isEmpty())
            return why;
        if (column.indexed)
            return FieldReader::read(FieldReader::text(column.name, qMax(column.width, Schema::kIndexedTextWidth)),
                                     value.toString())
                .refusal;
    }
    return {};
}

QString textValuesRefusal(const QString &table, const QList<QPair<QString, QVariant>> &values)
{
    const TableDef *def = Schema::table(table);
    for (const auto &[name, value] : values) {
        if (value.typeId() != QMetaType::QString)
            continue;
        const Column *c = def ? def->find(name) : nullptr;
        const int most = c && c->width > 0 ? c->width : std::numeric_limits<int>::max();
        if (const FieldReader::Reading r = FieldReader::read(FieldReader::text(name, most), value.toString()); !r)
            return r.refusal;
    }
    return {};
}

namespace Schema {

static QList<TableDef> &registry()
{
    static QList<TableDef> all;
    return all;
}

static QStringList &conflictList()
{
    static QStringList all;
    return all;
}

static QString typeName(ColType t)
{
    switch (t) {
    case ColType::Text: return QStringLiteral("text");
    case ColType::Int: return QStringLiteral("integer");
    case ColType::Money: return QStringLiteral("money");
    case ColType::Date: return QStringLiteral("date");
    case ColType::DateTime: return QStringLiteral("dateTime");
    case ColType::Time: return QStringLiteral("time");
    case ColType::Identity: return QStringLiteral("identity");
    }
    return QStringLiteral("?");
}

const QStringList &stationSuffixes()
{
    static const QStringList s{QString(), QStringLiteral("A"), QStringLiteral("B"),
                               QStringLiteral("C"), QStringLiteral("D")};
    return s;
}

namespace {

struct Declaration {
    bool programSource = false;  // under src/: ordered by its file's name
    std::string file;            // the path below src/
    std::function<void()> declare;
};

std::vector<Declaration> &waiting()
{
    static std::vector<Declaration> all;
    return all;
}

std::recursive_mutex &declarationLock()
{
    static std::recursive_mutex m;
    return m;
}

bool declarationsRunning = false;

// Runs the declarations taken so far, the program's own in the order of their
// file names (the order its files are listed and linked in one by one).
void runWaitingDeclarations()
{
    std::lock_guard lock(declarationLock());
    if (declarationsRunning || waiting().empty())
        return;
    declarationsRunning = true;
    std::vector<Declaration> run;
    run.swap(waiting());
    std::stable_sort(run.begin(), run.end(), [](const Declaration &a, const Declaration &b) {
        if (a.programSource != b.programSource)
            return a.programSource;
        return a.programSource && a.file < b.file;
    });
    for (const Declaration &d : run)
        d.declare();
    declarationsRunning = false;
}

}  // namespace

void declare(const char *sourceFile, std::function<void()> declaration)
{
    std::lock_guard lock(declarationLock());
    // The file's path as the compiler was given it: absolute, or relative to
    // the build folder ("../src/books/BookTables.cpp"); a test's lies in tests/.
    const std::string path = sourceFile ? sourceFile : "";
    const std::size_t src = path.rfind("/src/");
    std::string below;
    if (src != std::string::npos)
        below = path.substr(src + 5);
    else if (path.rfind("src/", 0) == 0)
        below = path.substr(4);
    const bool programSource = !below.empty() && below.find("/tests/") == std::string::npos;
    waiting().push_back({programSource, programSource ? below : path, std::move(declaration)});
}

const QList<TableDef> &tables()
{
    runWaitingDeclarations();
    return registry();
}

QStringList conflicts()
{
    runWaitingDeclarations();
    return conflictList();
}

const TableDef *table(const QString &name)
{
    runWaitingDeclarations();
    for (const TableDef &t : registry())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

namespace {

// Each text column of an index takes the indexed width unless it declares
// its own: a text past what an index entry holds would be stored on SQLite
// and refused by PostgreSQL's driver in its own words.
void limitIndexedTexts(TableDef &t)
{
    for (const IndexDef &ix : t.indexes)
        for (const QString &name : ix.columns)
            for (Column &c : t.columns)
                if (c.type == ColType::Text && c.name.compare(name, Qt::CaseInsensitive) == 0) {
                    c.indexed = true;
                    if (c.width == 0)
                        c.width = kIndexedTextWidth;
                }
}

}  // namespace

QStringList oversizedIndexes()
{
    QStringList out;
    for (const TableDef &t : tables())
        for (const IndexDef &ix : t.indexes) {
            // An expression index holds a few characters of a column (a number's last digits).
            if (ix.expression)
                continue;
            int bytes = 8;  // the entry's header
            for (const QString &name : ix.columns) {
                const Column *c = t.find(name);
                if (!c)
                    bytes += 8;  // the row id
                else if (c->type == ColType::Text)
                    bytes += c->width > 0 ? 4 * c->width + 4 : kIndexEntryBytes;
                else if (c->type == ColType::Date || c->type == ColType::DateTime || c->type == ColType::Time)
                    bytes += 24;  // stored as text
                else
                    bytes += 8;
            }
            if (bytes > kIndexEntryBytes)
                out << QStringLiteral("%1 (%2): %3 bytes").arg(t.name, ix.columns.join(QStringLiteral(", "))).arg(bytes);
        }
    return out;
}

int textWidth(const QString &table, const QString &column)
{
    const TableDef *t = Schema::table(table);
    const Column *c = t ? t->find(column) : nullptr;
    return c && c->type == ColType::Text ? c->width : 0;
}

void add(TableDef def)
{
    runWaitingDeclarations();
    // A table declared twice keeps the first declaration and gains the columns
    // the second one adds, so two subsystems may each name what they read.
    for (TableDef &t : registry()) {
        if (t.name.compare(def.name, Qt::CaseInsensitive) != 0)
            continue;
        for (const Column &c : def.columns) {
            const Column *had = t.find(c.name);
            if (!had)
                t.columns.append(c);
            else if (had->type != c.type)
                conflictList() << QStringLiteral("%1.%2: %3 and %4")
                                      .arg(t.name, c.name, typeName(had->type), typeName(c.type));
        }
        // Two subsystems may read by the same columns and both declare the
        // index; the table keeps it once.
        for (const IndexDef &ix : def.indexes) {
            const bool had = !ix.expression && std::any_of(t.indexes.cbegin(), t.indexes.cend(), [&](const IndexDef &o) {
                return !o.expression && o.columns == ix.columns && o.where == ix.where && o.unique == ix.unique;
            });
            if (!had)
                t.indexes.append(ix);
        }
        if (!t.seed)
            t.seed = def.seed;
        limitIndexedTexts(t);
        return;
    }
    limitIndexedTexts(def);
    registry().append(std::move(def));
}

QString indexName(const QString &table, const QStringList &columns, const QString &where, bool unique)
{
    QString name = QStringLiteral("ix_") + table + QLatin1Char('_') + columns.join(QLatin1Char('_'));
    // A partial index is named by its condition too, so a changed condition
    // reaches an existing database like changed columns do.
    if (!where.isEmpty())
        name += QStringLiteral("_p") + QString::fromLatin1(QCryptographicHash::hash(where.toUtf8(),
                                                                                     QCryptographicHash::Md5)
                                                                .toHex()
                                                                .left(8));
    if (unique)
        name += QStringLiteral("_u");
    for (QChar &ch : name) {
        if (ch.unicode() < 128)
            ch = ch.toLower();
        if (!ch.isLetterOrNumber() && ch != QLatin1Char('_'))
            ch = QLatin1Char('_');
    }
    constexpr int kMaxBytes = 63;
    if (name.toUtf8().size() <= kMaxBytes)
        return name;
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5).toHex().left(8));
    QString cut = name;
    while (cut.toUtf8().size() + 1 + hash.size() > kMaxBytes)
        cut.chop(1);
    if (!cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut + QLatin1Char('_') + hash;
}

void addPerStation(const TableDef &base)
{
    for (const QString &suffix : stationSuffixes()) {
        TableDef copy = base;
        copy.name = base.name + suffix;
        copy.scratch = true;
        add(std::move(copy));
    }
}

}  // namespace Schema
