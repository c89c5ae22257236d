#pragma once
// A recordset: the rows of one query, read and changed in place.
//
// Opening runs the query once and keeps its rows (with each row's hidden row id)
// for the caller to walk, like the keyset cursors the windows were written for.
// Changes go straight to the database: Update() writes the changed fields of
// the current row back by its row id, or inserts the row begun by AddNew();
// Delete() removes the current row by its row id. Writing needs a query on one
// table that returns the row id (SELECT * does).
//
// Releasing the object is the close: an AddNew not followed by Update is dropped.
// A recordset that failed to open reports it through ok()/error() and reads as
// empty, so a caller that only reads sees no rows.

#include "core/Money.h"
#include "core/StoredDate.h"
#include "db/ShopDb.h"

#include <QAbstractTableModel>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

class Recordset {
public:
    Recordset() = default;
    static Recordset open(const QString &sql, const QVariantList &params = {});

    Recordset(Recordset &&) noexcept = default;
    Recordset &operator=(Recordset &&) noexcept = default;
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;
    ~Recordset() = default;

    bool ok() const { return m_open && m_error.isEmpty(); }
    bool isOpen() const { return m_open; }
    QString error() const { return m_error; }
    QString table() const { return m_table; }
    void close();

    // Rows and position. An empty recordset stands at both marks (isBOF and
    // isEOF: the C library owns the name EOF).
    qint64 RecordCount() const { return m_rows.size(); }
    bool isBOF() const { return m_pos < 0 || m_rows.isEmpty(); }
    bool isEOF() const { return m_pos >= m_rows.size() || m_rows.isEmpty(); }
    void MoveFirst() { m_pos = 0; cancelPending(); }
    void MoveLast() { m_pos = m_rows.isEmpty() ? 0 : int(m_rows.size()) - 1; cancelPending(); }
    void MoveNext();
    void MovePrevious();
    // 1-based position of the current row; setting it past the end reaches EOF,
    // 0 stands before the first row.
    int AbsolutePosition() const { return m_pos + 1; }
    void setAbsolutePosition(int n);
    // Finds the row with this row id; false (and EOF) when it is not here.
    bool moveToRowId(qint64 rowId);
    qint64 rowId() const;

    // Fields of the current row, by position (0-based, the row id not counted)
    // or by name (case-insensitive).
    int fieldCount() const { return int(m_names.size()); }
    QString fieldName(int i) const { return m_names.value(i); }
    QMetaType fieldType(int i) const { return m_types.value(i); }
    int fieldSize(int i) const;
    int fieldIndex(const QString &name) const;
    QStringList fieldNames() const { return m_names; }

    QVariant value(int i) const;
    QVariant value(const QString &name) const { return value(fieldIndex(name)); }
    QVariant operator[](const QString &name) const { return value(name); }
    QString text(const QString &name) const { return value(name).toString(); }
    qint64 integer(const QString &name) const { return value(name).toLongLong(); }
    bool isNull(const QString &name) const { return value(name).isNull(); }
    // A money column (whole hundredths); null reads 0.
    Money money(const QString &name) const { return Money::fromColumn(value(name)); }
    // A stored date or date-time (core/StoredDate); invalid when it is none.
    QDate date(const QString &name) const { return StoredDate::date(value(name)); }
    QDateTime dateTime(const QString &name) const { return StoredDate::dateTime(value(name)); }

    // Editing: set fields, then Update() saves them. Update refuses the whole
    // row, writing nothing, when a date or date-time column of the table is
    // set to a text that is none (Schema's valueRefusal).
    bool setValue(const QString &name, const QVariant &v);
    bool setValue(int i, const QVariant &v);
    bool setValue(const QString &name, Money m) { return setValue(name, m.toColumn()); }
    void AddNew();
    SqlResult Update();
    SqlResult Delete();
    void CancelUpdate() { cancelPending(); }
    bool editing() const { return m_adding || !m_changed.isEmpty(); }

    // The rows as they stand, for walking without moving the cursor.
    const QList<QVariantList> &rows() const { return m_rows; }
    const QList<qint64> &rowIds() const { return m_rowIds; }

private:
    void cancelPending();
    SqlResult fail(const QString &error) const;
    QString refusalOfChanges() const;

    bool m_open = false;
    QString m_error;
    QString m_table;         // the one table written back to; empty: read-only
    QStringList m_names;
    QList<QMetaType> m_types;
    QList<int> m_sizes;
    QList<QVariantList> m_rows;
    QList<qint64> m_rowIds;  // parallel to m_rows; -1 when the query gave none
    int m_pos = 0;

    bool m_adding = false;
    QVariantList m_buffer;   // values being edited
    QList<int> m_changed;
};

// A grid's view of a recordset: a copy of its rows, so a grid keeps showing
// them after the recordset is released.
class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordsetModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}
    RecordsetModel(const Recordset &rs, QObject *parent = nullptr);

    void load(const Recordset &rs);
    void setRows(const QStringList &headers, const QList<QVariantList> &rows, const QList<qint64> &rowIds = {});
    qint64 rowIdAt(int row) const { return m_rowIds.value(row, -1); }
    const QVariantList &rowValues(int row) const { return m_rows.at(row); }
    QStringList headers() const { return m_headers; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    QStringList m_headers;
    QList<QVariantList> m_rows;
    QList<qint64> m_rowIds;
};
