#pragma once
// The rows of a rule table as its editor lists, adds, changes and deletes them.
// Rules carry no key of their own: the editor lists them in one stable order
// (the list order, then the row id) and changes or deletes the rule the
// operator picked by its row id, so a rule added or removed at another
// station meanwhile never shifts the change onto another rule.

#include "core/FieldReader.h"
#include "db/PostingResult.h"
#include "db/Recordset.h"
#include "db/Schema.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A rule table by name; its columns and their kinds are the schema's.
struct RowIdTable {
    QString table;
    QString orderBy;  // the list order; the row id breaks ties
    // What a column's text must hold (kind and range), for the columns that
    // feed a charge; an empty text passes (the column gets no value).
    QHash<QString, FieldReader::Field> fields = {};
    // The columns a row cannot go without (a price, a term): an empty text
    // there is refused naming the field, never written as null or 0.
    QStringList required = {};

    // The schema's columns in declaration order (the row id not among them).
    const QList<Column> &columns() const;
    QStringList columnNames() const;
    const Column *column(const QString &name) const;
    // The first text (in column order) its field refuses, with the field's
    // words, a required column left empty and a text holding a control
    // character or more characters than its column's width among them; empty when every text may be written. A new row
    // missing a required column is refused at save.
    QString refusal(const QHash<QString, QString> &texts) const;
};

// The list filter of the editors: one member class and one category.
struct RuleFilter {
    bool on = false;
    QString memberClass;
    QString category;
};

namespace RuleTables {

// The rules under the filter, in the list order (every column and the row id).
Recordset list(const RowIdTable &t, const RuleFilter &filter = {});
// One rule by its row id (EOF when it is gone).
Recordset byRowId(const RowIdTable &t, qint64 rowId);

// Writes a rule from the editor's box texts (column name -> text); rowId < 0
// adds one. A text its column cannot take (an empty or non-numeric box for a
// number) is not written: a new rule gets null there, a changed one keeps its
// value. A text its field refuses (RowIdTable::refusal) refuses the save
// and nothing is written. A rule deleted meanwhile (at another station) is refused with
// goneMessage(). savedRowId receives the row id of the rule written.
PostingResult save(const RowIdTable &t, qint64 rowId, const QHash<QString, QString> &texts,
                   qint64 *savedRowId = nullptr);
PostingResult remove(const RowIdTable &t, qint64 rowId);

// The refusal shown when the picked rule was deleted meanwhile.
QString goneMessage();

// The categories of the word list 類別 (not empty), ascending; error, when
// given, says why they could not be read (empty when they were).
QStringList categories(QString *error = nullptr);

}  // namespace RuleTables
