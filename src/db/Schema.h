#pragma once
// The one definition of the shop database: every table with its typed columns,
// defaults and indexes. Each subsystem declares its own tables in a *Tables.cpp
// beside its windows with a static SchemaRegistration; ShopDb::open() creates
// what is missing on either backend (tables, columns, indexes) and seeds the
// rows the shop expects to exist, so an existing database upgrades in place.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class Dialect;
class ShopDb;

enum class ColType {
    Text,      // free text
    Int,       // 64-bit whole number (whole balances, counts, flags)
    Money,     // an amount that may carry two decimals: 64-bit whole hundredths (core/Money)
    Date,      // text "yyyy-MM-dd"
    DateTime,  // text "yyyy-MM-dd HH:mm:ss"
    Time,      // text "hh:mm:ss"
    Identity,  // whole number numbered by the database
};

// A value of a column of this type from its text as typed or written in a
// file: text as it is; for the other types an empty text is null, and ok is
// false when the text is not of the type (whole numbers take "30.0", not
// "2.5"; dates "yyyy-MM-dd"; times "hh:mm:ss", "h:mm:ss" or "hh:mm").
QVariant columnValueFromText(ColType type, const QString &text, bool *ok);

struct Column {
    QString name;
    ColType type = ColType::Text;
    QVariant defaultValue;   // null: no default
    // A text column's limit in characters (code points), the same on both
    // backends: every editor, import and writer refuses a longer text naming
    // the column. 0: no limit. A text column of an index that declares none
    // takes Schema::kIndexedTextWidth, so each index entry fits what a
    // PostgreSQL btree holds (Schema::oversizedIndexes()).
    int width = 0;
    bool indexed = false;  // a text column some index of its table holds
};

// One index: its columns, and for a partial index the condition of the rows it
// holds (SQL over the table's own columns, no parameters); a query uses it when
// its WHERE holds the same condition. A unique index refuses a second row with
// the same values (among the rows of its condition). An expression index holds
// one expression instead of columns, written by the backend's dialect; a query
// uses it when it compares the same expression.
struct IndexDef {
    QStringList columns;
    QString where;
    bool unique = false;
    std::function<QString(const Dialect &)> expression;

    // What the index holds on this backend: the expression, or the columns.
    QStringList keys(const Dialect &d) const { return expression ? QStringList{expression(d)} : columns; }
};

// A trigger run after each row's change to a table, which keeps another
// table in step with it (Dialect::rowTrigger writes it for the backend).
// Statements and condition name the row as OLD and NEW.
struct RowTrigger {
    QString name;
    QString table;        // the table whose rows' changes run it
    QString event;        // "INSERT", "UPDATE OF a, b" or "DELETE"
    QString when;         // a condition on OLD and NEW (empty: every row)
    QStringList statements;
};

struct TableDef {
    TableDef() = default;
    explicit TableDef(QString tableName) : name(std::move(tableName)) {}

    QString name;
    QList<Column> columns;
    QList<IndexDef> indexes;
    // Rows that must exist: run after creation when the table holds no row.
    std::function<bool(ShopDb &)> seed;
    // A station's scratch table (Schema::addPerStation): kept where the
    // dialect keeps scratch rows (Dialect::scratchSchema).
    bool scratch = false;
    // A table derived from others: the triggers that keep it in step with
    // them (written for the backend), and the statement that fills it from
    // them. When any of its triggers is missing (a new table, or a database
    // an earlier build made) they are made and the table is filled afresh,
    // in the schema's transaction.
    std::function<QList<RowTrigger>(const Dialect &)> triggers;
    QString fill;

    TableDef &col(const QString &n, ColType t = ColType::Text, QVariant def = {}, int width = 0);
    TableDef &text(const QString &n, int width = 0) { return col(n, ColType::Text, {}, width); }
    TableDef &text(const QString &n, const QString &def) { return col(n, ColType::Text, def); }
    TableDef &integer(const QString &n, QVariant def = {}) { return col(n, ColType::Int, def); }
    // def in whole hundredths (0 for none owed)
    TableDef &money(const QString &n, QVariant def = {}) { return col(n, ColType::Money, def); }
    TableDef &date(const QString &n) { return col(n, ColType::Date); }
    TableDef &dateTime(const QString &n) { return col(n, ColType::DateTime); }
    TableDef &time(const QString &n) { return col(n, ColType::Time); }
    TableDef &identity(const QString &n) { return col(n, ColType::Identity); }
    TableDef &index(const QStringList &cols, const QString &where = {})
    {
        indexes.append({cols, where, false, {}});
        return *this;
    }
    TableDef &uniqueIndex(const QStringList &cols, const QString &where = {})
    {
        indexes.append({cols, where, true, {}});
        return *this;
    }
    TableDef &expressionIndex(std::function<QString(const Dialect &)> expression)
    {
        indexes.append({{}, {}, false, std::move(expression)});
        return *this;
    }
    TableDef &seeded(std::function<bool(ShopDb &)> s) { seed = std::move(s); return *this; }

    const Column *find(const QString &column) const;
};

// Why a value cannot go into the column: a date or date-time column takes only
// the text StoredDate reads (or null), a text column no control character
// other than a line break or a tab and no leading U+FEFF (which the drivers
// drop), and a text column of an index no more characters than the index
// holds ("〔column〕最多 N 個字"; the editors and imports hold a text to the
// column's own width before). Empty when the value fits.
QString valueRefusal(const Column &column, const QVariant &value);
// The first text of the values (column -> value, in their order) that the
// table's column cannot take: a control character, or more characters than a
// column of a width holds; named by its column as the forms caption it.
QString textValuesRefusal(const QString &table, const QList<QPair<QString, QVariant>> &values);

namespace Schema {

// The characters a text column of an index takes when it declares no width
// of its own: at 4 bytes a character (UTF-8's most) 255 of them, with the
// entry's other columns, stay well inside the 2,704 bytes of a PostgreSQL
// btree entry, and SQLite is held to the same limit.
inline constexpr int kIndexedTextWidth = 255;
// The bytes a PostgreSQL btree entry holds at most.
inline constexpr int kIndexEntryBytes = 2704;
// "table (columns): N bytes" for each index whose entry could pass
// kIndexEntryBytes at the widths its columns declare (none does: a test
// holds every table to it).
QStringList oversizedIndexes();
// The width of the column of the table (0: none, or no such column).
int textWidth(const QString &table, const QString &column);

// The station suffixes of the per-station scratch tables and printer columns:
// "" (station 01), "A" (02), "B" (03), "C" (04), "D" (05).
const QStringList &stationSuffixes();

// Every table of the shop database, in registration order.
const QList<TableDef> &tables();
const TableDef *table(const QString &name);

// Adds a table (called by SchemaRegistration before main()). A table declared
// again gains the columns it did not have; a column declared again with
// another type keeps its first type and is listed by conflicts().
void add(TableDef def);
// "table.column: type and type" for each such column (the program refuses to start).
QStringList conflicts();

// An index's name, made from its table and columns ("ix_<table>_<col1>_<col2>")
// so an index whose columns change gets a new name: Latin letters in lower
// case (as PostgreSQL stores them), anything but letters, digits and "_" as
// "_", and a name past PostgreSQL's 63 bytes cut and ended by a hash of the whole.
// A unique index ends in "_u", so a change of uniqueness reaches it too. An
// expression index is named by its expression the same way.
QString indexName(const QString &table, const QStringList &columns, const QString &where = {}, bool unique = false);

// Adds one copy of a per-station scratch table for each station suffix
// (外租內閱暫存, 外租內閱暫存A, ...).
void addPerStation(const TableDef &base);

// Takes a declaration made at load time from the source file sourceFile. The
// declarations run when the schema is first read or added to: those of the
// program's own sources (src/) in the order of their file names, top to bottom
// within a file, then any other (a test's) in the order they came. So the
// tables' order, the columns a table gains from a second declaration and the
// seed it keeps never depend on the order the linker laid the files out in.
void declare(const char *sourceFile, std::function<void()> declaration);

}  // namespace Schema

// Declares tables at load time: static SchemaRegistration reg([] { ... Schema::add(...); });
struct SchemaRegistration {
    // The declaring file's name comes from the compiler at the declaration
    // (GCC and Clang both give it; Clang 14's library has no source_location).
    explicit SchemaRegistration(std::function<void()> declaration, const char *file = __builtin_FILE())
    {
        Schema::declare(file, std::move(declaration));
    }
};

// The hidden row id every table carries. Recordsets write Update and Delete back
// by it; callers never see it among a recordset's fields.
inline const QString kRowId = QStringLiteral("rid");
