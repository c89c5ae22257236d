/*
 * Reads all rows of a query into memory, moves a cursor over them and writes edits back by row id;
 * a table model at the end shows a copy of such rows. open() fills m_rows and m_rowIds, which must
 * stay parallel. setValue() and AddNew() gather an edit in m_buffer and m_changed, Update() writes
 * only the changed columns, and any cursor move before that drops the edit. Update() and Delete()
 * need a single source table and a row id, and refuse otherwise.
 */
#include "db/Recordset.h"

#include "db/SqliteRows.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// A change or delete asked with no row of the recordset under the cursor.
const QString kNoRowChosen = QStringLiteral("沒有選定要修改的資料,這次沒有存檔;請重新讀取後再試一次.");

// The table a query reads, when it reads exactly one: "SELECT ... FROM t [WHERE ...]".
QString singleTableOf(const QString &sql)
{
    static const QRegularExpression from(
        QStringLiteral("^\\s*select\\b.*?\\bfrom\\s+([^\\s,;()]+)\\s*(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // More than one table shows as the word join, a comma right after the first name ("t, u") or a
    // comma after its alias ("t a, u b"). In "t ORDER BY x, y" the comma comes after more than one
    // word, so t still counts as the only table.
    static const QRegularExpression join(QStringLiteral("\\bjoin\\b|^\\s*,|^\\s*\\w+\\s*,"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = from.match(sql);
    if (!m.hasMatch())
        return {};
    const QString rest = m.captured(2);
    if (join.match(rest).hasMatch())
        return {};
    return m.captured(1);
}

}  // namespace

Recordset Recordset::open(const QString &sql, const QVariantList &params)
{
    Recordset rs;
    rs.m_open = true;
    ShopDb &db = shopDb();
    if (!db.isOpen()) {
        rs.m_error = ShopDb::kNotOpen;
        db.noteError(sql, rs.m_error);
        return rs;
    }
    // Its rows come over the network as they are read, below.
    const ShopDb::Out out(db);
    QSqlQuery own(db.connection());
    own.setForwardOnly(true);
    QSqlQuery *kept = &own;
    bool ok = db.run(kept, sql, params);
    if (!ok && db.reviveIfDropped()) {
        // The new query is made from the revived connection, and kept must point back at it
        // because the failed run may have moved it to another statement.
        own = QSqlQuery(db.connection());
        own.setForwardOnly(true);
        kept = &own;
        ok = db.run(kept, sql, params);
    }
    QSqlQuery &q = *kept;
    if (!ok) {
        rs.m_error = db.failureText(q);
        db.noteError(sql, rs.m_error);
        return rs;
    }
    const QSqlRecord rec = q.record();
    int ridColumn = -1;
    QList<int> visible;
    for (int i = 0; i < rec.count(); ++i) {
        // Only the first column of this name becomes the row id. For columns rid, a, b the visible
        // list is 1, 2, so field 0 of the recordset is a; names, types, sizes and row values all
        // use this shifted numbering.
        if (ridColumn < 0 && rec.fieldName(i).compare(kRowId, Qt::CaseInsensitive) == 0) {
            ridColumn = i;
            continue;
        }
        visible << i;
        rs.m_names << rec.fieldName(i);
        rs.m_types << rec.field(i).metaType();
        rs.m_sizes << rec.field(i).length();
    }
    // On SQLite the rows are read from the library (db/SqliteRows.h), the
    // same values as the driver's, without its copies.
    SqliteRows direct(q);
    // Builds one row from either source; at is the reader for the current row, called with the
    // query's own column numbers.
    const auto read = [&](const auto &at) {
        QVariantList row;
        row.reserve(visible.size());
        for (int i : visible)
            row << at(i);
        rs.m_rows << row;
        // Without a row id column every row gets -1, which Update() and Delete() later refuse.
        rs.m_rowIds << (ridColumn >= 0 ? at(ridColumn).toLongLong() : -1);
    };
    QString failedWhileRead;
    if (direct.active()) {
        while (direct.next())
            read([&](int i) { return direct.value(i); });
        if (!direct.error().isEmpty())
            failedWhileRead = db.failureText(direct.error());
    } else {
        while (q.next())
            read([&](int i) { return q.value(i); });
        // The end, or rows that stopped coming (a cut-short statement, a lost server).
        if (q.lastError().isValid())
            failedWhileRead = db.failureText(q);
    }
    // Part of the rows is not the answer: the caller is told, and given none.
    if (!failedWhileRead.isEmpty()) {
        rs.m_rows.clear();
        rs.m_rowIds.clear();
        rs.m_error = failedWhileRead;
        db.noteError(sql, rs.m_error);
        return rs;
    }
    // Left empty when the query reads several tables, which makes the recordset read-only.
    rs.m_table = singleTableOf(sql);
    return rs;
}

void Recordset::close()
{
    cancelPending();
    *this = Recordset();
}

void Recordset::cancelPending()
{
    m_adding = false;
    m_buffer.clear();
    m_changed.clear();
}

void Recordset::MoveNext()
{
    cancelPending();
    // The cursor ranges from -1, before the first row, to m_rows.size(), after the last, and stops
    // at either end.
    if (m_pos < m_rows.size())
        ++m_pos;
}

void Recordset::MovePrevious()
{
    cancelPending();
    if (m_pos >= 0)
        --m_pos;
}

void Recordset::setAbsolutePosition(int n)
{
    cancelPending();
    // With 5 rows, 1 gives index 0, 0 gives -1 (before the first) and 9 gives 5 (after the last).
    m_pos = qBound(-1, n - 1, int(m_rows.size()));
}

bool Recordset::moveToRowId(qint64 id)
{
    cancelPending();
    const int at = int(m_rowIds.indexOf(id));
    // An id that is not found leaves the cursor after the last row, not where it was, so a
    // following edit cannot land on the wrong row.
    m_pos = at >= 0 ? at : int(m_rows.size());
    return at >= 0;
}

qint64 Recordset::rowId() const
{
    return (isBOF() || isEOF()) ? -1 : m_rowIds.at(m_pos);
}

int Recordset::fieldSize(int i) const
{
    return m_sizes.value(i, -1);
}

int Recordset::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Recordset::value(int i) const
{
    if (i < 0 || i >= m_names.size())
        return {};
    // A pending edit or new row is read before the stored one, so callers see their own values
    // before Update().
    if (!m_buffer.isEmpty())
        return m_buffer.at(i);
    if (isBOF() || isEOF())
        return {};
    return m_rows.at(m_pos).at(i);
}

bool Recordset::setValue(int i, const QVariant &v)
{
    if (i < 0 || i >= m_names.size())
        return false;
    // The first edit copies the current row, and further ones change the copy. After AddNew() the
    // buffer is already filled, so no current row is needed.
    if (m_buffer.isEmpty()) {
        if (isBOF() || isEOF())
            return false;
        m_buffer = m_rows.at(m_pos);
    }
    m_buffer[i] = v;
    // Each column is listed once however often it is set, as a statement may name it only once;
    // the buffer holds its last value.
    if (!m_changed.contains(i))
        m_changed << i;
    return true;
}

bool Recordset::setValue(const QString &name, const QVariant &v)
{
    return setValue(fieldIndex(name), v);
}

void Recordset::AddNew()
{
    cancelPending();
    m_adding = true;
    // One null for each field. The cursor does not move, so if the addition is dropped it still
    // stands on the earlier row.
    m_buffer = QVariantList(m_names.size());
}

SqlResult Recordset::fail(const QString &error) const
{
    SqlResult r;
    r.error = error;
    shopDb().noteError(QStringLiteral("recordset on ") + m_table, error);
    return r;
}

// Gives the first refusal among the changed columns, or an empty text. A table or column that
// Schema does not know is not checked here.
QString Recordset::refusalOfChanges() const
{
    const TableDef *def = Schema::table(m_table);
    if (!def)
        return {};
    for (int i : m_changed)
        if (const Column *c = def->find(m_names.at(i)))
            if (const QString why = valueRefusal(*c, m_buffer.at(i)); !why.isEmpty())
                return why;
    return {};
}

// Saves the pending addition or edit. The checks come before any statement, so a refusal writes
// nothing. When a check or the write fails, the buffer and the changed columns are kept, and the
// caller can correct a value and call again.
SqlResult Recordset::Update()
{
    if (!ok())
        return fail(m_error.isEmpty() ? QStringLiteral("資料沒有讀出,這次沒有存檔;請重新讀取後再試一次.") : m_error);
    if (m_table.isEmpty())
        return fail(QStringLiteral("這份資料讀自多個資料表,無法在這裡修改,這次沒有存檔;請把這個訊息告訴技術人員."));
    if (const QString why = refusalOfChanges(); !why.isEmpty())
        return fail(why);
    ShopDb &db = shopDb();

    if (m_adding) {
        QStringList cols, marks;
        QVariantList params;
        for (int i : m_changed) {
            cols << m_names.at(i);
            marks << QStringLiteral("?");
            params << m_buffer.at(i);
        }
        // An addition with no field set needs its own form, since an empty column list is not
        // valid SQL.
        const QString sql = cols.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(m_table, kRowId)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                  .arg(m_table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")), kRowId);
        QString error;
        const QVariant id = db.scalar(sql, params, &error);
        if (!error.isEmpty())
            return SqlResult{false, error, 0, {}};
        // Read the row back: the database fills defaults and numbers.
        QStringList all = m_names;
        QSqlQuery q(db.connection());
        q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(all.isEmpty() ? kRowId : all.join(QStringLiteral(", ")), m_table, kRowId));
        q.addBindValue(id);
        // The row is already inserted by now, so a failed read back is not an error: the values
        // typed stand in, with null for fields not set.
        QVariantList row = m_buffer;
        if (q.exec() && q.next() && !all.isEmpty())
            for (int i = 0; i < all.size(); ++i)
                row[i] = q.value(i);
        // The new row goes to the end whatever the query's order, and the cursor moves onto it.
        m_rows << row;
        m_rowIds << id.toLongLong();
        m_pos = int(m_rows.size()) - 1;
        cancelPending();
        return SqlResult{true, {}, 1, id};
    }

    if (m_changed.isEmpty())
        return SqlResult{true, {}, 0, {}};
    const qint64 id = rowId();
    if (id < 0)
        return fail(kNoRowChosen);
    QStringList sets;
    QVariantList params;
    for (int i : m_changed) {
        sets << m_names.at(i) + QStringLiteral(" = ?");
        params << m_buffer.at(i);
    }
    // The id comes last because its placeholder follows those of SET: two changed columns give
    // "SET a = ?, b = ? WHERE" and then the id.
    params << id;
    SqlResult r = db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                              .arg(m_table, sets.join(QStringLiteral(", ")), kRowId),
                          params);
    if (!r)
        return r;
    // The statement ran but matched no row, so the row is gone since it was read; the edit stays
    // pending.
    if (r.rowsAffected == 0)
        return fail(QStringLiteral("這筆資料已被其他工作站刪除,這次沒有存檔;請重新讀取."));
    // Stored before cancelPending() empties the buffer. Unlike an addition, the row is not read
    // back, so it holds the values as they were set.
    m_rows[m_pos] = m_buffer;
    cancelPending();
    return r;
}

SqlResult Recordset::Delete()
{
    cancelPending();
    if (!ok())
        return fail(m_error.isEmpty() ? QStringLiteral("資料沒有讀出,這次沒有存檔;請重新讀取後再試一次.") : m_error);
    if (m_table.isEmpty())
        return fail(QStringLiteral("這份資料讀自多個資料表,無法在這裡修改,這次沒有存檔;請把這個訊息告訴技術人員."));
    const qint64 id = rowId();
    if (id < 0)
        return fail(kNoRowChosen);
    // The number of rows affected is not looked at, so a row already deleted elsewhere also leaves
    // the list as a success.
    SqlResult r = shopDb().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_table, kRowId), {id});
    if (!r)
        return r;
    // The cursor stays on the deleted row's place, which now holds the next row.
    m_rows.removeAt(m_pos);
    // Both lists drop the same index to stay parallel. After the last row is deleted the cursor
    // equals the new size, which is the end.
    m_rowIds.removeAt(m_pos);
    return r;
}

RecordsetModel::RecordsetModel(const Recordset &rs, QObject *parent) : QAbstractTableModel(parent)
{
    load(rs);
}

void RecordsetModel::load(const Recordset &rs)
{
    // The model keeps its own copy, so later changes to the recordset show only after another
    // load().
    setRows(rs.fieldNames(), rs.rows(), rs.rowIds());
}

void RecordsetModel::setRows(const QStringList &headers, const QList<QVariantList> &rows,
                             const QList<qint64> &rowIds)
{
    beginResetModel();
    m_headers = headers;
    m_rows = rows;
    m_rowIds = rowIds;
    endResetModel();
}

int RecordsetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RecordsetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant RecordsetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_rows.at(index.row()).value(index.column());
}

bool RecordsetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // Changes the model's copy alone; neither the recordset nor the database is written.
    m_rows[index.row()][index.column()] = value;
    emit dataChanged(index, index);
    return true;
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (o == Qt::Horizontal)
        return m_headers.value(section);
    return section + 1;
}
