#pragma once
// The engine of the advanced table editor (Frm_fastedit): the picked table,
// its row list, the row shown field by field, and the add, save and delete
// of one row. The window forwards the buttons and the field grid's texts and
// shows what this answers.
//
// Rows are addressed by their row id: the list keeps the row id of every row
// it shows, so the row picked at a position is the row saved or deleted, however
// other stations reorder the table meanwhile (every checkout does, for the
// rental lines). A save or delete first reads the row again and refuses, showing
// it afresh, when another station changed or deleted it since it was shown.
// Typed texts become values by the kind of their column; a text the column
// cannot take refuses the whole row, naming the field. The member pass code
// never reaches the grid: a stored one shows as a mask, which a save leaves
// alone; a typed code is stored hashed, an emptied cell clears it.

#include "db/PagedListModel.h"
#include "db/PostingResult.h"
#include "settings/TableEditorDefs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class BackgroundJob;

class TableEditor {
public:
    enum Refusal { NoTable = 1, NoRowPicked, RowGone, RowChanged, BadValue, Duplicate, NoInserts };

    struct FieldRow {
        QString label;
        QString text;
    };

    const EditorTable *table() const { return TableEditorDefs::table(m_code); }
    int tableCode() const { return m_code; }
    // The 1-based list position of the row shown (0: none), and its row id.
    int editPointer() const { return m_pointer; }
    qint64 rowId() const { return m_rowId; }

    PagedListModel &list() { return m_list; }
    QString listCaption() const { return m_listCaption; }
    QString fieldCaption() const { return m_fieldCaption; }
    // The field grid below its header (empty: the header alone).
    const QList<FieldRow> &fields() const { return m_fields; }

    // A table button: lists the table and lays out the form of a new row.
    void pickTable(int code);
    // Lists the picked table again (after an add, save or delete); no row shown.
    void listRows();
    // The same, the list read off the screen's thread (the window's way):
    // chooseTable or startList lay out the table as pickTable and listRows do,
    // with the list held empty (it reads nothing itself); readList then reads
    // it whole on a job's thread, front to back, handing the rows over in
    // pieces as they come (hand runs on that thread: the caller moves the
    // rows to its own and adds them with addRows), and leaves between rows
    // when the job is asked to stop, the rows handed over kept. endList
    // sets the caption for the rows that came, saying when the read stopped
    // or failed (a failed read leaves the list empty).
    // The rows by their row ids and texts (PagedListModel::rowText).
    using RowsHanded = std::function<void(const QList<qint64> &rowIds, const QStringList &rows)>;
    void chooseTable(int code);
    void startList();
    PostingResult readList(BackgroundJob &job, const RowsHanded &hand) const;
    void addRows(const QList<qint64> &rowIds, const QStringList &rows);
    enum class ListEnd { Whole, Stopped, Failed };
    void endList(ListEnd end);
    // Rows handed over in one piece: a small first one, so the list shows at once.
    static constexpr int kFirstRows = 100;
    static constexpr int kRowsAPiece = 2000;

    // 清空: the form's values emptied, no row shown.
    void clearFields();
    // Shows the row at a list position; 0, or a position with no row, leaves
    // the header alone. False when no row was shown.
    bool loadRecord(int position);

    // 新增, 儲存 and 刪除 from the field grid's value texts (row 1 first).
    PostingResult insert(const QStringList &texts);
    PostingResult save(const QStringList &texts);
    // The warning before a save or delete of the row shown when its table
    // feeds the takings and its day is registered in 交班統計: the change
    // would move that day's 營收金額 ("" otherwise, or when unreadable; the
    // editor only warns, the owner's raw edit goes on if answered 是).
    QString registeredDayWarning() const;
    // The question before the delete, naming the row shown ("" when none is).
    QString deleteQuestion() const;
    PostingResult remove();

    static QString noTableMessage();
    // The error box of a failed step: "錯誤代碼:" + number + " 原因:" + reason,
    // for an add or save followed by " 解決方式:請完整輸入各欄位值.".
    static QString errorText(int number, const QString &reason, bool remedy);

private:
    struct Values {
        QStringList columns;
        QVariantList values;
    };
    bool showRow(qint64 rowId);
    // The form of a new row and the list's columns, the list itself left to
    // held (read elsewhere) or not (read page by page here).
    void layOut(bool held);
    // The typed texts as column values; a refusal naming the field on a text
    // its column cannot take.
    PostingResult convert(const QStringList &texts, bool adding, Values *out) const;
    // Within the transaction: the keys trimmed (one holding a control
    // character refused), their locks taken in one order, then the repeat test.
    PostingResult checkUnique(Values &v, qint64 ownRowId, bool adding) const;
    // Within the transaction: the row as stored, compared with what was shown.
    PostingResult lockUnchanged() const;

    int m_code = 0;
    int m_pointer = 0;
    qint64 m_rowId = -1;
    PagedListModel m_list;
    QString m_listCaption = QStringLiteral("編輯指標:無   筆數:0");
    QString m_fieldCaption = QStringLiteral("編輯欄位指標");
    QList<FieldRow> m_fields;
    QVariantList m_shown;  // the field columns as stored when the row was shown
};
