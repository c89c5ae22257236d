/*
 * Holds the one shop folder path that the other functions build on. Call init() or setPath()
 * first: until then the path is empty and file() gives names relative to the working directory.
 */
#include "io/ShopFolder.h"

#include "io/HtmlReport.h"

#include <QDir>
#include <QStandardPaths>

namespace ShopFolder {

namespace {
QString &current()
{
    static QString p;
    return p;
}
}  // namespace

bool init(const QStringList &arguments, QString *error)
{
    QString dir;
    const int at = int(arguments.indexOf(QStringLiteral("--home")));
    // A --home that comes last has no value after it, so the search goes on to TAMREL_HOME.
    if (at >= 0 && at + 1 < arguments.size())
        dir = arguments.at(at + 1);
    if (dir.isEmpty())
        dir = qEnvironmentVariable("TAMREL_HOME");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!QDir().mkpath(dir)) {
        if (error)
            *error = QStringLiteral("無法建立商店資料夾 %1,請確認這個位置存在而且可以寫入.").arg(dir);
        return false;
    }
    // Must come before the style sheets are installed, which need path().
    setPath(dir);
    // A new shop folder gets the default style sheets of the report pages.
    HtmlReport::installStyleSheets(path());
    return true;
}

QString path() { return current(); }

void setPath(const QString &dir) { current() = QDir(dir).absolutePath(); }

QString file(const QString &name) { return QDir(current()).filePath(name); }

}  // namespace ShopFolder
