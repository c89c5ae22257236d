#include "db/Schema.h"

#include "core/StoredDate.h"

TableDef &TableDef::col(const QString &n, ColType t, QVariant def, int w)
{
    columns.append(Column{n, t, std::move(def), w});
    return *this;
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
        return QStringLiteral("%1: \"%2\" is no date (yyyy-MM-dd)").arg(column.name, value.toString());
    if (column.type == ColType::DateTime && !StoredDate::isDateTime(value))
        return QStringLiteral("%1: \"%2\" is no date-time (yyyy-MM-dd HH:mm:ss)").arg(column.name, value.toString());
    return {};
}

namespace Schema {

static QList<TableDef> &registry()
{
    static QList<TableDef> all;
    return all;
}

const QStringList &stationSuffixes()
{
    static const QStringList s{QString(), QStringLiteral("A"), QStringLiteral("B"),
                               QStringLiteral("C"), QStringLiteral("D")};
    return s;
}

const QList<TableDef> &tables() { return registry(); }

const TableDef *table(const QString &name)
{
    for (const TableDef &t : registry())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

void add(TableDef def)
{
    // A table declared twice keeps the first declaration and gains the columns
    // the second one adds, so two subsystems may each name what they read.
    for (TableDef &t : registry()) {
        if (t.name.compare(def.name, Qt::CaseInsensitive) != 0)
            continue;
        for (const Column &c : def.columns)
            if (!t.find(c.name))
                t.columns.append(c);
        t.indexes.append(def.indexes);
        if (!t.seed)
            t.seed = def.seed;
        return;
    }
    registry().append(std::move(def));
}

void addPerStation(const TableDef &base)
{
    for (const QString &suffix : stationSuffixes()) {
        TableDef copy = base;
        copy.name = base.name + suffix;
        add(std::move(copy));
    }
}

}  // namespace Schema
