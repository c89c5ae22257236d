/*
 * Keeps the booths in 包廂設定 and the food ordered for them in 點餐暫存. A session is known by its
 * booth's serial and its start text, and the order lines carry both, so a booth started again does
 * not inherit an earlier group's order. Changes are guarded by a WHERE clause on the state or
 * session the window saw, and a row count of 0 becomes a refusal. Steps that need several
 * statements first take the booth's row inside a transaction, through holdSession or a guarded
 * update. EnsureBoothRows provides the rows which the updates expect to find.
 */
#include "booths/UserCHSMod.h"

#include "core/ChangedElsewhere.h"
#include "core/FieldReader.h"
#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"
#include "db/Transaction.h"

namespace UserCHSMod {

namespace {
SqlResult outcome(bool ok, const QString &error = {})
{
    SqlResult r;
    r.ok = ok;
    r.error = error;
    return r;
}
}  // namespace

// Serial 0 gives "001" and 41 gives "042"; three digits are the least width, so 999 gives "1000".
// No serial from 0 up gives "000", the number that marks a row as untouched.
QString defaultBoothNumber(qint64 serial)
{
    return QStringLiteral("%1").arg(serial + 1, 3, 10, QLatin1Char('0'));
}

SqlResult NumberUntouchedBooths()
{
    // Only a table no one has set: every row still "000" and "一般包廂".
    QString error;
    // Counts the rows somebody has set. The null tests are needed because a null compared with <>
    // is not true in SQL, and such a row would pass as untouched.
    const QVariant set = shopDb().scalar(
        QStringLiteral("SELECT COUNT(*) FROM 包廂設定 WHERE 號碼 IS NULL OR 號碼 <> '000' OR 名稱 IS NULL OR 名稱 <> '一般包廂'"),
        {}, &error);
    // Tested before the count is used: a failed query would read as 0, which here means that the
    // whole table may be renumbered.
    if (!error.isEmpty())
        return outcome(false, error);
    // A single row that was set leaves the whole table alone, so automatic numbers do not mix with
    // the shop's own.
    if (set.toLongLong() != 0)
        return outcome(true);
    Transaction tx;
    // The condition is repeated for the row, so one that was set after the count keeps its values.
    // A serial without a row updates nothing and is not an error.
    for (int serial = 0; serial < kBoothRows; ++serial) {
        const SqlResult r = MSSQLMod::ExecSql(
            QStringLiteral("UPDATE 包廂設定 SET 號碼 = ? WHERE 序號 = ? AND 號碼 = '000' AND 名稱 = '一般包廂'"),
            {defaultBoothNumber(serial), serial});
        if (!r)
            return r;
    }
    if (!tx.commit())
        return outcome(false, shopDb().lastError());
    return outcome(true);
}

SqlResult EnsureBoothRows()
{
    QString error;
    const QVariant rows = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 包廂設定"), {}, &error);
    if (!error.isEmpty())
        return outcome(false, error);
    // Only an entirely empty table is filled; gaps in a table that has rows are not closed.
    if (rows.toLongLong() != 0)
        return NumberUntouchedBooths();

    const QString empty = QStringLiteral("");  // "" rather than null: a free booth holds empty texts
    Transaction tx;
    // All rows or none: a table left half filled would no longer be empty, and the next call would
    // not complete it.
    for (int serial = 0; serial < kBoothRows; ++serial) {
        const SqlResult r = MSSQLMod::ExecSql(
            QStringLiteral("INSERT INTO 包廂設定 (序號, 號碼, 名稱, 開始, 包時, 人數, 狀態, 卡號, 方式, 備註, 提醒) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {serial, defaultBoothNumber(serial), QStringLiteral("一般包廂"), empty, empty, 0, QStringLiteral("0"), empty,
             QStringLiteral("0"), empty, 0});
        if (!r)
            return r;
    }
    if (!tx.commit())
        return outcome(false, shopDb().lastError());
    return outcome(true);
}

// The slots: 0 the booth count as passed in, 1 to 5 the states 0 to 4, 6 to 8 the ways 0 to 2 of
// the booths in use, 9 the booths in use with a card. State "1", way "2" and a card raise slots 2,
// 8 and 9.
std::array<qint64, 10> CountBoothStates(int boothCount)
{
    std::array<qint64, 10> counts{};
    counts[0] = boothCount;
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 狀態, 方式, 卡號 FROM 包廂設定 WHERE 序號 < ?"), {boothCount});
    for (; !rs.isEOF(); rs.MoveNext()) {
        const QString state = rs.text(QStringLiteral("狀態")).trimmed();
        // Anything but a single digit becomes -1 and is counted in no state; digitValue itself
        // gives -1 for a character that is no digit.
        const int s = state.size() == 1 ? state.at(0).digitValue() : -1;
        if (s >= 0 && s <= 4)
            ++counts[size_t(1 + s)];
        // Way and card count for a running session alone.
        if (s != 1)
            continue;
        const QString way = rs.text(QStringLiteral("方式")).trimmed();
        if (way == QStringLiteral("0"))
            ++counts[6];
        else if (way == QStringLiteral("1"))
            ++counts[7];
        else if (way == QStringLiteral("2"))
            ++counts[8];
        // Independent of the way: a booth whose way is none of the three still counts here.
        if (!rs.text(QStringLiteral("卡號")).trimmed().isEmpty())
            ++counts[9];
    }
    return counts;
}

// Rows from boothCount up stay in the table but off the board. The texts are passed on as stored,
// without trimming or parsing.
QList<BoothTileRow> LoadBoothTiles(int boothCount)
{
    QList<BoothTileRow> out;
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 序號, 號碼, 名稱, 人數, 開始, 包時, 狀態, 提醒, 方式 FROM 包廂設定 WHERE 序號 < ? ORDER BY 序號"),
        {boothCount});
    for (; !rs.isEOF(); rs.MoveNext()) {
        BoothTileRow row;
        row.serial = rs.integer(QStringLiteral("序號"));
        row.id = rs.text(QStringLiteral("號碼"));
        row.title = rs.text(QStringLiteral("名稱"));
        row.people = rs.text(QStringLiteral("人數"));
        row.start = rs.text(QStringLiteral("開始"));
        row.end = rs.text(QStringLiteral("包時"));
        row.state = rs.text(QStringLiteral("狀態"));
        row.remind = rs.text(QStringLiteral("提醒"));
        row.mode = rs.text(QStringLiteral("方式"));
        out << row;
    }
    return out;
}

// An empty answer means a missing row, an empty state or a failed read; a caller who must know
// which passes failure, which is overwritten on every call and so holds no older error.
QString GetBoothState(qint64 serial, QString *failure)
{
    QString state;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 狀態 FROM 包廂設定 WHERE 序號 = ?"), {serial});
    if (failure)
        *failure = rs.error();
    for (; !rs.isEOF(); rs.MoveNext())
        state = rs.text(QStringLiteral("狀態"));
    return state;
}

QString GetBoothNote(qint64 serial, const QString &code)
{
    // State "3" is the one SetBoothState keeps a note for, so the others are answered without a
    // query.
    if (code != QStringLiteral("3"))
        return {};
    const Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 備註 FROM 包廂設定 WHERE 序號 = ?"), {serial});
    return rs.isEOF() ? QString() : rs.text(QStringLiteral("備註"));
}

QString boothChangedMessage()
{
    return QStringLiteral("包廂狀態已被其他工作站變更,請重新讀取包廂資訊!!");
}

namespace {
// One update of the booth's row while it is in the state the dialog showed.
PostingResult updateBooth(const QString &sql, const QVariantList &params)
{
    // Relies on the WHERE clause of sql to name the booth and the state expected; this function
    // sees only how many rows matched.
    const SqlResult r = MSSQLMod::ExecSql(sql, params);
    if (!r)
        return PostingResult::failure(r.error);
    if (r.rowsAffected == 0)
        return PostingResult::refusal(boothChangedMessage(), BoothChanged);
    return PostingResult::success({}, r.rowsAffected);
}
}  // namespace

// The test for the free state is part of the update: when two stations start the same booth, the
// second finds no row and is refused instead of overwriting the first one's session.
PostingResult StartBoothSession(qint64 serial, const BoothSession &s)
{
    return updateBooth(QStringLiteral("UPDATE 包廂設定 SET 方式 = ?, 開始 = ?, 包時 = ?, 狀態 = '1', 卡號 = ?, 人數 = ?, 提醒 = ? "
                                      "WHERE 序號 = ? AND 狀態 = '0'"),
                       {s.mode, s.start, s.deadline, s.card, s.people, s.remindMinutes, serial});
}

std::optional<BoothShown> ReadBooth(qint64 serial)
{
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 號碼, 名稱, 狀態, 開始, 包時, 人數, 備註 FROM 包廂設定 WHERE 序號 = ?"), {serial});
    if (rs.isEOF())
        return std::nullopt;
    // A null reads as the empty text on either backend.
    const auto text = [&rs](const QString &column) { return rs.isNull(column) ? QString() : rs.text(column); };
    // Filled by position, so this order has to follow the fields of BoothShown.
    return BoothShown{text(QStringLiteral("號碼")), text(QStringLiteral("名稱")), text(QStringLiteral("狀態")),
                      text(QStringLiteral("開始")), text(QStringLiteral("包時")), text(QStringLiteral("人數")),
                      text(QStringLiteral("備註"))};
}

// Reads the booth again to name it as the staff know it, such as "包廂 012 一般包廂"; without a row the
// bare serial stands in.
QString sessionChangedMessage(qint64 serial)
{
    QString what = QStringLiteral("包廂");
    if (const std::optional<BoothShown> b = ReadBooth(serial))
        what += QLatin1Char(' ') + b->number.trimmed() + QLatin1Char(' ') + b->name.trimmed();
    else
        what += QLatin1Char(' ') + QString::number(serial);
    return changedElsewhereMessage(what);
}

namespace {
// State '1' alone is not enough, since a booth checked out and started again is in that state too;
// the start text tells the two sessions apart. It takes two values: the serial, then the start
// through compared.
const QString kSameSession = QStringLiteral("序號 = ? AND 狀態 = '1' AND COALESCE(開始, '') = ?");

// A text compared with a COALESCE(column, ''): an empty one bound as the
// empty text, never as null (which equals nothing).
QString compared(const QString &text) { return text.isEmpty() ? QStringLiteral("") : text; }

// Takes the booth's row for this transaction while it still runs the session
// `start` (the write lock on SQLite, the row on PostgreSQL), so nothing
// another station does to the booth lands before this transaction ends.
PostingResult holdSession(qint64 serial, const QString &start)
{
    const SqlResult r = MSSQLMod::ExecSql(QStringLiteral("UPDATE 包廂設定 SET 狀態 = 狀態 WHERE ") + kSameSession,
                                          {serial, compared(start)});
    if (!r)
        return PostingResult::failure(r.error);
    // The update writes the state onto itself, so its count says only whether the session still
    // runs. The hold is worth something only inside the caller's open transaction.
    if (r.rowsAffected != 1)
        return PostingResult::refusal(sessionChangedMessage(serial), BoothChanged);
    return PostingResult::success();
}
}  // namespace

PostingResult MoveBoothDeadline(qint64 serial, const QString &start, qint64 hours, const QDateTime &now,
                                QString *moved)
{
    Transaction tx;
    if (PostingResult held = holdSession(serial, start); !held)
        return held;
    // Moved from what is stored now, the row held: two stations' steps both count.
    const std::optional<BoothShown> b = ReadBooth(serial);
    // A missing row and a deadline that cannot be read both end as an invalid time, refused below
    // because there is nothing to move from.
    const QDateTime stored = b ? StoredDate::sessionTime(b->deadline) : QDateTime();
    if (!stored.isValid())
        return PostingResult::refusal(QString(), NoStoredDeadline);
    // Negative hours shorten the session: 18:00 moved by -1 becomes 17:00. At 17:30 that is
    // refused, at 17:00 sharp it still passes, as only a deadline already behind now is turned
    // down.
    const QDateTime deadline = stored.addSecs(hours * 3600);
    if (now > deadline)
        return PostingResult::refusal(QString(), MovedBeforeNow);
    const QString text = deadline.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The serial is enough here, since holdSession has already checked the session and keeps the
    // row.
    const SqlResult r = MSSQLMod::ExecSql(QStringLiteral("UPDATE 包廂設定 SET 包時 = ? WHERE 序號 = ?"), {text, serial});
    if (!r)
        return PostingResult::failure(r.error);
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    // Handed out after the commit only, so after a refusal or failure the caller's text stays as
    // it was.
    if (moved)
        *moved = text;
    return PostingResult::success({}, 1);
}

PostingResult StepBoothPeople(qint64 serial, const QString &start, qint64 step, qint64 *people)
{
    Transaction tx;
    // Adds to the stored number, so steps from two stations both count, and the last condition
    // keeps at least one person. With 3 people a step of -1 gives 2; with 1 it would give 0, so no
    // row matches. The step is bound twice, first and last.
    const SqlResult r = MSSQLMod::ExecSql(QStringLiteral("UPDATE 包廂設定 SET 人數 = COALESCE(人數, 0) + ? WHERE ")
                                              + kSameSession + QStringLiteral(" AND COALESCE(人數, 0) + ? >= 1"),
                                          {step, serial, compared(start), step});
    if (!r)
        return PostingResult::failure(r.error);
    if (r.rowsAffected == 0) {
        // No row matched for one of two reasons, so the booth is read again: another session or
        // state is a change made elsewhere, the same session means that the step went below one
        // person.
        const std::optional<BoothShown> b = ReadBooth(serial);
        if (!b || b->state != QStringLiteral("1") || b->start != start)
            return PostingResult::refusal(sessionChangedMessage(serial), BoothChanged);
        return PostingResult::refusal(QString(), TooFew);
    }
    // Read before the commit, inside the same transaction, so the number reported includes this
    // step.
    const QVariant stored = shopDb().scalar(QStringLiteral("SELECT 人數 FROM 包廂設定 WHERE 序號 = ?"), {serial});
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    if (people)
        *people = stored.toLongLong();
    return PostingResult::success({}, 1);
}

PostingResult SetBoothState(qint64 serial, int boothCount, const QString &code, const QString &note,
                            const BoothShown &shown)
{
    // With a boothCount of 20 the serials 0 to 19 pass. Higher rows may exist in the table, but
    // they are not on the board.
    if (serial < 0 || serial >= boothCount)
        return PostingResult::refusal(
            QStringLiteral("包廂序號 %1 不在設定的包廂數內 (序號 0 至 %2),無法變更狀態").arg(serial).arg(boothCount - 1),
            NotOnBoard);
    // "1" is not accepted: a booth comes into use through StartBoothSession or MoveBoothSession,
    // which also fill in the session's other columns.
    if (code != QStringLiteral("0") && code != QStringLiteral("2") && code != QStringLiteral("3")
        && code != QStringLiteral("4"))
        return PostingResult::refusal(QStringLiteral("包廂狀態代碼錯誤:") + code);
    // Any state but "3" clears the stored note, with an empty text and not a null, so a
    // reservation's note does not outlive it.
    const QString kept = code == QStringLiteral("3") ? note : QString(QStringLiteral(""));
    // The reservation note goes onto the booth board and the shift's reports:
    // a control character (a NUL the server refuses the statement for) or a
    // note past its column is refused by name.
    QString why = FieldReader::controlRefusal(QStringLiteral("預約備註"), kept);
    // The column check runs only if the first one found nothing, so a single reason is reported.
    if (why.isEmpty())
        why = textValuesRefusal(QStringLiteral("包廂設定"), {{QStringLiteral("備註"), kept}});
    if (!why.isEmpty())
        return PostingResult::refusal(why, NoteRefused);
    // A running session is not touched, and both state and note must still be the ones shown. The
    // note matters too: a reservation replaced elsewhere by another has the same state "3" and
    // would otherwise be overwritten unseen.
    const SqlResult r = MSSQLMod::ExecSql(
        QStringLiteral("UPDATE 包廂設定 SET 狀態 = ?, 備註 = ? WHERE 序號 = ? AND 狀態 <> '1' "
                       "AND COALESCE(狀態, '') = ? AND COALESCE(備註, '') = ?"),
        {code, kept, serial, compared(shown.state), compared(shown.note)});
    if (!r)
        return PostingResult::failure(r.error);
    if (r.rowsAffected == 0)
        return PostingResult::refusal(sessionChangedMessage(serial), BoothChanged);
    return PostingResult::success({}, r.rowsAffected);
}

// Leaves out the booth given as except, such as the one a session moves out of. The list can age
// while it is on screen, so MoveBoothSession tests the target again.
QList<FreeBooth> ListFreeBooths(int boothCount, qint64 except)
{
    QList<FreeBooth> out;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 序號, 號碼, 名稱 FROM 包廂設定 "
                                                      "WHERE 序號 < ? AND 狀態 = '0' AND 序號 <> ? ORDER BY 序號"),
                                       {boothCount, except});
    for (; !rs.isEOF(); rs.MoveNext())
        out << FreeBooth{rs.integer(QStringLiteral("序號")), rs.text(QStringLiteral("號碼")), rs.text(QStringLiteral("名稱"))};
    return out;
}

QString sourceNotInUseMessage() { return QStringLiteral("要轉出的包廂已不在使用中,請重新讀取包廂資訊!!"); }
QString targetNotFreeMessage() { return QStringLiteral("要轉入的包廂已不是{空包廂},請重新選擇!!"); }

PostingResult MoveBoothSession(qint64 source, qint64 target, int boothCount, BoothTileRow *moved)
{
    // A booth cannot be its own target; it gets the answer for a target that is not free.
    if (source == target)
        return PostingResult::refusal(targetNotFreeMessage(), TargetNotFree);
    // What belongs to the session and moves with it. Serial, number and name are absent because
    // they belong to the booth. A session column added to the table needs a place here and in the
    // reset of the source below.
    static const QStringList columns{QStringLiteral("開始"), QStringLiteral("包時"), QStringLiteral("人數"),
                                     QStringLiteral("狀態"), QStringLiteral("卡號"), QStringLiteral("方式"),
                                     QStringLiteral("備註"), QStringLiteral("提醒")};
    QStringList copies;
    QVariantList params;
    for (const QString &c : columns) {
        // Both %1 become the column's name, and every copy brings one placeholder for the source.
        copies << QStringLiteral("%1 = (SELECT s.%1 FROM 包廂設定 s WHERE s.序號 = ?)").arg(c);
        params << source;
    }
    // The WHERE values follow the eight copies: eight times the source, then target, boothCount
    // and source, eleven in all.
    params << target << boothCount << source;

    Transaction tx;
    // The target first, and as the first statement, so the write lock is
    // taken before anything is read: it takes the session only while it is
    // still free and on the board and the source still in use.
    SqlResult r = MSSQLMod::ExecSql(QStringLiteral("UPDATE 包廂設定 SET %1 WHERE 序號 = ? AND 序號 < ? AND 狀態 = '0' "
                                                   "AND EXISTS (SELECT 1 FROM 包廂設定 s WHERE s.序號 = ? AND s.狀態 = '1')")
                                        .arg(copies.join(QStringLiteral(", "))),
                                    params);
    if (!r)
        return PostingResult::failure(r.error);
    if (r.rowsAffected == 0) {
        // Finds out which side failed: if the source is still in use, the target was taken or lies
        // off the board.
        if (GetBoothState(source) != QStringLiteral("1"))
            return PostingResult::refusal(sourceNotInUseMessage(), SourceNotInUse);
        return PostingResult::refusal(targetNotFreeMessage(), TargetNotFree);
    }
    // Read after the copy, so the row joins the session's values with the target's own number and
    // name, just what its tile must show.
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 序號, 號碼, 名稱, 人數, 開始, 包時, 狀態, 提醒, 方式 FROM 包廂設定 WHERE 序號 = ?"), {target});
    if (!rs.ok())
        return PostingResult::failure(rs.error());
    if (rs.isEOF())
        return PostingResult::refusal(targetNotFreeMessage(), TargetNotFree);
    // The start as copied, which from here on guards the reset of the source, finds the order
    // lines and fills the tile.
    const QString start = rs.text(QStringLiteral("開始"));
    // The source becomes a new booth row, only while it still holds the session copied.
    r = MSSQLMod::ExecSql(QStringLiteral("UPDATE 包廂設定 SET 開始 = '', 包時 = '', 人數 = 0, 狀態 = '0', 卡號 = '', "
                                         "方式 = '0', 備註 = '', 提醒 = 0 "
                                         "WHERE 序號 = ? AND 狀態 = '1' AND COALESCE(開始, '') = ?"),
                          {source, start});
    if (!r)
        return PostingResult::failure(r.error);
    // The source no longer holds the copied session. Returning without a commit drops the copy
    // too, so the session does not end up in two booths.
    if (r.rowsAffected == 0)
        return PostingResult::refusal(sourceNotInUseMessage(), SourceNotInUse);
    // Only the serial of the order lines changes; they keep their start and are found under the
    // target with the same start text. A session without an order matches no line, which is no
    // error.
    r = MSSQLMod::ExecSql(QStringLiteral("UPDATE 點餐暫存 SET 序號 = ? WHERE ") + kSessionOrder,
                          QVariantList{target} + SessionOrderParams(source, start));
    if (!r)
        return PostingResult::failure(r.error);
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    // Filled only once the move is committed, so the caller does not draw a move that did not
    // happen.
    if (moved) {
        moved->serial = target;
        moved->id = rs.text(QStringLiteral("號碼"));
        moved->title = rs.text(QStringLiteral("名稱"));
        moved->people = rs.text(QStringLiteral("人數"));
        moved->start = start;
        moved->end = rs.text(QStringLiteral("包時"));
        moved->state = rs.text(QStringLiteral("狀態"));
        moved->remind = rs.text(QStringLiteral("提醒"));
        moved->mode = rs.text(QStringLiteral("方式"));
    }
    return PostingResult::success({}, 1);
}

// The values for kSessionOrder, in its order. Listing, clearing and moving an order all bind
// through here, so an empty start is treated alike in each.
QVariantList SessionOrderParams(qint64 serial, const QString &start) { return {serial, compared(start)}; }

// A plain read that does not hold the booth, so the order may change right after it.
QList<FoodLine> ListFoodOrder(qint64 serial, const QString &start)
{
    QList<FoodLine> out;
    // Rows have no order of their own: the order of storing is the row id's.
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 條碼, 品名, 數量, 單價, 金額 FROM 點餐暫存 WHERE ") + kSessionOrder + QStringLiteral(" ORDER BY rid"),
        SessionOrderParams(serial, start));
    for (; !rs.isEOF(); rs.MoveNext())
        out << FoodLine{rs.text(QStringLiteral("條碼")), rs.text(QStringLiteral("品名")), rs.integer(QStringLiteral("數量")),
                        rs.money(QStringLiteral("單價")), rs.integer(QStringLiteral("金額"))};
    return out;
}

PostingResult AddFoodOrderItem(qint64 serial, const QString &start, const QList<FoodLine> &lines)
{
    Transaction tx;
    // Only to the session the order was taken for, its row held until the
    // lines are in: a booth checked out meanwhile (and perhaps started again
    // for another group) gets no order its bill never saw, and a checkout
    // meanwhile waits and then finds the order changed.
    if (PostingResult held = holdSession(serial, start); !held)
        return held;
    // All lines or none: an error on one returns before the commit. An empty list succeeds with a
    // count of 0.
    for (const FoodLine &line : lines) {
        // The start goes in through compared, as SessionOrderParams binds it for the search, so
        // the lines are found again even when it is empty. The amount is stored as given, not
        // worked out from quantity and price.
        const SqlResult r = MSSQLMod::ExecSql(
            QStringLiteral("INSERT INTO 點餐暫存 (序號, 條碼, 品名, 數量, 單價, 金額, 開始) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {serial, line.code, line.name, line.quantity, line.price.toColumn(), line.amount, compared(start)});
        if (!r)
            return PostingResult::failure(r.error);
    }
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    return PostingResult::success({}, lines.size());
}

PostingResult ClearFoodOrder(qint64 serial, const QString &start)
{
    Transaction tx;
    // Holds the running session first, so an order is cleared only while its booth is still in use
    // by the same group.
    if (PostingResult held = holdSession(serial, start); !held)
        return held;
    const SqlResult r = MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 點餐暫存 WHERE ") + kSessionOrder,
                                          SessionOrderParams(serial, start));
    if (!r)
        return PostingResult::failure(r.error);
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    // The number of lines deleted; 0, for an order that was already empty, is a success.
    return PostingResult::success({}, r.rowsAffected);
}

}  // namespace UserCHSMod
