#pragma once
// The few calls the database tests make to set up and read back rows: a
// statement that must succeed, a count or one value, and the last message box
// shown.

#include "core/Money.h"
#include "core/Msg.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtGlobal>

namespace ShopRows {

// One of the test's own fixed texts as a literal of its statement: quoted,
// or NULL for none.
inline QString sqlTextOrNull(const char *text)
{
    return text ? QStringLiteral("'%1'").arg(QString::fromUtf8(text)) : QStringLiteral("NULL");
}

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

// A money column's value in whole units (a balance set up whole); a fraction
// stops the test program, so a whole-unit assertion cannot hide one.
inline qint64 wholeAmount(const QString &sql, const QVariantList &params = {})
{
    const qint64 hundredths = Money::fromColumn(shopDb().scalar(sql, params)).hundredths();
    if (hundredths % 100 != 0)
        qFatal("%s: %lld hundredths, not a whole amount", qPrintable(sql), hundredths);
    return hundredths / 100;
}

inline QString lastMessage()
{
    return Msg::history().isEmpty() ? QString() : Msg::history().last().text;
}

// Every message shown since the history was last cleared, oldest first.
inline QStringList allMessages()
{
    QStringList out;
    for (const Msg::Shown &s : Msg::history())
        out << s.text;
    return out;
}

}  // namespace ShopRows
