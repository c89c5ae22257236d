/*
 * Reads and writes the word lists and supplies the picker's rows. Table and column names go into
 * the statements through arg, since SQL can't bind names, while texts and row ids are bound as
 * parameters. addFieldText, addWord and changeWord put a text through wordRefusal before they
 * write; of these, addFieldText alone also looks for an equal word. lists and pickTarget hold the
 * fixed descriptions in static storage, so pointers into them stay valid after the call.
 */
#include "books/WordLists.h"

#include "db/QueryFacade.h"
#include "core/FieldReader.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "db/Schema.h"

#include <limits>

namespace WordLists {

namespace {
// A word its list holds, no longer than the book's column it is picked into
// takes (the list declares the same width), named by the list's box.
QString wordRefusal(const QString &table, const QString &caption, const QString &text)
{
    // The name is passed twice because a list's column is named like its table. A width of 0 or
    // less counts as no limit.
    const int width = Schema::textWidth(table, table);
    return FieldReader::read(FieldReader::text(caption, width > 0 ? width : std::numeric_limits<int>::max()), text)
        .refusal;
}

QString listCaption(const QString &table)
{
    for (const ListSpec &s : lists())
        if (s.table == table)
            return s.label.trimmed();
    return table;
}
}  // namespace

bool addFieldText(const QString &table, const QString &prefix, const QString &text, QWidget *parent)
{
    // Named as the editor's box: its prefix without the colon.
    const QString caption = QString(prefix).remove(QStringLiteral("：")).trimmed();
    // A prefix of 類別： makes the caption 類別; a prefix with nothing left falls back to the list's
    // label. An empty refusal means the text is accepted.
    if (const QString why = wordRefusal(table, caption.isEmpty() ? listCaption(table) : caption, text); !why.isEmpty()) {
        Msg::show(why, Msg::Warning, QString(), Msg::Ok, parent);
        return false;
    }
    // The lookup serves twice: a row found means the word is there already, and an empty result is
    // the recordset that AddNew then extends, hence SELECT * rather than a count.
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM %1 WHERE %1 = ?").arg(table), {text});
    if (!rs.ok())
        return false;
    if (!rs.isEOF()) {
        Msg::show(QStringLiteral("〔") + prefix + text + QStringLiteral("〕在辭庫已存在,不需再加入."),
                  Msg::NoIcon, QString(), Msg::Ok, parent);
        return false;
    }
    rs.AddNew();
    rs.setValue(table, text);
    return rs.Update().ok;
}

// ---- the seven lists -------------------------------------------------------------

const QList<ListSpec> &lists()
{
    // Built at the first call and not changed afterwards; listFor hands out pointers into it. The
    // last two lists have an empty count text, which makes hasPanel false.
    static const QList<ListSpec> all{
        {QStringLiteral("Frm_tools"), QStringLiteral("常用辭庫工具 - 書籍類別編輯"), QStringLiteral("類別"),
         QStringLiteral("書籍類別"), QStringLiteral("書庫類別總計：")},
        {QStringLiteral("Frm_toolsa"), QStringLiteral("常用辭庫工具 - 書籍排放櫃位"), QStringLiteral("櫃位"),
         QStringLiteral("排放櫃位"), QStringLiteral("書庫櫃位總計：")},
        {QStringLiteral("Frm_toolsb"), QStringLiteral("常用辭庫工具 - 書籍系列"), QStringLiteral("系列"),
         QStringLiteral("書籍系列"), QStringLiteral("書庫系列總計：")},
        {QStringLiteral("Frm_toolsc"), QStringLiteral("常用辭庫工具 - 書籍作者"), QStringLiteral("作者"),
         QStringLiteral("書籍作者"), QStringLiteral("書庫作者總計：")},
        {QStringLiteral("Frm_toolsd"), QStringLiteral("常用辭庫工具 - 出版社"), QStringLiteral("出版社"),
         QStringLiteral("　出版社"), QStringLiteral("書庫出版社總計：")},
        {QStringLiteral("Frm_toolsf"), QStringLiteral("常用辭庫工具 - 備註"), QStringLiteral("備註"),
         QStringLiteral("　　備註"), QString()},
        {QStringLiteral("Frm_toolsg"), QStringLiteral("常用辭庫工具 - 抵押物品"), QStringLiteral("抵押物品"),
         QStringLiteral("抵押物品"), QString()},
    };
    return all;
}

const ListSpec *listFor(const QString &window)
{
    for (const ListSpec &s : lists())
        if (s.window == window)
            return &s;
    return nullptr;
}

Recordset readList(const QString &table)
{
    return MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM %1 ORDER BY rid").arg(table));
}

PostingResult addWord(const QString &table, const QString &text, qint64 *rowId)
{
    if (const QString why = wordRefusal(table, listCaption(table), text); !why.isEmpty())
        return PostingResult::refusal(why);
    QString error;
    // RETURNING gives the new row's id in the same statement, so it needn't be searched for by
    // text, which could match an equal word. Failure is read from error, and rowId is written on
    // success alone.
    const QVariant id = shopDb().scalar(
        QStringLiteral("INSERT INTO %1 (%1) VALUES (?) RETURNING %2").arg(table, kRowId), {text}, &error);
    if (!error.isEmpty())
        return PostingResult::failure(error);
    if (rowId)
        *rowId = id.toLongLong();
    return PostingResult::success({}, 1);
}

PostingResult changeWord(const QString &table, qint64 rowId, const QString &text)
{
    if (const QString why = wordRefusal(table, listCaption(table), text); !why.isEmpty())
        return PostingResult::refusal(why);
    // The values follow the placeholders: text first, then the row id. No equal word is looked
    // for, so a change may leave two rows with the same text.
    return PostingResult::of(
        MSSQLMod::ExecSql(QStringLiteral("UPDATE %1 SET %1 = ? WHERE rid = ?").arg(table), {text, rowId}));
}

PostingResult deleteWord(const QString &table, qint64 rowId)
{
    return PostingResult::of(MSSQLMod::ExecSql(QStringLiteral("DELETE FROM %1 WHERE rid = ?").arg(table), {rowId}));
}

QVariant wordAt(const QString &table, qint64 rowId, bool *found)
{
    // found is written without a null check, so it has to point to a bool. It turns false both for
    // a row that has gone and for a failed query.
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM %1 WHERE rid = ?").arg(table), {rowId});
    *found = rs.ok() && !rs.isEOF();
    return *found ? rs.value(table) : QVariant();
}

qint64 catalogueCount(const QString &table)
{
    QString error;
    // The condition drops NULL as well as empty text, since comparing NULL is never true: A, A, B,
    // an empty text and a NULL count as 2. A result of 0 means no values, unlike -1.
    const QVariant n = shopDb().scalar(
        QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT %1 FROM 店內書籍 WHERE %1 <> '') d").arg(table), {},
        &error);
    return error.isEmpty() ? n.toLongLong() : -1;
}

PostingResult fillFromCatalogue(const QString &table)
{
    // The words go in sorted, so the new rows also follow that order when the list is read by row
    // id. The statement doesn't compare with the rows already there: a word in both list and
    // catalogue is inserted again.
    return PostingResult::of(MSSQLMod::ExecSql(
        QStringLiteral("INSERT INTO %1 (%1) SELECT DISTINCT %1 FROM 店內書籍 WHERE %1 <> '' ORDER BY %1 ASC").arg(table)));
}

// ---- the picker's targets ----------------------------------------------------------

const PickTarget *pickTarget(int code)
{
    static const QList<PickTarget> targets = [] {
        const QString books = QStringLiteral("Frm_books");
        // Builds a target for a plain word list, where one name is table and filter column alike;
        // code 1 gets the caption 引用辭庫:書籍類別 plus the hint.
        auto word = [](int code, const QString &table, const QString &title, const QString &window) {
            return PickTarget{code, table, QStringLiteral("*"), table,
                              QStringLiteral("引用辭庫:") + title + QStringLiteral("　　〔表格連點,直接引用〕"), window};
        };
        // Codes 7 to 9 read the same table and differ in the window that takes the text, as do 10
        // and 11, so a code stands for a field, not a list. Code 6 is written out because it shows
        // two columns and filters by the supplier's name.
        return QList<PickTarget>{
            word(1, QStringLiteral("類別"), QStringLiteral("書籍類別"), books),
            word(2, QStringLiteral("櫃位"), QStringLiteral("排放櫃位"), books),
            word(3, QStringLiteral("系列"), QStringLiteral("書籍系列"), books),
            word(4, QStringLiteral("作者"), QStringLiteral("書籍作者"), books),
            word(5, QStringLiteral("出版社"), QStringLiteral("出版社"), books),
            PickTarget{6, QStringLiteral("書商"), QStringLiteral("書商代碼, 書商名稱"), QStringLiteral("書商名稱"),
                       QStringLiteral("引用辭庫:書商代碼　　〔表格連點,直接引用〕"), books},
            word(7, QStringLiteral("備註"), QStringLiteral("備註"), QStringLiteral("Frm_sabkmy")),
            word(8, QStringLiteral("備註"), QStringLiteral("備註"), QStringLiteral("Frm_user_add")),
            word(9, QStringLiteral("備註"), QStringLiteral("備註"), QStringLiteral("Frm_user_hour")),
            word(10, QStringLiteral("抵押物品"), QStringLiteral("抵押物品"), QStringLiteral("Frm_user_hour")),
            word(11, QStringLiteral("抵押物品"), QStringLiteral("抵押物品"), QStringLiteral("Frm_user_add")),
        };
    }();
    for (const PickTarget &t : targets)
        if (t.code == code)
            return &t;
    return nullptr;
}

Recordset readPickList(int code, const QString &filter)
{
    const PickTarget *t = pickTarget(code);
    if (!t)
        return Recordset();
    if (filter.isEmpty())
        return MSSQLMod::OpenSqlRs(QStringLiteral("SELECT %1 FROM %2 ORDER BY rid").arg(t->columns, t->table));
    // The filter ab is bound as %ab%, so it matches anywhere in the column. rid as the last sort
    // key keeps equal texts in a fixed order.
    const QString match = shopDb().dialect().likeInsensitive(t->filterColumn, QStringLiteral("?"));
    return MSSQLMod::OpenSqlRs(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4, rid")
                                   .arg(t->columns, t->table, match, t->filterColumn),
                               {QLatin1Char('%') + filter + QLatin1Char('%')});
}

}  // namespace WordLists
