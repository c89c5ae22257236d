// Stock-in's scan box as X delivers keys: the real 進貨 window on Xvfb with
// openbox, codes from XTest at a scanner's speed, also with two busy loops on
// the test's processors. A code nobody shelved is refused once, by the code
// scanned, and the next book scanned straight behind it arrives whole.
#include "XScreen.h"

#include "BoxWatch.h"
#include "ShopRows.h"
#include "TestShop.h"
#include "WindowRights.h"

#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "stock/Frm_books_in.h"
#include "ui/TypeAhead.h"
#include "ui/WindowRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

using namespace ShopRows;

namespace {
const QString kBook1 = QStringLiteral("9789861234567");
const QString kBook2 = QStringLiteral("9789867654321");
const QString kUnknown = QStringLiteral("9789860000028");
}  // namespace

class TestStockXKeys : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    Frm_books_in *in = nullptr;
    std::unique_ptr<BoxWatch> boxes;

    QStringList staged() const
    {
        QStringList codes;
        for (int i = 0; i < in->LView->topLevelItemCount(); ++i)
            codes << in->LView->topLevelItem(i)->text(2);
        return codes;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QTRY_VERIFY(TypeAhead::catchingWindowSystemKeys());
    }
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(QDate(2026, 5, 18), QTime(9, 0)));
        StaffSession.StaffName = QStringLiteral("店員");
        grantWindowRights();
        Msg::clearScript();
        Msg::history().clear();
        for (const QString &code : {kBook1, kBook2})
            exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 書商代碼, 類別, 建檔日期, 定價, 進價金額, 庫存) "
                                "VALUES (?, '書', 'S01', '漫畫', '2026-05-10', 10000, 60, 3)"),
                 {code});
        in = WindowRegistry::window<Frm_books_in>(QStringLiteral("Frm_books_in"));
        QVERIFY(in);
        in->show();
        QVERIFY(XScreen::activate(in));
        in->BarTxt->setFocus();
        QTRY_VERIFY(in->BarTxt->hasFocus());
        boxes = std::make_unique<BoxWatch>();
    }
    void cleanup()
    {
        QVERIFY2(!boxes || boxes->left.isEmpty(), qPrintable(boxes->left.join(QLatin1Char('|'))));
        boxes.reset();
        WindowRegistry::unload(QStringLiteral("Frm_books_in"));
        in = nullptr;
        shop.reset();
        Clock::reset();
    }

    // An unknown code and, 30 ms later, the next book: one refusal, naming
    // exactly the code scanned; a person's Enter closes it; the book, whole,
    // staged; the cursor back in the scan box.
    void aScanRightBehindARefusal_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::newRow("quiet") << false;
        QTest::newRow("busy cores") << true;
    }
    void aScanRightBehindARefusal()
    {
        QFETCH(bool, busy);
        const auto load = busy ? std::make_unique<XScreen::BusyCores>() : nullptr;
        XScreen::Typist typing;
        typing.play(XScreen::Keys().scan(kUnknown).pause(30).scan(kBook1).pause(1500).person(QStringLiteral("\r")));
        QVERIFY(typing.waitDone());
        QTRY_COMPARE(staged(), QStringList{kBook1});
        QTRY_VERIFY(in->BarTxt->hasFocus());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(boxes->shown,
                 QStringList{QStringLiteral("〔國際書碼/店內書碼：") + kUnknown
                             + QStringLiteral("〕不存在,請先確定此書是被建立在〔店內書籍〕")});
        QCOMPARE(in->BarTxt->text(), QString());
        QCOMPARE(in->Label1[2]->text(), QStringLiteral("進書數量：1"));
    }
};

XSCREEN_TEST_MAIN(TestStockXKeys)
#include "tstdb_stock_xkeys.moc"
