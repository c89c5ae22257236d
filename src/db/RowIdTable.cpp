/*
 * Checks, lists, writes and deletes the rows of a rule table, with the columns taken from the
 * schema. save() first puts the box texts through refusal(), then opens a recordset on the picked
 * row, or on none for a new rule, sets the values that convert and lets Update() write them.
 * remove() runs a DELETE directly. Both answer goneMessage() when the picked row id no longer
 * matches a row.
 */
#include "db/RowIdTable.h"

#include "db/QueryFacade.h"


const QList<Column> &RowIdTable::columns() const
{
    // Outlives the call, so an unknown table can still be answered by reference, as a list with no
    // columns.
    static const QList<Column> none;
    const TableDef *def = Schema::table(table);
    return def ? def->columns : none;
}

QStringList RowIdTable::columnNames() const
{
    QStringList names;
    for (const Column &c : columns())
        names << c.name;
    return names;
}

const Column *RowIdTable::column(const QString &name) const
{
    const TableDef *def = Schema::table(table);
    return def ? def->find(name) : nullptr;
}

QString RowIdTable::refusal(const QHash<QString, QString> &texts) const
{
    for (const Column &c : columns()) {
        const auto field = fields.constFind(c.name);
        if (!texts.contains(c.name))
            continue;
        // No text of any column holds a control character.
        if (const QString why = FieldReader::controlRefusal(
                field == fields.constEnd() ? c.name : field->caption, texts.value(c.name));
            !why.isEmpty())
            return why;
        // Nor more characters than its column holds.
        if (c.type == ColType::Text && c.width > 0)
            if (const FieldReader::Reading r = FieldReader::read(
                    FieldReader::text(field == fields.constEnd() ? c.name : field->caption, c.width), texts.value(c.name));
                !r)
                return r.refusal;
        if (field == fields.constEnd())
            continue;
        // A box of blanks counts as empty, and an empty one that may stay so skips the kind and
        // range check below.
        if (texts.value(c.name).trimmed().isEmpty()) {
            if (required.contains(c.name))
                return QStringLiteral("〔") + field->caption + QStringLiteral("〕不可空白");
            continue;
        }
        if (const FieldReader::Reading r = FieldReader::read(*field, texts.value(c.name)); !r)
            return r.refusal;
    }
    return {};
}

namespace RuleTables {

namespace {

QString orderClause(const RowIdTable &t)
{
    // With orderBy 會員類別 the rows sort by 會員類別, then the row id; with none, by the row id alone.
    return QStringLiteral(" ORDER BY ") + (t.orderBy.isEmpty() ? QString() : t.orderBy + QStringLiteral(", "))
        + kRowId;
}

}  // namespace

Recordset list(const RowIdTable &t, const RuleFilter &filter)
{
    if (filter.on)
        return MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM %1 WHERE 會員類別 = ? AND 書籍類別 = ?").arg(t.table)
                                       + orderClause(t),
                                   {filter.memberClass, filter.category});
    return MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM %1").arg(t.table) + orderClause(t));
}

Recordset byRowId(const RowIdTable &t, qint64 rowId)
{
    return MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(t.table, kRowId), {rowId});
}

PostingResult save(const RowIdTable &t, qint64 rowId, const QHash<QString, QString> &texts, qint64 *savedRowId)
{
    if (const QString why = t.refusal(texts); !why.isEmpty())
        return PostingResult::refusal(why);
    // refusal() looks only at columns present in texts; a changed rule keeps the value of one left
    // out, but a new rule has none to keep.
    if (rowId < 0)
        for (const QString &name : t.required)
            if (!texts.contains(name))
                return PostingResult::refusal(QStringLiteral("〔") + t.fields.value(name).caption
                                              + QStringLiteral("〕不可空白"));
    // WHERE 1 = 0 brings the table's columns without a row, for AddNew() to start one.
    Recordset rs = rowId < 0 ? MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(t.table))
                             : byRowId(t, rowId);
    // Asked before isEOF(): a recordset that failed to open reads as empty and would pass for a
    // deleted rule.
    if (!rs.ok())
        return PostingResult::failure(rs.error());
    if (rowId < 0)
        rs.AddNew();
    else if (rs.isEOF())
        return PostingResult::refusal(goneMessage());
    for (const Column &c : t.columns()) {
        if (!texts.contains(c.name))
            continue;
        bool ok = false;
        const QVariant v = columnValueFromText(c.type, texts.value(c.name), &ok);
        // An empty number box gives ok true with a null value and is skipped, abc in one gives ok
        // false, and an empty Text box is written as empty text.
        if (ok && (c.type == ColType::Text || !v.isNull()))
            rs.setValue(c.name, v);
    }
    const SqlResult r = rs.Update();
    // Gone only when the rule is read again and is not there (a read that
    // fails too, as in a transaction the failure ended, says nothing).
    if (!r && rowId >= 0)
        if (const Recordset again = byRowId(t, rowId); again.ok() && again.isEOF())
            return PostingResult::refusal(goneMessage());
    if (r && savedRowId)
        *savedRowId = rs.rowId();
    return PostingResult::of(r);
}

PostingResult remove(const RowIdTable &t, qint64 rowId)
{
    const SqlResult r = MSSQLMod::ExecSql(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t.table, kRowId), {rowId});
    // The DELETE itself succeeds when no row matches, so the count is what shows the rule was
    // already gone.
    if (r && r.rowsAffected == 0)
        return PostingResult::refusal(goneMessage());
    return PostingResult::of(r);
}

QString goneMessage()
{
    return QStringLiteral("指定的資料已不存在(可能已被其他工作站刪除),請重新選取!!");
}

QStringList categories(QString *error)
{
    QStringList out;
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 類別 FROM 類別 WHERE 類別 IS NOT NULL AND 類別 <> '' ORDER BY 類別"));
    // A failed read also returns an empty list, so only error tells it from an empty word list.
    if (error)
        *error = rs.ok() ? QString() : rs.error();
    for (const QVariantList &row : rs.rows())
        out << row.value(0).toString();
    return out;
}

}  // namespace RuleTables
