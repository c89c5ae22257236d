#pragma once
// The 21 tables of the advanced table editor (進階編輯), each described once:
// its button, its list (columns and order), its fields with their labels and
// the columns they show and write, and whether rows may be added. The
// editor's engine (TableEditor) and window (Frm_fastedit) read only this.

#include <QList>
#include <QString>
#include <QStringList>

struct EditorField {
    QString label;          // as the record shows it
    QString column;
    QString templateLabel;  // as the empty form of a new row shows it (empty: the same)
    QString formLabel() const { return templateLabel.isEmpty() ? label : templateLabel; }
    // The field's name: the label before its "*".
    QString name() const { return label.section(QLatin1Char('*'), 0, 0); }
};

struct EditorTable {
    int code = 0;            // the table button's index, 1 to 21
    QString button;          // the button's caption
    QString table;           // the table of the shop database
    QString title;           // the list caption's name
    QStringList listColumns; // the columns the list shows; empty: every column
    QString orderBy;         // the list order (the row id breaks ties); empty: by row id
    QList<EditorField> fields;
    bool inserts = true;     // 新增 offered
};

namespace TableEditorDefs {

// The tables in button order (codes 1 to 21).
const QList<EditorTable> &tables();
const EditorTable *table(int code);

// What the field grid shows for a stored member pass code.
QString passCodeMask();

}  // namespace TableEditorDefs
