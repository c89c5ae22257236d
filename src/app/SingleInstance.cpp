/*
 * Holds a shop folder's lock file for one running copy: acquire keeps either the lock or the
 * failure's code, and refusal picks its text from that code.
 */
#include "app/SingleInstance.h"

#include "core/Msg.h"

#include <QDir>

bool SingleInstance::acquire(const QString &folder)
{
    m_folder = folder;
    // Assigning the new object destroys an earlier one and frees its lock, so a repeated acquire
    // is not refused by itself.
    m_lock = std::make_unique<QLockFile>(QDir(folder).filePath(kFileName));
    // The lock is held as long as the program runs; it is never stale while we live.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        m_error = QLockFile::NoError;
        return true;
    }
    // Read before the reset, which destroys the object holding the code.
    m_error = m_lock->error();
    m_lock.reset();
    return false;
}

QString SingleInstance::refusal() const
{
    const QString folder = QDir::toNativeSeparators(m_folder);
    switch (m_error) {
    case QLockFile::NoError:
    case QLockFile::LockFailedError: return QStringLiteral("Tamrel 程式已經在執行中,不可重複執行");
    case QLockFile::PermissionError:
        return QStringLiteral("無法在商店資料夾 %1 建立 %2:沒有寫入此資料夾的權限.\n"
                              "請讓執行 Tamrel 的使用者可以寫入此資料夾,再重新執行.")
            .arg(folder, kFileName);
    case QLockFile::UnknownError: break;
    }
    return QStringLiteral("無法在商店資料夾 %1 建立 %2 (資料夾不存在、磁碟已滿或無法寫入),請檢查後再重新執行.")
        .arg(folder, kFileName);
}

void SingleInstance::refuse() const
{
    Msg::show(refusal(), Msg::Critical, QStringLiteral("錯誤"));
}
