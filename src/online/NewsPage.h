#pragma once
// The maker's news page (最新消息): fetched from the maker's web server into
// whatver.html in the shop folder, byte for byte as the server sent it, and
// shown from there. The old copy is deleted first, so a failed fetch never
// shows an older page.

#include <QString>

namespace NewsPage {

inline const QString kFileName = QStringLiteral("whatver.html");

// The maker's web address as station.ini gives it, without a trailing "/";
// empty when it is not an http or https address (the news and the message
// board are off then).
QString makerWebBase(const QString &setting);

// Fetches base + name and writes the body into the shop folder as localName.
// A failed request leaves an empty file; the body of an error page is kept.
// False when no file could be written.
bool fetchToFile(const QString &base, const QString &name, const QString &localName);

// Deletes the old copy and fetches the page; the local path when a file is
// there afterwards, else empty.
QString GetWhatVer(const QString &makerWeb);

}  // namespace NewsPage

// The download routine under its old module name.
namespace getnetfile {
inline bool FetchToFile(const QString &base, const QString &name, const QString &localName)
{
    return NewsPage::fetchToFile(base, name, localName);
}
}  // namespace getnetfile
