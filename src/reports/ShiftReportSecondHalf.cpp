// The second half of the detailed shift report: thirteen sections after the
// first half's, each an entry of the section table run by the one engine.
// Sections 1-6 compare 日期 itself (a date column), 7 on read the whole
// calendar day of a date-time 日期. All amounts are exact Money sums over
// every row; nothing is held in a narrower type.
#include "reports/ShiftReport.h"
#include "reports/ShiftReportText.h"

#include <QStringBuilder>

namespace ShiftReport {

namespace {

using namespace ShiftReport::text;

// The row handlers compare 類別 with these two words exactly. A row of any other class is still
// printed, but which sum it joins, if any, differs from section to section, so check each handler
// before adding a class.
const QString kMoneyClass = QStringLiteral("零租");
const QString kPointsClass = QStringLiteral("點數");

// Joins label, one formatted sum and unit. The unit may carry the label of a second sum: section 1
// passes "元 / " and appends sum 1 itself, which is how one totals line holds two figures.
QString totalsOf(const QString &label, const Sums &sum, int at, const QString &unit)
{
    return label + t(sum[size_t(at)]) + unit;
}

// The sections counted in their totals keep the row count in sum 5.
const size_t kRowCount = 5;
// The count travels as a Money because every slot of Sums is one. Sections 9, 10 and 13 add
// Money::whole(1) per row and use sum 0 for their amount, so the two never share a slot. A section
// that prints this count has to do that adding in its own row handler.
int rowCount(const Sums &sum) { return int(sum[kRowCount].roundedToWhole()); }

// "員工：小美　2024-02-29 - 卡號：A001", the head most lines share.
QString staffDayCard(const ReportRow &r, int n)
{
    // The query behind r must deliver 員工, 日期 and 卡號 under exactly these names. Sections that show
    // no card, or put something else before it, build their own head instead.
    return num(n) % QStringLiteral("　員工：") % r.text(QStringLiteral("員工")) % kSpace % r.text(QStringLiteral("日期")) %
           QStringLiteral(" - 卡號：") % r.text(QStringLiteral("卡號"));
}

// 書況 as its word: 1 缺頁 ... 6 下架, anything else nothing.
QString conditionWord(const QVariant &code)
{
    // The list starts at index 0 while the codes start at 1, hence the c - 1 below. New words can
    // only go at the end, or the codes already stored would change meaning.
    static const QStringList words = {QStringLiteral("缺頁"), QStringLiteral("損毀"), QStringLiteral("賣出"),
                                      QStringLiteral("遺失"), QStringLiteral("其它"), QStringLiteral("下架")};
    bool ok = false;
    // For a null code toLongLong is never called, so ok stays false and the result is empty; text
    // that is no number ends the same way.
    const qint64 c = code.isNull() ? 0 : code.toLongLong(&ok);
    // The range test runs before the index is used. Code 3 reads words[2], 賣出; codes 0 and 7 give
    // an empty string.
    return ok && c >= 1 && c <= words.size() ? words[c - 1] : QString();
}

// 收入 0 was paid in cash; any other value, or none, went to the member's debt.
bool paidInCash(const QVariant &income)
{
    bool ok = false;
    // The order of the three tests matters. Text that is no number also converts to 0, so ok has
    // to be read after the conversion to tell it from a real 0. Such text, like null, counts as
    // debt.
    return !income.isNull() && income.toLongLong(&ok) == 0 && ok;
}

}  // namespace

// Stands outside the unnamed namespace, so it has external linkage and other source files can call
// the same rule.
bool renewalToDebt(const QVariant &mark)
{
    // Null, 0 and text that does not convert all mean the rent was taken as money; any other
    // number, negative ones included, means it was moved to debt. Unlike in paidInCash, an
    // unreadable value therefore falls on the money side.
    return !mark.isNull() && mark.toLongLong() != 0;
}

namespace {

// Turns the 方案 code into its name. These codes count from 0, unlike those of conditionWord, so the
// code is the index itself: 0 gives 純收會費, 4 the last name, 5 or -1 an empty string.
QString planName(const QVariant &kind)
{
    static const QStringList names = {QStringLiteral("純收會費"), QStringLiteral("單本折扣"),
                                      QStringLiteral("免費書數"), QStringLiteral("內閱外租一律N金點"),
                                      QStringLiteral("內閱外租一律N折扣")};
    bool ok = false;
    // Null needs its own branch because 0 is a valid plan here; converting null to 0 would show a
    // record without a plan as 純收會費.
    const qint64 k = kind.isNull() ? -1 : kind.toLongLong(&ok);
    return ok && k >= 0 && k < names.size() ? names[k] : QString();
}

// The plan's terms by 模式: 0 limited (months and end), 1 unlimited, else none.
QString planTerms(const ReportRow &r)
{
    const QVariant mode = r.value(QStringLiteral("模式"));
    bool ok = false;
    // As in planName, null must not turn into 0, since 0 is the limited mode and would print
    // months and an end date for a record that has no mode.
    const qint64 m = mode.isNull() ? -1 : mode.toLongLong(&ok);
    if (!ok || (m != 0 && m != 1))
        return QString();
    // The part both modes share. It begins with a comma so that it can follow either opening
    // directly.
    const QString rest = QStringLiteral(",單折扣：") + r.text(QStringLiteral("單折扣")) + QStringLiteral(",免書數：") +
                         r.text(QStringLiteral("免書數")) + QStringLiteral(",內/外金點：") +
                         r.text(QStringLiteral("內金點")) + QLatin1Char('/') + r.text(QStringLiteral("外金點")) +
                         QStringLiteral(",內/外折扣：") + r.text(QStringLiteral("內折扣")) + QLatin1Char('/') +
                         r.text(QStringLiteral("外折扣"));
    if (m == 1)
        return QStringLiteral("無限") + rest;
    // With 模式 0, 月數 6 and 期限 2024-08-31 the text starts "有限-6個月,截止：2024-08-31,單折扣：". The unlimited
    // branch leaves out months and end date, even if the row has values in them.
    return QStringLiteral("有限-") + r.text(QStringLiteral("月數")) + QStringLiteral("個月,截止：") +
           r.text(QStringLiteral("期限")) + rest;
}

// Fills one SectionDef after another and appends each to the table, so the order of the blocks is
// the order of the entries. Building runs no query: the lambdas are only stored here and do their
// work when called with a row, the sums or the boxes.
QList<SectionDef> buildSecondHalf()
{
    QList<SectionDef> table;

    // 1: rental discounts; given at checkout (書況 "0") adds, given back by a
    // temporary return takes off. Money for 零租, points for 點數.
    {
        // Each block declares its own s, so no setting of one section can leak into the next; a
        // field that a block does not set keeps its default.
        SectionDef s;
        s.title = QStringLiteral("租書〔折扣〕記錄");
        s.headings = {QStringLiteral("編號"), QStringLiteral("員工"),   QStringLiteral("日期"),
                      QStringLiteral("卡號"), QStringLiteral("類別"),   QStringLiteral("原租金"),
                      QStringLiteral("折數"), QStringLiteral("租金|點")};
        // %W is a placeholder and not SQL, so it has to be replaced by the conditions before the
        // query runs. Sorting by class first keeps the money rows and the points rows together,
        // newest day first within each; rid comes last to order rows that share class and day.
        s.sql = QStringLiteral("SELECT * FROM 租書折扣 WHERE %W ORDER BY ") + textKey(QStringLiteral("類別")) + QStringLiteral(", 日期 DESC, rid");
        // Called with one row at a time: n is the printed number, sum carries the running totals
        // from row to row, and out receives the row in both forms, as text lines and as table
        // cells.
        s.row = [](const ReportRow &r, int n, Sums &sum, RowOut &out) {
            const QString cls = r.text(QStringLiteral("類別"));
            const bool atCheckout = r.text(QStringLiteral("書況")) == QStringLiteral("0");
            const Money d = r.money(QStringLiteral("原租金")) - r.money(QStringLiteral("折租金"));
            // Only the sums use the signed amount. With 原租金 50 and 折租金 40 the difference is 10: a
            // checkout adds 10, the matching return adds -10, and the pair leaves the total
            // unchanged. The printed 差額 stays 10 in both rows, and the 租況 word at the end of the
            // line tells them apart.
            const Money signedD = atCheckout ? d : -d;
            if (cls == kMoneyClass)
                sum[0] += signedD;
            else if (cls == kPointsClass)
                sum[1] += signedD;
            // Chooses the wording only. A row of a third class is worded as money although neither
            // sum has taken it.
            const bool points = cls == kPointsClass;
            out.lines = one(staffDayCard(r, n) % kSpace % cls %
                            (points ? QStringLiteral(" 原租點：") : QStringLiteral(" 原租金：")) %
                            r.moneyText(QStringLiteral("原租金")) % (points ? QStringLiteral("點") : QStringLiteral("元")) %
                            QStringLiteral("　折：") % r.text(QStringLiteral("折數")) %
                            (points ? QStringLiteral("　租點：") : QStringLiteral("　租金：")) %
                            r.moneyText(QStringLiteral("折租金")) % (points ? QStringLiteral("點") : QStringLiteral("元")) %
                            QStringLiteral(" 差額：") % t(d) % QStringLiteral(" 租況：") %
                            (atCheckout ? QStringLiteral("<正常>") : QStringLiteral("*刷退*")));
            // The cells start at 員工, one fewer than the headings: 編號 has no cell here, as n is
            // handed in separately. Their order must follow the headings, and the same holds in
            // the other sections.
            out.cells = {r.text(QStringLiteral("員工")),        r.text(QStringLiteral("日期")),
                         r.text(QStringLiteral("卡號")),        cls,
                         r.moneyText(QStringLiteral("原租金")), r.text(QStringLiteral("折數")),
                         r.moneyText(QStringLiteral("折租金"))};
        };
        const auto total = [](const Sums &sum) {
            return totalsOf(QStringLiteral("租書折扣合計："), sum, 0, QStringLiteral("元 / ")) + t(sum[1]) +
                   QStringLiteral("點");
        };
        // 8 is the number of headings, 編號 included. A new column in this section means changing
        // the headings, the cells and this figure together.
        s.sameTotals(total, 8);
        // Runs on the finished sums and copies them into numbered summary boxes. Within this half
        // no box index is written by two sections, so check the other setBoxes before taking a
        // number for a new one.
        s.setBoxes = [](const Sums &sum, Boxes &box) {
            box[18] = sum[0];
            box[19] = sum[1];
        };
        table << s;
    }

    // 2: renewals; points deducted from 點數 members, rent from everybody
    // else, the rent added to the rentals' money.
    {
        SectionDef s;
        s.title = QStringLiteral("租書〔逾期+手動〕點數.零租-續租記錄");
        s.caption = QStringLiteral("租書〔逾期〕點數續租記錄");
        s.headings = {QStringLiteral("編號"),     QStringLiteral("員工"),     QStringLiteral("日期"),
                      QStringLiteral("卡號"),     QStringLiteral("類別"),     QStringLiteral("書碼"),
                      QStringLiteral("書名"),     QStringLiteral("限還日期"), QStringLiteral("續租日期"),
                      QStringLiteral("原點"),     QStringLiteral("扣點"),     QStringLiteral("餘點"),
                      QStringLiteral("租金"),     QStringLiteral("備註")};
        s.sql = QStringLiteral("SELECT * FROM 續租記錄 WHERE %W ORDER BY ") + textKey(QStringLiteral("類別")) + QStringLiteral(", 日期 DESC, rid");
        // A row adds either its points or its rent, never both, and a points row ignores 轉欠
        // altogether. A 點數 row with 扣點 5 adds 5 to sum 0; a 零租 row with 租金 30 adds 30 to sum 1, or
        // nothing if 轉欠 is 1.
        s.row = [](const ReportRow &r, int n, Sums &sum, RowOut &out) {
            const QString cls = r.text(QStringLiteral("類別"));
            const bool points = cls == kPointsClass;
            // A rent moved to the member's debt is no money taken: it counts
            // once, through 租欠還金, when repaid.
            const bool toDebt = renewalToDebt(r.value(QStringLiteral("轉欠")));
            if (points)
                sum[0] += r.money(QStringLiteral("扣點"));
            else if (!toDebt)
                sum[1] += r.money(QStringLiteral("租金"));
            const QString book = QStringLiteral(" 書籍：") + r.text(QStringLiteral("國際書碼")) + QLatin1Char(' ') +
                                 r.text(QStringLiteral("書名")) + QStringLiteral(" 限還日期：") +
                                 r.text(QStringLiteral("限還日期")) + QStringLiteral(" 續租日期：") +
                                 r.text(QStringLiteral("續租日期"));
            // A rent moved to debt is still printed with its amount, so the rents on the page can
            // add up to more than the total. The mark (轉租欠) shows which rows the total leaves out.
            const QString amounts =
                points ? QStringLiteral(" 原點：") + r.moneyText(QStringLiteral("點數")) + QStringLiteral(" 扣：") +
                             r.moneyText(QStringLiteral("扣點")) + QStringLiteral(" 餘點：") +
                             r.moneyText(QStringLiteral("餘點"))
                       : QStringLiteral(" 租金：") + r.moneyText(QStringLiteral("租金")) +
                             (toDebt ? QStringLiteral("(轉租欠)") : QString());
            // Each record takes two text lines here, the head and then the book with its amounts,
            // so the list is filled directly and not through one().
            out.lines = {staffDayCard(r, n) % kSpace % cls,
                         book % amounts % QStringLiteral(" 備註：") % r.text(QStringLiteral("備註"))};
            out.cells = {r.text(QStringLiteral("員工")),       r.text(QStringLiteral("日期")),
                         r.text(QStringLiteral("卡號")),       cls,
                         r.text(QStringLiteral("國際書碼")),   r.text(QStringLiteral("書名")),
                         r.text(QStringLiteral("限還日期")),   r.text(QStringLiteral("續租日期")),
                         r.moneyText(QStringLiteral("點數")),  r.moneyText(QStringLiteral("扣點")),
                         r.moneyText(QStringLiteral("餘點")),  r.moneyText(QStringLiteral("租金")),
                         r.text(QStringLiteral("備註"))};
        };
        const auto total = [](const Sums &sum) {
            return totalsOf(QStringLiteral("租書〔逾期+手動〕點數.零租-續租合計："), sum, 0,
                            QStringLiteral("點,續租金合計{本項累加至零租金額}：")) +
                   t(sum[1]);
        };
        s.sameTotals(total, 13);
        s.setBoxes = [](const Sums &sum, Boxes &box) {
            // Added, not assigned, because box 2 also holds rental money from elsewhere; a plain
            // assignment would drop it. For the same reason, whatever assigns box 2 outright has
            // to run before this section. If box 2 holds 500 and the renewals brought 30, it ends
            // at 530.
            box[2] += sum[1];
            box[20] = sum[0];
        };
        table << s;
    }

    // 3: rents taken from a deposit.
    {
        SectionDef s;
        s.title = QStringLiteral("租書由〔押金〕扣除記錄");
        s.headings = {QStringLiteral("編號"), QStringLiteral("員工"),   QStringLiteral("日期"),
                      QStringLiteral("卡號"), QStringLiteral("類別"),   QStringLiteral("租金"),
                      QStringLiteral("原押金"), QStringLiteral("餘押金"), QStringLiteral("備註")};
        s.sql = QStringLiteral("SELECT * FROM 零租扣押金記錄 WHERE %W ORDER BY ") + textKey(QStringLiteral("類別")) + QStringLiteral(", 日期 DESC, rid");
        s.row = [](const ReportRow &r, int n, Sums &sum, RowOut &out) {
            // All classes go into one sum, since 租金 is an amount in 元 whatever the class; 類別
            // serves here only for sorting and display.
            sum[0] += r.money(QStringLiteral("租金"));
            out.lines = {staffDayCard(r, n) % kSpace % r.text(QStringLiteral("類別")),
                         QStringLiteral(" 租金：") % r.moneyText(QStringLiteral("租金")) % QStringLiteral(" 原押金：") %
                             r.moneyText(QStringLiteral("原押金")) % QStringLiteral(" 餘押金：") %
                             r.moneyText(QStringLiteral("餘押金")) % QStringLiteral(" 備註：") %
                             r.text(QStringLiteral("備註"))};
            out.cells = {r.text(QStringLiteral("員工")),        r.text(QStringLiteral("日期")),
                         r.text(QStringLiteral("卡號")),        r.text(QStringLiteral("類別")),
                         r.moneyText(QStringLiteral("租金")),   r.moneyText(QStringLiteral("原押金")),
                         r.moneyText(QStringLiteral("餘押金")), r.text(QStringLiteral("備註"))};
        };
        s.sameTotals(
            [](const Sums &sum) { return totalsOf(QStringLiteral("租書由〔押金〕扣除合計："), sum, 0, QStringLiteral("元")); },
            9);
        s.setBoxes = [](const Sums &sum, Boxes &box) { box[22] = sum[0]; };
        table << s;
    }

    // 4 and 5: stock in and returns to suppliers, each only when asked for.
    const auto stockSection = [](const QString &title, const QString &tableName, const QString &priceHeading,
                                 const QString &priceColumn, const QString &totalLabel, int boxIndex,
                                 bool Filter::*wanted) {
        // One builder serves both stock tables, which differ only in their names, price column,
        // box and filter switch. The lambdas below capture their parameters by value because they
        // live on in the table long after this call has returned; references would dangle.
        SectionDef s;
        s.title = title;
        s.headings = {QStringLiteral("編號"),     QStringLiteral("員工"), QStringLiteral("書名-集數"),
                      QStringLiteral("日期"),     priceHeading,           QStringLiteral("數量"),
                      QStringLiteral("折數"),     QStringLiteral("合計")};
        // The columns the lines show, not every one: a year's stock is sorted whole.
        s.sql = (QStringLiteral("SELECT 員工, 日期, 書名, 集數, %2, 數量, 折數, 合計 FROM %1 WHERE %W "
                                "ORDER BY 日期 DESC, ")
                 + textKey(QStringLiteral("書名")) + QStringLiteral(", rid"))
                    .arg(tableName, priceColumn);
        // wanted is a pointer to a bool member of Filter, so f.*wanted reads the switch of the
        // filter in use at that moment: withStockIn for 進書, withReturns for 退書. The table itself
        // therefore need not be rebuilt when the filter changes.
        s.runsFor = [wanted](const Filter &f) { return f.*wanted; };
        // This must name the same box that setBoxes writes below, so that a section left out shows
        // a blank and not an amount. Both take it from boxIndex, which keeps them in step.
        s.blankWhenLeftOut = {boxIndex};
        s.row = [priceColumn](const ReportRow &r, int n, Sums &sum, RowOut &out) {
            // 合計 is read as a whole amount, unlike the money columns of the sections above.
            sum[0] += r.whole(QStringLiteral("合計"));
            // 定價 is an amount column, 單價 whole 元.
            const QString price = priceColumn == QStringLiteral("定價") ? r.moneyText(priceColumn) : r.text(priceColumn);
            // The line looks like a calculation, price x 數量 x 折數 % = 合計, but nothing is computed
            // here. The stored 合計 is printed and summed, so rounding done when the record was
            // written stays as it was.
            out.lines = one(num(n) % QStringLiteral("　員工：") % r.text(QStringLiteral("員工")) % kSpace %
                            r.text(QStringLiteral("書名")) % QStringLiteral(" - 第") % r.moneyText(QStringLiteral("集數")) %
                            QStringLiteral("集　") % r.text(QStringLiteral("日期")) % kSpace % price %
                            QStringLiteral("元x") % r.text(QStringLiteral("數量")) % QLatin1Char('x') %
                            r.text(QStringLiteral("折數")) % QStringLiteral("%=") % r.text(QStringLiteral("合計")) %
                            QStringLiteral("元　"));
            out.cells = {r.text(QStringLiteral("員工")),
                         r.text(QStringLiteral("書名")) % QStringLiteral(" - 第") % r.moneyText(QStringLiteral("集數")) %
                             QStringLiteral("集"),
                         r.text(QStringLiteral("日期")),
                         price,
                         r.text(QStringLiteral("數量")),
                         r.text(QStringLiteral("折數")),
                         r.text(QStringLiteral("合計"))};
        };
        s.sameTotals([totalLabel](const Sums &sum) { return totalsOf(totalLabel, sum, 0, QStringLiteral("元")); }, 8);
        s.setBoxes = [boxIndex](const Sums &sum, Boxes &box) { box[size_t(boxIndex)] = sum[0]; };
        return s;
    };
    // The heading and the column are separate arguments because they can differ: here both are 定價,
    // while the returns show 單價 under the heading 進價.
    table << stockSection(QStringLiteral("〔新進書籍〕記錄"), QStringLiteral("進書"), QStringLiteral("定價"),
                          QStringLiteral("定價"), QStringLiteral("新進書籍合計："), 10, &Filter::withStockIn);
    table << stockSection(QStringLiteral("〔退書〕記錄"), QStringLiteral("退書"), QStringLiteral("進價"),
                          QStringLiteral("單價"), QStringLiteral("退書合計："), 11, &Filter::withReturns);

    // 6: book-condition charges, paid in cash or moved to the member's debt.
    {
        SectionDef s;
        s.title = QStringLiteral("〔書況〕記錄");
        s.headings = {QStringLiteral("編號"), QStringLiteral("員工"), QStringLiteral("對象-卡號"),
                      QStringLiteral("書名-集數"), QStringLiteral("日期"), QStringLiteral("訂價"),
                      QStringLiteral("折數"), QStringLiteral("書況"), QStringLiteral("備註"),
                      QStringLiteral("方式"), QStringLiteral("金額")};
        s.sql = QStringLiteral("SELECT * FROM 書況記錄 WHERE %W ORDER BY 日期 DESC, ") + textKey(QStringLiteral("書名")) + QStringLiteral(", rid");
        s.row = [](const ReportRow &r, int n, Sums &sum, RowOut &out) {
            const QString condition = conditionWord(r.value(QStringLiteral("書況")));
            const bool cash = paidInCash(r.value(QStringLiteral("收入")));
            const QString payment = cash ? QStringLiteral("收現") : QStringLiteral("轉欠");
            // One condition picks both the slot and the word 收現 or 轉欠, so the printed 方式 always
            // agrees with the sum the row went to. With 收入 0 an amount of 80 goes to sum 0; with
            // 收入 1, or null, it goes to sum 1.
            sum[cash ? 0 : 1] += r.money(QStringLiteral("金額"));
            // Kept in a variable because the text line and the cell both need it.
            const QString volume = r.moneyText(QStringLiteral("集數"));
            out.lines = one(num(n) % QStringLiteral("　員工：") % r.text(QStringLiteral("員工")) % kSpace %
                            r.text(QStringLiteral("對象")) % QLatin1Char('/') % r.text(QStringLiteral("卡號")) % kSpace %
                            r.text(QStringLiteral("書名")) % QStringLiteral(" - 第") % volume % QStringLiteral("集　") %
                            r.text(QStringLiteral("日期")) % kSpace % r.moneyText(QStringLiteral("訂價")) %
                            QLatin1Char('x') % r.text(QStringLiteral("折數")) % QStringLiteral("%=") %
                            r.moneyText(QStringLiteral("金額")) % QStringLiteral("　元(") % condition %
                            QLatin1Char('-') % payment % QLatin1Char(')'));
            out.cells = {r.text(QStringLiteral("員工")),
                         r.text(QStringLiteral("對象")) % QLatin1Char('-') % r.text(QStringLiteral("卡號")),
                         r.text(QStringLiteral("書名")) % QStringLiteral(" - 第") % volume % QStringLiteral("集"),
                         r.text(QStringLiteral("日期")),
                         r.moneyText(QStringLiteral("訂價")),
                         r.text(QStringLiteral("折數")) % QLatin1Char('%'),
                         condition,
                         r.text(QStringLiteral("備註")),
                         payment,
                         r.moneyText(QStringLiteral("金額"))};
        };
        const auto total = [](const Sums &sum) {
            return totalsOf(QStringLiteral("書況　收現合計："), sum, 0, QStringLiteral("元 / 轉租欠合計：")) + t(sum[1]) +
                   QStringLiteral("元");
        };
        s.sameTotals(total, 8);
        // The boxes run opposite to the sums: debt, sum 1, goes to box 23 and cash, sum 0, to box
        // 24.
        s.setBoxes = [](const Sums &sum, Boxes &box) {
            box[23] = sum[1];
            box[24] = sum[0];
        };
        table << s;
    }

    // From here on 日期 holds a time of day; the whole calendar day counts.
    // 7: points balances changed by hand, before and after summed apart.
    const auto balanceChange = [](const QString &title, const QString &tableName, const QString &before,
                                  const QString &after, const QString &totalText) {
        // before and after serve three purposes at once, as headings, as labels in the line and as
        // the column names read from the row, so they must match the table's columns exactly. The
        // builder sets no boxes; each caller adds its own setBoxes to the section it gets back.
        SectionDef s;
        s.title = title;
        s.headings = {QStringLiteral("編號"), QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("卡號"),
                      before,                 after,                  QStringLiteral("備註")};
        // arg() replaces only a percent sign followed by digits, so %1 becomes the table name
        // while %W passes through untouched for the engine.
        s.sql = (QStringLiteral("SELECT * FROM %1 WHERE %W ORDER BY ") + textKey(QStringLiteral("卡號"))
                 + QStringLiteral(", 日期 DESC, rid"))
                    .arg(tableName);
        // Sections 1-6 leave this at its default for a plain date. A table whose 日期 carries a time
        // must set it, or its rows would be compared as if the column held only a day.
        s.dateKind = DateKind::DateTime;
        s.row = [before, after](const ReportRow &r, int n, Sums &sum, RowOut &out) {
            // Both columns are summed over all rows, so a card changed twice counts twice. Changes
            // from 100 to 150 and then from 150 to 120 give 250 before and 270 after; the
            // difference, 20, is the net change.
            sum[0] += r.money(before);
            sum[1] += r.money(after);
            out.lines = one(staffDayCard(r, n) % kSpace % before % QStringLiteral("：") % r.moneyText(before) %
                            QLatin1Char(' ') % after % QStringLiteral("：") % r.moneyText(after) %
                            QStringLiteral(" 備註：") % r.text(QStringLiteral("備註")));
            out.cells = {r.text(QStringLiteral("員工")), r.text(QStringLiteral("日期")), r.text(QStringLiteral("卡號")),
                         r.moneyText(before),          r.moneyText(after),            r.text(QStringLiteral("備註"))};
        };
        // Both values go into a single arg() call, which fills %1 and %2 in one pass, so the text
        // of the first is not searched again for a marker. totalText has to contain both markers.
        s.sameTotals([totalText](const Sums &sum) { return totalText.arg(t(sum[0]), t(sum[1])); }, 7);
        return s;
    };
    {
        SectionDef s = balanceChange(QStringLiteral("點數異動記錄"), QStringLiteral("點數異動記錄"),
                                     QStringLiteral("原點數"), QStringLiteral("異點數"),
                                     QStringLiteral("總原點數：%1點　/　總異點數：%2點"));
        // The new balance comes first: box 25 takes the sum after the changes and box 26 the one
        // before, the reverse of the order of the sums.
        s.setBoxes = [](const Sums &sum, Boxes &box) {
            box[25] = sum[1];
            box[26] = sum[0];
        };
        table << s;
    }

    // 8: monthly allowances changed by hand; nothing summed, no totals line.
    {
        SectionDef s;
        s.title = QStringLiteral("包月異動記錄");
        s.headings = {QStringLiteral("編號"),   QStringLiteral("員工"),   QStringLiteral("日期"),
                      QStringLiteral("卡號"),   QStringLiteral("原書數"), QStringLiteral("原期限"),
                      QStringLiteral("異書數"), QStringLiteral("異期限"), QStringLiteral("備註")};
        s.sql = QStringLiteral("SELECT * FROM 包月異動記錄 WHERE %W ORDER BY ") + textKey(QStringLiteral("卡號")) + QStringLiteral(", 日期 DESC, rid");
        s.dateKind = DateKind::DateTime;
        // The Sums parameter is unnamed because nothing is added up. There is no setBoxes either,
        // so this section leaves the summary boxes alone.
        s.row = [](const ReportRow &r, int n, Sums &, RowOut &out) {
            out.lines = one(staffDayCard(r, n) % QStringLiteral("　原書數：") % r.text(QStringLiteral("原書數")) %
                            QStringLiteral(" 原期限：") % r.text(QStringLiteral("原期限")) %
                            QStringLiteral(" 異書數：") % r.text(QStringLiteral("異書數")) %
                            QStringLiteral(" 異期限：") % r.text(QStringLiteral("異期限")) %
                            QStringLiteral(" 備註：") % r.text(QStringLiteral("備註")));
            out.cells = {r.text(QStringLiteral("員工")),   r.text(QStringLiteral("日期")),
                         r.text(QStringLiteral("卡號")),   r.text(QStringLiteral("原書數")),
                         r.text(QStringLiteral("原期限")), r.text(QStringLiteral("異書數")),
                         r.text(QStringLiteral("異期限")), r.text(QStringLiteral("備註"))};
        };
        // Three blank lines in the text, an empty cell over the page's nine columns.
        s.totalLines = [](const Sums &) { return one(kSpace); };
        // With no total to show, the text and the cell differ, a space in one and an empty string
        // in the other. That is why the fields are set one by one here and not through sameTotals.
        s.totalsCell = [](const Sums &) { return QString(); };
        s.totalsSpan = 9;
        table << s;
    }

    // 9: the shop's expenses, counted and summed.
    {
        SectionDef s;
        s.title = QStringLiteral("店內支出記錄");
        s.headings = {QStringLiteral("編號"), QStringLiteral("員工"), QStringLiteral("日期"),
                      QStringLiteral("項目"), QStringLiteral("金額"), QStringLiteral("內容")};
        s.sql = QStringLiteral("SELECT * FROM 店內支出記錄 WHERE %W ORDER BY 日期 DESC, rid");
        s.dateKind = DateKind::DateTime;
        s.row = [](const ReportRow &r, int n, Sums &sum, RowOut &out) {
            sum[0] += r.money(QStringLiteral("金額"));
            // Counts the row whatever its amount, so an expense of 0 still shows in the number of
            // items.
            sum[kRowCount] += Money::whole(1);
            out.lines = one(num(n) % QStringLiteral("　員工：") % r.text(QStringLiteral("員工")) % kSpace %
                            r.text(QStringLiteral("日期")) % QStringLiteral(" - 項目：") % r.text(QStringLiteral("項目")) %
                            QStringLiteral("　金額：") % r.moneyText(QStringLiteral("金額")) % QStringLiteral(" 內容：") %
                            r.text(QStringLiteral("內容")));
            out.cells = {r.text(QStringLiteral("員工")), r.text(QStringLiteral("日期")), r.text(QStringLiteral("項目")),
                         r.moneyText(QStringLiteral("金額")), r.text(QStringLiteral("內容"))};
        };
        const auto total = [](const Sums &sum) {
            // Two pieces make one line, as totalsOf's label supplies the words between count and
            // amount. Three expenses of 100, 250 and 50 give a count of 3 and an amount of 400.
            return QStringLiteral("店內支出　計：") + num(rowCount(sum)) +
                   totalsOf(QStringLiteral("項　/　金額："), sum, 0, QStringLiteral("元"));
        };
        s.sameTotals(total, 6);
        s.setBoxes = [](const Sums &sum, Boxes &box) { box[27] = sum[0]; };
        table << s;
    }

    // 10: members joining or renewing a plan, its name and terms spelled out.
    {
        SectionDef s;
        s.title = QStringLiteral("會員方案加續記錄");
        s.headings = {QStringLiteral("編號"),     QStringLiteral("員工"), QStringLiteral("日期"),
                      QStringLiteral("會員卡號"), QStringLiteral("方案"), QStringLiteral("金額"),
                      QStringLiteral("內容")};
        s.sql = QStringLiteral("SELECT * FROM 會員入方案記錄 WHERE %W ORDER BY 日期 DESC, rid");
        s.dateKind = DateKind::DateTime;
        s.row = [](const ReportRow &r, int n, Sums &sum, RowOut &out) {
            // 會費 is read as a whole amount and also printed with text(), not moneyText(), unlike
            // the 金額 of the expenses.
            sum[0] += r.whole(QStringLiteral("會費"));
            sum[kRowCount] += Money::whole(1);
            // An unknown plan or mode yields an empty name or empty terms, but the row is still
            // listed, and its fee and count are already in the sums.
            const QString name = planName(r.value(QStringLiteral("方案")));
            const QString terms = planTerms(r);
            out.lines = one(staffDayCard(r, n) % QStringLiteral(" (加續)方案：") % name % QStringLiteral("　金額：") %
                            r.text(QStringLiteral("會費")) % QStringLiteral(" 內容：") % terms);
            out.cells = {r.text(QStringLiteral("員工")), r.text(QStringLiteral("日期")), r.text(QStringLiteral("卡號")),
                         name, r.text(QStringLiteral("會費")), terms};
        };
        const auto total = [](const Sums &sum) {
            return QStringLiteral("方案加續　計：") + num(rowCount(sum)) +
                   totalsOf(QStringLiteral("筆　/　金額："), sum, 0, QStringLiteral("元"));
        };
        s.sameTotals(total, 7);
        s.setBoxes = [](const Sums &sum, Boxes &box) { box[29] = sum[0]; };
        table << s;
    }

    // 11: members' arrears changed, the balances before and after.
    {
        // Same layout as section 7 with its own table, columns and wording, so a change to
        // balanceChange affects both sections.
        SectionDef s = balanceChange(QStringLiteral("租欠異動記錄"), QStringLiteral("租欠異動記錄"),
                                     QStringLiteral("原租欠"), QStringLiteral("異租欠"),
                                     QStringLiteral("總原租欠：%1點　/　總異租欠：%2金"));
        // As with the points, the balance after the change goes into the lower box, 30, and the
        // one before into 31.
        s.setBoxes = [](const Sums &sum, Boxes &box) {
            box[30] = sum[1];
            box[31] = sum[0];
        };
        table << s;
    }

    // 12: spend-threshold discounts; points members' in points, every other
    // class's in money, a card without a member row among the latter.
    {
        SectionDef s;
        s.title = QStringLiteral("滿額折扣記錄");
        s.headings = {QStringLiteral("編號"),     QStringLiteral("員工"),     QStringLiteral("日期"),
                      QStringLiteral("類別"),     QStringLiteral("卡號"),     QStringLiteral("原租金點"),
                      QStringLiteral("折扣金點"), QStringLiteral("實際租金點")};
        // The class comes from the member table, not from the discount record, so it is the
        // member's present one. LEFT JOIN keeps a discount whose card has no member row; its 類別 is
        // then null. The sums rely on one member row per card, since a second match would list and
        // add the same discount twice.
        s.sql = QStringLiteral(
            "SELECT a.員工 AS 員工, a.日期 AS 日期, a.卡號 AS 卡號, a.原租金 AS 原租金, a.折扣金 AS 折扣金, "
            "a.實際租金 AS 實際租金, b.類別 AS 類別 FROM 滿額折扣記錄 a LEFT JOIN 客戶資料 b ON a.卡號 = b.卡號 "
            "WHERE %W ORDER BY ") + textKey(QStringLiteral("a.卡號")) + QStringLiteral(", a.日期 DESC, a.rid");
        // The conditions put in for %W stand in the WHERE clause, where the aliases of the select
        // list cannot be used. The column names therefore carry the table prefix, which also keeps
        // them unambiguous across the join.
        s.staffColumn = QStringLiteral("a.員工");
        s.dateColumn = QStringLiteral("a.日期");
        s.dateKind = DateKind::DateTime;
        s.row = [](const ReportRow &r, int n, Sums &sum, RowOut &out) {
            const QString cls = r.text(QStringLiteral("類別"));
            // Everything that is not 點數 goes to sum 1, an empty class included. This differs from
            // section 1, where a row of a third class enters neither sum.
            sum[cls == kPointsClass ? 0 : 1] += r.money(QStringLiteral("折扣金"));
            out.lines = one(num(n) % QStringLiteral("　員工：") % r.text(QStringLiteral("員工")) % kSpace %
                            r.text(QStringLiteral("日期")) % QLatin1Char(' ') % cls % QStringLiteral(" - 卡號：") %
                            r.text(QStringLiteral("卡號")) % QStringLiteral("　原租：") %
                            r.moneyText(QStringLiteral("原租金")) % QStringLiteral(" 折扣：") %
                            r.moneyText(QStringLiteral("折扣金")) % QStringLiteral(" 實際租：") %
                            r.moneyText(QStringLiteral("實際租金")));
            out.cells = {r.text(QStringLiteral("員工")),        r.text(QStringLiteral("日期")),
                         cls,                                   r.text(QStringLiteral("卡號")),
                         r.moneyText(QStringLiteral("原租金")), r.moneyText(QStringLiteral("折扣金")),
                         r.moneyText(QStringLiteral("實際租金"))};
        };
        const auto total = [](const Sums &sum) {
            return totalsOf(QStringLiteral("點數滿額折扣："), sum, 0, QStringLiteral("點　/　零租滿額折扣：")) +
                   t(sum[1]) + QStringLiteral("元");
        };
        s.sameTotals(total, 8);
        s.setBoxes = [](const Sums &sum, Boxes &box) {
            box[32] = sum[0];
            box[33] = sum[1];
        };
        table << s;
    }

    // 13: pre-order deposits received (or given back) in the range, each by
    // its own day and staff, with the order they were paid on.
    {
        SectionDef s;
        s.title = QStringLiteral("預購記錄");
        s.headings = {QStringLiteral("編號"), QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("卡號"),
                      QStringLiteral("訂金"), QStringLiteral("預金"), QStringLiteral("差金"), QStringLiteral("名稱")};
        // 金額 is renamed 訂金 in the select list, and the row handler reads it under that name. LEFT
        // JOIN keeps a deposit whose order is not found, so it still counts and only the order's
        // three columns have no value.
        s.sql = QStringLiteral(
            "SELECT d.員工 AS 員工, d.日期 AS 日期, d.卡號 AS 卡號, d.金額 AS 訂金, o.預金 AS 預金, o.差金 AS 差金, "
            "o.名稱 AS 名稱 FROM 預購訂金記錄 d LEFT JOIN 預購記錄 o ON o.rid = d.預購 WHERE %W ORDER BY d.日期 DESC, d.rid");
        // Staff and day are taken from the deposit d and not from the order o, so a deposit
        // belongs to the shift that handled it even if the order was placed on another day.
        s.staffColumn = QStringLiteral("d.員工");
        s.dateColumn = QStringLiteral("d.日期");
        s.dateKind = DateKind::DateTime;
        s.row = [](const ReportRow &r, int n, Sums &sum, RowOut &out) {
            // A negative 訂金 lowers the sum but still counts as an entry: deposits of 500 and -200
            // give a count of 2 and a total of 300. Only the deposit is summed; 預金 and 差金 are just
            // shown.
            sum[0] += r.whole(QStringLiteral("訂金"));
            sum[kRowCount] += Money::whole(1);
            out.lines = one(staffDayCard(r, n) % QStringLiteral(" 訂金：") % r.text(QStringLiteral("訂金")) %
                            QStringLiteral("　預金：") % r.text(QStringLiteral("預金")) % QStringLiteral(" 差金：") %
                            r.text(QStringLiteral("差金")) % QStringLiteral(" 名稱：") % r.text(QStringLiteral("名稱")));
            out.cells = {r.text(QStringLiteral("員工")), r.text(QStringLiteral("日期")), r.text(QStringLiteral("卡號")),
                         r.text(QStringLiteral("訂金")), r.text(QStringLiteral("預金")), r.text(QStringLiteral("差金")),
                         r.text(QStringLiteral("名稱"))};
        };
        const auto total = [](const Sums &sum) {
            return QStringLiteral("代購書籍　計：") + num(rowCount(sum)) +
                   totalsOf(QStringLiteral("筆　/　訂金："), sum, 0, QStringLiteral("元"));
        };
        s.sameTotals(total, 8);
        s.setBoxes = [](const Sums &sum, Boxes &box) { box[34] = sum[0]; };
        table << s;
    }
    return table;
}

}  // namespace

// Returns the one shared table by reference, so callers must not expect a copy of their own.
const QList<SectionDef> &secondHalf()
{
    // Built on the first call and kept until the program ends, which keeps the returned reference
    // valid; the language makes this first initialisation thread-safe. All later reports use the
    // same lambdas, so these must hold no state of a single run: totals belong in the Sums passed
    // in, never in a capture.
    static const QList<SectionDef> table = buildSecondHalf();
    return table;
}

}  // namespace ShiftReport
