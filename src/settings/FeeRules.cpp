/*
 * Loads the rental fee rules into plain values and answers the questions asked of them: whether a
 * rule serves a member and book, and whether a book counts as new, next-new or old. It also
 * describes the table and its text file, both from the kFields list, and words the warning shown
 * for old books that would rent for nothing. rulesFor() and rulesByRowId() differ only in the
 * order of their rows, which matters to a reader that takes the first rule that serves.
 */
#include "settings/FeeRules.h"

#include "core/Money.h"
#include "db/QueryFacade.h"

namespace FeeRules {

namespace {
// The file's field order (書價 after the price band), with the file's names.
const char *const kFields[][2] = {
    {"會員類別", "會員類別"}, {"書籍類別", "書籍類別"}, {"內閱", "內閱"}, {"外租", "外租"},
    {"本數", "包月本數"}, {"月份", "包月月份"}, {"逾期", "逾期"}, {"損毀", "損毀"},
    {"新舊", "新書轉舊書天數"}, {"新限還", "新書限還天數"}, {"新數還", "新書2本以上限還天數"},
    {"舊內閱", "舊內閱"}, {"舊外租", "舊外租"}, {"舊逾期", "舊逾期"}, {"舊損毀", "舊損毀"},
    {"書低價", "書低價"}, {"書高價", "書高價"}, {"書價", "採用書價(0:不採用1:採用)"},
    {"次新N1", "次新N1"}, {"次新N2", "次新N2"}, {"次限還", "次限還"}, {"次內閱", "次內閱"},
    {"次外租", "次外租"}, {"次逾期", "次逾期"}, {"次損毀", "次損毀"}, {"預繳金額", "預繳金額"}};
}  // namespace

const RowIdTable &table()
{
    // No fee, book count or day count below 0 (a rent of -5 pays the member
    // for renting), each named as its file names it.
    static const RowIdTable t = [] {
        RowIdTable r{QStringLiteral("租書設定"), QStringLiteral("會員類別, 書籍類別, 書低價")};
        for (const auto &f : kFields) {
            const QString column = QString::fromUtf8(f[0]), caption = QString::fromUtf8(f[1]);
            // Each name in kFields must be a column of 租書設定, as the lookup is dereferenced
            // untested. The column's type picks the rule: money columns get a fee check, whole
            // numbers a count check, and texts none.
            const ColType type = r.column(column)->type;
            if (type == ColType::Money)
                r.fields.insert(column, SettingsTextFile::feeField(caption));
            else if (type == ColType::Int)
                r.fields.insert(column, SettingsTextFile::countField(caption));
        }
        return r;
    }();
    return t;
}

const SettingsFileDef &file()
{
    static const SettingsFileDef def = [] {
        SettingsFileDef d;
        d.fileName = QStringLiteral("BKSETCO.TXT");
        d.table = table().table;
        d.orderBy = table().orderBy + QStringLiteral(", ") + kRowId;
        for (const auto &f : kFields) {
            const QString column = QString::fromUtf8(f[0]);
            // The price bounds 書低價 and 書高價 are money columns too, so a file must fill them in even
            // for rules that do not use the book price.
            const FieldKind kind = fieldKindOf(table().column(column)->type);
            // An empty fee would price rentals at nothing: a file that leaves one out is refused.
            const bool fee = kind == FieldKind::Money;
            d.fields << SettingsField{column, QString::fromUtf8(f[1]), kind, {}, {}, {}, fee, {}, {}, {}, {}};
        }
        d.dashes = 137;
        d.exactFields = true;
        d.questionTitle = QStringLiteral("將租書設定匯入系統資料庫");
        d.questionLines = {QStringLiteral("將{租書設定:BKSETCO.TXT}匯入系統資料庫"),
                           QStringLiteral("如此做,原本設定將不保留;將採用匯入的{租書設定}")};
        d.dialogFilter = QStringLiteral("'BKSETCO.TXT' Files (*.TXT *.txt)");
        d.wrongFileMessage = QStringLiteral("租費設定檔指定錯誤.");
        d.successMessage = QStringLiteral("系統已成功匯入租書設定!");
        return d;
    }();
    return def;
}

// An empty result means there is nothing to ask. With 外租 10, 舊外租 empty and 新舊 30, the question
// names 舊外租 and says 建檔 30 天後.
QString freeOldBooksQuestion(const QHash<QString, QString> &texts)
{
    // An empty or unreadable amount counts as 0, so a box left blank is treated like a typed 0.
    const auto amount = [&](const char *column) {
        const std::optional<Money> m = Money::parse(texts.value(QString::fromUtf8(column)).trimmed());
        return m ? *m : Money();
    };
    QStringList free;
    // Asked only when the new-book rent is above 0; a rule that charges nothing at either age
    // raises no question.
    if (amount("外租") > Money() && amount("舊外租") <= Money())
        free << QStringLiteral("舊外租");
    if (amount("內閱") > Money() && amount("舊內閱") <= Money())
        free << QStringLiteral("舊內閱");
    if (free.isEmpty())
        return {};
    // A text that is no whole number gives 0 and so the wording for the day after creation.
    const qint64 newDays = texts.value(QStringLiteral("新舊")).trimmed().toLongLong();
    const QString when = newDays <= 0 ? QStringLiteral("建檔次日起") : QStringLiteral("建檔 %1 天後").arg(newDays);
    return QStringLiteral("〔%1〕未設定(0 元),書籍%2即轉為舊書,將以 0 元出租!!\n確定要儲存這筆租書設定?")
        .arg(free.join(QStringLiteral("〕〔")), when);
}

// With a next-new band of 7 to 30, a book aged 7 days is New, 8 to 30 NextNew and 31 Old, and
// newDays is not looked at. Without a band and with newDays 30, day 30 is still New and day 31
// Old.
BookAge bookAge(const QDate &created, const QDate &today, qint64 newDays, qint64 nextNewFrom, qint64 nextNewTo)
{
    // A book without a usable creation date takes the old-book rents, since no age can be counted
    // for it.
    if (!created.isValid())
        return BookAge::Old;
    const qint64 age = created.daysTo(today);  // days since the book was created
    // A start of 0 or less switches the next-new band off, whatever its end says.
    if (nextNewFrom > 0) {
        if (age <= nextNewFrom)
            return BookAge::New;
        return age <= nextNewTo ? BookAge::NextNew : BookAge::Old;
    }
    return age <= newDays ? BookAge::New : BookAge::Old;
}

// All conditions must hold together: class, category or 全部, price band, and prepaid amount.
bool FeeRule::serves(const QString &cls, const QString &bookCategory, Money listPrice, qint64 prepaidAmount) const
{
    if (memberClass != cls)
        return false;
    if (category != QStringLiteral("全部") && category != bookCategory)
        return false;
    // Both bounds belong to the band: for 100 to 200, a price of 200 is served and 200.01 is not.
    // With usesPrice off the bounds are ignored.
    if (usesPrice && (listPrice < priceLow || listPrice > priceHigh))
        return false;
    // A prepaid amount of 0 sets no condition. Otherwise the rule serves only the class 點數 and
    // only the exact amount: a rule for 500 does not serve a member who prepaid 1000.
    return prepaid == 0 || (cls == QStringLiteral("點數") && prepaid == prepaidAmount);
}

FeeRule fromRow(const Recordset &rs)
{
    auto money = [&](const char *c) { return rs.money(QString::fromUtf8(c)); };
    // A null number reads as 0, which has a meaning of its own in places: a null 預繳金額 fits any
    // prepaid amount, and a null 次新N1 means no next-new band.
    auto count = [&](const char *c) { return rs.value(QString::fromUtf8(c)).toLongLong(); };
    FeeRule r;
    r.rowId = rs.rowId();
    r.memberClass = rs.text(QStringLiteral("會員類別"));
    r.category = rs.text(QStringLiteral("書籍類別"));
    r.inShop = money("內閱");
    r.takeOut = money("外租");
    r.overdue = money("逾期");
    r.damage = money("損毀");
    r.nextInShop = money("次內閱");
    r.nextTakeOut = money("次外租");
    r.nextOverdue = money("次逾期");
    r.nextDamage = money("次損毀");
    r.oldInShop = money("舊內閱");
    r.oldTakeOut = money("舊外租");
    r.oldOverdue = money("舊逾期");
    r.oldDamage = money("舊損毀");
    r.monthlyBooks = count("本數");
    r.months = count("月份");
    r.newDays = count("新舊");
    r.nextNewFrom = count("次新N1");
    r.nextNewTo = count("次新N2");
    r.newDueDays = count("新限還");
    r.newDueDaysTwoOrMore = count("新數還");
    r.nextDueDays = count("次限還");
    r.usesPrice = count("書價") == 1;
    r.priceLow = money("書低價");
    r.priceHigh = money("書高價");
    r.prepaid = count("預繳金額");
    // Slots 0, 1 and 2 stand for new, next-new and old in both lists. Where a rent is null its
    // column name is kept in the slot, so a missing rent can be told from one set to 0 and be
    // named.
    const char *const takeOut[3] = {"外租", "次外租", "舊外租"}, *const inShop[3] = {"內閱", "次內閱", "舊內閱"};
    for (int a = 0; a < 3; ++a) {
        if (rs.isNull(QString::fromUtf8(takeOut[a])))
            r.nullTakeOut[size_t(a)] = QString::fromUtf8(takeOut[a]);
        if (rs.isNull(QString::fromUtf8(inShop[a])))
            r.nullInShop[size_t(a)] = QString::fromUtf8(inShop[a]);
    }
    return r;
}

namespace {
// The order text is joined into the statement and must be made of known column names; the class is
// bound. A class without rows gives an empty list.
QList<FeeRule> rulesOrderedBy(const QString &memberClass, const QString &orderBy)
{
    QList<FeeRule> out;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 租書設定 WHERE 會員類別 = ? ORDER BY ") + orderBy,
                                       {memberClass});
    for (; !rs.isEOF(); rs.MoveNext())
        out << fromRow(rs);
    return out;
}
}  // namespace

QList<FeeRule> rulesFor(const QString &memberClass)
{
    // Puts the lowest 書低價 first within a category, with the row id settling ties.
    return rulesOrderedBy(memberClass, table().orderBy + QStringLiteral(", ") + kRowId);
}

QList<FeeRule> rulesByRowId(const QString &memberClass)
{
    return rulesOrderedBy(memberClass, kRowId);
}

}  // namespace FeeRules
