#pragma once
// The embedded shop database lives in a folder of its own inside the shop
// folder ("data"), apart from the files the operator picks in file dialogs.
// On Linux a process that opens and closes any descriptor of the database
// file loses every POSIX lock it holds on it, SQLite's own included; another
// program's open and close then takes the station for gone and unlinks the
// live -wal and -shm. So nothing of the program but the shop connection may
// open these files: the file dialogs hide the folder and refuse it, and no
// dialog's answer or export may name a live file.

#include <QString>
#include <QStringList>

namespace DatabaseFolder {

inline const QString kName = QStringLiteral("data");

// The database folder of the current shop folder.
QString path();

// The files SQLite keeps for the database file dbFile: the file itself, its
// -wal, -shm and -journal, and the station's scratch file with its own.
QStringList liveFiles(const QString &dbFile);

// Where the shop database fileName (e.g. "TAMREL.db") is opened, moving an
// earlier build's files from the shop folder into the database folder once.
// The move checkpoints the write-ahead log into the file under an exclusive
// lock first; while another program holds the database, the files stay where
// they are, that place is returned and *notice says so. An empty file in the
// shop folder is no shop: it is left there and not moved.
QString settle(const QString &fileName, QString *notice);

// Keeps the open shop database dbFile and its database folder its owner's
// alone (they hold the members' personal data): a folder or live file that
// others may read or write, as a restore by hand or a copy leaves it, is set
// to the owner's bits only (the folder 0700, the files 0600). Returns what
// to tell the operator: that they were open to others and were set right,
// or could not be (another login owns them), with the commands to do it;
// empty when nothing was open to others. A file others could not reach
// through the folder is set right without a word. It names the live files
// and never opens them.
QString keepOwnerOnly(const QString &dbFile);

// A path resolved to what it names on disk: symbolic links followed, the
// missing last part kept as written.
QString resolved(const QString &path);

// Whether path resolves to the database folder or anything inside it, or to
// one of the live files of the open shop database (wherever it lies).
bool touchesDatabase(const QString &path);
// The operator's refusal of such a path, naming it.
QString refusal(const QString &path);

}  // namespace DatabaseFolder
