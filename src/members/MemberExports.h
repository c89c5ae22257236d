#pragma once
// The member editor's two exports: the member list as the grid shows it into
// the text file TMPUSERDB.TXT in the shop folder, and the whole member file
// 客戶資料 into an .xlsx workbook saved where the operator chooses.

#include <QString>
#include <QStringList>

class BackgroundJob;
class FlexGrid;

namespace MemberExports {

// "TMPUSERDB.TXT"
QString textFileName();
// The grid from its header row on: per row every cell but the row-number
// column followed by one blank; lines end with CR LF.
QString gridText(const FlexGrid &grid);
// Replaces the file with the grid's text (UTF-8).
bool writeGridText(const FlexGrid &grid, const QString &path, QString *error = nullptr);

// The header of the workbook, columns A to K; also the 客戶資料 columns written.
const QStringList &workbookColumns();
// Writes every member, by class and then card number, as text under the
// header. With members the header is bold and the columns are fitted to
// their longest text. A failed write leaves no file at path (an earlier one
// stays); so does a job's stop, answering BackgroundJob::kStopped. A text
// longer than a cell holds is written cut to it, and note names the cells.
bool writeWorkbook(const QString &path, QString *error = nullptr, BackgroundJob *job = nullptr, QString *note = nullptr);

}  // namespace MemberExports
