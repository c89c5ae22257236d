// Tables of the shop parameters and the rule tables the start-up reads.
#include "db/Schema.h"
#include "db/ShopDb.h"

namespace {

const SchemaRegistration settingsTablesRegistration([] {
    TableDef shop{QStringLiteral("店內參數設定")};
    shop.text(QStringLiteral("店名")).text(QStringLiteral("電話")).text(QStringLiteral("地址"))
        .text(QStringLiteral("書碼代碼")).integer(QStringLiteral("書籍長度"))
        .text(QStringLiteral("會員代碼")).integer(QStringLiteral("會員長度"))
        .text(QStringLiteral("smtp")).text(QStringLiteral("MAIL")).text(QStringLiteral("MAILID"))
        .text(QStringLiteral("MAILPW")).text(QStringLiteral("MAILSSL"))
        .integer(QStringLiteral("SysColor")).text(QStringLiteral("filegif"))
        .integer(QStringLiteral("SysR")).integer(QStringLiteral("SysG")).integer(QStringLiteral("SysB"))
        .integer(QStringLiteral("SysH")).integer(QStringLiteral("SysV")).integer(QStringLiteral("SysC"));
    for (const QString &base : {QStringLiteral("PRINTYN"), QStringLiteral("printnum"),
                                QStringLiteral("PRINTCOM"), QStringLiteral("PRINTOK")})
        for (const QString &suffix : Schema::stationSuffixes())
            shop.integer(base + suffix);
    shop.integer(QStringLiteral("PRINTCT"));
    for (const char *k : {"PRINTA", "PRINTB", "PRINTC", "PRINTD", "PRINTE", "PRINTF", "PRINTG"})
        shop.integer(QString::fromLatin1(k));
    shop.integer(QStringLiteral("printa_yn")).integer(QStringLiteral("vipcardlen"))
        .text(QStringLiteral("書名斷行")).date(QStringLiteral("PRINTDAY")).integer(QStringLiteral("PRINTOUTX"))
        .integer(QStringLiteral("BKASKHOME")).integer(QStringLiteral("bkco")).integer(QStringLiteral("bkcoinfb"))
        .integer(QStringLiteral("viplkbk")).integer(QStringLiteral("vipmask")).integer(QStringLiteral("押金折數"))
        .text(QStringLiteral("品餐類別")).integer(QStringLiteral("hourMod")).integer(QStringLiteral("SALES"))
        .integer(QStringLiteral("startvol")).integer(QStringLiteral("volumepk")).text(QStringLiteral("volumeid"))
        .integer(QStringLiteral("volumeco")).integer(QStringLiteral("volumecop")).integer(QStringLiteral("volvip"))
        .text(QStringLiteral("volbk")).integer(QStringLiteral("SPP"))
        // The network password a new member starts with (members' own ones
        // are stored hashed in 客戶資料.網碼).
        .text(QStringLiteral("網碼預設"), QStringLiteral("9517"));
    // The one row every station reads; the start-up and start-of-day jobs fill
    // the remaining defaults into its nulls. A new shop prints its rental
    // receipts (to PDF files until a printer is set).
    shop.seeded([](ShopDb &db) {
        return db.exec(QStringLiteral(
                   "INSERT INTO 店內參數設定 (書碼代碼, 會員代碼, 書籍長度, 會員長度, MAILSSL, SysColor, PRINTOK, "
                   "PRINTCT, PRINTA, printa_yn, 書名斷行, PRINTOUTX, BKASKHOME, 押金折數, hourMod, SALES) "
                   "VALUES ('B', 'V', 9, 9, '0', 0, 1, 1, 1, 0, 'Y', 0, 0, 100, 1, 0)"))
            .ok;
    });
    Schema::add(shop);

    TableDef alert{QStringLiteral("包時提示設定")};
    alert.integer(QStringLiteral("方式"));
    alert.seeded([](ShopDb &db) {
        return db.exec(QStringLiteral("INSERT INTO 包時提示設定 (方式) VALUES (1)")).ok;
    });
    Schema::add(alert);

    // The rest days of one month: one row per day of the month.
    TableDef rest{QStringLiteral("休息日")};
    rest.integer(QStringLiteral("日")).integer(QStringLiteral("啟動"), 0)
        .integer(QStringLiteral("年")).integer(QStringLiteral("月"));
    rest.seeded([](ShopDb &db) {
        for (int day = 1; day <= 31; ++day)
            if (!db.exec(QStringLiteral("INSERT INTO 休息日 (日, 啟動) VALUES (?, 0)"), {day}))
                return false;
        return true;
    });
    Schema::add(rest);
});

}  // namespace
