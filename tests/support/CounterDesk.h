#pragma once
// What the counter window's tests share: the main menu as the counter sees it
// (its 隱私 and 詢全還書 boxes, set by the test), a scan through the scan box,
// a zero-rent member who may rent, a book on the shelf, the cart's codes and the panel's two running totals.

#include "ShopRows.h"

#include "core/Records.h"
#include "counter/CounterCart.h"
#include "counter/Frm_user_bk.h"
#include "db/QueryFacade.h"
#include "ui/MenuBoxes.h"

#include <QDate>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

namespace CounterDesk {

// Registered as "Frm_menu"; each test sets the two boxes it needs in init().
class MenuStandIn : public QWidget, public MenuBoxes {
public:
    static inline bool privacy = false;
    static inline bool askAll = false;
    bool privacyOn() const override { return privacy; }
    bool askAllReturns() const override { return askAll; }
};

// The records as a counter test starts them: a demonstration login with every
// right, no deposit rate.
inline void demoCounterStaff()
{
    resetRecords();
    StaffSession.account = StaffSessionRecord::Account::Demo;
    StaffSession.U.fill(-1);
    ShopSettings.DepositRate = 0;
}

// A code typed into the scan box and Enter.
inline void scan(Frm_user_bk *w, const QString &code)
{
    w->TxtBar->setText(code);
    QTest::keyClick(w->TxtBar, Qt::Key_Return);
}

// A book on the shelf: one copy in stock, 180.00, a comic.
inline void shelfBook(const QString &code)
{
    ShopRows::exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 店內書碼, 書名, 集數, 類別, 櫃位, 庫存, 建檔日期, 定價, "
                                  "折扣, 書況, 借出, 年禁) VALUES (?, ?, ?, 1, '漫畫', 'A1', 1, '2025-01-01', 18000, 0, 0, -1, 0)"),
                   {code, code, QStringLiteral("書") + code});
}

// A zero-rent member V1 (王明, ten books at most) and the flat rules that rent
// any book to a zero-rent member at 10.00 for three days.
inline void zeroRentMember()
{
    ShopRows::exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密, 限本) VALUES ('V1', '王明', '零租', 0, 10)"));
    ShopRows::exec(QStringLiteral("INSERT INTO 租書設定 (會員類別, 書籍類別, 書價, 預繳金額, 新舊, 新限還, 外租, 內閱, 舊外租, 舊內閱) "
                                  "VALUES ('零租', '全部', 0, 0, 0, 0, 1000, 1000, 1000, 1000)"));
    ShopRows::exec(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, 次數, 停租, 次新) "
                                  "VALUES ('零租', '全部', 1, 30, 3, 0, 0, 0, 0, 0)"));
}

// The flat rules that rent any book to a walk-in reader (F2) at 10.00.
inline void walkInRules()
{
    ShopRows::exec(QStringLiteral("INSERT INTO 租書設定 (會員類別, 書籍類別, 書價, 預繳金額, 新舊, 新限還, 外租, 內閱, 舊外租, 舊內閱) "
                                  "VALUES ('內閱', '全部', 0, 0, 0, 0, 1000, 1000, 1000, 1000)"));
    ShopRows::exec(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, 次數, 停租, 次新) "
                                  "VALUES ('內閱', '全部', 1, 30, 3, 0, 0, 0, 0, 0)"));
}

// The station's cart: its codes, oldest first.
inline QStringList cartCodes()
{
    QStringList out;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 國際書碼 FROM ") + CounterCart::table()
                                       + QStringLiteral(" ORDER BY rid"));
    for (; !rs.isEOF(); rs.MoveNext())
        out << rs.text(QStringLiteral("國際書碼"));
    return out;
}

// Txt(24)|Txt(25): the books and the money of the mode so far.
inline QString totals(const Frm_user_bk *w)
{
    return w->Txt[24]->text() + QLatin1Char('|') + w->Txt[25]->text();
}

// The card typed into the card box and Enter; true when the member is signed in.
inline bool signIn(Frm_user_bk *w, const QString &card)
{
    w->Txt[1]->setText(card);
    w->Txt_KeyDown(1, 13, 0);
    return w->signedInCard() == card;
}

// An open take-out line of a zero-rent member's: rented on `rented`, due on `due`, no fee yet.
inline void rentedOut(const QString &card, const QString &code, const QDate &rented, const QDate &due)
{
    ShopRows::exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 租況, 卡號, 會員類別, 國際書碼, 書名, 數量, 限還日期, 限還書箱, "
                                  "逾期金, 動作) VALUES (?, '已租', ?, '零租', ?, ?, 1, ?, ?, 0, '外租')"),
                   {rented.toString(Qt::ISODate), card, code, code.left(13), due.toString(Qt::ISODate),
                    due.toString(Qt::ISODate)});
}

}  // namespace CounterDesk
