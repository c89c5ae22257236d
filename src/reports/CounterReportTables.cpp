// The favourite reports of the counter's report page, and the indexes its
// reports read by: each report reads its period or its card by an index.
#include "db/Schema.h"

namespace {

const SchemaRegistration registration([] {
    // Shared by every station; the same report may stand in it more than once.
    TableDef favourites{QStringLiteral("常用報表")};
    favourites.text(QStringLiteral("常用"));
    Schema::add(favourites);

    // The overdue reports: open lines whose book-box due day has passed.
    // One book's lines (report 3, by its title or its code): the title's
    // index and the code's answer the OR between them, however long the
    // period.
    for (const char *rentals : {"外租內閱", "外租內閱歷史"}) {
        TableDef t{QString::fromUtf8(rentals)};
        t.index({QStringLiteral("租況"), QStringLiteral("限還書箱")})
            .index({QStringLiteral("書名"), QStringLiteral("日期")});
        Schema::add(t);
    }
    // The logs listed over a period.
    for (const char *log : {"續租記錄", "停租記錄", "租欠還金", "購包記錄", "購點記錄", "退押金記錄", "客戶資料"}) {
        TableDef t{QString::fromUtf8(log)};
        t.index({QStringLiteral("日期")});
        Schema::add(t);
    }
    // The takings of a period (41, 53) read each source by day; pre-orders
    // are dated when taken.
    TableDef preOrders{QStringLiteral("預購記錄")};
    preOrders.dateTime(QStringLiteral("日期"));
    Schema::add(preOrders);
    for (const char *log : {"預購記錄", "書況記錄", "折數記錄", "會員入方案記錄", "進書"}) {
        TableDef t{QString::fromUtf8(log)};
        t.index({QStringLiteral("日期")});
        Schema::add(t);
    }
    TableDef books{QStringLiteral("店內書籍")};
    books.index({QStringLiteral("建檔日期")});
    Schema::add(books);
});

}  // namespace
