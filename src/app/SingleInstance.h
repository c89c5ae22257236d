#pragma once
// One running copy per shop folder: a lock file in the shop folder held for
// the whole run. A lock left by a copy that died is taken over.

#include <QLockFile>
#include <QString>
#include <memory>

class SingleInstance {
public:
    static inline const QString kFileName = QStringLiteral("tamrel.lock");

    // Takes the lock in folder; false when another copy holds it.
    bool acquire(const QString &folder);
    bool held() const { return m_lock && m_lock->isLocked(); }
    void release() { m_lock.reset(); }

    // Shows the refusal of a second copy.
    static void refuse();

private:
    std::unique_ptr<QLockFile> m_lock;
};
