#pragma once
// The shift's amounts at a glance: the two summary tables that close the
// detailed page and make up the summary page order-a.html
// (交班帳目統計-項目金額報表). Each shown box has a column: its short heading,
// its amount, and a mark saying how the revenue total counts it: red 營收項
// (added), blue 減收項 (subtracted), blue 支出項 (the shop's expenses,
// subtracted). The colours and marks follow ShiftReport::revenueTerm, so the
// page names exactly the terms of 營收金額.

#include "reports/ShiftReport.h"

#include <QList>
#include <QString>
#include <array>

class HtmlReport;

namespace ShiftSummary {

inline const QString kPageFile = QStringLiteral("order-a.html");
inline const QString kTitle = QStringLiteral("交班帳目統計-項目金額報表");

using BoxTexts = std::array<QString, ShiftReport::kBoxCount>;  // Txt(0)..Txt(35) as shown

enum class Colour { Plain, Red, Blue };

struct Column {
    QString heading;  // empty: a blank column
    int box = -1;     // -1: a blank column
    Colour colour = Colour::Plain;
    QString mark;     // 營收項, 減收項, 支出項 or empty
};

// Table A and table B, 24 columns each (B's last 14 blank).
const std::array<QList<Column>, 2> &tables();

// The three rows of each table (headings, amounts, marks) as cells.
QString cell(const QString &text, Colour colour);
QStringList rowCells(const QList<Column> &table, int row, const BoxTexts &texts);

// Appends both tables, between spacer paragraphs, to a page.
void appendTables(HtmlReport &page, const BoxTexts &texts);

// Every box "0": what the window shows before its first run.
BoxTexts zeros();
// The texts of a run's boxes (a section left out shows empty).
BoxTexts textsOf(const ShiftReport::Result &result);

// The summary page of the boxes as they stand, over the filter as it stands
// (the range line follows the window's current choices).
// After the tables stands the booth line (ShiftReport::kBoothCaption), the
// booth and food bills of the same staff and days, outside 營收金額.
HtmlReport page(const ShiftReport::Filter &filter, const BoxTexts &texts, const QString &operatorName,
                const QString &printedAt, const QString &boothText = QString());
// "包廂帳目(另計)：4080元 (不含於營收金額)"
QString boothLine(const QString &boothText);
QString pagePath();
// Writes order-a.html into the shop folder. When it cannot, the error says
// why and no earlier page is left behind to be shown in its place.
bool writePage(const ShiftReport::Filter &filter, const BoxTexts &texts, const QString &operatorName,
               QString *error, const QString &boothText = QString());

}  // namespace ShiftSummary
