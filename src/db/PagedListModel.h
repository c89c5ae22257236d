#pragma once
// A long list shown a page at a time: the row count is counted once, and the
// rows of a page are read when the view first asks for one of them, through
// the list order (which ends in the row id, so every read puts the rows in the
// same order and an index on the order serves it). A page once read stays
// until the list is read again, so a row shown at a position keeps its row id
// however other stations reorder the table meanwhile.
//
// Column 0 holds the position 1..n; the listed columns follow, headed by their
// names, money columns as amounts and null as an empty cell.

#include "db/Schema.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <limits>

class PagedListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPageRows = 200;

    explicit PagedListModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    // The list: the table, its listed columns (their schema kinds give the
    // shown texts) and its order without the row id. Reads the count at once;
    // false, with the list empty, when it cannot be read.
    bool load(const QString &table, const QList<Column> &columns, const QString &orderBy, QString *error = nullptr);
    void clear();

    qint64 count() const { return m_count; }
    // The row id of the row at a 1-based position (-1 when there is none or
    // its page cannot be read).
    qint64 rowIdAt(qint64 position) const;
    // The listed values of the row at a 1-based position (empty when none).
    QVariantList valuesAt(qint64 position) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    // The text a listed value shows.
    static QString cellText(ColType type, const QVariant &value);

private:
    struct Page {
        QList<qint64> rowIds;
        QList<QVariantList> rows;
    };
    const Page *page(qint64 index) const;

    QString m_table;
    QList<Column> m_columns;
    QString m_orderBy;
    qint64 m_count = 0;
    mutable QHash<qint64, Page> m_pages;
};
