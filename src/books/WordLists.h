#pragma once
// The word lists (類別, 櫃位, 系列, 作者, 出版社, 備註, 抵押物品: one text
// column each, named like the table) as the editors' fields use them: 加入
// adds a field's text to its list, 選取 opens the picker Frm_toolse, which
// hands the chosen text back to the opener through WordPickReceiver.
//
// A list's rows have no order of their own: every list is read in row-id
// order, and a row picked in a grid is addressed by its row id, so the n-th of
// several equal texts is the one changed or deleted.

#include "db/PostingResult.h"
#include "db/Recordset.h"

#include <QList>
#include <QString>

class QWidget;

// A window whose fields take texts from the picker.
class WordPickReceiver {
public:
    virtual ~WordPickReceiver() = default;
    // code: the target the picker was opened for (PickTarget::code).
    virtual void receivePickedWord(int code, const QString &text) = 0;
};

namespace WordLists {

// 加入: adds text (exactly as typed) to the list unless it is there already, in
// which case "〔" + prefix + text + "〕在辭庫已存在,不需再加入." is shown.
// False when nothing was added (present, or a failed statement).
bool addFieldText(const QString &table, const QString &prefix, const QString &text,
                  QWidget *parent = nullptr);

// (The picker functions live in the UI library, WordListsUi.cpp.)
// 選取: gives the picker its target code, disables the opener and shows it;
// the picker enables the opener again when it hands back or closes.
void openPicker(QWidget *opener, int code);
// The window that opened the picker last (nullptr when it has gone).
QWidget *pickerOpener();

// ---- the seven lists and their editor windows ------------------------------

struct ListSpec {
    QString window;      // Frm_tools, Frm_toolsa, ...
    QString caption;
    QString table;       // also its one column
    QString label;       // the label of the text box
    QString countLabel;  // the catalogue panel's count text; empty: no panel
    bool hasPanel() const { return !countLabel.isEmpty(); }
};
const QList<ListSpec> &lists();
const ListSpec *listFor(const QString &window);

// Every row of a list, in row-id order.
Recordset readList(const QString &table);
// rowId receives the new row's row id.
PostingResult addWord(const QString &table, const QString &text, qint64 *rowId = nullptr);
// A row that has gone meanwhile comes back done with count 0.
PostingResult changeWord(const QString &table, qint64 rowId, const QString &text);
PostingResult deleteWord(const QString &table, qint64 rowId);
// The text of one row (null when the row has gone).
QVariant wordAt(const QString &table, qint64 rowId, bool *found);
// The different non-empty values of the list's 店內書籍 column (-1 on failure).
qint64 catalogueCount(const QString &table);
// Appends every different non-empty value of the 店內書籍 column, ascending.
PostingResult fillFromCatalogue(const QString &table);

// ---- the picker's targets (codes 1 to 11) ----------------------------------

struct PickTarget {
    int code = 0;
    QString table;         // the list (書商 for the supplier code)
    QString columns;       // what the list shows
    QString filterColumn;  // what the filter matches and sorts by
    QString caption;       // the picker's Label1(0)
    QString window;        // the opener whose field takes the text
};
const PickTarget *pickTarget(int code);

// The picker's list: unfiltered in row-id order; filtered by the rows whose
// filter column contains filter (a bound pattern, case-insensitive), sorted
// by that column.
Recordset readPickList(int code, const QString &filter);

}  // namespace WordLists
