/*
 * Turns a choice of book columns and the texts typed for them into one UPDATE of 店內書籍. The plan
 * functions read each text by the kind of its field and build a Plan, which carries either the SQL
 * with its parameters or a refusal to show, or is merely silent. Nothing is written until run gets
 * that Plan. Column names in the SQL come from the field table here, while typed values are bound
 * as parameters, so the order of the parameters must follow the order of the question marks.
 */
#include "books/BulkUpdates.h"

#include "core/FieldReader.h"
#include "core/NumberBox.h"
#include "core/NumberText.h"
#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"

#include <QRegularExpression>

namespace BulkUpdates {

namespace {

Field f(const char *item, const char *column, Kind kind, const char *question)
{
    return {QString::fromUtf8(item), QString::fromUtf8(column), kind, QString::fromUtf8(question)};
}

// Every item of the three lists, with its column, kind and question opening.
const QList<Field> &allFields()
{
    using K = Kind;
    static const QList<Field> fields{
        f("借出", "借出", K::Number, "確定要將〔當日借出值="),
        f("借出時間", "時間", K::Time, "確定要將〔借出時間值="),
        f("類別", "類別", K::Text, "確定要將〔書籍類別值="),
        f("櫃位", "櫃位", K::Text, "確定要將〔排放櫃位值="),
        f("系列", "系列", K::Text, "確定要將〔系列值="),
        f("作者", "作者", K::Text, "確定要將〔作者值="),
        f("出版社", "出版社", K::Text, "確定要將〔出版社值="),
        f("系列代碼", "系列代碼", K::Text, "確定要將〔系列代碼值="),
        f("書名", "書名", K::Text, "確定要將〔書名值="),
        f("集數", "集數", K::Number, "確定要將〔集數值="),
        f("庫存", "庫存", K::Number, "確定要將〔庫存值="),
        f("定價", "定價", K::Number, "確定要將〔定價值="),
        f("進價折數", "進價折數", K::Number, "確定要將〔進價折數值="),
        f("進價金額", "進價金額", K::Number, "確定要將〔進價金額值="),
        f("單位", "單位", K::Text, "確定要將〔單位值="),
        f("書況", "書況", K::Number, "確定要將〔書況值="),
        f("租金", "租金", K::Number, "確定要將〔外借租金值="),
        f("折扣", "折扣", K::Number, "確定要將〔折扣值="),
        f("內租金", "內租金", K::Number, "確定要將〔內閱租金值="),
        f("對象", "對象", K::Number, "確定要將〔對象="),
        f("建檔日期", "建檔日期", K::Date, "確定要將〔建檔日期="),
        f("建檔年度", "建檔日期", K::Year, "確定要將〔建檔年度="),
        f("年禁", "年禁", K::Number, ""),
        f("套書", "套書", K::Number, ""),
    };
    return fields;
}

// Keeps the order of the items given, because a Request names its fields by their index in these
// lists. An item must be spelled as in allFields: one without a match is left out and every later
// index moves down.
QList<Field> pick(std::initializer_list<const char *> items)
{
    QList<Field> out;
    for (const char *item : items)
        for (const Field &x : allFields())
            if (x.item == QString::fromUtf8(item))
                out << x;
    return out;
}

// The schema decides how a number is read. A column it does not know counts as Text, which read
// then treats as a whole number, since only Money is told apart.
ColType columnType(const QString &column)
{
    if (const TableDef *t = Schema::table(QStringLiteral("店內書籍")))
        if (const Column *c = t->find(column))
            return c->type;
    return ColType::Text;
}

const QString kDateTitle = QStringLiteral("建檔日期");
const QString kYearTitle = QStringLiteral("建檔年度");
const QString kDateFormA = QStringLiteral("格式錯誤,請輸入正確格式(例:2011/1/1)");
const QString kDateFormsBC = QStringLiteral("{建檔日期},格式必須正確(例:2011/1/1)");
const QString kYearFormA = QStringLiteral("格式錯誤,請輸入正確格式(例:2011)");

// A typed value read by its field's kind; box names the box in a refusal.
struct Reading {
    // Use this only while refusal is empty: a number that parses but is out of range leaves its
    // value here as well.
    QVariant value;
    QString refusal;
    Msg::Icon icon = Msg::Information;
    QString title;
};

// The refusal for a bad date is passed in because form A words it differently from forms B and C.
Reading read(const Field &field, const QString &text, const QString &box, const QString &dateRefusal)
{
    Reading r;
    switch (field.kind) {
    // Text is taken as typed, untrimmed and possibly empty. Form A can therefore look for an empty
    // text, while planBC turns empty values away before it reads them.
    case Kind::Text: r.value = text; break;
    case Kind::Number: {
        // 集數 and 定價 are money columns in the schema and are read as amounts; the other number
        // fields are read as whole numbers.
        const bool money = columnType(field.column) == ColType::Money;
        bool ok = false;
        r.value = columnValueFromText(money ? ColType::Money : ColType::Int, text, &ok);
        // A null value is refused too, since a comparison with NULL by = would match no row.
        if (!ok || r.value.isNull()) {
            r.refusal = NumberBox::refusal(money ? NumberBox::Kind::Amount : NumberBox::Kind::Whole,
                                           box + QStringLiteral("〔") + field.item + QStringLiteral("〕"), text);
            r.title = field.item;
            break;
        }
        // No price, count or percent of a book is below 0; an amount is kept to the hundredth.
        if (const FieldReader::Reading range = FieldReader::read(
                money ? FieldReader::amount(field.item) : FieldReader::count(field.item), text);
            !range) {
            r.refusal = box + range.refusal;
            r.title = field.item;
        }
        break;
    }
    case Kind::Time: {
        bool ok = false;
        r.value = columnValueFromText(ColType::Time, text, &ok);
        if (!ok || r.value.isNull()) {
            r.refusal = box + QStringLiteral("〔") + field.item + QStringLiteral("〕必須是時間(例:22:00:00)!!");
            r.title = field.item;
        }
        break;
    }
    case Kind::Date: {
        const QDate d = StoredDate::typed(text.trimmed());
        if (d.isValid()) {
            r.value = d.toString(QStringLiteral("yyyy-MM-dd"));
        } else {
            r.refusal = dateRefusal;
            r.title = kDateTitle;
        }
        break;
    }
    case Kind::Year: {
        const std::optional<qint64> y = NumberText::wholeNumber(text);
        // The upper limit leaves room for the following year in condition: 9998 ends before
        // 9999-01-01, still four digits, so the days compare correctly as text.
        if (y && *y >= 1 && *y <= 9998) {
            r.value = *y;
        } else {
            r.refusal = kYearFormA;
            r.title = kYearTitle;
        }
        break;
    }
    }
    return r;
}

// The year a condition of forms B and C names: the number value A begins with.
Reading leadingYear(const QString &text)
{
    // Looser than the Year case of read: up to four digits at the start are enough, so 2011/1/1
    // gives 2011, while a text starting with a letter or the number 0 is refused.
    Reading r;
    static const QRegularExpression digits(QStringLiteral("^\\s*(\\d{1,4})"));
    const QRegularExpressionMatch m = digits.match(text);
    if (m.hasMatch() && m.captured(1).toInt() >= 1) {
        r.value = m.captured(1).toInt();
    } else {
        r.refusal = kYearFormA;
        r.title = kYearTitle;
    }
    return r;
}

// "column = ?" or, for a year, the range of its days (the index on 建檔日期 serves).
QString condition(const Field &field, const QVariant &value, QVariantList *params)
{
    // The end day is excluded: 2011 becomes 建檔日期 >= 2011-01-01 AND < 2012-01-01. This adds two
    // parameters where the other kinds add one, so callers append the whole list instead of
    // counting on one value.
    if (field.kind == Kind::Year) {
        const QDate from(value.toInt(), 1, 1);
        *params << from.toString(QStringLiteral("yyyy-MM-dd")) << from.addYears(1).toString(QStringLiteral("yyyy-MM-dd"));
        return QStringLiteral("建檔日期 >= ? AND 建檔日期 < ?");
    }
    *params << value;
    return field.column + QStringLiteral(" = ?");
}

Plan refuse(const Reading &r)
{
    Plan p;
    p.refusal = r.refusal;
    p.icon = r.icon;
    p.title = r.title;
    return p;
}

Plan refuse(const QString &message, Msg::Icon icon = Msg::NoIcon, const QString &title = {})
{
    Plan p;
    p.refusal = message;
    p.icon = icon;
    p.title = title;
    return p;
}

bool inList(const QList<Field> &list, int index) { return index >= 0 && index < list.size(); }

Plan planA(const Request &q)
{
    if (!inList(listA(), q.fieldA)) {
        Plan p;
        p.silent = true;
        return p;
    }
    const Field &a = listA().at(q.fieldA);
    // The new value is read before the value looked for, so when both are wrong the operator sees
    // the refusal of the new one.
    const Reading newValue = read(a, q.newA, QStringLiteral("A項變更內容為"), kDateFormA);
    if (!newValue.refusal.isEmpty())
        return refuse(newValue);
    const Reading value = read(a, q.valueA, QStringLiteral("A項當欄位內容"), kDateFormA);
    if (!value.refusal.isEmpty())
        return refuse(value);

    Plan p;
    // The field's question holds only the opening. For 庫存 from 1 to 0 the whole reads
    // 確定要將〔庫存值=1〕調整為〔0〕?. Forms B and C set no question.
    p.question = a.question + q.valueA + QStringLiteral("〕調整為〔") + q.newA + QStringLiteral("〕?");
    QVariantList where;
    const QString cond = condition(a, value.value, &where);
    if (a.kind == Kind::Year) {
        // Each book keeps its month and day; 29 February becomes the 28th in a
        // year without it.
        const int year = newValue.value.toInt();
        // Padded to four digits because the year is joined to the stored month and day: 987 must
        // become 0987 to keep the yyyy-MM-dd form.
        const QString yearText = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
        const QString leapDay = QDate::isLeapYear(year) ? yearText + QStringLiteral("-02-29")
                                                        : yearText + QStringLiteral("-02-28");
        // SUBSTR from position 5 takes the six characters after the year. Moving 2012 to 2011
        // turns 2012-05-03 into 2011-05-03 and 2012-02-29 into 2011-02-28. The two SET parameters
        // come before those of the condition.
        p.sql = QStringLiteral("UPDATE 店內書籍 SET 建檔日期 = CASE WHEN SUBSTR(建檔日期, 5, 6) = '-02-29' THEN ? "
                               "ELSE CAST(? AS TEXT) || SUBSTR(建檔日期, 5, 6) END WHERE ")
            + cond;
        p.params = QVariantList{leapDay, yearText} + where;
    } else {
        p.sql = QStringLiteral("UPDATE 店內書籍 SET %1 = ? WHERE ").arg(a.column) + cond;
        p.params = QVariantList{newValue.value} + where;
    }
    return p;
}

// The shared part of forms B and C: field A's refusal and its condition.
Plan planBC(const Request &q, bool withB)
{
    // listB serves two roles: in form B its field is the one changed, in form C it is the second
    // condition and the changed field comes from listC.
    const QList<Field> &target = withB ? listC() : listB();
    const int targetIndex = withB ? q.fieldC : q.fieldB;
    if (!inList(listA(), q.fieldA) || !inList(target, targetIndex) || (withB && !inList(listB(), q.fieldB))) {
        Plan p;
        p.silent = true;
        return p;
    }
    const Field &a = listA().at(q.fieldA);
    // Indexes 0 and 1 of listA are 借出 and 借出時間, which only form A accepts as field A.
    if (q.fieldA <= 1)
        return refuse(QStringLiteral("A+B項 , A項不可使用<") + a.item + QStringLiteral(">"));
    const QString newText = withB ? q.newC : q.newB;
    if (!withB && (q.valueA.isEmpty() || newText.isEmpty()))
        return refuse(QStringLiteral("A項內容值 or B項內容值 , 必須是字串有值"));
    if (withB && (q.valueA.isEmpty() || q.valueB.isEmpty() || newText.isEmpty()))
        return refuse(QStringLiteral("A項內容值 or B項內容值 or C項內容值 , 必須是字串有值"));
    // Items are compared, not columns, so 建檔年度 as A with 建檔日期 as B passes although both test the
    // same column.
    if (withB && a.item == listB().at(q.fieldB).item)
        return refuse(QStringLiteral("A項和B項不可一樣!!\r\n若要一樣,請使用B項變更方式"), Msg::Critical,
                      QStringLiteral("A+B項"));

    // Dates first, in the order value A, value B, the new value; then the rest.
    const Field &t = target.at(targetIndex);
    struct Typed {
        const Field *field;
        QString text, box;
    };
    QList<Typed> typed{{&a, q.valueA, QStringLiteral("A項當欄位內容")}};
    if (withB)
        typed << Typed{&listB().at(q.fieldB), q.valueB, QStringLiteral("B項當欄位內容")};
    // The new value goes in last in both forms, so readings.last() is the value to set;
    // readings.at(1) is value B only when withB.
    typed << Typed{&t, newText, withB ? QStringLiteral("C項變更內容為") : QStringLiteral("B項變更內容為")};
    QList<Reading> readings;
    // Only field A can be a year here, as neither listB nor listC offers 建檔年度. That is also why
    // the UPDATE below needs no CASE for the year.
    for (const Typed &x : typed)
        readings << (x.field->kind == Kind::Year ? leadingYear(x.text) : read(*x.field, x.text, x.box, kDateFormsBC));
    // The first pass reports dates only, the second the rest. With a wrong 定價 as value A and a
    // wrong 建檔日期 as the new value, the date is refused first although it was read last.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < typed.size(); ++i)
            if ((typed.at(i).field->kind == Kind::Date) == (pass == 0) && !readings.at(i).refusal.isEmpty())
                return refuse(readings.at(i));

    Plan p;
    QVariantList where;
    QString cond = condition(a, readings.at(0).value, &where);
    if (withB)
        cond += QStringLiteral(" AND ") + condition(listB().at(q.fieldB), readings.at(1).value, &where);
    p.sql = QStringLiteral("UPDATE 店內書籍 SET %1 = ? WHERE ").arg(t.column) + cond;
    p.params = QVariantList{readings.last().value} + where;
    return p;
}

}  // namespace

const QList<Field> &listA()
{
    // The first two entries must stay in place: defaultsOf and planBC know them by index. 年禁 and
    // 套書 are absent, and their question opening is empty, which only planA would use.
    static const QList<Field> list = pick({"借出", "借出時間", "類別", "櫃位", "系列", "作者", "出版社", "書名", "集數",
                                           "庫存", "定價", "進價折數", "進價金額", "單位", "書況", "租金", "折扣",
                                           "內租金", "對象", "建檔日期", "建檔年度", "系列代碼"});
    return list;
}

const QList<Field> &listB()
{
    static const QList<Field> list = pick({"類別", "櫃位", "系列", "年禁", "套書", "定價", "進價折數", "進價金額", "單位",
                                           "租金", "折扣", "內租金", "對象", "建檔日期", "書名", "出版社", "借出",
                                           "系列代碼", "書況"});
    return list;
}

const QList<Field> &listC()
{
    static const QList<Field> list = pick({"類別", "櫃位", "系列", "年禁", "套書", "定價", "進價折數", "進價金額", "單位",
                                           "租金", "折扣", "內租金", "對象", "建檔日期", "書名", "出版社", "系列代碼",
                                           "書況"});
    return list;
}

Defaults defaultsOf(int indexA)
{
    if (indexA == 0)
        return {QStringLiteral("0"), QStringLiteral("-1")};
    if (indexA == 1)
        return {QStringLiteral("00:00:00"), QStringLiteral("22:00:00")};
    return {};
}

Plan plan(Form form, const Request &request)
{
    switch (form) {
    case Form::A: return planA(request);
    case Form::AThenB: return planBC(request, false);
    case Form::ABThenC: return planBC(request, true);
    }
    return {};
}

PostingResult run(const Plan &plan)
{
    // A plan that does not run never reaches the database; its refusal text is passed on, and for
    // a silent plan that text is empty.
    if (!plan.runs())
        return PostingResult::refusal(plan.refusal);
    return PostingResult::of(MSSQLMod::ExecSql(plan.sql, plan.params));
}

QString doneMessage(qint64 count)
{
    return QStringLiteral("系統已更動內容完成.\n共變更 %1 本書籍.").arg(count);
}

}  // namespace BulkUpdates
