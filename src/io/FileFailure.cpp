/*
 * Turns a failed read or write into one sentence for the operator by asking the file system about
 * the path just after the failure. text() gives the path, the direction and the error code to
 * causeOf(), words the cause through sentence() and adds the detail line from ShopDb. The checks
 * in causeOf() run in a fixed order and the first match wins, so moving one changes what is told.
 * Nothing is kept between calls.
 */
#include "io/FileFailure.h"

#include "db/ShopDb.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace FileFailure {

namespace {

QString shown(const QString &path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }
QString folderOf(const QString &path) { return QDir::toNativeSeparators(QFileInfo(path).absolutePath()); }

// The nearest folder of the path that is there (the disk the file would be on).
QString nearestFolder(const QString &path)
{
    // absolutePath() drops the last part, so the walk starts at the file's folder: for
    // /mnt/usb/a/b/x.csv with only /mnt/usb there, it tries a/b, then a, then /mnt/usb. The climb
    // is needed because QStorageInfo is not valid for a path that does not exist. It ends at the
    // root or where the parent is the path itself.
    QFileInfo at(QFileInfo(path).absolutePath());
    while (!at.exists() && !at.isRoot() && at.absoluteFilePath() != at.absolutePath())
        at = QFileInfo(at.absolutePath());
    return at.absoluteFilePath();
}

bool diskFull(const QString &path, qint64 needBytes)
{
    const QStorageInfo disk(nearestFolder(path));
    // With needBytes 0 only a disk without a single free byte counts as full; with 4096 bytes
    // still to write, 1000 free bytes count as full too. A negative size means unknown and is not
    // taken for full.
    return disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < qMax<qint64>(needBytes, 1);
}

bool readOnlyDisk(const QString &path)
{
    const QStorageInfo disk(nearestFolder(path));
    return disk.isValid() && disk.isReadOnly();
}

}  // namespace

Cause causeOf(const QString &path, Doing doing, QFileDevice::FileError code, qint64 needBytes)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (doing == Doing::Reading) {
        // Comes first because the code tells of the system's limits and not of this file, which
        // may well be there and readable.
        if (code == QFileDevice::ResourceError)
            return Cause::TooManyOpen;
        if (file.isDir())
            return Cause::IsFolder;
        if (!file.exists())
            return Cause::Missing;
        if (!file.isReadable())
            return Cause::NoRight;
        return code == QFileDevice::OpenError && !folder.isExecutable() ? Cause::NoRight : Cause::Other;
    }
    if (file.isDir())
        return Cause::IsFolder;
    if (!folder.exists())
        return Cause::FolderMissing;
    // Asked before room and rights: a read-only disk may also show no free bytes and refuse write
    // access, and would then be told as full or as a missing permission.
    if (readOnlyDisk(path))
        return Cause::ReadOnlyDisk;
    // A write that ended with the disk's room used up: Qt's resource code
    // (a write refused outright), or a short write with no code at all on a
    // disk with nothing left.
    if (code == QFileDevice::ResourceError || diskFull(path, needBytes))
        return Cause::DiskFull;
    // A new file needs only a folder that takes writes; one already there must be writable itself
    // as well.
    if (!folder.isWritable() || (file.exists() && !file.isWritable()))
        return Cause::NoRight;
    return Cause::Other;
}

QString sentence(const QString &path, Doing doing, Cause cause)
{
    const QString name = shown(path);
    if (doing == Doing::Reading) {
        switch (cause) {
        case Cause::Missing:
        case Cause::FolderMissing:
            return QStringLiteral("找不到檔案 %1;請確認檔案的位置與名稱.").arg(name);
        case Cause::IsFolder:
            return QStringLiteral("%1 是資料夾,不是檔案,無法讀取;請選擇一個檔案.").arg(name);
        case Cause::NoRight:
            return QStringLiteral("沒有讀取檔案 %1 的權限;請技術人員讓這台電腦的登入帳號可以讀取它.").arg(name);
        case Cause::TooManyOpen:
            return QStringLiteral("這台電腦同時開啟的檔案太多,無法開啟檔案 %1;請關閉一些程式後再試一次.").arg(name);
        case Cause::ReadOnlyDisk:
        case Cause::DiskFull:
        case Cause::Other:
            break;
        }
        return QStringLiteral("讀取檔案 %1 時發生錯誤(磁碟、隨身碟或網路磁碟的問題),沒有讀完;"
                              "請確認檔案所在的磁碟後再試一次.")
            .arg(name);
    }
    switch (cause) {
    case Cause::Missing:
    case Cause::FolderMissing:
        // Both values go in through one arg() call, so a file name that holds "%2" is kept as
        // written and not filled with the folder.
        return QStringLiteral("無法寫入檔案 %1:資料夾 %2 不存在;請確認資料夾後再試一次.").arg(name, folderOf(path));
    case Cause::IsFolder:
        return QStringLiteral("無法寫入檔案 %1:這個名稱是一個資料夾;請換一個檔名.").arg(name);
    case Cause::NoRight:
        return QStringLiteral("無法寫入檔案 %1:這台電腦的登入帳號沒有寫入資料夾 %2 或這個檔案的權限;"
                              "請換一個位置,或請技術人員開放權限.")
            .arg(name, folderOf(path));
    case Cause::ReadOnlyDisk:
        return QStringLiteral("無法寫入檔案 %1:它所在的磁碟只能讀取(唯讀的磁碟、光碟或防寫的隨身碟);"
                              "請換一個可以寫入的位置.")
            .arg(name);
    case Cause::DiskFull:
        return QStringLiteral("無法寫入檔案 %1:磁碟已滿;請清出磁碟空間後再試一次.").arg(name);
    case Cause::TooManyOpen:
        return QStringLiteral("這台電腦同時開啟的檔案太多,無法寫入檔案 %1;請關閉一些程式後再試一次.").arg(name);
    case Cause::Other:
        break;
    }
    return QStringLiteral("寫入檔案 %1 時發生錯誤(磁碟、隨身碟或網路磁碟的問題),檔案沒有寫好;"
                          "請確認檔案所在的磁碟後再試一次.")
        .arg(name);
}

QString text(const QString &path, Doing doing, QFileDevice::FileError code, const QString &detail, qint64 needBytes)
{
    return sentence(path, doing, causeOf(path, doing, code, needBytes)) + ShopDb::detailLine(detail);
}

QString text(const QFileDevice &file, Doing doing, qint64 needBytes)
{
    return text(file.fileName(), doing, file.error(), file.errorString(), needBytes);
}

QString shortWrite(const QFileDevice &file, qint64 needBytes)
{
    // Without a code from Qt, WriteError and a fixed detail stand in. WriteError is not the code
    // causeOf() reads as a full disk, so the free room decides: 8192 bytes needed and none free
    // gives DiskFull, with room enough the later checks go on.
    return text(file.fileName(), Doing::Writing, file.error() == QFileDevice::NoError ? QFileDevice::WriteError : file.error(),
                file.error() == QFileDevice::NoError ? QStringLiteral("short write") : file.errorString(),
                qMax<qint64>(needBytes, 1));
}

}  // namespace FileFailure
