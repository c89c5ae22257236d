#pragma once
// The few calls the database tests make to set up and read back rows: a
// statement that must succeed, a count or one value, and the last message box
// shown.

#include "core/Msg.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"

#include <QString>
#include <QVariantList>
#include <QtGlobal>

namespace ShopRows {

// Runs a statement of the test's own set-up; a failure stops the test program.
inline void exec(const QString &sql, const QVariantList &params = {})
{
    const SqlResult r = MSSQLMod::ExecSql(sql, params);
    if (!r)
        qFatal("%s: %s", qPrintable(sql), qPrintable(r.error));
}

inline qint64 count(const QString &sql, const QVariantList &params = {})
{
    return shopDb().scalar(sql, params).toLongLong();
}

inline QVariant value(const QString &sql, const QVariantList &params = {})
{
    return shopDb().scalar(sql, params);
}

inline QString lastMessage()
{
    return Msg::history().isEmpty() ? QString() : Msg::history().last().text;
}

}  // namespace ShopRows
