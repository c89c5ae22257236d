#pragma once
// A planted failure on both backends: from now on the database refuses every
// statement of the kind given (INSERT, UPDATE or DELETE) on the table, with
// the error "refused".

#include "ShopRows.h"
#include "TestShop.h"

namespace RefusingTrigger {

inline void plant(const QString &table, const QString &event)
{
    static int n = 0;
    const QString name = QStringLiteral("拒絕%1").arg(++n);
    if (TestShop::backend() == Backend::SQLite) {
        ShopRows::exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                           .arg(name, event, table));
    } else {
        ShopRows::exec(QStringLiteral("CREATE OR REPLACE FUNCTION 拒絕() RETURNS trigger LANGUAGE plpgsql AS "
                                      "$$ BEGIN RAISE EXCEPTION 'refused'; END $$"));
        ShopRows::exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION 拒絕()")
                           .arg(name, event, table));
    }
}

}  // namespace RefusingTrigger
