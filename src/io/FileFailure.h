#pragma once
// Why a file could not be read or written, in the shop's words: one sentence
// picked from what the system tells of the file (it is not there, its folder
// is not, it is a folder, no right, a read-only disk, a full disk, too many
// files open, the disk failing), naming the file, and Qt's own words on the
// 詳細 line below it only, as the database's messages do (ShopDb::detailLine).
//
// The cause is read from the file device's error code and from the file and
// its folder as they are just after the failure: Qt's code alone does not
// tell a missing file from one without the right to read it, and a full disk
// often ends a write short with no code at all. So the text is taken before
// the failed file is closed or removed.

#include <QFileDevice>
#include <QString>

namespace FileFailure {

enum class Doing { Reading, Writing };

enum class Cause {
    Missing,        // the file is not there (reading)
    FolderMissing,  // its folder is not there (writing)
    IsFolder,       // the name is a folder's
    NoRight,        // the login may not read or write it
    ReadOnlyDisk,   // the disk (or mount) takes no writes
    DiskFull,       // no room left on the disk
    TooManyOpen,    // the system's open files are used up
    Other,          // a read or write error of the disk itself, or one not told apart
};

// needBytes: what was still to be written when a write ended short (a full
// disk is then told even when Qt set no code).
Cause causeOf(const QString &path, Doing doing, QFileDevice::FileError code, qint64 needBytes = 0);
// The sentence alone (no 詳細 line).
QString sentence(const QString &path, Doing doing, Cause cause);
// The sentence and the 詳細 line with detail (Qt's words).
QString text(const QString &path, Doing doing, QFileDevice::FileError code, const QString &detail,
             qint64 needBytes = 0);
// The same for a file device that just failed (its name, code and words).
QString text(const QFileDevice &file, Doing doing, qint64 needBytes = 0);
// A write that ended short with no code from Qt (a full disk, mostly).
QString shortWrite(const QFileDevice &file, qint64 needBytes);

}  // namespace FileFailure
