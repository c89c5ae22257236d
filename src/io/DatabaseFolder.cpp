#include "io/DatabaseFolder.h"

#include "db/ShopDb.h"
#include "io/ShopFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <sys/stat.h>
#include <unistd.h>

namespace DatabaseFolder {

namespace {

const char *const kEnds[] = {"", "-wal", "-shm", "-journal"};

// Checkpoints the whole write-ahead log of file into it and closes it, under
// an exclusive lock: false with the reason while another program has the
// database open (it holds its shared lock for as long as it has it open).
bool checkpointAlone(const QString &file, QString *why)
{
    static int serial = 0;
    const QString name = QStringLiteral("database-move-%1").arg(++serial);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")) && q.exec(QStringLiteral("BEGIN EXCLUSIVE"))
                 && q.exec(QStringLiteral("COMMIT")) && q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"))
                 && q.next() && q.value(0).toInt() == 0;
            if (!ok)
                *why = q.lastError().text().trimmed();
            q.finish();
            if (!ok)
                q.exec(QStringLiteral("ROLLBACK"));
            db.close();
        } else {
            *why = db.lastError().text().trimmed();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok && why->isEmpty())
        *why = QStringLiteral("資料庫檔案被鎖住");
    return ok;
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

QString path() { return ShopFolder::file(kName); }

QStringList liveFiles(const QString &dbFile)
{
    QStringList files;
    for (const QString &base : {dbFile, dbFile + QStringLiteral(".scratch")})
        for (const char *end : kEnds)
            files << base + QString::fromLatin1(end);
    return files;
}

QString settle(const QString &fileName, QString *notice)
{
    const QString target = QDir(path()).filePath(fileName);
    const QString old = ShopFolder::file(fileName);
    // The folder holds the members' personal data: its owner's alone.
    if (!QFileInfo::exists(path()) && QDir().mkpath(path()))
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // An empty file is what a program that merely opened the old name left
    // behind: no shop to move.
    if (QFileInfo::exists(target) || !QFileInfo::exists(old) || QFileInfo(old).size() == 0)
        return target;

    QString why;
    if (!checkpointAlone(old, &why)) {
        if (notice)
            *notice = QStringLiteral("租書資料庫 %1 正被其他程式使用,無法移入資料庫資料夾 %2。\n"
                                     "本次仍使用原位置;請關閉其他使用資料庫的程式後,重新啟動租書軟體。\n"
                                     "在此之前請勿在檔案對話框中開啟資料庫所在的資料夾。")
                          .arg(QDir::toNativeSeparators(old), QDir::toNativeSeparators(path()))
                      + ShopDb::detailLine(why);
        return old;
    }
    // The database, what is left of its log and the scratch file go together;
    // a move that fails half-way is put back.
    const QStringList from = liveFiles(old);
    const QStringList to = liveFiles(target);
    QStringList moved;
    for (qsizetype i = 0; i < from.size(); ++i) {
        if (!QFileInfo::exists(from.at(i)))
            continue;
        if (!QFile::rename(from.at(i), to.at(i))) {
            for (qsizetype j = moved.size() - 1; j >= 0; --j)
                QFile::rename(to.at(from.indexOf(moved.at(j))), moved.at(j));
            if (notice)
                *notice = QStringLiteral("無法將 %1 移入資料庫資料夾 %2;本次仍使用原位置。")
                              .arg(QDir::toNativeSeparators(from.at(i)), QDir::toNativeSeparators(path()));
            return old;
        }
        moved << from.at(i);
    }
    return target;
}

QString keepOwnerOnly(const QString &dbFile)
{
    const QString folder = QFileInfo(dbFile).absolutePath();
    const bool ownFolder = resolved(folder) == resolved(path());
    struct Entry {
        QString name;
        mode_t keep;  // the bits the owner keeps
    };
    QList<Entry> entries;
    if (ownFolder)
        entries.append({folder, S_IRWXU});
    for (const QString &live : liveFiles(dbFile))
        entries.append({live, S_IRUSR | S_IWUSR});
    // The folder the files are in (the shop folder for an earlier build's
    // shop still there): files others cannot reach through it are theirs
    // to read only once it opens.
    struct stat within {};
    bool folderOpen = ::stat(QFile::encodeName(folder).constData(), &within) == 0
                      && (within.st_mode & (S_IRWXG | S_IRWXO)) != 0;
    QStringList opened, refused;
    for (const Entry &e : std::as_const(entries)) {
        struct stat st {};
        // A link is not followed: its target is no file of the shop's.
        if (::lstat(QFile::encodeName(e.name).constData(), &st) != 0 || S_ISLNK(st.st_mode)
            || (st.st_mode & (S_IRWXG | S_IRWXO)) == 0)
            continue;
        opened << QDir::toNativeSeparators(e.name);
        if (st.st_uid != ::geteuid() || ::chmod(QFile::encodeName(e.name).constData(), st.st_mode & e.keep) != 0)
            refused << QDir::toNativeSeparators(e.name);
    }
    // Files inside a folder closed to others were out of their reach: set
    // right without a word.
    if (opened.isEmpty() || !folderOpen)
        return {};
    if (refused.isEmpty())
        return QStringLiteral("租書資料庫的資料夾或檔案原本其他使用者也能讀取(其中有會員的個人資料):\n%1\n"
                              "已改為只有執行租書軟體的帳號可以讀寫。若是從備份還原,請依使用手冊的步驟,"
                              "以 chmod 700 及 chmod 600 保持只有這個帳號可以讀取。")
            .arg(opened.join(QLatin1Char('\n')));
    return QStringLiteral("租書資料庫的資料夾或檔案其他使用者也能讀取(其中有會員的個人資料),但無法更改,"
                          "因為它們屬於其他帳號:\n%1\n請由擁有者執行 chmod 700 %2 及 chmod 600 %3。")
        .arg(refused.join(QLatin1Char('\n')), QDir::toNativeSeparators(folder),
             QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("*"))));
}

QString resolved(const QString &given)
{
    if (given.isEmpty())
        return {};
    QFileInfo info(QDir::cleanPath(QDir::current().absoluteFilePath(given)));
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops)
        info.setFile(info.symLinkTarget());
    if (info.exists())
        return info.canonicalFilePath();
    const QString parent = info.absolutePath();
    if (parent == info.absoluteFilePath() || info.fileName().isEmpty())
        return parent;
    return QDir(resolved(parent)).filePath(info.fileName());
}

bool touchesDatabase(const QString &given)
{
    const QString target = resolved(given);
    if (target.isEmpty())
        return false;
    const QString folder = resolved(path());
    if (target == folder || target.startsWith(folder + QLatin1Char('/')))
        return true;
    if (!shopDb().isOpen() || shopDb().backend() != Backend::SQLite || shopDb().config().sqliteFile.isEmpty())
        return false;
    for (const QString &live : liveFiles(shopDb().config().sqliteFile))
        if (resolved(live) == target || sameFile(live, target))
            return true;
    return false;
}

QString refusal(const QString &given)
{
    return QStringLiteral("%1 是租書資料庫的檔案或資料夾,不可在此開啟或寫入;請選擇其他位置或檔名。")
        .arg(QDir::toNativeSeparators(given));
}

}  // namespace DatabaseFolder
