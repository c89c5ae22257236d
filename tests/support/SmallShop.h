#pragma once
// The small shop the window tests open every window over: members of each
// kind with long names and addresses, books, rentals out, late and back, a
// booth in use, goods and a staff member, so the windows' lists open filled.

#include "ShopRows.h"
#include "booths/UserCHSMod.h"

#include <QtTest>

namespace SmallShop {

inline void fill()
{
    using ShopRows::exec;
    exec(QStringLiteral(
        "INSERT INTO 客戶資料 (卡號, 姓名, 電話, 手機, 類別, 日期, 生日, 地址, 備註) VALUES "
        "('V000000001', '王小明', '0221234567', '0912345678', '零租', '2024-06-01', '1990-01-02', "
        "'台北市中正區重慶南路一段一百二十二號三樓之一', '常客,喜歡推理小說'), "
        "('V000000002', '林美美', '0331234567', '0922333444', '點數', '2024-06-02', '1985-12-31', '桃園市中壢區', ''), "
        "('V000000003', '陳大文', '0441234567', '0933444555', '包月', '2024-06-03', '2001-07-15', '台中市西區', '')"));
    exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES ('V000000002', 1235)"));
    exec(QStringLiteral("INSERT INTO 包月會員 (卡號, 書數, 期限) VALUES ('V000000003', 30, '2024-07-10')"));
    exec(QStringLiteral(
        "INSERT INTO 店內書籍 (國際書碼, 書名, 類別, 集數, 定價, 庫存) VALUES "
        "('B000000001', '海賊王 ONE PIECE 航海王', '漫畫', '105', 10000, 3), "
        "('B000000002', '名偵探柯南 特別篇 完全版', '漫畫', '12', 9000, 1), "
        "('B000000003', '哈利波特 神秘的魔法石', '小說', '1', 35000, 2)"));
    exec(QStringLiteral(
        "INSERT INTO 外租內閱 (員工, 日期, 租況, 卡號, 會員類別, 國際書碼, 書名, 書籍類別, 集數, 租金, 限還日期, 限還書箱) "
        "VALUES ('店員', '2024-06-09 10:00:00', '已租', 'V000000001', '零租', 'B000000001', "
        "'海賊王 ONE PIECE 航海王', '漫畫', '105', 1250, '2024-06-12', '2024-06-12'), "
        "('店員', '2024-06-01 15:30:00', '已租', 'V000000002', '點數', 'B000000002', "
        "'名偵探柯南 特別篇 完全版', '漫畫', '12', 750, '2024-06-04', '2024-06-04'), "
        "('店員', '2024-06-08 11:00:00', '已還', 'V000000003', '包月', 'B000000003', "
        "'哈利波特 神秘的魔法石', '小說', '1', 0, '2024-06-15', '2024-06-15')"));
    exec(QStringLiteral("INSERT INTO 商品項目 (類別, 項目, 單價, 庫存) VALUES ('商品類', '綠茶(大杯,去冰)', 35, 20)"));
    QVERIFY(UserCHSMod::EnsureBoothRows());
    exec(QStringLiteral("UPDATE 包廂設定 SET 狀態 = '1', 方式 = '0', 人數 = 2, 卡號 = 'V000000001', "
                        "開始 = '06-10-2024 09:00:00' WHERE 序號 = 0"));
}

}  // namespace SmallShop
