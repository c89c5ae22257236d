#pragma once
// Reads the parts of a zip container (an .xlsx workbook) through the system's
// minizip, the zip library the workbook writer packs with.

#include <QByteArray>
#include <QString>

class ZipReader {
public:
    ZipReader() = default;
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;
    ~ZipReader();

    bool open(const QString &path, QString *error);
    // A part by name (case ignored); found false when it is missing or damaged
    // (a part whose CRC does not match counts as damaged).
    QByteArray read(QString name, bool *found = nullptr) const;

private:
    void *m_zip = nullptr;
};
