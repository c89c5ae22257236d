#pragma once
// Reading and writing the program's text files (settings text files, exports,
// notes, INI files). A failure is told in one sentence naming the file, Qt's
// words on the 詳細 line (io/FileFailure). Files are written in UTF-8; a file is read as UTF-8 when
// it is valid UTF-8 (with or without a byte-order mark) and as the legacy
// Traditional Chinese code page (Big5, Windows code page 950) otherwise, so
// files kept from older installations still read.

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

namespace TextFiles {

enum class Encoding { Utf8, Big5 };

QString decode(const QByteArray &bytes, Encoding *found = nullptr);
// Text in the legacy code page (receipt printers, old programs); characters
// it lacks become "?".
QByteArray toBig5(const QString &text);
QString fromBig5(const QByteArray &bytes);

bool read(const QString &path, QString *text, QString *error = nullptr, Encoding *found = nullptr);
// The lines of a file, without line ends ("\r\n" or "\n"); a last empty line dropped.
bool readLines(const QString &path, QStringList *lines, QString *error = nullptr);
// The same for a file the shop hands the program to load (a settings file):
// refused past maxBytes before anything is read, read line by line, and
// refused at the first line that is not valid text in the file's encoding
// (a UTF-8 line in a Big5 file, bytes Big5 does not know); the error names
// that line ("第N行..."). badLine (1-based) is set when a line is at fault.
bool readCheckedLines(const QString &path, qint64 maxBytes, QStringList *lines, QString *error,
                      int *badLine = nullptr);
// Writes the whole file at once (a failed write leaves the old file).
// OwnerOnly: the file (also one that was there) is readable by its owner only.
enum class Access { Kept, OwnerOnly };
bool write(const QString &path, const QString &text, QString *error = nullptr, Access access = Access::Kept);
bool writeLines(const QString &path, const QStringList &lines, QString *error = nullptr);
// A file for the legacy code page (a page or list an older reader opens as
// Big5): Big5, each line ended by CR LF, written at once; and read back the
// same way (CR LF as line breaks). The shift report's text twin is UTF-8
// (Writer with Encoding::Utf8, its lines ended by CR LF all the same).
bool writeLegacyLines(const QString &path, const QStringList &lines, QString *error = nullptr);
// The same lines in UTF-8, each ended by CR LF (a list the shop opens in a
// text editor: a character Big5 lacks stays whole).
bool writeCrLfLines(const QString &path, const QStringList &lines, QString *error = nullptr);
bool readLegacy(const QString &path, QString *text, QString *error = nullptr);

// A legacy file (writeLegacyLines) read a piece at a time, for a text too
// long to take in at once: each piece whole lines, CR LF as line breaks;
// the last piece ends with the file's last line end.
class LegacyReader {
public:
    explicit LegacyReader(const QString &path);
    bool open(QString *error = nullptr);
    // The next piece of about maxBytes of the file (more when one line is
    // longer); false at the end.
    bool next(QString *text, qint64 maxBytes = 1 << 19);
    bool atEnd() const;

private:
    QFile m_file;
    QStringDecoder m_decoder;
    QByteArray m_carry;  // a line's start read with the piece before
};

// A file written a piece at a time, for one too long to build whole first (a
// year's report): into a temporary file beside the target, put in its place
// only by commit(); released without it, nothing of it is left and an
// earlier file at the path stays as it was. UTF-8 writes the bytes write()
// does; Big5 with legacyLine() those of writeLegacyLines(); legacyLine()
// ends a line by CR LF in either encoding.
class Writer {
public:
    // OwnerOnly: the temporary file is readable by its owner only before a
    // byte goes into it, and so the file put in place.
    Writer(const QString &path, Encoding encoding, Access access = Access::Kept);
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    // False (with the reason) when the temporary file cannot be made.
    bool open(QString *error = nullptr);
    bool isOpen() const { return m_file.isOpen(); }
    void add(const QString &text);
    // A line ended by CR LF.
    void legacyLine(const QString &line);
    // Everything written and the file put in place; false with the reason
    // (and nothing put in place) when a write or the rename failed.
    bool commit(QString *error = nullptr);

private:
    void flush();

    QSaveFile m_file;
    QStringEncoder m_encoder;
    Access m_access = Access::Kept;
    QString m_pending;
    QString m_failure;  // the first write that failed, in words
};

}  // namespace TextFiles
