// Reservations of books and the word lists.
#include "data/Schema.h"

namespace {

const SchemaRegistration registration([] {
    TableDef booking{QStringLiteral("書籍預約")};
    booking.text(QStringLiteral("卡號"), 20).text(QStringLiteral("會員類別"))
        .text(QStringLiteral("國際書碼"), 13).text(QStringLiteral("店內書碼")).text(QStringLiteral("書名"))
        .integer(QStringLiteral("集數")).text(QStringLiteral("書籍類別")).text(QStringLiteral("排放櫃位"))
        .integer(QStringLiteral("數量"), 0).integer(QStringLiteral("次數"), 0)
        .dateTime(QStringLiteral("預約日期")).date(QStringLiteral("預約期限")).date(QStringLiteral("借書日期"));
    booking.index({QStringLiteral("卡號"), QStringLiteral("國際書碼")})
        .index({QStringLiteral("國際書碼")})
        .index({QStringLiteral("數量"), QStringLiteral("次數")});
    Schema::add(booking);

    // The word lists: one text column each, named like the table.
    for (const char *list : {"類別", "櫃位", "系列", "作者", "出版社", "備註", "抵押物品"}) {
        const QString name = QString::fromUtf8(list);
        Schema::add(TableDef(name).text(name));
    }
});

}  // namespace
