#include "io/TextFiles.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace TextFiles {

namespace {
// Code page 950 is Big5 as the older Windows programs wrote it (with the euro
// sign and the extra symbols).
const char *const kLegacy = "windows-950";
}  // namespace

QString fromBig5(const QByteArray &bytes)
{
    QStringDecoder big5(kLegacy);
    return big5.decode(bytes);
}

QByteArray toBig5(const QString &text)
{
    QStringEncoder big5(kLegacy);
    return big5.encode(text);
}

QString decode(const QByteArray &bytes, Encoding *found)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        if (found)
            *found = Encoding::Utf8;
        return text;
    }
    if (found)
        *found = Encoding::Big5;
    return fromBig5(bytes);
}

bool read(const QString &path, QString *text, QString *error, Encoding *found)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    *text = decode(f.readAll(), found);
    return true;
}

bool readLines(const QString &path, QStringList *lines, QString *error)
{
    QString text;
    if (!read(path, &text, error))
        return false;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList out = text.split(QLatin1Char('\n'));
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    *lines = out;
    return true;
}

bool write(const QString &path, const QString &text, QString *error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

bool writeLines(const QString &path, const QStringList &lines, QString *error)
{
    return write(path, lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n'), error);
}

}  // namespace TextFiles
