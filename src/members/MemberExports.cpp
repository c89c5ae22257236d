#include "members/MemberExports.h"

#include "io/FileFailure.h"

#include "ui/FlexGrid.h"
#include "db/BackgroundJob.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "io/DatabaseFolder.h"
#include "io/TextFiles.h"
#include "io/XlsxStream.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <xlsxwriter.h>

namespace MemberExports {

QString textFileName() { return QStringLiteral("TMPUSERDB.TXT"); }

QString gridText(const FlexGrid &grid)
{
    QString text;
    for (int r = 0; r < grid.Rows(); ++r) {
        for (int c = 1; c < grid.Cols(); ++c)
            text += grid.TextMatrix(r, c) + QLatin1Char(' ');
        text += QStringLiteral("\r\n");
    }
    return text;
}

bool writeGridText(const FlexGrid &grid, const QString &path, QString *error)
{
    return TextFiles::write(path, gridText(grid), error);
}

const QStringList &workbookColumns()
{
    static const QStringList columns{QStringLiteral("類別"), QStringLiteral("卡號"), QStringLiteral("姓名"),
                                     QStringLiteral("性別"), QStringLiteral("生日"), QStringLiteral("身份證"),
                                     QStringLiteral("電話"), QStringLiteral("手機"), QStringLiteral("信箱"),
                                     QStringLiteral("地址"), QStringLiteral("備註")};
    return columns;
}

namespace {

// A text's width in the workbook's character units: wide (CJK, full-width)
// characters take two.
int textWidth(const QString &text)
{
    int width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x2E80 && !c.isLowSurrogate() ? 2 : 1;
    return width;
}

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

}  // namespace

bool writeWorkbook(const QString &path, QString *error, BackgroundJob *job, QString *note)
{
    if (note)
        note->clear();
    if (DatabaseFolder::touchesDatabase(path))
        return fail(error, DatabaseFolder::refusal(path));
    const QStringList &columns = workbookColumns();
    QString why;
    const qint64 total = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 客戶資料"), {}, &why).toLongLong();
    if (!why.isEmpty())
        return fail(error, why);
    QSqlQuery q(shopDb().connection());
    q.setForwardOnly(true);
    if (!runQuery(q, QStringLiteral("SELECT %1 FROM 客戶資料 ORDER BY 類別 ASC, 卡號 ASC, rid").arg(columns.join(QLatin1Char(','))),
                  {}))
        return fail(error, shopDb().failureText(q));

    // Written beside the target and put in its place only when complete.
    const QString part = path + QStringLiteral(".part");
    const QByteArray partName = QFile::encodeName(part);
    // Each row goes to a scratch file beside the target as the next begins,
    // so the rows are written in order, the header first.
    QByteArray scratch = QFile::encodeName(QFileInfo(part).absolutePath());
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = scratch.data();
    lxw_workbook *book = workbook_new_opt(partName.constData(), &options);
    if (!book)
        return fail(error, FileFailure::text(path, FileFailure::Doing::Writing, QFileDevice::OpenError, QString()));
    const auto dropped = [&](const QString &reason) {
        workbook_close(book);
        QFile::remove(part);
        return fail(error, reason);
    };
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);

    QList<int> widths;
    for (const QString &c : columns)
        widths << textWidth(c);
    // The header bold once there are members: the first row is read before it.
    bool more = q.next();
    for (int c = 0; c < columns.size(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), columns.at(c).toUtf8().constData(), more ? bold : nullptr);
    lxw_row_t row = 1;
    QStringList cut;
    qint64 cutCount = 0;
    for (; more; more = q.next()) {
        if (job) {
            if (job->stopAsked())
                return dropped(BackgroundJob::kStopped);
            if (row % 50 == 0)
                job->progress(row - 1, total);
        }
        for (int c = 0; c < columns.size(); ++c) {
            const QVariant v = q.value(c);
            QString text = v.isNull() ? QString() : v.toString();
            // What a cell holds of a longer text, the cell named; a literal
            // "_xHHHH_" escaped, which libxlsxwriter writes as it stands.
            if (const qsizetype held = XlsxText::cellLength(text); held < text.size()) {
                text.truncate(held);
                if (cut.size() < XlsxStream::kCutCellsNamed)
                    cut << QChar(u'A' + c) + QString::number(row + 1);
                ++cutCount;
            }
            if (!text.isEmpty())
                worksheet_write_string(sheet, row, lxw_col_t(c), XlsxText::escapeLiterals(text).toUtf8().constData(),
                                       nullptr);
            widths[c] = qMax(widths.at(c), textWidth(text));
        }
        ++row;
    }
    if (q.lastError().isValid())
        return dropped(job && job->stopAsked() ? BackgroundJob::kStopped : shopDb().failureText(q));
    // The columns fitted once there are members (the widths go in the
    // sheet's head, written when the book is closed).
    if (row > 1)
        for (int c = 0; c < columns.size(); ++c)
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), qMin(255, widths.at(c) + 2), nullptr);

    if (job && !job->finishing())
        return dropped(BackgroundJob::kStopped);
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        // Told while the part written so far still holds the disk's room.
        const QString why = FileFailure::text(path, FileFailure::Doing::Writing,
                                              closed == LXW_ERROR_CREATING_XLSX_FILE ? QFileDevice::OpenError
                                                                                     : QFileDevice::WriteError,
                                              QString::fromUtf8(lxw_strerror(closed)));
        QFile::remove(part);
        return fail(error, why);
    }
    QFile::remove(path);
    if (QFile renamed(part); !renamed.rename(path)) {
        const QString why = FileFailure::text(path, FileFailure::Doing::Writing, renamed.error(), renamed.errorString());
        QFile::remove(part);
        return fail(error, why);
    }
    if (note && cutCount > 0)
        *note = XlsxText::cutMessage(cutCount, cut);
    return true;
}

}  // namespace MemberExports
