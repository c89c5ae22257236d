#pragma once
// A long list shown a page at a time: the row count is counted once, and the
// rows of a page are read when the view first asks for one of them, through
// the list order (which ends in a unique key, so every read puts the rows in
// the same order and an index on the order serves it). A page once read stays
// until the list is read again, so a row shown at a position keeps its row id
// however other stations reorder the table meanwhile.
//
// A list is a table (its listed columns, its order without the row id) or any
// listing: a select list over a table or a subquery, with a condition, bound
// values and an order of its own, its rows turned into texts by the caller
// (the counter's reports: amounts, running totals). A listing whose order
// leads with one column may seek by it: given the count of rows of each of
// its values, a page far down the list reads only the rows from its first
// row's value to its last row's, skipping the rows of the first value before
// the page, not every row before it.
//
// Column 0 holds the position 1..n; the listed columns follow, headed by their
// names, money columns as amounts and null as an empty cell.
//
// A table's list may instead be read whole off the screen's thread and handed
// over in pieces as it comes (hold, then append): such a list reads nothing
// itself, so a view painting it never waits on the database, and a read
// stopped halfway keeps the rows that came. The statement and the text of
// a row are the model's own (wholeStatement, rowText), safe to call from the
// reading thread while the list is held. A held row keeps its cells as one
// text (kCellBreak between them), and each full page of them is kept packed
// (UTF-8, compressed), unpacked again while the view shows it (the last
// kUnpackedPages pages shown stay unpacked): a million rental lines take some
// tens of megabytes, not the hundreds their texts would.

#include "db/Schema.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <limits>
#include <utility>

class PagedListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPageRows = 200;

    struct Listing {
        QStringList columns;  // the select list, one expression a column
        QStringList headers;  // the columns shown, by their heads (empty: every column read)
        QString from;         // a table, or a subquery with its alias
        QString where;
        QVariantList params;
        QString orderBy;      // puts every row in one place
        QString rowId;        // read as each row's id (empty: none)
        // The rows of a page, from the values read (the listed columns and
        // then the row id when there is one) to the texts shown; position
        // is the 1-based position of the page's first row. None: each value
        // as its text.
        std::function<QList<QStringList>(const QList<QVariantList> &values, qint64 position)> texts;
        // Seeking by the order's leading column (see above): its rows per
        // value, in list order; the rows listed are their sum.
        QString seekColumn;
        bool seekDescending = false;
        QList<std::pair<QVariant, qint64>> seekCounts;
    };

    explicit PagedListModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    // The list: the table, its listed columns (their schema kinds give the
    // shown texts) and its order without the row id. Reads the count at once;
    // false, with the list empty, when it cannot be read.
    bool load(const QString &table, const QList<Column> &columns, const QString &orderBy, QString *error = nullptr);
    // A listing of count rows (counted by the caller, off the screen's thread
    // when it is long); no row is read until one is asked for.
    void load(const Listing &listing, qint64 count);
    void clear();
    // A table's list read elsewhere (see above): empty until rows are appended.
    void hold(const QString &table, const QList<Column> &columns, const QString &orderBy);
    // The rows read next, in list order, by their row ids and texts (rowText).
    void append(const QList<qint64> &rowIds, const QStringList &rows);
    bool held() const { return m_held; }
    // The statement that reads a held list whole, in its order: the listed
    // columns, then the row id.
    std::pair<QString, QVariantList> wholeStatement() const;
    // The cells a held list shows for the listed values of a row, as one
    // text (a kCellBreak in a value shows as a space).
    QString rowText(const QVariantList &values) const;
    static constexpr QChar kCellBreak = QChar(0x1f);
    static constexpr QChar kRowBreak = QChar(0x1e);  // between a packed page's rows
    static constexpr int kUnpackedPages = 32;

    qint64 count() const { return m_count; }
    // The row id of the row at a 1-based position (-1 when there is none or
    // its page cannot be read).
    qint64 rowIdAt(qint64 position) const;
    // The listed values of the row at a 1-based position (empty when none,
    // and in a held list, which keeps only the texts).
    QVariantList valuesAt(qint64 position) const;
    // The texts of the row at a 1-based position, as shown after column 0.
    QStringList textsAt(qint64 position) const;
    // The statement and values that read the page holding a 1-based position.
    std::pair<QString, QVariantList> pageStatement(qint64 position) const;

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
        QList<QStringList> texts;
        QStringList held;  // a held list's rows, each one text, until the page is full
        QByteArray packed;  // then: its rows packed
    };
    const Page *page(qint64 index) const;
    // A held page's rows, unpacked when packed (kept among the last unpacked).
    const QStringList *heldRows(qint64 index, const Page &p) const;
    std::pair<QString, QVariantList> statementOf(qint64 index) const;

    Listing m_listing;
    QList<ColType> m_types;  // a table's listed columns
    qint64 m_count = 0;
    bool m_held = false;
    mutable QHash<qint64, Page> m_pages;
    mutable QHash<qint64, QStringList> m_unpacked;
    mutable QList<qint64> m_unpackedOrder;  // oldest first
};
