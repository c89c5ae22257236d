#include "app/SingleInstance.h"

#include "core/Msg.h"

#include <QDir>

bool SingleInstance::acquire(const QString &folder)
{
    m_lock = std::make_unique<QLockFile>(QDir(folder).filePath(kFileName));
    // The lock is held as long as the program runs; it is never stale while we live.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    m_lock.reset();
    return false;
}

void SingleInstance::refuse()
{
    Msg::show(QStringLiteral("Tamrel 程式已經在執行中,不可重複執行"), Msg::Critical, QStringLiteral("錯誤"));
}
