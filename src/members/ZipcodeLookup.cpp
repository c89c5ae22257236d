#include "members/ZipcodeLookup.h"

#include "io/XlsRecordset.h"
#include "io/ShopFolder.h"
#include "io/TextFiles.h"

#include <QFileInfo>

namespace ZipcodeLookup {

namespace {

QStringList firstColumn(const QString &path, const QString &query, const QString &parameter)
{
    XlsRecordset rs = ExcelMod::OpenXlsRs(path, query, {parameter});
    QStringList values;
    if (!rs.ok())
        return values;
    for (const QVariantList &row : rs.rows())
        values << row.value(0).toString();
    return values;
}

}  // namespace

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
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);
    return path;
}

bool savePath(const QString &path, QString *error)
{
    return TextFiles::write(settingsFile(), path + QStringLiteral("\r\n"), error);
}

bool workbookExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString columnRefusal(const QString &path)
{
    XlsRecordset rs = ExcelMod::OpenXlsRs(path, QStringLiteral("SELECT * FROM [Sheet1$]"));
    if (!rs.ok())
        return path + QStringLiteral(" <---指定的 Excel 無法讀取,系統無法進行輔助\n錯誤:") + rs.error();
    static const QStringList expected{QStringLiteral("ZIPA"), QStringLiteral("ZIPB"), QStringLiteral("ZIPC"),
                                      QStringLiteral("ZIPD")};
    bool right = rs.fieldCount() <= 5;
    for (int i = 0; right && i < rs.fieldCount() - 1; ++i)
        right = rs.fieldName(i) == expected.at(i);
    return right ? QString() : path + QStringLiteral(" <---指定的 Excel 裡的欄位已被更動,系統無法進行輔助");
}

QStringList postalCodes(const QString &path, const QString &prefix)
{
    return firstColumn(path, QStringLiteral("SELECT ZIPA FROM [Sheet1$] WHERE ZIPA LIKE ?"),
                       prefix + QLatin1Char('%'));
}

QStringList counties(const QString &path, const QString &prefix)
{
    return firstColumn(path, QStringLiteral("SELECT DISTINCT ZIPB FROM [Sheet1$] WHERE ZIPA LIKE ?"),
                       prefix + QLatin1Char('%'));
}

QStringList districts(const QString &path, const QString &county)
{
    return firstColumn(path, QStringLiteral("SELECT DISTINCT ZIPC FROM [Sheet1$] WHERE ZIPB LIKE ?"), county);
}

QStringList roads(const QString &path, const QString &district)
{
    return firstColumn(path, QStringLiteral("SELECT DISTINCT ZIPD FROM [Sheet1$] WHERE ZIPC LIKE ?"), district);
}

QString composeAddress(const QString &county, const QString &district, const QString &road,
                       const std::array<QString, 7> &parts)
{
    static const char *const after[] = {"鄰", "巷", "弄", "之", "號", "樓"};
    QString address = county + district + road;
    for (int i = 0; i < 6; ++i)
        if (!parts[size_t(i)].isEmpty())
            address += parts[size_t(i)] + QString::fromUtf8(after[i]);
    if (!parts[6].isEmpty())
        address += QStringLiteral("之") + parts[6] + QStringLiteral("室");
    return address;
}

}  // namespace ZipcodeLookup
