/*
 * Edits the rows of one chosen table at a time: it lists them, shows one in fields, and adds,
 * saves or deletes it. Choosing a table goes through layOut, which either loads the list at once
 * or holds it open for readList, whose batches are added by addRows and closed by endList.
 * loadRecord picks a position and showRow reads that row, keeping its stored values in m_shown in
 * the order of the table's fields. Those values are the yardstick for save and remove, which
 * refuse when the stored row no longer matches them. Typed texts pass convert before a transaction
 * is opened; locks, checks and the write then happen inside it.
 */
#include "settings/TableEditor.h"

#include "core/FieldReader.h"
#include "core/KeyText.h"
#include "core/Money.h"
#include "core/NumberText.h"
#include "core/StoredDate.h"
#include "db/BackgroundJob.h"
#include "db/Dialect.h"
#include "db/ForwardRows.h"
#include "db/KeyLock.h"
#include "db/QueryFacade.h"
#include "db/RowIdTable.h"
#include "db/Schema.h"
#include "db/Transaction.h"
#include "members/MemberRecords.h"
#include "reports/CashRegister.h"
#include "reports/MoneyReport.h"

#include <QScopeGuard>
#include <QRegularExpression>
#include <limits>

namespace {

// This column gets special handling in three places: showRow shows a mask for it, convert hashes
// it for 客戶資料, and deleteQuestion leaves it out.
const QString kPassCode = QStringLiteral("密碼");

// A stored value as a field shows it: null empty, an amount as its text.
QString shownText(const Column *c, const QVariant &v)
{
    // A field whose column is not found in the table is shown as plain text.
    return PagedListModel::cellText(c ? c->type : ColType::Text, v);
}

// Two stored values alike (null apart from an empty text).
bool sameValue(const QVariant &a, const QVariant &b)
{
    // Compares by text, so a number 5 and a text "5" are alike. The null test comes on top because
    // a null also reads as "", which would otherwise equal a stored empty text.
    return a.isNull() == b.isNull() && a.toString() == b.toString();
}

// A text of any column: what the settings files allow too.
constexpr int kMaxText = 500;

QString kindRefusal(ColType type)
{
    switch (type) {
    case ColType::Int:
    case ColType::Identity: return QStringLiteral("不是整數");
    case ColType::Money: return QStringLiteral("不是數字");
    case ColType::Date: return QStringLiteral("不是日期(例 2007/11/01)");
    case ColType::DateTime: return QStringLiteral("不是日期時間(例 2007/11/01 22:00:00)");
    case ColType::Time: return QStringLiteral("不是時間(例 22:00:00)");
    // Any text is of the right kind for a text column, so there is no message for it.
    case ColType::Text: break;
    }
    return {};
}

// A typed text as a value of the column: numbers must be there; a date,
// date-time or time may be left empty (a rental line still out has no return
// date); a date may be typed year first with "/" or "-".
bool valueOf(ColType type, const QString &text, QVariant *out)
{
    const QString t = text.trimmed();
    // Text keeps its outer spaces; the trimmed copy serves the other types.
    if (type == ColType::Text) {
        *out = text;
        return true;
    }
    // An empty number is refused, while an empty date, date-time or time is accepted and stored as
    // null.
    if (t.isEmpty()) {
        *out = QVariant();
        return type == ColType::Date || type == ColType::DateTime || type == ColType::Time;
    }
    if (type == ColType::Date) {
        const QDate d = StoredDate::typed(t);
        *out = d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant();
        return d.isValid();
    }
    if (type == ColType::DateTime) {
        if (StoredDate::isDateTime(t)) {
            *out = t;
            return true;
        }
        // A day alone is taken as its midnight: 2007/11/01 becomes "2007-11-01 00:00:00".
        const QDate d = StoredDate::typed(t);
        *out = d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"))
                           : QVariant();
        return d.isValid();
    }
    // Whole numbers, amounts and times are what is left here.
    bool ok = false;
    *out = columnValueFromText(type, t, &ok);
    return ok;
}

// Why a typed value its column does not take is refused, in the reader's
// words where it has them: a hidden control character (a "12" or a day that
// looks right), a whole number or an amount only too large for the column.
QString valueRefusal(const Column &c, const QString &name, const QString &text)
{
    // Tested first, because the later messages quote the text and a hidden character would not be
    // seen in them.
    if (const QString why = FieldReader::controlRefusal(name, text); !why.isEmpty())
        return why;
    // An invisible character (a zero-width space, a byte-order mark, a soft
    // hyphen: pasted along with a number) is named, or "「12」不是整數"
    // would refuse what looks like a number.
    for (const QChar ch : text)
        if (ch.category() == QChar::Other_Format) {
            // The message quotes the text without its invisible characters and names the one found
            // by its code, so a zero-width space is reported as U+200B. The three parts go into a
            // single arg() call, so a "%1" inside the typed text is not taken for a placeholder.
            QString seen = text;
            seen.removeIf([](QChar x) { return x.category() == QChar::Other_Format; });
            return QStringLiteral("〔%1〕的值「%2」含有看不見的字元 U+%3,請刪除後再輸入")
                .arg(name, seen, QStringLiteral("%1").arg(ch.unicode(), 4, 16, QLatin1Char('0')).toUpper());
        }
    const QString t = text.trimmed();
    const bool whole = c.type == ColType::Int || c.type == ColType::Identity;
    static const QRegularExpression wholeDigits(QStringLiteral("^[+-]?[0-9]+$"));
    static const QRegularExpression amountDigits(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
    // The text has already been refused, so if it is well-formed digits its size is taken as the
    // reason. A whole number 99999999999999999999 is answered with the most allowed,
    // 9223372036854775807; with a minus sign the answer is the least allowed.
    if ((whole && wholeDigits.match(t).hasMatch()) || (c.type == ColType::Money && amountDigits.match(t).hasMatch())) {
        const qint64 most = std::numeric_limits<qint64>::max();
        // Amounts are counted in hundredths, so their bound is the 64-bit maximum divided by 100:
        // 92233720368547758.07, and the same with a minus sign.
        const QString bound = whole ? QString::number(t.startsWith(QLatin1Char('-')) ? std::numeric_limits<qint64>::min() : most)
                                    : (t.startsWith(QLatin1Char('-')) ? -Money::fromHundredths(most) : Money::fromHundredths(most)).text();
        return QStringLiteral("〔%1〕的值「%2」%3").arg(name, text,
                                                    t.startsWith(QLatin1Char('-')) ? QStringLiteral("太小,最少 ") + bound
                                                                                   : QStringLiteral("太大,最多 ") + bound);
    }
    return QStringLiteral("〔%1〕的值「%2」%3").arg(name, text, kindRefusal(c.type));
}

QString formatRefusal(const Column &c, const QString &name, const QString &text)
{
    // Needed here as well as in valueRefusal, which is reached when valueOf fails; a text column
    // accepts whatever is typed, so its control characters are caught at this point.
    if (const QString why = FieldReader::controlRefusal(name, text); !why.isEmpty())
        return why;
    if (c.type == ColType::Money && !text.trimmed().isEmpty()) {
        // The bound is the largest amount there is, so this reading tests the form and not a
        // business range. 12.34 passes and 12.345 is refused.
        static const FieldReader::Field anyAmount =
            FieldReader::signedAmount(QString(), Money::fromHundredths(std::numeric_limits<qint64>::max()));
        if (const FieldReader::Reading r = FieldReader::read(anyAmount, text); !r)
            return QStringLiteral("〔%1〕的值「%2」最多 2 位小數").arg(name, text);
    }
    // A text as long as the column takes (its editor's and import's limit),
    // else what the settings files allow.
    if (c.type == ColType::Text)
        return FieldReader::read(FieldReader::text(name, c.width > 0 ? c.width : kMaxText), text).refusal;
    return {};
}

}  // namespace

QString TableEditor::noTableMessage()
{
    return QStringLiteral("請先點選欲編輯之〔資料區〕");
}

QString TableEditor::errorText(int number, const QString &reason, bool remedy)
{
    // The remedy sentence asks for all fields to be filled in, so it is left off where no typed
    // values are involved, as in remove.
    return QStringLiteral("錯誤代碼:%1 原因:%2").arg(number).arg(reason)
        + (remedy ? QStringLiteral(" 解決方式:請完整輸入各欄位值.") : QString());
}

// Fills the list before returning. chooseTable makes the same choice but leaves the list to be
// filled in batches. A code without a table definition becomes 0 in both.
void TableEditor::pickTable(int code)
{
    m_code = TableEditorDefs::table(code) ? code : 0;
    listRows();
}

void TableEditor::listRows()
{
    layOut(false);
}

void TableEditor::chooseTable(int code)
{
    m_code = TableEditorDefs::table(code) ? code : 0;
    startList();
}

void TableEditor::startList()
{
    layOut(true);
}

void TableEditor::layOut(bool held)
{
    // The picked row and its remembered values belong to the former table; left in place, they
    // would let save or remove act on a row id of the wrong table.
    m_pointer = 0;
    m_rowId = -1;
    m_shown.clear();
    m_fields.clear();
    const EditorTable *t = table();
    if (!t) {
        m_list.clear();
        return;
    }
    const RowIdTable rt{t->table, {}};
    QList<Column> columns;
    // With no list columns named, the list shows the whole table. A named column the table does
    // not have is dropped without a message.
    if (t->listColumns.isEmpty())
        columns = rt.columns();
    else
        for (const QString &name : t->listColumns)
            if (const Column *c = rt.column(name))
                columns << *c;
    // Both calls get the same table, columns and order; hold() leaves the rows to come through
    // addRows, which is why the count in the caption is worked out again there.
    if (held)
        m_list.hold(t->table, columns, t->orderBy);
    else
        m_list.load(t->table, columns, t->orderBy);
    m_listCaption = QStringLiteral("編輯指標:%1   筆數:%2").arg(t->title).arg(m_list.count());
    // One empty field row per field, in the table's field order, so the labels stand there before
    // a record is picked.
    for (const EditorField &f : t->fields)
        m_fields << FieldRow{f.formLabel(), {}};
    m_fieldCaption = QStringLiteral("編輯欄位指標〔0〕");
}

// Changes nothing in the editor: rows leave through hand, and the result carries how many were
// read. It needs a list laid out by startList and refuses one that is not held. Being stopped
// counts as success.
PostingResult TableEditor::readList(BackgroundJob &job, const RowsHanded &hand) const
{
    const EditorTable *t = table();
    if (!t || !m_list.held())
        return PostingResult::refusal(noTableMessage(), NoTable);
    QString why;
    // Used for the progress display alone. Rows added during the walk can take the reading past
    // it, hence qMax(total, read) further down: with a total of 100 and 105 read, progress shows
    // 105 of 105.
    const qint64 total = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t->table), {}, &why).toLongLong();
    // A stop can also cut this count short, and that is no failure.
    if (!why.isEmpty())
        return job.stopAsked() ? PostingResult::success() : PostingResult::failure(why);
    job.progress(0, total);
    const auto [sql, params] = m_list.wholeStatement();
    // One walk front to back: the connection keeps no page of it, and its
    // cache is set back after.
    const QString scanCache = shopDb().dialect().wholeScanCacheStatement(true);
    if (!scanCache.isEmpty())
        (void)MSSQLMod::ExecSql(scanCache);
    // Runs on each way out of the function. Declared before rows, it is destroyed after it, so the
    // cache is set back once the walk's ForwardRows object is gone.
    const auto cacheBack = qScopeGuard([] {
        if (const QString back = shopDb().dialect().wholeScanCacheStatement(false); !back.isEmpty())
            (void)MSSQLMod::ExecSql(back);
    });
    ForwardRows rows(sql, params);
    QList<qint64> ids;
    QStringList texts;
    qint64 read = 0;
    // Hands over what has gathered and empties both lists together, keeping ids and texts matched
    // by position; an empty batch is not sent.
    const auto handOver = [&] {
        if (ids.isEmpty())
            return;
        hand(ids, texts);
        ids.clear();
        texts.clear();
    };
    if (rows.ok()) {
        // With five columns in the result, cells 0 to 3 make up the row text and cell 4 is its id.
        const int columns = int(rows.columnNames().size()) - 1;  // the row id last
        while (!job.stopAsked() && rows.next()) {
            QVariantList values;
            values.reserve(columns);
            for (int c = 0; c < columns; ++c)
                values << rows.value(c);
            ids << rows.value(columns).toLongLong();
            texts << m_list.rowText(values);
            ++read;
            // The first batch has its own size, later ones gather kRowsAPiece rows. If the sizes
            // were 50 and 500, batches would leave at row 50, then 550, then 1050.
            if (ids.size() >= (read <= kFirstRows ? kFirstRows : kRowsAPiece)) {
                handOver();
                job.progress(read, qMax(total, read));
            }
        }
    }
    // A stop cuts the statement short: no failure, the rows read are kept.
    if (job.stopAsked()) {
        handOver();
        return PostingResult::success({}, read);
    }
    // Rows gathered since the last batch are dropped here; batches already handed over are cleared
    // when endList is called with Failed.
    if (!rows.ok())
        return PostingResult::failure(rows.error());
    // The last batch is usually short of the full size and would be lost without this call.
    handOver();
    job.progress(read, qMax(total, read));
    return PostingResult::success({}, read);
}

void TableEditor::addRows(const QList<qint64> &rowIds, const QStringList &rows)
{
    // Ids and texts must match one to one in order, as readList hands them over.
    m_list.append(rowIds, rows);
    if (const EditorTable *t = table())
        m_listCaption = QStringLiteral("編輯指標:%1   筆數:%2").arg(t->title).arg(m_list.count());
}

void TableEditor::endList(ListEnd end)
{
    const EditorTable *t = table();
    if (!t)
        return;
    // startList lays everything out afresh, including the caption and the picked record, so the
    // caption has to be built after it. A stopped list keeps its rows and is marked as incomplete.
    if (end == ListEnd::Failed)
        startList();  // part of a list read is no list
    m_listCaption = QStringLiteral("編輯指標:%1   筆數:%2").arg(t->title).arg(m_list.count());
    if (end == ListEnd::Stopped)
        m_listCaption += QStringLiteral("   (讀取已停止,未列完)");
    else if (end == ListEnd::Failed)
        m_listCaption += QStringLiteral("   (讀取失敗)");
}

void TableEditor::clearFields()
{
    // Empties the texts but keeps the labels. With m_pointer back at 0, save and remove refuse
    // until a record is picked again.
    for (FieldRow &f : m_fields)
        f.text.clear();
    m_pointer = 0;
    m_rowId = -1;
    m_shown.clear();
    m_fieldCaption = QStringLiteral("編輯欄位指標〔0〕");
}

bool TableEditor::loadRecord(int position)
{
    m_fields.clear();
    if (position <= 0 || !table())
        return false;
    // Positions count from 1. The pointer is kept even when the list has no row there; m_rowId is
    // then negative, and save and remove end without writing.
    m_pointer = position;
    m_rowId = m_list.rowIdAt(position);
    m_shown.clear();
    return m_rowId >= 0 && showRow(m_rowId);
}

// Reads the row from the database, not from the list, and is also how save and remove refresh the
// fields after finding the row changed. m_fields and m_shown are filled side by side in the order
// of t->fields; other methods rely on that to look up a field by its index.
bool TableEditor::showRow(qint64 rowId)
{
    const EditorTable *t = table();
    const RowIdTable rt{t->table, {}};
    const Recordset rs = RuleTables::byRowId(rt, rowId);
    m_fields.clear();
    m_shown.clear();
    if (!rs.ok() || rs.isEOF()) {
        // The row is gone, so its id is forgotten and a later save or remove has nothing to act
        // on.
        m_rowId = -1;
        return false;
    }
    m_fieldCaption = QStringLiteral("編輯欄位指標〔%1〕").arg(m_pointer);
    for (const EditorField &f : t->fields) {
        const QVariant v = rs.value(f.column);
        // The raw value is remembered before any masking, so lockUnchanged compares the stored
        // pass code and not the mask.
        m_shown << v;
        QString text = shownText(rt.column(f.column), v);
        // An empty pass code stays empty on screen, which shows that there is none.
        if (f.column == kPassCode && !text.isEmpty())
            text = TableEditorDefs::passCodeMask();
        m_fields << FieldRow{f.label, text};
    }
    return true;
}

// Turns the typed texts, given in the order of t->fields, into matching columns and values. It
// stops at the first refusal and may leave out partly filled, so callers use out after success
// alone.
PostingResult TableEditor::convert(const QStringList &texts, bool adding, Values *out) const
{
    const EditorTable *t = table();
    const RowIdTable rt{t->table, {}};
    // Checked up front because the loop reads one text per field by index.
    if (texts.size() < t->fields.size())
        return PostingResult::refusal(errorText(0, QStringLiteral("欄位不足,沒有可寫入的資料"), true), BadValue);
    for (qsizetype i = 0; i < t->fields.size(); ++i) {
        const EditorField &f = t->fields.at(i);
        const Column *c = rt.column(f.column);
        if (!c)
            return PostingResult::failure(errorText(0, QStringLiteral("〔%1〕無此欄位").arg(f.column), true));
        QString text = texts.at(i);
        if (f.column == kPassCode && t->table == QStringLiteral("客戶資料")) {
            // The mask coming back means the field was not touched. Hashing it would replace the
            // member's pass code with the mask's own text.
            if (text == TableEditorDefs::passCodeMask()) {
                if (!adding)
                    continue;  // the stored pass code stays
                text.clear();  // a new member copied from a shown one gets none
            }
            out->columns << f.column;
            out->values << MemberRecords::hashSecret(text);
            continue;
        }
        QVariant v;
        if (!valueOf(c->type, text, &v))
            return PostingResult::refusal(errorText(13, valueRefusal(*c, f.name(), text), true), BadValue);
        // Format only, no ranges: money to the hundredth (a third decimal is
        // refused, never cut) and a text both backends store and index.
        if (const QString why = formatRefusal(*c, f.name(), text); !why.isEmpty())
            return PostingResult::refusal(errorText(13, why, true), BadValue);
        out->columns << f.column;
        out->values << v;
    }
    return PostingResult::success();
}

// Must run inside the caller's transaction, because it takes key locks that should cover the write
// that follows. It also alters v: keys are stored trimmed. An insert passes -1 as ownRowId, so no
// existing row is left out of the count.
PostingResult TableEditor::checkUnique(Values &v, qint64 ownRowId, bool adding) const
{
    // A key the member or book editor requires is refused blank here too, in
    // that editor's words (spaces alone are blank: a key is stored trimmed).
    struct Key {
        QString table;
        QString column;
        bool ignoreCase;
        QString blankRefusal;  // empty: the key may be left blank
    };
    static const QList<Key> keys{
        {QStringLiteral("客戶資料"), QStringLiteral("卡號"), true, QStringLiteral("會員卡號不可空白!!")},
        {QStringLiteral("客戶資料"), QStringLiteral("身份證"), true, {}},
        {QStringLiteral("店內書籍"), QStringLiteral("國際書碼"), false, QStringLiteral("國際書碼不可空白!!")}};
    const EditorTable *t = table();
    struct Held {
        const Key *key;
        QString value;
    };
    QList<Held> held;
    for (const Key &k : keys) {
        // Tables not named in keys pass through without a lock or a query.
        if (k.table != t->table)
            continue;
        const qsizetype i = v.columns.indexOf(k.column);
        if (i < 0)
            continue;
        const QVariant typed = v.values.at(i);
        if (typed.isNull() || typed.typeId() != QMetaType::QString)
            continue;
        const QString value = typed.toString().trimmed();
        // " A12 " is written as "A12", the same form the lock and the count below use.
        v.values[i] = value;
        if (const QString r = KeyText::controlRefusal(k.column, value); !r.isEmpty())
            return PostingResult::refusal(r, BadValue);
        // A saved row keeping its own value is no repeat (older data may hold repeats).
        if (!adding) {
            // Finds the key's place among the fields, since m_shown follows that order.
            qsizetype shown = 0;
            while (shown < t->fields.size() && t->fields.at(shown).column != k.column)
                ++shown;
            const QString before = m_shown.value(shown).toString().trimmed();
            // For a card stored as "A12", typing "a12" counts as unchanged and "A12" is written
            // back. This test precedes the blank test on purpose of order: a row whose stored key
            // is already blank can still be saved with other changes.
            if (k.ignoreCase ? before.compare(value, Qt::CaseInsensitive) == 0 : before == value) {
                // Left as stored: the other card-keyed tables hold the card so.
                v.values[i] = m_shown.value(shown);
                continue;
            }
        }
        if (value.isEmpty()) {
            if (!k.blankRefusal.isEmpty())
                return PostingResult::refusal(k.blankRefusal, BadValue);
            continue;
        }
        held << Held{&k, value};
    }
    // The locks the member add and the book add take on the same keys, in one
    // order, so a repeat added at another station meanwhile is seen.
    QStringList lockKeys;
    // Upper case makes "a12" and "A12" take the same lock, matching the case-blind count below.
    for (const Held &h : held)
        lockKeys << (h.key->ignoreCase ? h.value.toUpper() : h.value);
    // Sorting gives any two stations the same order, so they cannot each hold one key while
    // waiting for the other's. One value typed for two keys is locked once.
    lockKeys.sort();
    lockKeys.removeDuplicates();
    // All locks are taken before the first count; counting earlier could miss a row being added
    // elsewhere at that moment.
    for (const QString &key : lockKeys)
        if (const SqlResult r = MSSQLMod::ExecSql(keyLockFirst(shopDb().dialect(), t->table), {key}); !r)
            return PostingResult::failure(errorText(-1, r.error, true));
    for (const Held &h : held) {
        const Key &k = *h.key;
        // The stored side is trimmed too, so an older value with stray spaces still counts as a
        // repeat.
        const QString match = k.ignoreCase ? QStringLiteral("UPPER(TRIM(%1)) = UPPER(?)").arg(k.column)
                                           : QStringLiteral("TRIM(%1) = ?").arg(k.column);
        QString error;
        const QVariant n = shopDb().scalar(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 AND %3 <> ?").arg(t->table, match, kRowId),
            {h.value, ownRowId}, &error);
        if (!error.isEmpty())
            return PostingResult::failure(errorText(-1, error, true));
        if (n.toLongLong() > 0)
            return PostingResult::refusal(QStringLiteral("〔%1〕%2 已存在,無法〔%3〕資料.")
                                              .arg(k.column, h.value,
                                                   adding ? QStringLiteral("新增") : QStringLiteral("儲存/修改")),
                                          Duplicate);
    }
    return PostingResult::success();
}

// Reads the picked row again inside the caller's transaction, with the dialect's row-locking
// clause, and compares it with m_shown. Save and remove call it before anything else there, so
// they act on the values the user saw.
PostingResult TableEditor::lockUnchanged() const
{
    const EditorTable *t = table();
    const Dialect &d = shopDb().dialect();
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(t->table, kRowId) + d.forUpdate(), {m_rowId});
    if (!rs.ok())
        return PostingResult::failure(errorText(-1, rs.error(), false));
    if (rs.isEOF())
        return PostingResult::refusal(RuleTables::goneMessage(), RowGone);
    // Looks at the editor's own fields; a change elsewhere in another column of the row does not
    // stop the save.
    for (qsizetype i = 0; i < t->fields.size(); ++i)
        if (!sameValue(rs.value(t->fields.at(i).column), m_shown.value(i)))
            return PostingResult::refusal(
                QStringLiteral("這筆資料已被其他工作站修改,已重新讀取,請確認後再操作!!"), RowChanged);
    return PostingResult::success();
}

PostingResult TableEditor::insert(const QStringList &texts)
{
    const EditorTable *t = table();
    if (!t)
        return PostingResult::refusal(noTableMessage(), NoTable);
    if (!t->inserts)
        return PostingResult::refusal(QStringLiteral("〔%1〕不提供〔新增〕.").arg(t->title), NoInserts);
    Values v;
    // Done before the transaction starts, so a typing mistake is answered without holding any
    // lock.
    if (PostingResult r = convert(texts, true, &v); !r)
        return r;
    Transaction tx;
    if (PostingResult r = checkUnique(v, -1, true); !r)
        return r;
    // The condition matches no row: the result supplies the columns for AddNew without reading the
    // table.
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(t->table));
    if (!rs.ok())
        return PostingResult::failure(errorText(-1, rs.error(), true));
    rs.AddNew();
    // Columns that are not among the editor's fields are not set here.
    for (qsizetype i = 0; i < v.columns.size(); ++i)
        rs.setValue(v.columns.at(i), v.values.at(i));
    if (const SqlResult r = rs.Update(); !r)
        return PostingResult::failure(errorText(-1, r.error, true));
    if (!tx.commit())
        return PostingResult::failure(errorText(-1, shopDb().lastError(), true));
    return PostingResult::success({}, 1);
}

PostingResult TableEditor::save(const QStringList &texts)
{
    const EditorTable *t = table();
    if (!t)
        return PostingResult::refusal(noTableMessage(), NoTable);
    // Pointer 0 means nothing has been picked and is refused, unlike a picked position without a
    // row, which is passed over below.
    if (m_pointer == 0)
        return PostingResult::refusal(QStringLiteral("目前指標為 0 , 系統無法〔儲存/修改〕資料."), NoRowPicked);
    if (m_rowId < 0)
        return PostingResult::success();  // no row at that position: nothing to write
    Values v;
    if (PostingResult r = convert(texts, false, &v); !r)
        return r;
    // The work sits in a lambda so that the transaction object is gone before showRow reads the
    // row again below.
    PostingResult result = [&] {
        Transaction tx;
        if (PostingResult r = lockUnchanged(); !r)
            return r;
        // Follows lockUnchanged because it treats m_shown as the stored value when deciding that a
        // key was left alone.
        if (PostingResult r = checkUnique(v, m_rowId, false); !r)
            return r;
        Recordset rs = RuleTables::byRowId(RowIdTable{t->table, {}}, m_rowId);
        if (!rs.ok() || rs.isEOF())
            return PostingResult::failure(errorText(-1, rs.error(), true));
        // A pass code left masked is missing from v, so the stored one is not touched.
        for (qsizetype i = 0; i < v.columns.size(); ++i)
            rs.setValue(v.columns.at(i), v.values.at(i));
        if (const SqlResult r = rs.Update(); !r)
            return PostingResult::failure(errorText(-1, r.error, true));
        if (!tx.commit())
            return PostingResult::failure(errorText(-1, shopDb().lastError(), true));
        return PostingResult::success({}, 1);
    }();
    // Replaces the fields and m_shown with the row as it now stands. The next save then compares
    // against the fresh values; without this it would be refused again and again.
    if (result.refused() && result.reason == RowChanged)
        showRow(m_rowId);
    return result;
}

// An empty result means there is no shown row to ask about.
QString TableEditor::deleteQuestion() const
{
    const EditorTable *t = table();
    if (!t || m_pointer == 0 || m_rowId < 0 || m_fields.isEmpty())
        return {};
    QStringList shown;
    // Names the row by up to four field texts, taken from columns the list also shows, so the user
    // can recognise it. The index works for m_fields because showRow fills it in field order.
    for (qsizetype i = 0; i < t->fields.size() && shown.size() < 4; ++i) {
        const EditorField &f = t->fields.at(i);
        if ((t->listColumns.isEmpty() || t->listColumns.contains(f.column)) && f.column != kPassCode)
            shown << m_fields.at(i).text;
    }
    return QStringLiteral("確定要刪除〔%1〕第 %2 筆資料:%3 ?").arg(t->title).arg(m_pointer).arg(shown.join(QLatin1Char(' ')));
}

// Applies to the tables that MoneyReport counts as takings. Returns the warning with its closing
// question when the row's day is already registered, and an empty text when there is nothing to
// warn of.
QString TableEditor::registeredDayWarning() const
{
    const EditorTable *t = table();
    if (!t || m_pointer == 0 || m_rowId < 0 || !MoneyReport::takingsTables().contains(t->table))
        return {};
    const Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 日期 FROM %1 WHERE rid = ?").arg(t->table), {m_rowId});
    if (!rs.ok() || rs.isEOF())
        return {};
    const QDate day = StoredDate::day(rs.value(QStringLiteral("日期")));
    // Asks about a single day; the answer may hold no value at all, which is tested before the
    // list is looked at.
    const std::optional<QList<QDate>> registered = CashRegister::registeredAmong({day});
    if (!registered || registered->isEmpty())
        return {};
    return CashRegister::registeredDaysWarning(*registered) + QStringLiteral("\r\n仍要執行?");
}

PostingResult TableEditor::remove()
{
    const EditorTable *t = table();
    if (!t)
        return PostingResult::refusal(noTableMessage(), NoTable);
    if (m_pointer == 0)
        return PostingResult::refusal(QStringLiteral("目前指標為 0 , 系統無法〔刪除〕資料."), NoRowPicked);
    if (m_rowId < 0)
        return PostingResult::success();
    PostingResult result = [&] {
        Transaction tx;
        // Keeps a row that another station has changed meanwhile from being deleted on the
        // strength of old values.
        if (PostingResult r = lockUnchanged(); !r)
            return r;
        const SqlResult r =
            MSSQLMod::ExecSql(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t->table, kRowId), {m_rowId});
        if (!r)
            return PostingResult::failure(errorText(-1, r.error, false));
        if (!tx.commit())
            return PostingResult::failure(errorText(-1, shopDb().lastError(), false));
        // Reports the count given by the DELETE itself, where insert and save report a fixed 1.
        return PostingResult::success({}, r.rowsAffected);
    }();
    // As in save, shows the changed row, so the user decides again on what is really stored.
    if (result.refused() && result.reason == RowChanged)
        showRow(m_rowId);
    return result;
}
