// The favourite reports of the counter's report page, and the indexes its
// reports read by: each report reads its period or its card by an index.
#include "db/Schema.h"

namespace {

const SchemaRegistration counterReportTablesRegistration([] {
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
        // The grouped figures (takings, visitors, categories, rankings,
        // statistics) are read from indexes that cover them, not from totals
        // kept beside the lines: no writer of the lines has a second table to
        // keep right. A period's by its days: the takings (41, 53), the best
        // sellers (24), the rentals per category of a period (50), the
        // visitors by rental day (54, in the index's order), the rankings and
        // statistics of a period; with the discount, the quick lookup's books
        // of a period and their sums.
        t.index({QStringLiteral("日期"), QStringLiteral("卡號"), QStringLiteral("國際書碼"), QStringLiteral("書名"),
                 QStringLiteral("書籍類別"), QStringLiteral("會員類別"), QStringLiteral("集數"), QStringLiteral("數量"),
                 QStringLiteral("租金"), QStringLiteral("扣金"), QStringLiteral("租況"), QStringLiteral("折扣金"),
                 QStringLiteral("轉欠")})
            // Each in the order it is grouped by: the visitors by return day
            // (55) and, with the state, quantity and rental day, the returns
            // of each return day (32) and the returned lines of a period per
            // rental day (report 6's count and pages); over all time the
            // rentals per category (49), the rankings per book code and the
            // best sellers per title (with the day, also those of a period:
            // 24 reads the history in its grouping order instead of sorting
            // a year of lines). With the deduction, the shift report's
            // deducted returns of a range read only the rows that have one.
            .index({QStringLiteral("還書日期"), QStringLiteral("卡號"), QStringLiteral("租況"), QStringLiteral("數量"),
                    QStringLiteral("日期"), QStringLiteral("扣金")})
            .index({QStringLiteral("書籍類別"), QStringLiteral("會員類別"), QStringLiteral("數量"), QStringLiteral("租金"),
                    QStringLiteral("扣金")})
            .index({QStringLiteral("國際書碼"), QStringLiteral("日期"), QStringLiteral("數量"), QStringLiteral("租金")})
            .index({QStringLiteral("書名"), QStringLiteral("集數"), QStringLiteral("書籍類別"), QStringLiteral("動作"),
                    QStringLiteral("數量"), QStringLiteral("租金"), QStringLiteral("日期")});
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
