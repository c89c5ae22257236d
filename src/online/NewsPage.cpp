/*
 * Turns the configured web address into a base without trailing slashes and saves a page from
 * below it as a local file. GetWhatVer() deletes the old copy, checks the address and then
 * fetches, handing back a path if a file is there afterwards.
 */
#include "online/NewsPage.h"

#include "io/ShopFolder.h"
#include "online/HttpFetch.h"

#include <QFile>
#include <QUrl>

namespace NewsPage {

QString makerWebBase(const QString &setting)
{
    QString base = setting.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // QUrl can count an address without a host as valid, so the host is tested apart.
    if (!HttpFetch::isWebAddress(base) || !QUrl(base).isValid() || QUrl(base).host().isEmpty())
        return {};
    return base;
}

bool fetchToFile(const QString &base, const QString &name, const QString &localName)
{
    const HttpFetch::Answer answer = HttpFetch::get(QUrl(base + name));
    QFile file(ShopFolder::file(localName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = file.write(answer.body) == answer.body.size();
    file.close();
    return written;
}

QString GetWhatVer(const QString &makerWeb)
{
    const QString path = ShopFolder::file(kFileName);
    if (QFile::exists(path) && !QFile::remove(path))
        return {};  // the old page would be shown as the new one
    const QString base = makerWebBase(makerWeb);
    if (base.isEmpty())
        return {};
    fetchToFile(base + QStringLiteral("/ap/"), kFileName, kFileName);
    return QFile::exists(path) ? path : QString();
}

}  // namespace NewsPage
