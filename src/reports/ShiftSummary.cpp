/*
 * Renders a shift's box amounts as two HTML tables of 24 columns and wraps them into the summary
 * page. A column description, built once from ShiftReport::revenueTerm, fixes each heading, box
 * index, colour and mark, and holds no amounts. The amounts come separately as BoxTexts, from
 * zeros or textsOf, and rowCells joins the two row by row. writePage builds the page through page,
 * then saves it.
 */
#include "reports/ShiftSummary.h"

#include "core/Clock.h"
#include "io/HtmlReport.h"
#include "io/ShopFolder.h"
#include "reports/ShiftReportText.h"

#include <QFile>

namespace ShiftSummary {

namespace {

using ShiftReport::RevenueTerm;

// class 'boxes': the style sheet lets the 24 columns share the page's width.
const QString kTableStart = QStringLiteral("<table class='boxes' border='0' width='100%' cellspacing='0' cellpadding='0' "
                                           "style='border-collapse: collapse' id='table1'>");
// The full-width space gives the paragraph a line of height; with no text in it a browser would
// collapse it.
const QString kSpacer = QStringLiteral("<p style='margin-top: 0; margin-bottom: 0'>　</p>");
constexpr int kColumns = 24;

// Colour and mark follow the box's revenue term, so a change in revenueTerm shows here by itself.
// A box that is no revenue term stays plain with an empty mark.
Column column(const char *heading, int box)
{
    Column c{QString::fromUtf8(heading), box, Colour::Plain, {}};
    // Returning before the lookup keeps the total free of a mark whatever revenueTerm answers for
    // it.
    if (box == 12) {
        c.colour = Colour::Red;  // the total itself: red, no mark
        return c;
    }
    switch (ShiftReport::revenueTerm(box)) {
    case RevenueTerm::Added:
        c.colour = Colour::Red;
        c.mark = QStringLiteral("營收項");
        break;
    case RevenueTerm::Subtracted:
        c.colour = Colour::Blue;
        c.mark = box == 27 ? QStringLiteral("支出項") : QStringLiteral("減收項");
        break;
    case RevenueTerm::None: break;
    }
    return c;
}

// The order of the entries is the order on the page, not that of the boxes: box 28 stands fourth
// in the first table.
std::array<QList<Column>, 2> build()
{
    std::array<QList<Column>, 2> t;
    t[0] = {column("點數金", 0),  column("包月金", 1),  column("零租金", 2),  column("內閱金", 28),
            column("租書點", 3),  column("包月書", 4),  column("逾期金", 5),  column("逾期點", 6),
            column("退租書", 7),  column("租欠還", 8),  column("商品金", 9),  column("計時金", 13),
            column("計時點", 14), column("總押金", 15), column("租押金", 16), column("退押金", 17),
            column("折數金", 21), column("租折金", 18), column("扣押金", 22), column("租折點", 19),
            column("逾續點", 20), column("進書金", 10), column("退書金", 11), column("營收金額", 12)};
    t[1] = {column("書況轉欠", 23), column("書況收現", 24), column("異動點數", 25), column("店內支出", 27),
            column("方案金額", 29), column("異動租欠", 30), column("滿額折點", 32), column("滿額折金", 33),
            column("代購訂金", 34), column("商品點數", 35)};
    // Ten real columns are followed by 14 blank ones, so both tables have rows of 24 cells.
    while (t[1].size() < kColumns)
        t[1] << Column{};
    return t;
}

}  // namespace

const std::array<QList<Column>, 2> &tables()
{
    // Built at the first call and kept to the end of the program, so the returned reference stays
    // valid.
    static const std::array<QList<Column>, 2> t = build();
    return t;
}

QString cell(const QString &text, Colour colour)
{
    // Escaping comes before the tags are added, so a < or & in a text is shown and not read as
    // markup.
    const QString value = HtmlReport::escape(text);
    switch (colour) {
    case Colour::Red: return QStringLiteral("<td align='center'><font color='#FF0000'>") + value + QStringLiteral("</font></td>");
    case Colour::Blue: return QStringLiteral("<td align='center'><font color='#0000FF'>") + value + QStringLiteral("</font></td>");
    case Colour::Plain: break;
    }
    return QStringLiteral("<td align='center'>") + value + QStringLiteral("</td>");
}

QStringList rowCells(const QList<Column> &table, int row, const BoxTexts &texts)
{
    QStringList cells;
    for (const Column &c : table) {
        QString text;
        Colour colour = c.colour;
        switch (row) {
        case 0: text = c.heading; break;
        // Blank columns carry box -1; without this test the cast to size_t would turn it into a
        // huge index.
        case 1: text = c.box >= 0 ? texts[size_t(c.box)] : QString(); break;
        default:
            text = c.mark;
            // Blue covers both kinds of subtracted mark. It is also picked for an empty mark, but
            // the blank cell below is drawn plain regardless.
            colour = c.mark == QStringLiteral("營收項") ? Colour::Red : Colour::Blue;
            break;
        }
        // A blank column, an empty mark or an empty amount: the report's blank.
        cells << (text.isEmpty() ? cell(ShiftReport::text::kSpace, Colour::Plain) : cell(text, colour));
    }
    return cells;
}

void appendTables(HtmlReport &page, const BoxTexts &texts)
{
    page.raw(kSpacer + QStringLiteral("\n"));
    for (int t = 0; t < 2; ++t) {
        if (t == 1)
            page.raw(QStringLiteral("<br>\n<br>\n"));
        page.raw(kTableStart + QStringLiteral("\n"));
        for (int row = 0; row < 3; ++row)
            page.raw(QStringLiteral("<tr>\n") + rowCells(tables()[size_t(t)], row, texts).join(QLatin1Char('\n')) +
                     QStringLiteral("\n</tr>\n"));
        page.raw(QStringLiteral("</table>\n"));
    }
    page.raw(kSpacer + QStringLiteral("\n"));
}

// "0" is a shown amount, unlike an empty text, which rowCells turns into the blank.
BoxTexts zeros()
{
    BoxTexts texts;
    texts.fill(QStringLiteral("0"));
    return texts;
}

BoxTexts textsOf(const ShiftReport::Result &result)
{
    BoxTexts texts;
    // Fills every box, also those that have no column in either table; array and loop share
    // kBoxCount.
    for (int i = 0; i < ShiftReport::kBoxCount; ++i)
        texts[size_t(i)] = ShiftReport::boxText(result, i);
    return texts;
}

QString boothLine(const QString &boothText)
{
    return ShiftReport::kBoothCaption + QStringLiteral("：") + boothText + QStringLiteral("元 (不含於營收金額)");
}

// Print time and amounts arrive as text, so the function reads no clock and writes no file.
HtmlReport page(const ShiftReport::Filter &filter, const BoxTexts &texts, const QString &operatorName,
                const QString &printedAt, const QString &boothText)
{
    HtmlReport html(kTitle);
    html.paragraph(kTitle);
    html.paragraph(QStringLiteral("列印日期:") + printedAt);
    html.paragraph(QStringLiteral("系統操作:") + operatorName);
    html.paragraph(QStringLiteral("帳目統計範圍:") +
                   ShiftReport::rangeText(filter, ShiftReport::periodOf(filter)));
    appendTables(html, texts);
    html.paragraph(boothLine(boothText));
    return html;
}

QString pagePath() { return ShopFolder::file(kPageFile); }

bool writePage(const ShiftReport::Filter &filter, const BoxTexts &texts, const QString &operatorName,
               QString *error, const QString &boothText)
{
    HtmlReport html =
        page(filter, texts, operatorName, Clock::now().toString(QStringLiteral("MM-dd-yyyy HH:mm:ss")), boothText);
    QString why;
    if (html.save(pagePath(), &why))
        return true;
    // A caller opening pagePath() after a failure would otherwise find the amounts of an earlier
    // run.
    QFile::remove(pagePath());
    // The caller may pass null for error, and it is left untouched on success.
    if (error)
        *error = kPageFile + QStringLiteral(": ") + why;
    return false;
}

}  // namespace ShiftSummary
