/*
 * Gathers the clashes the window registry and the schema report as operator texts, and lets the
 * start go on only when there are none.
 */
#include "app/Registrations.h"

#include "core/Msg.h"
#include "db/Schema.h"
#include "ui/WindowRegistry.h"

namespace Registrations {

QStringList conflicts()
{
    // Window clashes come before column clashes; check shows them in this order.
    QStringList out;
    for (const QString &name : WindowRegistry::conflicts())
        out << QStringLiteral("視窗 %1 登記了兩次").arg(name);
    for (const QString &column : Schema::conflicts())
        out << QStringLiteral("欄位 %1 宣告為兩種型別").arg(column);
    return out;
}

bool check()
{
    const QStringList clashes = conflicts();
    if (clashes.isEmpty())
        return true;
    Msg::show(QStringLiteral("程式定義重複,無法啟動:\n") + clashes.join(QLatin1Char('\n')), Msg::Critical,
              QStringLiteral("錯誤"));
    return false;
}

}  // namespace Registrations
