/*
 * Keeps the path of the postal-code workbook in a settings file, draws address lists from that
 * workbook and joins the chosen pieces into one address. A path from savedPath is meant for the
 * Workbook constructor, which opens the sheet, checks its columns and records a refusal text if
 * something is off. The caller looks at columnRefusal first and then narrows down from code to
 * county, district and road, each list query going through firstColumn.
 */
#include "members/ZipcodeLookup.h"

#include "io/ShopFolder.h"
#include "io/TextFiles.h"

#include <QFileInfo>

namespace ZipcodeLookup {

QString settingsFile()
{
    return ShopFolder::file(QStringLiteral("ZIPCODE.TXT"));
}

QString savedPath()
{
    QStringList lines;
    if (!QFileInfo::exists(settingsFile()) || !TextFiles::readLines(settingsFile(), &lines) || lines.isEmpty())
        return {};
    // The whole line is the path, commas and all. Leading blanks are no part
    // of it; a path kept in double quotes is read without them.
    QString path = lines.first();
    while (path.startsWith(QLatin1Char(' ')) || path.startsWith(QLatin1Char('\t')))
        path.remove(0, 1);
    // The length test keeps a path that is a single quote mark from counting as both the opening
    // and the closing quote.
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);
    return path;
}

bool savePath(const QString &path, QString *error)
{
    // The path goes out without added quotes, as savedPath takes the whole line.
    return TextFiles::write(settingsFile(), path + QStringLiteral("\r\n"), error);
}

bool workbookExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

Workbook::Workbook(const QString &path) : m_path(path)
{
    if (!m_book.open(path, {QStringLiteral("Sheet1")})) {
        m_refusal = path + QStringLiteral(" <---指定的 Excel 無法讀取,系統無法進行輔助\n錯誤:") + m_book.error();
        return;
    }
    // LIMIT 0 asks for no rows, since only the column names are needed for the check.
    const XlsRecordset rs = m_book.query(QStringLiteral("SELECT * FROM [Sheet1$] LIMIT 0"));
    if (!rs.ok()) {
        m_refusal = path + QStringLiteral(" <---指定的 Excel 無法讀取,系統無法進行輔助\n錯誤:") + rs.error();
        return;
    }
    static const QStringList expected{QStringLiteral("ZIPA"), QStringLiteral("ZIPB"), QStringLiteral("ZIPC"),
                                      QStringLiteral("ZIPD")};
    // The last column's name is left unchecked: with five columns the loop compares four names,
    // with four it compares three. The limit of five also keeps i inside the four entries of
    // expected.
    bool right = rs.fieldCount() <= 5;
    for (int i = 0; right && i < rs.fieldCount() - 1; ++i)
        right = rs.fieldName(i) == expected.at(i);
    if (!right)
        m_refusal = path + QStringLiteral(" <---指定的 Excel 裡的欄位已被更動,系統無法進行輔助");
}

QStringList Workbook::firstColumn(const QString &query, const QString &parameter) const
{
    // The value is bound to the ? in the query and not pasted into its text, so quotes in it
    // cannot break the statement.
    const XlsRecordset rs = m_book.query(query, {parameter});
    QStringList values;
    if (!rs.ok())
        return values;
    for (const QVariantList &row : rs.rows())
        values << row.value(0).toString();
    return values;
}

QStringList Workbook::postalCodes(const QString &prefix) const
{
    // An empty prefix becomes a bare %, which matches any code.
    return firstColumn(QStringLiteral("SELECT ZIPA FROM [Sheet1$] WHERE ZIPA LIKE ?"), prefix + QLatin1Char('%'));
}

QStringList Workbook::counties(const QString &prefix) const
{
    return firstColumn(QStringLiteral("SELECT DISTINCT ZIPB FROM [Sheet1$] WHERE ZIPA LIKE ?"), prefix + QLatin1Char('%'));
}

QStringList Workbook::districts(const QString &county) const
{
    return firstColumn(QStringLiteral("SELECT DISTINCT ZIPC FROM [Sheet1$] WHERE ZIPB LIKE ?"), county);
}

QStringList Workbook::roads(const QString &district) const
{
    return firstColumn(QStringLiteral("SELECT DISTINCT ZIPD FROM [Sheet1$] WHERE ZIPC LIKE ?"), district);
}

QString composeAddress(const QString &county, const QString &district, const QString &road,
                       const std::array<QString, 7> &parts)
{
    static const char *const after[] = {"鄰", "巷", "弄", "之", "號", "樓"};
    QString address = county + district + road;
    // Empty parts drop out together with their suffix: 12, 3, 45 and 6 in parts 1, 2, 4 and 5 give
    // 12巷3弄45號6樓. The loop stops before the seventh part, which has text on both sides and is
    // added below.
    for (int i = 0; i < 6; ++i)
        if (!parts[size_t(i)].isEmpty())
            address += parts[size_t(i)] + QString::fromUtf8(after[i]);
    if (!parts[6].isEmpty())
        address += QStringLiteral("之") + parts[6] + QStringLiteral("室");
    return address;
}

}  // namespace ZipcodeLookup
