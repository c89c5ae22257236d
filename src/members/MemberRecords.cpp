/*
 * Reads, checks and writes the member rows of 客戶資料 for an editor that works in box texts. A save
 * goes from those texts to typed columns in editedColumns, through refusals that write nothing, to
 * one INSERT or UPDATE. Adding and deleting make their deciding checks under a lock inside a
 * transaction, because other stations work on the same tables. The reading half gathers one
 * member's details, the lists and the counts. Other tables are tied to a member by the 卡號 text,
 * which is why a new card is checked against more than 客戶資料.
 */
#include "members/MemberRecords.h"

#include "core/RocDate.h"

#include "core/Clock.h"
#include "core/Codes.h"
#include "core/KeyText.h"
#include "core/StoredDate.h"
#include "members/CardChange.h"
#include "members/FeePlans.h"
#include "db/Dialect.h"
#include "db/KeyLock.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"
#include "db/StoredBalance.h"
#include "core/Records.h"
#include "db/Transaction.h"
#include "db/NextFreeCode.h"
#include "core/StaffPassword.h"

#include <algorithm>
#include <cmath>

namespace MemberRecords {

// ---- box values ------------------------------------------------------------

qint64 boxNumber(const QString &text)
{
    // Reads the leading whole number and stops at the first character that cannot belong to it.
    // Blanks and tabs are skipped even between digits, and one sign counts before the first digit.
    // "1 200元" gives 1200, "-5.9" gives -5, and an empty or purely wordy text gives 0, so no
    // caller has to handle a failure.
    qint64 value = 0;
    int digits = 0;
    bool negative = false;
    bool started = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        if (!started && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
            negative = c == QLatin1Char('-');
            started = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        started = true;
        // The nineteenth digit ends the reading and the first eighteen stay. The value therefore
        // remains below 10^18 and the multiplication cannot overflow a qint64. Leading zeros count
        // among the eighteen.
        if (++digits > 18)  // beyond any amount the shop keeps
            break;
        value = value * 10 + (c.unicode() - '0');
    }
    return negative ? -value : value;
}

QString todayBoxText() { return Clock::today().toString(QStringLiteral("MM-dd-yyyy")); }

// A stored value that cannot be read as a date is shown as it stands instead of as an empty box.
// An empty box would be saved as NULL, and the old content would be lost without the operator
// having seen it.
QString dateBoxText(const QVariant &stored)
{
    const QDate d = StoredDate::date(stored);
    return d.isValid() ? d.toString(QStringLiteral("MM-dd-yyyy")) : shownValue(stored);
}

// Two kinds of nothing come back. An empty box gives an engaged null variant, which is stored as
// NULL; a text that is no date gives nullopt, which the add and the change turn into a refusal.
std::optional<QVariant> storedDate(const QString &boxText)
{
    const QString t = boxText.trimmed();
    if (t.isEmpty())
        return QVariant();
    // A date-time shown as stored keeps its day.
    const QDate d = StoredDate::typed(t.left(10));
    if (d.isValid())
        return Clock::dateText(d);
    return std::nullopt;
}

namespace {
// Every card-keyed table, 客戶資料 first.
QStringList cardKeyedTables()
{
    // Built from the card change's own list, so a table added there is also searched by
    // nextMemberCard and tablesHoldingCard.
    QStringList tables{QStringLiteral("客戶資料")};
    for (const CardChange::CardTables &g : CardChange::cardTables())
        tables << g.tables;
    return tables;
}
}  // namespace

// Proposes a card for an empty form. The first search looks at 客戶資料 alone; the wider one with held
// runs only when another table still has rows under that proposal. The answer is no claim on the
// card: addMember looks it up again under its lock.
QString nextMemberCard()
{
    const QString first = Codes::nextFreeCode(QStringLiteral("客戶資料"), QStringLiteral("卡號"),
                                              ShopSettings.VipCodePrefix, ShopSettings.VipCodeLen);
    // A card another table still holds (a deleted member's points, rentals,
    // suspensions) would hand that member's rows to the new one. The proposal
    // is generated, so its stored forms are known: the comparison by value
    // keeps each table's card index in use.
    const QStringList tables = cardKeyedTables();
    auto held = [&tables](const QString &code) {
        for (const QString &t : tables) {
            QString error;
            const QVariant n = shopDb().scalar(
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 卡號 IN (?, ?, ?)").arg(t),
                {code, code.toUpper(), code.toLower()}, &error);
            // A table that cannot be read may hold it: not proposed.
            if (!error.isEmpty() || n.toLongLong() > 0)
                return true;
        }
        return false;
    };
    // An empty proposal goes back without asking the other tables. The new form then has an empty
    // card box, which addMember refuses as blank.
    if (first.isEmpty() || !held(first))
        return first;
    return Codes::nextFreeCode(first, ShopSettings.VipCodePrefix, ShopSettings.VipCodeLen, held);
}

// Names the tables that still have rows under the card, in the order of cardKeyedTables. An
// engaged empty list means there are none. One unreadable table makes the whole answer nullopt,
// since a partial list would show fewer leftovers than there may be. Case is ignored because this
// card can be typed by hand.
std::optional<QStringList> tablesHoldingCard(const QString &card, QString *error)
{
    QStringList holding;
    for (const QString &t : cardKeyedTables()) {
        QString why;
        const QVariant n = shopDb().scalar(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UPPER(卡號) = UPPER(?)").arg(t), {card}, &why);
        if (!why.isEmpty()) {
            if (error)
                *error = why;
            return std::nullopt;
        }
        if (n.toLongLong() > 0)
            holding << t;
    }
    return holding;
}

// Gives one line for each row that still holds something: points first, then monthly books, then
// plans. A member with several rows in a table gets several lines. Errors are judged once at the
// end, so a failed query discards the lines already collected from the others.
std::optional<QStringList> prepaidBalances(const QString &card, QString *error)
{
    QStringList lines;
    QString why;
    // Keeps only the first error. A failed recordset ends its own loop through the rs.ok()
    // condition, and the queries after it still run without replacing that message.
    auto rows = [&](const QString &sql) {
        Recordset rs = MSSQLMod::OpenSqlRs(sql, {card});
        if (!rs.ok() && why.isEmpty())
            why = rs.error();
        return rs;
    };
    // Null, zero and negative balances are left out: a member whose points have gone below zero
    // has nothing prepaid to name.
    auto positive = [](const QVariant &v) { return !v.isNull() && v.toLongLong() > 0; };
    for (Recordset rs = rows(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = ? ORDER BY %1").arg(kRowId));
         rs.ok() && !rs.isEOF(); rs.MoveNext())
        if (positive(rs.value(0)))
            lines << QStringLiteral("點數:") + Money::fromColumn(rs.value(0)).text() + QStringLiteral("點");
    for (Recordset rs = rows(QStringLiteral("SELECT 書數, 期限 FROM 包月會員 WHERE 卡號 = ? ORDER BY %1").arg(kRowId));
         rs.ok() && !rs.isEOF(); rs.MoveNext())
        if (positive(rs.value(0)))
            lines << QStringLiteral("包月:") + shownValue(rs.value(0)) + QStringLiteral("本 期限:") +
                         shownValue(rs.value(1)).left(10);
    // Plans are listed without testing an amount or the end date, so one that has run out appears
    // too. A plan number for which there is no kind text shows as the number itself.
    for (Recordset rs = rows(QStringLiteral("SELECT 方案, 期限 FROM 會員入方案 WHERE 卡號 = ? ORDER BY %1").arg(kRowId));
         rs.ok() && !rs.isEOF(); rs.MoveNext()) {
        const QString kind = FeePlans::kindText(rs.value(0).toLongLong());
        lines << QStringLiteral("方案:") + (kind.isEmpty() ? shownValue(rs.value(0)) : kind) +
                     (rs.value(1).isNull() ? QString() : QStringLiteral(" 期限:") + shownValue(rs.value(1)).left(10));
    }

    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    return lines;
}

// ---- secrets -----------------------------------------------------------------

QString hashSecret(const QString &secret)
{
    // An empty secret stays empty instead of becoming the hash of an empty text, so a member
    // without a password has an empty column.
    return secret.isEmpty() ? QString() : StaffPassword::hash(secret);
}

namespace {
// Hands the stored text and the typed one to StaffPassword::verify. An unknown card and a failed
// query both answer false, so a caller cannot tell either from a wrong password. Should a card be
// stored twice, the row with the lowest id decides.
bool secretMatches(const QString &column, const QString &card, const QString &typed)
{
    // The column name is the program's own, never input.
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT %1 FROM 客戶資料 WHERE 卡號 = ? ORDER BY %2").arg(column, kRowId), {card});
    if (!rs.ok() || rs.isEOF())
        return false;
    return StaffPassword::verify(rs.text(column), typed);
}
}  // namespace

bool memberPasswordMatches(const QString &card, const QString &typed)
{
    return secretMatches(QStringLiteral("密碼"), card, typed);
}

bool memberNetPasswordMatches(const QString &card, const QString &typed)
{
    return secretMatches(QStringLiteral("網碼"), card, typed);
}

// ---- add, change, delete -------------------------------------------------------

namespace {
const QString kCardEmpty = QStringLiteral("會員卡號不可空白!!");
const QString kNoDate = QStringLiteral("〔日期〕不是正確的日期(月-日-西元年),無法儲存!!");

// A refusal means a rule stopped the work and carries the text for the operator. A failure, built
// below, means the database did, and adds its error on a second line.
PostingResult refused(const QString &message) { return PostingResult::refusal(message); }
PostingResult failed(const QString &what, const QString &error)
{
    return PostingResult::failure(what + QStringLiteral("\n") + error);
}

// The columns the add and the change both write, with their values; day is
// the date box as stored.
QList<QPair<QString, QVariant>> editedColumns(const MemberForm &f, const QVariant &day)
{
    // The entries and their order must not depend on the form's content, because updateMember
    // compares two of these lists position by position. The number boxes pass through boxNumber,
    // so a discount of "95%" is stored as 95 and an empty one as 0. Secrets, deposit, rebate and
    // 租況 are absent; a change therefore leaves the deposit alone, and both writers append the
    // secrets themselves.
    return {
        {QStringLiteral("日期"), day},
        {QStringLiteral("類別"), f.kind},
        {QStringLiteral("卡號"), f.card},
        {QStringLiteral("保密"), f.protect == QLatin1String("Y") ? 1 : 0},
        {QStringLiteral("姓名"), f.name},
        {QStringLiteral("性別"), f.sex},
        {QStringLiteral("生日"), f.birthday},
        {QStringLiteral("身份證"), f.idNumber},
        {QStringLiteral("電話"), f.phone},
        {QStringLiteral("手機"), f.mobile},
        {QStringLiteral("信箱"), f.email},
        {QStringLiteral("地址"), f.address},
        {QStringLiteral("地址1"), f.address2},
        {QStringLiteral("備註"), f.remark},
        {QStringLiteral("抵押"), f.pledge},
        {QStringLiteral("折扣"), boxNumber(f.discount)},
        {QStringLiteral("租扣押"), f.depositPays ? 1 : 0},
        {QStringLiteral("租權"), boxNumber(f.right)},
        {QStringLiteral("限本"), boxNumber(f.limit)},
        {QStringLiteral("新限本"), boxNumber(f.newLimit)},
        {QStringLiteral("年禁"), f.adultUnlocked ? 1 : 0},
        {QStringLiteral("重複提示"), f.repeatPrompt},
        {QStringLiteral("押金提示"), f.depositPrompt},
        {QStringLiteral("部門"), f.department},
    };
}
}  // namespace

namespace {
// The card and the ID number stored trimmed; a control character in either
// refused by name.
QString keysRefusal(MemberForm &f)
{
    // Alters the form, so it has to run before the look-up and the insert: membersHoldingKeys
    // trims the stored side of its comparison only and expects these two values trimmed already.
    f.card = f.card.trimmed();
    f.idNumber = f.idNumber.trimmed();
    if (const QString r = KeyText::controlRefusal(QStringLiteral("卡號"), f.card); !r.isEmpty())
        return r;
    return KeyText::controlRefusal(QStringLiteral("身份證"), f.idNumber);
}

// Every text box of the form, the secrets as typed among them: no control
// character, none longer than its column.
QString textsRefusal(const MemberForm &f)
{
    // The day goes in as null because storedDate judges the date box separately. The two secrets
    // are added by hand, since editedColumns leaves them out.
    QList<QPair<QString, QVariant>> texts = editedColumns(f, QVariant());
    texts << qMakePair(QStringLiteral("密碼"), QVariant(f.password))
          << qMakePair(QStringLiteral("網碼"), QVariant(f.netPassword));
    return textValuesRefusal(QStringLiteral("客戶資料"), texts);
}

// Whether another member holds the card or (a non-empty) ID number, compared
// trimmed and without regard to case; -1 when the lookup fails.
qint64 membersHoldingKeys(const MemberForm &f, QString *error)
{
    // Members kept before the ID check often have no ID number: an empty one
    // is no duplicate.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE UPPER(TRIM(卡號)) = UPPER(?)");
    QVariantList params{f.card};
    // Both keys are tested in one statement, so a member matching by card and by ID number is
    // counted once. Callers look only at whether the count is negative, zero or positive.
    if (!f.idNumber.isEmpty()) {
        sql += QStringLiteral(" OR UPPER(TRIM(身份證)) = UPPER(?)");
        params << f.idNumber;
    }
    // The message is written through error without a null test, so a caller has to supply one.
    QString why;
    const QVariant found = shopDb().scalar(sql, params, &why);
    if (!why.isEmpty()) {
        *error = why;
        return -1;
    }
    return found.toLongLong();
}

const QString kKeysTaken = QStringLiteral("〔客戶：卡號 or 身份證〕已重複,無法〔新增〕!!\n請使用〔修改〕功能");
}  // namespace

// Checks on the form's own texts come first, then those that ask the database. The duplicate
// look-up runs twice: once without a lock, so that a refusal or the reuse question comes before a
// transaction is open, and once under the locks, where its answer counts.
PostingResult addMember(const MemberForm &form, const std::function<bool(const QStringList &)> &reuseCard)
{
    // A copy is worked on so that the trimmed keys reach each later step while the caller's form
    // stays as typed.
    MemberForm f = form;
    if (f.card.trimmed().isEmpty())
        return refused(kCardEmpty);
    if (const QString r = keysRefusal(f); !r.isEmpty())
        return refused(r);
    // The card box always holds the proposed card: a form left empty otherwise
    // is no member the counter can greet or find by name.
    if (f.name.trimmed().isEmpty())
        return refused(QStringLiteral("會員姓名不可空白!!"));
    if (const QString r = textsRefusal(f); !r.isEmpty())
        return refused(r);
    if (const QString r = RocDate::typedRefusal(QStringLiteral("生日"), f.birthday); !r.isEmpty())
        return refused(r);
    const std::optional<QVariant> day = storedDate(f.date);
    if (!day)
        return refused(kNoDate);

    QString error;
    const qint64 found = membersHoldingKeys(f, &error);
    // A lookup that cannot be made writes nothing, and says why.
    if (found < 0)
        return failed(QStringLiteral("會員資料無法新增!!"), error);
    if (found > 0)
        return refused(kKeysTaken);
    // The callback may put a question to the operator, so it is called before the transaction
    // starts and no lock is held while an answer is awaited. Without a callback, leftovers are not
    // looked for at all. A no comes back with an empty message and the CardKept code, by which the
    // caller can tell it from a refusal that has a text to show.
    if (reuseCard) {
        const std::optional<QStringList> holding = tablesHoldingCard(f.card, &error);
        if (!holding)
            return failed(QStringLiteral("會員資料無法新增!!"), error);
        if (!holding->isEmpty() && !reuseCard(*holding))
            return PostingResult::refusal(QString(), int(AddRefusal::CardKept));
    }

    // The keys' locks (in one order), the look-up again and the insert in one
    // transaction: of two stations adding one card or ID at once, the second
    // waits and is told of the first.
    Transaction tx;
    // The keys are raised to upper case because the look-up ignores case: "a12" and "A12" must
    // wait for the same lock. An ID number equal to the card adds no second key.
    QStringList keys{f.card.toUpper()};
    if (!f.idNumber.isEmpty() && f.idNumber.toUpper() != keys.first())
        keys << f.idNumber.toUpper();
    // The sorting prevents a deadlock. If one station adds card A1 with ID B2 while another adds
    // card B2 with ID A1, both ask for A1 first, so neither can hold a key the other is waiting
    // for.
    std::sort(keys.begin(), keys.end());
    for (const QString &key : keys)
        if (const SqlResult locked = MSSQLMod::ExecSql(keyLockFirst(shopDb().dialect(), QStringLiteral("客戶資料")), {key});
            !locked)
            return failed(QStringLiteral("會員資料無法新增!!"), locked.error);
    const qint64 again = membersHoldingKeys(f, &error);
    if (again < 0)
        return failed(QStringLiteral("會員資料無法新增!!"), error);
    if (again > 0)
        return refused(kKeysTaken);

    QList<QPair<QString, QVariant>> columns = editedColumns(f, *day);
    // These values are written only when a member is added. A later change does not touch the
    // counters, the deposit or 租況, so it cannot set them back. The deposit box is read as whole
    // units.
    columns << qMakePair(QStringLiteral("密碼"), QVariant(hashSecret(f.password)))
            << qMakePair(QStringLiteral("網碼"), QVariant(hashSecret(f.netPassword)))
            << qMakePair(QStringLiteral("租書次數"), QVariant(0))
            << qMakePair(QStringLiteral("消費金額"), QVariant(0))
            << qMakePair(QStringLiteral("逾期次數"), QVariant(0))
            << qMakePair(QStringLiteral("押金"), Money::whole(boxNumber(f.deposit)).toColumn())
            << qMakePair(QStringLiteral("租況"), QVariant(QStringLiteral("普通")));
    // The three lists grow together, which keeps each name, its mark and its value at the same
    // position in the statement.
    QStringList names, marks;
    QVariantList values;
    for (const auto &c : columns) {
        names << c.first;
        marks << QStringLiteral("?");
        values << c.second;
    }
    const SqlResult r = MSSQLMod::ExecSql(
        QStringLiteral("INSERT INTO 客戶資料 (%1) VALUES (%2)").arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
        values);
    if (!r)
        return failed(QStringLiteral("會員資料無法新增!!"), r.error);
    if (!tx.commit())
        return failed(QStringLiteral("會員資料無法新增!!"), shopDb().lastError());
    // A default result stands for success, here and in the change and the delete.
    return {};
}

// Finds the row by selCard and writes the form to it. shown is the form as it was when the member
// was displayed: with it only the columns that differ are written, without it the whole of
// editedColumns.
PostingResult updateMember(const QString &selCard, const MemberForm &form, const std::optional<MemberForm> &shown)
{
    // The card is the stored one (its box is locked while a member is shown)
    // and stays as stored, trimmed or not: the other card-keyed tables hold it so.
    MemberForm f = form;
    f.idNumber = f.idNumber.trimmed();
    if (f.card.isEmpty())
        return refused(kCardEmpty);
    if (const QString r = KeyText::controlRefusal(QStringLiteral("身份證"), f.idNumber); !r.isEmpty())
        return refused(r);
    if (const QString r = textsRefusal(f); !r.isEmpty())
        return refused(r);
    // A birthday stored before this check stays as it is until it is retyped.
    if (!shown || shown->birthday != f.birthday)
        if (const QString r = RocDate::typedRefusal(QStringLiteral("生日"), f.birthday); !r.isEmpty())
            return refused(r);
    if (selCard.isEmpty())
        return refused(QStringLiteral("請先指定(選取)要修改的資料項!!"));
    const std::optional<QVariant> day = storedDate(f.date);
    if (!day)
        return refused(kNoDate);

    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT * FROM 客戶資料 WHERE 卡號 = ? ORDER BY %1").arg(kRowId), {selCard});
    if (!rs.ok())
        return failed(QStringLiteral("會員資料無法修改!!"), rs.error());
    if (rs.isEOF())
        return {};  // deleted at another station meanwhile: nothing to write
    // From here on the row is addressed by its id. The update then reaches this one row even if
    // the card is stored twice, and still finds it when 卡號 is among the columns being written.
    const qint64 rowId = rs.rowId();

    QList<QPair<QString, QVariant>> columns = editedColumns(f, *day);
    // Only what the operator changed is written: another station's save of
    // the other columns since the member was shown stays.
    if (shown) {
        // Both lists hold values as they would be stored, so a mere respelling is no change: "100"
        // retyped as "100 " is 100 both times. A shown date that cannot be read counts as null, so
        // a valid date typed over it is written.
        const std::optional<QVariant> shownDay = storedDate(shown->date);
        const QList<QPair<QString, QVariant>> before = editedColumns(*shown, shownDay.value_or(QVariant()));
        QList<QPair<QString, QVariant>> changed;
        // Null is compared separately from the value, so clearing a date to NULL, or filling one
        // that was NULL, counts as a change however the variants compare an empty value.
        for (int i = 0; i < columns.size(); ++i)
            if (columns.at(i).second != before.at(i).second ||
                columns.at(i).second.isNull() != before.at(i).second.isNull())
                changed << columns.at(i);
        columns = changed;
    }
    // A secret box is empty while a stored member is shown (the hash is never
    // shown); only what the operator typed replaces the stored secret.
    if (!f.password.isEmpty())
        columns << qMakePair(QStringLiteral("密碼"), QVariant(hashSecret(f.password)));
    if (!f.netPassword.isEmpty())
        columns << qMakePair(QStringLiteral("網碼"), QVariant(hashSecret(f.netPassword)));
    // An UPDATE with nothing after SET is no valid SQL, so an unchanged member ends here as a
    // success.
    if (columns.isEmpty())
        return {};
    QStringList sets;
    QVariantList values;
    for (const auto &c : columns) {
        sets << c.first + QStringLiteral(" = ?");
        values << c.second;
    }
    // The row id goes last because its mark stands in the WHERE clause, after those of the SET
    // list.
    values << rowId;
    const SqlResult r = MSSQLMod::ExecSql(
        QStringLiteral("UPDATE 客戶資料 SET %1 WHERE %2 = ?").arg(sets.join(QLatin1Char(',')), kRowId), values);
    if (!r)
        return failed(QStringLiteral("會員資料無法修改!!"), r.error);
    return {};
}

namespace {
// The station number ("01" to "05") of the station suffix at index.
QString stationOfSuffix(int index)
{
    return QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}
}  // namespace

// A card without a member row answers zero, while nullopt means the amount could not be read. The
// caller can thus avoid asking for a deletion with a rebate silently left out of the question.
std::optional<Money> storedRebate(const QString &card, QString *error)
{
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 回饋金 FROM 客戶資料 WHERE 卡號 = ? ORDER BY %1").arg(kRowId), {card});
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return std::nullopt;
    }
    return rs.isEOF() ? Money() : rs.money(QStringLiteral("回饋金"));
}

// Returns the first reason against deleting the member, or an empty text when there is none. Books
// out, bookings, open pre-orders, money and the stations' counters are tried in that order. Read
// errors collect in error, so a count that could not be made ends in a refusal and not in a
// permitted delete.
QString deleteRefusal(const QString &card, const QString &counterCard)
{
    const QString head = QStringLiteral("卡號:") + card + QStringLiteral(" , ");
    QString error;
    // After the first error further calls answer 0 without asking the database. This keeps that
    // error for the message and lets the remaining checks fall through to the test that reports
    // it.
    auto count = [&](const QString &sql, const QVariantList &params) -> qint64 {
        if (!error.isEmpty())
            return 0;
        return shopDb().scalar(sql, params, &error).toLongLong();
    };

    // Rows moved into history while still 已租 are books out as well.
    const qint64 out = count(QStringLiteral("SELECT (SELECT COUNT(*) FROM 外租內閱 WHERE 卡號 = ? AND 租況 = ?) "
                                            "+ (SELECT COUNT(*) FROM 外租內閱歷史 WHERE 卡號 = ? AND 租況 = ?)"),
                             {card, QStringLiteral("已租"), card, QStringLiteral("已租")});
    if (out > 0)
        return head + QStringLiteral("尚有已租未還書數:") + QString::number(out) + QStringLiteral(" ;無法刪除!");
    const qint64 booked = count(QStringLiteral("SELECT COUNT(*) FROM 書籍預約 WHERE 卡號 = ?"), {card});
    if (booked > 0)
        return head + QStringLiteral("尚有預約書數:") + QString::number(booked) + QStringLiteral(" ;無法刪除!");
    // A pre-order's deposit is the member's money too: the order is handed
    // over or deleted (its deposit given back) at the counter first.
    const qint64 orders = count(QStringLiteral("SELECT COUNT(*) FROM 預購記錄 WHERE 卡號 = ? AND 取書 = 'N'"), {card});
    if (orders > 0) {
        // The sum serves the message only. An open pre-order refuses the delete even when its
        // deposit is 0.
        const qint64 held = count(QStringLiteral("SELECT COALESCE(SUM(訂金), 0) FROM 預購記錄 WHERE 卡號 = ? AND 取書 = 'N'"), {card});
        return head + QStringLiteral("尚有未取書的代購:%1 筆(已收訂金 %2 元);請先在櫃台〔代購〕取書或刪除後再刪除;無法刪除!")
                          .arg(orders)
                          .arg(held);
    }
    // The deposit and the debt live in the member row the delete removes:
    // the deposit is first given back (退押金) and the debt repaid, so the
    // drawer and the member's money agree before the member goes.
    Recordset money = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 押金, 租欠金額 FROM 客戶資料 WHERE 卡號 = ? ORDER BY %1").arg(kRowId), {card});
    if (!money.ok() && error.isEmpty())
        error = money.error();
    // Each row stored under the card is examined, so money left in a second one refuses as well.
    // The test is for zero, not for a positive amount: a negative deposit or debt also has to be
    // settled first.
    for (; error.isEmpty() && !money.isEOF(); money.MoveNext()) {
        const Money deposit = money.money(QStringLiteral("押金")), debt = money.money(QStringLiteral("租欠金額"));
        if (!deposit.isZero())
            return head + QStringLiteral("尚有押金:") + deposit.text()
                   + QStringLiteral("元;請先在櫃台〔退押金物〕退還押金後再刪除;無法刪除!");
        if (!debt.isZero())
            return head + QStringLiteral("尚有租欠:") + debt.text()
                   + QStringLiteral("元;請先在櫃台〔租欠還金〕收回(或以〔異動租欠〕調整為 0)後再刪除;無法刪除!");
    }
    // Every station's cart and counter: a member in one is being served there.
    const QStringList &suffixes = Schema::stationSuffixes();
    // Cart and sign-in tables are separate for each station and named by its suffix. Cart lines
    // refuse at any station, this one included. A sign-in refuses here only at another station,
    // because this station's own counter is judged below by counterCard.
    for (int i = 0; i < suffixes.size() && error.isEmpty(); ++i) {
        const QString station = stationOfSuffix(i);
        const bool here = suffixes.at(i) == StationSuffix();
        const qint64 inCart = count(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UPPER(卡號) = UPPER(?)").arg(QStringLiteral("外租內閱暫存") + suffixes.at(i)),
            {card});
        if (error.isEmpty() && inCart > 0)
            return head + (here ? QStringLiteral("正在租書狀態中;無法刪除!")
                                : QStringLiteral("正在機台 ") + station + QStringLiteral(" 租書狀態中;無法刪除!"));
        const qint64 signedIn = count(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UPPER(卡號) = UPPER(?)").arg(kSignedInTable + suffixes.at(i)), {card});
        if (error.isEmpty() && signedIn > 0 && !here)
            return head + QStringLiteral("正登入於機台 ") + station + QStringLiteral(" 的租還櫃台;請先在該機台清除會員後再刪除;無法刪除!");
    }
    // This test must stay behind the counts and before the permitting return. Without it, tables
    // that could not be read would look like a member with nothing open.
    if (!error.isEmpty())
        return head + QStringLiteral("無法確認租書狀態;無法刪除!\n") + error;
    // An empty card skips the comparison, because it would equal the empty card of a counter where
    // nobody is signed in.
    if (!card.isEmpty() && counterCard.trimmed().compare(card.trimmed(), Qt::CaseInsensitive) == 0)
        return head + QStringLiteral("正登入租還狀態中;無法刪除!");
    return {};
}

// Lock, checks and both deletions share one transaction, so the member row cannot go while its
// secondary cards stay behind. The refusals are evaluated here under the lock, whatever a caller
// may have asked beforehand.
PostingResult deleteMember(const QString &card, const QString &counterCard)
{
    Transaction tx;
    // The member row first, held against every other writer (a checkout
    // takes it too): the checks then read what no posting of this member can
    // change until the delete is done, and a checkout waiting for it finds
    // the member gone.
    const StoredBalance::Read held =
        StoredBalance::locked(QStringLiteral("客戶資料"), QStringLiteral("押金"), QStringLiteral("卡號 = ?"), {card});
    // The call is made for its lock: the deposit it reads is not used, and deleteRefusal reads the
    // money itself. A failed lock is reported as a failure, a row that has gone as a refusal.
    if (!held.ok())
        return failed(QStringLiteral("會員資料無法刪除!!"), held.error);
    if (!held.found)
        return PostingResult::refusal(StoredBalance::memberGoneMessage(card));
    if (const QString refusal = deleteRefusal(card, counterCard); !refusal.isEmpty())
        return PostingResult::refusal(refusal);
    // The member row and the secondary cards numbered as this card. Prepaid
    // points, monthly books, plans and the logs stay (the question named
    // them); the card proposal skips a card they still hold.
    SqlResult r = MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 客戶資料 WHERE 卡號 = ?"), {card});
    // The second deletion runs only if the first succeeded. r then holds the result of whichever
    // ran last, so one test covers both.
    if (r)
        r = MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 會員副卡 WHERE 副卡號 = ?"), {card});
    if (!r)
        return failed(QStringLiteral("會員資料無法刪除!!"), r.error);
    if (!tx.commit())
        return failed(QStringLiteral("會員資料無法刪除!!"), shopDb().lastError());
    return {};
}

// Prepaid balances outlive the member row and the rebate does not, so the question states them
// apart. With neither present only the closing question remains. The balance lines are expected in
// the form prepaidBalances gives them.
QString deleteQuestion(const QString &card, const QStringList &balances, Money rebate)
{
    QString question;
    if (!balances.isEmpty())
        question = QStringLiteral("此會員尚有預付餘額(刪除後仍保留於資料庫,同一卡號重新加入時沿用):\n")
                   + balances.join(QLatin1Char('\n')) + QStringLiteral("\n");
    if (!rebate.isZero())
        question += QStringLiteral("回饋金:") + rebate.text() + QStringLiteral("元 (隨會員資料一併刪除)\n");
    return question + QStringLiteral("確定要刪除卡號:") + card + QStringLiteral(" ?");
}

// Fits the list that addMember hands to its reuseCard callback. The question matters because old
// rows are found by card alone: once the card is used again, they count as the new member's.
QString reuseCardQuestion(const QString &card, const QStringList &tables)
{
    return QStringLiteral("卡號:") + card + QStringLiteral(" 仍有舊記錄在:") + tables.join(QStringLiteral("、")) +
           QStringLiteral("\n若是同一位會員重新加入,請選〔是〕;否則請改用其他卡號。\n確定以此卡號新增?");
}

// ---- rights ------------------------------------------------------------------

EditorGates editorGates(const StaffSessionRecord &staff)
{
    // The two built-in accounts pass each gate whatever their rights say. Any other account needs
    // the numbered right belonging to the gate.
    const bool builtIn = staff.account == StaffSessionRecord::Account::Demo ||
                         staff.account == StaffSessionRecord::Account::Developer;
    EditorGates g;
    g.pointsLog = builtIn || staff.right(29);
    g.monthLog = builtIn || staff.right(30);
    g.pointsEdit = builtIn || staff.right(40);
    g.arrearsEdit = builtIn || staff.right(41);
    g.monthEdit = builtIn || staff.right(42);
    return g;
}

// ---- the detail panel --------------------------------------------------------

QString shownValue(const QVariant &v)
{
    // Floating values lose needless decimals: 100.0 shows as "100", 12.50 as "12.5" and 0.333 as
    // "0.33". Values of other types keep their own text, and null becomes an empty one.
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        // The upper bound keeps the cast within the range of a qint64, and infinity fails it as
        // well.
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        QString t = QString::number(d, 'f', 2);
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        return t;
    }
    return v.toString();
}

namespace {
// Ten characters are the length of yyyy-MM-dd, so a time behind the day is cut off. A shorter text
// stays whole.
QString dayText(const QVariant &v) { return shownValue(v).left(10); }

// The first row of a member-keyed table, by the order rows were written.
Recordset firstRowOf(const QString &table, const QString &card)
{
    // The query itself is not limited to one row. The recordset starts at the first, and the
    // suspension list in vipDetails steps on through the rest.
    return MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT * FROM %1 WHERE 卡號 = ? ORDER BY %2").arg(table, kRowId), {card});
}

// The sum over both rental tables; empty when neither has a row.
std::optional<QString> rentalSum(const QString &card, const QString &state)
{
    // Three answers are possible: nullopt for a failed read, an empty text for no amount, and the
    // sum. vipDetails leaves its line out for the first and shows the label without a figure for
    // the second.
    QString error;
    Money total;
    bool any = false;
    for (const char *table : {"外租內閱歷史", "外租內閱"}) {
        const QVariant v = shopDb().scalar(
            QStringLiteral("SELECT SUM(扣金) FROM %1 WHERE 卡號 = ? AND 租況 = ?").arg(QString::fromUtf8(table)),
            {card, state}, &error);
        if (!error.isEmpty())
            return std::nullopt;
        // SUM over no rows is NULL, not 0. The any flag keeps that case apart from rows whose
        // deductions add up to zero.
        if (!v.isNull()) {
            any = true;
            total += Money::fromColumn(v);
        }
    }
    return any ? total.text() : QString();
}

}  // namespace

// Fills the panel section by section, each with its own query. Only a failed read of the member
// row sets error and ends the work. When found stays false and error is empty, no such member
// exists.
VipDetails vipDetails(const QString &card)
{
    VipDetails d;
    {
        Recordset rs = firstRowOf(QStringLiteral("客戶資料"), card);
        if (!rs.ok()) {
            d.error = rs.error();
            return d;
        }
        if (rs.isEOF())
            return d;
        d.found = true;
        for (int i = 0; i < rs.fieldCount(); ++i)
            d.member.insert(rs.fieldName(i), rs.value(i));
    }
    // The class decides which one further table is asked: 點數會員, 包月會員 or 折數會員. The three labels set
    // here appear for any class, but only a 點數 member with a row gets values behind them.
    const QString kind = shownValue(d.member.value(QStringLiteral("類別")));
    d.freeKinds = QStringLiteral("免費書類：");
    d.freeCount = QStringLiteral("免費本數：");
    d.fixedRent = QStringLiteral("固定租金：");

    const QString status = QStringLiteral("會員狀態：");
    const QString notOpened = QStringLiteral("未開通");
    if (kind == QStringLiteral("點數")) {
        Recordset rs = firstRowOf(QStringLiteral("點數會員"), card);
        if (rs.isEOF()) {
            d.status = status + notOpened;
        } else {
            d.status = status + rs.money(QStringLiteral("點數")).text() + QStringLiteral(" 點/折數：") +
                       shownValue(rs.value(QStringLiteral("折數"))) + QStringLiteral("％");
            d.freeKinds += shownValue(rs.value(QStringLiteral("免類")));
            d.freeCount += shownValue(rs.value(QStringLiteral("免本")));
            d.fixedRent += QStringLiteral("新=") + shownValue(rs.value(QStringLiteral("新金"))) + QStringLiteral(",次=") +
                           shownValue(rs.value(QStringLiteral("次金"))) + QStringLiteral(",舊=") +
                           shownValue(rs.value(QStringLiteral("舊金")));
        }
        d.discountEnd = QStringLiteral("折數截止：");
        d.planButton = true;
    } else if (kind == QStringLiteral("包月")) {
        Recordset rs = firstRowOf(QStringLiteral("包月會員"), card);
        if (rs.isEOF())
            d.status = status + notOpened;
        else
            d.status = status + shownValue(rs.value(QStringLiteral("期限"))) + QStringLiteral("  ") +
                       shownValue(rs.value(QStringLiteral("書數"))) + QStringLiteral("本");
        d.discountEnd = QStringLiteral("折數截止：");
        d.planButton = true;
    } else if (kind == QStringLiteral("零租")) {
        d.status = status + QStringLiteral("一般");
        Recordset rs = firstRowOf(QStringLiteral("折數會員"), card);
        // Only this class gets a day behind the label; the two branches above leave the label
        // bare.
        d.discountEnd = QStringLiteral("折數截止：") + (rs.isEOF() ? notOpened : dayText(rs.value(QStringLiteral("日期"))));
        d.planButton = true;
    }

    {
        Recordset rs = firstRowOf(QStringLiteral("停租記錄"), card);
        if (rs.isEOF()) {
            d.suspensions = QStringLiteral("無停租記錄");
        } else {
            // Suspensions are numbered from 1 in row order, and each line, the last included, ends
            // with a line break.
            int n = 0;
            for (; !rs.isEOF(); rs.MoveNext())
                d.suspensions += QString::number(++n) + QStringLiteral(".限:") + shownValue(rs.value(QStringLiteral("限還日期"))) +
                                 QStringLiteral(" - ") + shownValue(rs.value(QStringLiteral("備註"))) + QStringLiteral(" 停:") +
                                 shownValue(rs.value(QStringLiteral("停租日期"))) + QLatin1Char('\n');
        }
    }

    {
        // Rows moved into history while still 已租 count as out; so does every 動作.
        QString error;
        const QVariant out = shopDb().scalar(
            QStringLiteral("SELECT (SELECT COUNT(*) FROM 外租內閱歷史 WHERE 卡號 = ? AND 租況 = ?) "
                           "+ (SELECT COUNT(*) FROM 外租內閱 WHERE 卡號 = ? AND 租況 = ?)"),
            {card, QStringLiteral("已租"), card, QStringLiteral("已租")}, &error);
        if (error.isEmpty() && !out.isNull()) {
            d.openRentals = QStringLiteral("已租書數：") + QString::number(out.toLongLong());
            d.dueDateButton = out.toLongLong() != 0;
        } else {
            d.openRentals = QStringLiteral("已租書數：未租");
        }
    }

    if (const std::optional<QString> total = rentalSum(card, QStringLiteral("已還")))
        d.overdueTotal = QStringLiteral("總逾期扣金：") + *total + QStringLiteral(" (元/點)");
    {
        QString error;
        const QVariant repaid =
            shopDb().scalar(QStringLiteral("SELECT SUM(清還) FROM 租欠還金 WHERE 卡號 = ?"), {card}, &error);
        // No repayments give a NULL sum and the label without an amount. A failed query leaves the
        // whole line unset.
        if (error.isEmpty())
            d.repaidTotal = QStringLiteral("總租欠還金：") + (repaid.isNull() ? QString() : Money::fromColumn(repaid).text())
                            + QStringLiteral(" (元)");
    }

    {
        Recordset rs = firstRowOf(QStringLiteral("會員入方案"), card);
        // No plan row blanks all the slots and a row fills them. A failed read enters neither
        // branch, so plan and hasPlan stay as they started.
        if (rs.ok() && rs.isEOF()) {
            d.plan.fill(QString());
        } else if (rs.ok()) {
            d.hasPlan = true;
            const QVariant kindValue = rs.value(QStringLiteral("方案"));
            if (!kindValue.isNull())
                d.plan[0] = FeePlans::kindText(kindValue.toLongLong());
            const QVariant mode = rs.value(QStringLiteral("模式"));
            // A null 模式 is read as 1, the value the member filters list as 無限型.
            d.plan[1] = FeePlans::modeText(mode.isNull() ? 1 : mode.toLongLong());
            d.plan[2] = dayText(rs.value(QStringLiteral("期限")));
            // Slots 0 to 2 hold the kind, the mode and the end day; these six follow in slots 3 to
            // 8. Their order here is therefore their order in the panel.
            const char *figures[] = {"單折扣", "免書數", "內金點", "外金點", "內折扣", "外折扣"};
            for (int i = 0; i < 6; ++i)
                d.plan[size_t(i + 3)] = shownValue(rs.value(QString::fromUtf8(figures[i])));
        }
    }
    return d;
}

// ---- count labels ------------------------------------------------------------

const QStringList &searchFields()
{
    // findCard puts these names into its SQL text as column names, so this list is also the limit
    // on what may stand there. An addition must be a real column of 客戶資料.
    static const QStringList f{QStringLiteral("姓名"), QStringLiteral("卡號"), QStringLiteral("電話"),
                               QStringLiteral("手機"), QStringLiteral("生日"), QStringLiteral("身份證")};
    return f;
}

// Several members can share a name or a birthday; the one with the lowest row id is returned. An
// unknown field and a value nobody holds both give nullopt and leave error untouched, so only
// error tells a failed query from no match.
std::optional<QString> findCard(const QString &field, const QString &value, QString *error)
{
    // The field is one of the names above, never free text.
    if (!searchFields().contains(field))
        return std::nullopt;
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 卡號 FROM 客戶資料 WHERE %1 = ? ORDER BY %2").arg(field, kRowId), {value});
    if (!rs.ok() && error)
        *error = rs.error();
    if (!rs.ok() || rs.isEOF())
        return std::nullopt;
    return rs.text(QStringLiteral("卡號"));
}

MemberList memberList()
{
    MemberList list;
    list.rows = MSSQLMod::OpenSqlRs(
        QStringLiteral("select 類別,卡號,姓名,租況,生日,租權 from 客戶資料 order by 類別 asc,卡號 asc"));
    const int state = list.rows.fieldIndex(QStringLiteral("租況"));
    const int right = list.rows.fieldIndex(QStringLiteral("租權"));
    // Each row counts once as normal or other, so those two add up to the whole list. A 租權 other
    // than 1, 2 or 3 enters none of the three right counts, whose sum can then be smaller.
    for (const QVariantList &row : list.rows.rows()) {
        (shownValue(row.value(state)) == QStringLiteral("普通") ? list.normal : list.other) += 1;
        const QString r = shownValue(row.value(right));
        if (r == QLatin1String("1"))
            ++list.may;
        else if (r == QLatin1String("2"))
            ++list.never;
        else if (r == QLatin1String("3"))
            ++list.always;
    }
    return list;
}

Recordset membersNamed(const QString &name)
{
    // The name is matched anywhere within 姓名. % and _ are removed because LIKE would take them as
    // wildcards: "王_明" searches for "%王明%". If nothing remains, the pattern is "%%" and each
    // member with a name that is not NULL is listed.
    QString text = name;
    // The backslash too: PostgreSQL's LIKE escape.
    for (const QChar c : {QLatin1Char('\''), QLatin1Char('%'), QLatin1Char(')'), QLatin1Char('('), QLatin1Char('_'),
                          QLatin1Char('\\')})
        text.remove(c);
    return MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 類別,卡號,姓名,租況,生日,租權 FROM 客戶資料 WHERE %1 ORDER BY 卡號")
            .arg(shopDb().dialect().likeInsensitive(QStringLiteral("姓名"), QStringLiteral("?"))),
        {QStringLiteral("%") + text + QStringLiteral("%")});
}

MemberForm newMemberForm()
{
    // The values are box texts, as an operator would type them, and addMember parses them on
    // saving: the numbers through boxNumber, the date through storedDate.
    MemberForm f;
    f.date = todayBoxText();
    f.kind = QStringLiteral("零租");
    f.card = nextMemberCard();
    f.protect = QStringLiteral("N");
    f.deposit = QStringLiteral("0");
    f.discount = QStringLiteral("100");
    // The shop's preset net password goes in as plain text and is hashed on adding, like a typed
    // one.
    f.netPassword = ShopSettings.VipNetPassword;
    f.right = QStringLiteral("1");
    f.limit = QStringLiteral("0");
    f.newLimit = QStringLiteral("0");
    f.repeatPrompt = QStringLiteral("Y");
    f.depositPrompt = QStringLiteral("Y");
    f.rebate = QStringLiteral("0");
    return f;
}

QString classCountsText()
{
    // A failed query and a shop without members both give an empty text. With, say, 3 and 5
    // members in two classes it reads "包月：3人,點數：5人, 共：8人". The total is summed from the groups, so
    // it always agrees with them.
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 類別, COUNT(*) AS 人數 FROM 客戶資料 GROUP BY 類別 ORDER BY 類別"));
    if (!rs.ok() || rs.isEOF())
        return {};
    QString text;
    qint64 total = 0;
    for (; !rs.isEOF(); rs.MoveNext()) {
        const qint64 n = rs.integer(QStringLiteral("人數"));
        text += rs.text(QStringLiteral("類別")) + QStringLiteral("：") + QString::number(n) + QStringLiteral("人,");
        total += n;
    }
    return text + QStringLiteral(" 共：") + QString::number(total) + QStringLiteral("人");
}

QString stateCountsText(qint64 normal, qint64 other)
{
    // The second figure carries the label 停租, although memberList counts there each state that is
    // not 普通.
    return QStringLiteral("普通:%1人,停租:%2人").arg(normal).arg(other);
}

QString rightCountsText(qint64 may, qint64 never, qint64 always)
{
    // Each arg call fills the lowest place mark still open. The inserted values are numbers and
    // cannot bring in a new mark, so the calls can be chained.
    return QStringLiteral("可停租:%1人,不停租:%2人,永停租:%3人").arg(may).arg(never).arg(always);
}

}  // namespace MemberRecords
