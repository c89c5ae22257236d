#pragma once
// One running copy per shop folder: a lock file in the shop folder held for
// the whole run. A lock left by a copy that died is taken over.

#include <QLockFile>
#include <QString>
#include <memory>

class SingleInstance {
public:
    static inline const QString kFileName = QStringLiteral("tamrel.lock");

    // Takes the lock in folder; false when another copy holds it or the lock
    // file cannot be made there (a read-only folder).
    bool acquire(const QString &folder);
    bool held() const { return m_lock && m_lock->isLocked(); }
    void release() { m_lock.reset(); }

    // Why the last acquire failed, in the operator's words: "already running"
    // only when another copy really holds the lock; otherwise the folder and
    // what keeps the lock file from being made there.
    QString refusal() const;
    // Shows refusal().
    void refuse() const;

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_folder;
    QLockFile::LockError m_error = QLockFile::NoError;
};
