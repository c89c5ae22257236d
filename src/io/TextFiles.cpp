#include "io/TextFiles.h"

#include "io/FileFailure.h"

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
            *error = FileFailure::text(f, FileFailure::Doing::Reading);
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = FileFailure::text(f, FileFailure::Doing::Reading);
        return false;
    }
    *text = decode(bytes, found);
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

namespace {

bool validUtf8(const QByteArray &line)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = utf8.decode(line);  // decode() is lazy: the QString makes it run
    Q_UNUSED(decoded);
    return !utf8.hasError();
}

bool plainAscii(const QByteArray &line)
{
    for (char c : line)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

}  // namespace

bool readCheckedLines(const QString &path, qint64 maxBytes, QStringList *lines, QString *error, int *badLine)
{
    auto fail = [&](int line, const QString &what) {
        if (badLine)
            *badLine = line;
        if (error)
            *error = line > 0 ? QStringLiteral("第%1行:%2").arg(line).arg(what) : what;
        return false;
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(0, FileFailure::text(f, FileFailure::Doing::Reading));
    if (f.size() > maxBytes)
        return fail(0, QStringLiteral("檔案過大(%1 KB),此檔不可超過 %2 KB.").arg((f.size() + 1023) / 1024).arg(maxBytes / 1024));
    // The lines' bytes, without their ends; the encoding is known only once all are read.
    // CR LF, LF or a lone CR (an old editor's line end) each end a line.
    QByteArray all = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return fail(0, FileFailure::text(f, FileFailure::Doing::Reading));
    if (all.startsWith("\xEF\xBB\xBF"))
        all.remove(0, 3);
    QList<QByteArray> raw;
    bool allUtf8 = true;
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const char c = all.at(i);
        if (c != '\n' && c != '\r')
            continue;
        raw << all.mid(start, i - start);
        if (c == '\r' && i + 1 < all.size() && all.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < all.size())
        raw << all.mid(start);
    // Lines of letters beyond ASCII, by what they read as.
    int utf8Lines = 0, otherLines = 0, firstOther = -1;
    for (int i = 0; i < raw.size(); ++i) {
        const QByteArray &line = raw.at(i);
        if (!validUtf8(line)) {
            allUtf8 = false;
            if (firstOther < 0)
                firstOther = i;
            ++otherLines;
        } else if (!plainAscii(line)) {
            ++utf8Lines;
        }
    }
    // Mostly UTF-8: the odd line is the one that is not, and is named.
    if (!allUtf8 && utf8Lines > otherLines)
        return fail(firstOther + 1,
                    QStringLiteral("此行不是UTF-8編碼,檔案其他各行卻是UTF-8編碼;請將整個檔案存成同一種編碼."));
    QStringList out;
    out.reserve(raw.size());
    for (int i = 0; i < raw.size(); ++i) {
        const QByteArray &line = raw.at(i);
        if (allUtf8) {
            out << QString::fromUtf8(line);
            continue;
        }
        // A Big5 file: a line that reads as UTF-8 was written by another editor,
        // and read as Big5 it would store mangled names.
        if (!plainAscii(line) && validUtf8(line))
            return fail(i + 1, QStringLiteral("此行是UTF-8編碼,檔案其他各行卻是Big5編碼;請將整個檔案存成同一種編碼."));
        QStringDecoder big5(kLegacy, QStringConverter::Flag::Stateless);
        const QString text = big5.decode(line);
        if (big5.hasError() || text.contains(QChar(QChar::ReplacementCharacter)))
            return fail(i + 1, QStringLiteral("此行含有無法辨識的字元(不是UTF-8,也不是Big5編碼)."));
        out << text;
    }
    *lines = out;
    return true;
}

bool write(const QString &path, const QString &text, QString *error, Access access)
{
    QSaveFile f(path);
    const auto failed = [&](qint64 needBytes) {
        // Told before the temporary file goes (its room is what was missing).
        if (error)
            *error = needBytes > 0 ? FileFailure::shortWrite(f, needBytes) : FileFailure::text(f, FileFailure::Doing::Writing);
        return false;
    };
    // The permissions go on the temporary file before a byte is written, so
    // the text is never readable by others, not even for a moment.
    if (!f.open(QIODevice::WriteOnly)
        || (access == Access::OwnerOnly && !f.setPermissions(QFile::ReadOwner | QFile::WriteOwner)))
        return failed(0);
    const QByteArray bytes = text.toUtf8();
    // A full disk may end the write short with no error: the file is then
    // never put in place.
    if (const qint64 written = f.write(bytes); written != bytes.size())
        return failed(written < 0 ? 0 : bytes.size() - written);
    if (!f.flush())
        return failed(0);
    if (!f.commit())
        return failed(0);
    return true;
}

bool writeLines(const QString &path, const QStringList &lines, QString *error)
{
    return write(path, lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n'), error);
}

namespace {
bool writeCrLf(const QString &path, const QStringList &lines, Encoding encoding, QString *error)
{
    Writer w(path, encoding);
    if (!w.open(error))
        return false;
    for (const QString &line : lines)
        w.legacyLine(line);
    return w.commit(error);
}
}  // namespace

bool writeLegacyLines(const QString &path, const QStringList &lines, QString *error)
{
    return writeCrLf(path, lines, Encoding::Big5, error);
}

bool writeCrLfLines(const QString &path, const QStringList &lines, QString *error)
{
    return writeCrLf(path, lines, Encoding::Utf8, error);
}

LegacyReader::LegacyReader(const QString &path) : m_file(path), m_decoder(kLegacy) {}

bool LegacyReader::open(QString *error)
{
    if (m_file.open(QIODevice::ReadOnly))
        return true;
    if (error)
        *error = FileFailure::text(m_file, FileFailure::Doing::Reading);
    return false;
}

bool LegacyReader::atEnd() const { return m_carry.isEmpty() && (!m_file.isOpen() || m_file.atEnd()); }

bool LegacyReader::next(QString *text, qint64 maxBytes)
{
    if (atEnd())
        return false;
    QByteArray bytes = m_carry + m_file.read(maxBytes);
    m_carry.clear();
    // Up to the piece's last line end; the rest starts the next piece.
    if (!m_file.atEnd()) {
        qsizetype end = bytes.lastIndexOf('\n');
        while (end < 0 && !m_file.atEnd()) {
            bytes += m_file.read(maxBytes);
            end = bytes.lastIndexOf('\n');
        }
        if (end >= 0 && end + 1 < bytes.size()) {
            m_carry = bytes.mid(end + 1);
            bytes.truncate(end + 1);
        }
    }
    *text = m_decoder.decode(bytes);
    text->replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return true;
}

namespace {
// Text held before it is encoded and written: large enough that a write is
// seldom, small enough that the file's whole text is never held.
constexpr qsizetype kWriterChunk = 1 << 18;
}  // namespace

Writer::Writer(const QString &path, Encoding encoding, Access access)
    : m_file(path), m_encoder(encoding == Encoding::Big5 ? QStringEncoder(kLegacy) : QStringEncoder(QStringConverter::Utf8)),
      m_access(access)
{
}

Writer::~Writer()
{
    if (m_file.isOpen())
        m_file.cancelWriting();
}

bool Writer::open(QString *error)
{
    if (m_file.open(QIODevice::WriteOnly)
        && (m_access != Access::OwnerOnly || m_file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)))
        return true;
    if (error)
        *error = FileFailure::text(m_file, FileFailure::Doing::Writing);
    if (m_file.isOpen())
        m_file.cancelWriting();
    return false;
}

void Writer::add(const QString &text)
{
    m_pending += text;
    if (m_pending.size() >= kWriterChunk)
        flush();
}

void Writer::legacyLine(const QString &line)
{
    m_pending += line;
    m_pending += QLatin1String("\r\n");
    if (m_pending.size() >= kWriterChunk)
        flush();
}

void Writer::flush()
{
    if (m_pending.isEmpty() || !m_file.isOpen())
        return;
    const QByteArray bytes = m_encoder.encode(m_pending);
    m_pending.resize(0);  // its room kept for the next piece
    if (!m_failure.isEmpty())
        return;
    // A write that fails or ends short (a full disk gives no error then) is
    // told at commit(), which then puts nothing in place; the words are
    // taken now, while the temporary file still holds the disk's room.
    if (const qint64 written = m_file.write(bytes); written != bytes.size())
        m_failure = written < 0 ? FileFailure::text(m_file, FileFailure::Doing::Writing)
                                : FileFailure::shortWrite(m_file, bytes.size() - written);
    else if (!m_file.flush())
        m_failure = FileFailure::text(m_file, FileFailure::Doing::Writing);
}

bool Writer::commit(QString *error)
{
    flush();
    if (m_failure.isEmpty() && m_file.isOpen() && m_file.commit())
        return true;
    if (error)
        *error = !m_failure.isEmpty() ? m_failure : FileFailure::text(m_file, FileFailure::Doing::Writing);
    if (m_file.isOpen())
        m_file.cancelWriting();
    return false;
}

bool readLegacy(const QString &path, QString *text, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = FileFailure::text(f, FileFailure::Doing::Reading);
        return false;
    }
    *text = fromBig5(f.readAll());
    text->replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return true;
}

}  // namespace TextFiles
