/*
 * Marks the books named in a workbook as lost, taking one code per row and updating by it inside a
 * single transaction. Rows are counted as they are walked, matched or not, so doneText can set the
 * books changed against the rows that found none. The progress pointer is shared by the whole
 * program and is called on the thread that runs writeBack.
 */
#include "maintenance/LostBooks.h"

#include "counter/BookLibrary.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"
#include "io/XlsRecordset.h"

namespace LostBooks {

namespace {
void (*g_progress)(qint64) = nullptr;
}

void setProgress(void (*progress)(qint64))
{
    g_progress = progress;
}

QString codeOf(const QString &cell)
{
    return BookLibrary::cleanCode(cell);
}

Outcome writeBack(const QString &workbookPath)
{
    Outcome out;
    const XlsRecordset sheet = ExcelMod::OpenXlsRs(workbookPath, QStringLiteral("Select * from [Sheet1$]"));
    if (!sheet.ok()) {
        out.result = PostingResult::refusal(QStringLiteral("無法讀取活頁簿的工作表 Sheet1,書況未回寫:") + sheet.error());
        return out;
    }
    qint64 marked = 0;
    Transaction tx;
    for (const QVariantList &row : sheet.rows()) {
        ++out.rowsRead;
        const QString code = codeOf(row.value(0).toString());
        qint64 changed = 0;
        if (!code.isEmpty()) {
            const SqlResult r = MSSQLMod::ExecSql(QStringLiteral("UPDATE 店內書籍 SET 書況 = 4 WHERE 國際書碼 = ?"), {code});
            if (!r) {
                // The heading row is not among the rows counted, so 1 is added to give the sheet's
                // own row number: the first code is reported as row 2.
                out.result = PostingResult::failure(QStringLiteral("第 ") + QString::number(out.rowsRead + 1)
                                                    + QStringLiteral(" 列 (") + code
                                                    + QStringLiteral(") 回寫失敗,所有書況維持原狀:") + r.error);
                return out;
            }
            changed = r.rowsAffected;
        }
        if (changed == 0)
            ++out.unmatched;
        // Counts books, not rows: a code carried by two books adds 2.
        marked += changed;
        // A sheet of 250 rows reports at 100 and 200; the caller shows the final figure itself.
        if (g_progress && out.rowsRead % 100 == 0)
            g_progress(out.rowsRead);
    }
    if (!tx.commit()) {
        out.result = PostingResult::failure(QStringLiteral("書籍遺失回寫未完成,所有書況維持原狀:") + shopDb().lastError());
        return out;
    }
    out.result = PostingResult::success({}, marked);
    return out;
}

QString doneText(const Outcome &o)
{
    QString text = QStringLiteral("系統已成功回寫 〔") + QString::number(o.result.count)
                   + QStringLiteral("〕 筆書籍資料的書況(遺失)");
    if (o.unmatched > 0)
        text += QStringLiteral("\r\n工作表共 ") + QString::number(o.rowsRead) + QStringLiteral(" 筆,其中 ")
                + QString::number(o.unmatched) + QStringLiteral(" 筆書碼找不到書籍");
    return text;
}

}  // namespace LostBooks
