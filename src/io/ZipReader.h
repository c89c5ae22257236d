#pragma once
// Reads the parts of a zip container (an .xlsx workbook) through the system's
// minizip, the zip library the workbook writer packs with.

#include <QByteArray>
#include <QString>
#include <functional>

class ZipReader {
public:
    ZipReader() = default;
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;
    ~ZipReader();

    bool open(const QString &path, QString *error);
    // The most read() unpacks: one part, and all parts read through this
    // reader together. A part past either is refused before it is unpacked.
    void setLimits(qint64 partBytes, qint64 totalBytes);
    // A part by name (case ignored); found false when it is missing, damaged
    // (a part whose CRC does not match counts as damaged) or past the limits.
    // A part is never unpacked past the size the container states for it.
    QByteArray read(QString name, bool *found = nullptr);
    // The same part handed to `take` a piece at a time as it is unpacked (a
    // large part is never held whole); take returning false stops the read.
    // False when the part is missing, damaged, past the limits or stopped.
    bool readInPieces(QString name, const std::function<bool(QByteArrayView)> &take, bool *found = nullptr);
    // Whether the last read was refused for the limits.
    bool tooLarge() const { return m_tooLarge; }

private:
    // Opens the part for reading: its unpacked size, or -1.
    qint64 openPart(QString name);
    void *m_zip = nullptr;
    // Parts of a workbook are far below this; a larger claim is no workbook.
    qint64 m_partLimit = 512LL * 1024 * 1024;
    qint64 m_totalLimit = -1;
    qint64 m_total = 0;
    bool m_tooLarge = false;
};
