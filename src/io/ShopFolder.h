#pragma once
// The shop folder: where SERVER.INI, the database settings, the SQLite shop
// database, exported files and reports live. It is the per-user application
// data folder unless TAMREL_HOME or the option --home DIR names another.

#include <QString>
#include <QStringList>

namespace ShopFolder {

// Picks the folder from the command line and the environment, and creates it.
bool init(const QStringList &arguments, QString *error = nullptr);
QString path();
void setPath(const QString &dir);
// A file in the shop folder.
QString file(const QString &name);

}  // namespace ShopFolder
