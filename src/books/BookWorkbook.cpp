#include "books/BookWorkbook.h"

#include "books/BookCondition.h"
#include "books/BookFields.h"
#include "books/BookPostings.h"
#include "io/XlsRecordset.h"

namespace BookWorkbook {

const QStringList &columns()
{
    static const QStringList names{
        QStringLiteral("建檔日期"), QStringLiteral("國際書碼"), QStringLiteral("類別"),   QStringLiteral("櫃位"),
        QStringLiteral("店內書碼"), QStringLiteral("書商代碼"), QStringLiteral("書名"),   QStringLiteral("系列"),
        QStringLiteral("作者"),     QStringLiteral("出版社"),   QStringLiteral("集數"),   QStringLiteral("定價"),
        QStringLiteral("庫存"),     QStringLiteral("借出"),     QStringLiteral("時間"),   QStringLiteral("年禁"),
        QStringLiteral("書況"),     QStringLiteral("備註"),     QStringLiteral("完篇"),   QStringLiteral("套書"),
        QStringLiteral("進價折數"), QStringLiteral("進價金額"), QStringLiteral("單位"),   QStringLiteral("租金"),
        QStringLiteral("折扣"),     QStringLiteral("內租金"),   QStringLiteral("對象"),   QStringLiteral("系列代碼")};
    return names;
}

namespace {
const QString kQuery = QStringLiteral("SELECT * FROM [Sheet1$]");

Heading headingOf(const XlsRecordset &rs)
{
    Heading h;
    h.rows = rs.RecordCount();
    h.width = rs.fieldCount();
    h.matches = true;
    for (int p = 0; p < rs.fieldCount() && p < 27; ++p) {
        h.names << rs.fieldName(p);
        if (p < 26 && rs.fieldName(p) != columns().at(p)) {
            h.matches = false;
            h.differences << QStringLiteral("第%1欄應為〔%2〕,實為〔%3〕").arg(p + 1).arg(columns().at(p), rs.fieldName(p));
        }
    }
    return h;
}

}  // namespace

Heading test(const QString &path)
{
    const XlsRecordset rs = ExcelMod::OpenXlsRs(path, kQuery);
    if (!rs.ok()) {
        Heading h;
        h.error = rs.error();
        return h;
    }
    return headingOf(rs);
}

QString changedMessage(const QString &path, const Heading &h)
{
    QString m = path + QStringLiteral(" <---指定的 Excel 裡的欄位已被更動,系統無法進行匯入");
    if (!h.differences.isEmpty())
        m += QStringLiteral("\n") + h.differences.join(QLatin1Char('\n'));
    if (!h.error.isEmpty())
        m += QStringLiteral("\n") + h.error;
    return m;
}

bool import(const QString &path, Imported *out, QString *error, const std::function<void(const Imported &)> &every)
{
    *out = Imported();
    const XlsRecordset rs = ExcelMod::OpenXlsRs(path, kQuery);
    if (!rs.ok()) {
        *error = rs.error();
        return false;
    }
    const Heading h = headingOf(rs);
    if (!h.matches) {
        *error = changedMessage(path, h);
        return false;
    }
    const auto &boxColumns = BookColumns::forBox();
    for (const QVariantList &row : rs.rows()) {
        ++out->rows;
        BookBoxes b;
        for (int p = 0; p < 28 && p < row.size(); ++p) {
            const QVariant v = row.at(p);
            const QString text = v.isNull() ? QString() : v.toString();
            const QString &column = columns().at(p);
            if (column == QStringLiteral("年禁"))
                b.Chky = text.trimmed() == QStringLiteral("1");
            else if (column == QStringLiteral("完篇"))
                b.Chkend = text.trimmed() == QStringLiteral("1");
            else if (column == QStringLiteral("折扣"))
                b.ChkDisc = text.trimmed() == QStringLiteral("1");
            else
                for (size_t i = 0; i < boxColumns.size(); ++i)
                    if (boxColumns[i] == column)
                        b.Txt[i] = text;
        }
        // The code is stored as it is looked up: a code kept with its quote
        // would never be found again, and the next import would add it twice.
        b.Txt[1] = BookCondition::stripQuotes(b.Txt[1]);
        if (b.code().isEmpty()) {
            ++out->withoutCode;
        } else {
            const PostingResult r = BookPostings::addBookIfAbsent(b, false);
            if (r.done())
                ++out->imported;
            else if (r.refused())
                ++out->repeats;
            else {
                ++out->failed;
                out->failures += b.code() + QStringLiteral(": ") + r.message + QStringLiteral("\n");
            }
        }
        if (every && out->rows % 50 == 0)
            every(*out);
    }
    return true;
}

QString importedMessage(const Imported &i)
{
    QString m = QStringLiteral("系統已成功匯入 〔") + QString::number(i.imported) + QStringLiteral("〕 筆資料 , 重覆書碼〔")
                + QString::number(i.repeats) + QStringLiteral("〕筆");
    if (i.withoutCode > 0)
        m += QStringLiteral(" , 無國際書碼〔") + QString::number(i.withoutCode) + QStringLiteral("〕筆未匯入");
    if (i.failed > 0)
        m += QStringLiteral("\n寫入失敗〔") + QString::number(i.failed) + QStringLiteral("〕筆:\n") + i.failures;
    return m;
}

}  // namespace BookWorkbook
