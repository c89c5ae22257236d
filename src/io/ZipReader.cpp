#include "io/ZipReader.h"

#include <QFile>
#include <QFileInfo>
#include <limits>
#include <unzip.h>

ZipReader::~ZipReader()
{
    if (m_zip)
        unzClose(unzFile(m_zip));
}

bool ZipReader::open(const QString &path, QString *error)
{
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("找不到檔案");
        return false;
    }
    const QByteArray name = QFile::encodeName(path);
    m_zip = unzOpen64(name.constData());
    if (!m_zip) {
        *error = QStringLiteral("不是 zip 格式");
        return false;
    }
    return true;
}

void ZipReader::setLimits(qint64 partBytes, qint64 totalBytes)
{
    m_partLimit = partBytes;
    m_totalLimit = totalBytes;
}

qint64 ZipReader::openPart(QString name)
{
    m_tooLarge = false;
    if (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    const QByteArray entry = name.toUtf8();
    unzFile zip = unzFile(m_zip);
    if (!zip || unzLocateFile(zip, entry.constData(), 2 /* case ignored */) != UNZ_OK)
        return -1;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return -1;
    const qint64 size = qint64(qMin<quint64>(info.uncompressed_size, quint64(std::numeric_limits<qint64>::max())));
    if (size > m_partLimit || (m_totalLimit >= 0 && size > m_totalLimit - m_total)) {
        m_tooLarge = true;
        return -1;
    }
    m_total += size;
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return -1;
    return size;
}

QByteArray ZipReader::read(QString name, bool *found)
{
    if (found)
        *found = false;
    const qint64 size = openPart(name);
    if (size < 0)
        return {};
    unzFile zip = unzFile(m_zip);
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    const int got = out.isEmpty() ? 0 : unzReadCurrentFile(zip, out.data(), unsigned(out.size()));
    // Closing checks the part's CRC once it has been read whole.
    const int closed = unzCloseCurrentFile(zip);
    if (got != out.size() || closed != UNZ_OK)
        return {};
    if (found)
        *found = true;
    return out;
}

bool ZipReader::readInPieces(QString name, const std::function<bool(QByteArrayView)> &take, bool *found)
{
    if (found)
        *found = false;
    const qint64 size = openPart(name);
    if (size < 0)
        return false;
    unzFile zip = unzFile(m_zip);
    constexpr qsizetype kPiece = 1024 * 1024;
    QByteArray piece(kPiece, Qt::Uninitialized);
    qint64 left = size;
    bool taken = true;
    while (left > 0 && taken) {
        const int got = unzReadCurrentFile(zip, piece.data(), unsigned(qMin<qint64>(left, kPiece)));
        if (got <= 0)
            break;
        left -= got;
        taken = take(QByteArrayView(piece.constData(), got));
    }
    // Never past the size stated; closing checks the CRC of a part read whole.
    const int closed = unzCloseCurrentFile(zip);
    if (left != 0 || !taken || closed != UNZ_OK)
        return false;
    if (found)
        *found = true;
    return true;
}
