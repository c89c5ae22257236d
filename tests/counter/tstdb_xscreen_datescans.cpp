// A date box beside the counter as X delivers its keys: the real counter and
// its 書籍查詢 (which leaves the counter usable) on Xvfb with openbox, keys
// from XTest, a member signed in at the counter, each case also with two busy
// loops on the test's processors. A book scanned into the search's date box
// is no date: it goes whole to the counter's cart, the box keeps its date,
// the window's Enter (查尋) never sees it and the status bar says so; what a
// person types into the box, at every typist's speed, lands there as typed.
#include "XScreen.h"

#include "BoxWatch.h"
#include "CounterDesk.h"
#include "ShopRows.h"
#include "TestShop.h"

#include "core/Clock.h"
#include "core/InputBox.h"
#include "core/Msg.h"
#include "counter/CatalogSearch.h"
#include "counter/Frm_user_bk.h"
#include "counter/Frm_user_csbkdir.h"
#include "db/StationLink.h"
#include "ui/FlexGrid.h"
#include "ui/TypeAhead.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QtTest>

using namespace ShopRows;

namespace {
const QDateTime kNow(QDate(2026, 5, 20), QTime(10, 0));
const QString kSearch = QStringLiteral("Frm_user_csbkdir");  // 書籍查詢
const QString kBook1 = QStringLiteral("9789861234567");      // on the shelf
}  // namespace

class TestDateScans : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    std::unique_ptr<QMainWindow> main;  // whose status bar the clerk reads
    Frm_user_bk *w = nullptr;
    Frm_user_csbkdir *search = nullptr;
    std::unique_ptr<BoxWatch> boxes;

    static std::unique_ptr<XScreen::BusyCores> cores(bool busy)
    {
        return busy ? std::make_unique<XScreen::BusyCores>() : nullptr;
    }
    // 書籍查詢 opened from the counter's toolbar, kBook1's code in its search
    // box (its 查尋 would list the book), the keyboard in its first date box
    // with the year part chosen, as Tab leaves it.
    void searchInTheDateBox()
    {
        w->CnewBut_Click(8);
        search = WindowRegistry::find<Frm_user_csbkdir>(kSearch);
        QVERIFY(search && search->isVisible());
        search->Cmba->setCurrentIndex(CatalogSearch::kCodeColumn);
        search->Txtfind->setText(kBook1);
        QCOMPARE(search->HFGrid->Rows(), 1);
        QVERIFY(XScreen::activate(search));
        search->DTPa[0]->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(search->DTPa[0]->hasFocus());
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QTRY_VERIFY(TypeAhead::catchingWindowSystemKeys());
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new CounterDesk::MenuStandIn; });
    }
    void init()
    {
        CounterDesk::demoCounterStaff();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(kNow);
        Msg::clearScript();
        InputBox::clearScript();
        Msg::history().clear();
        CounterDesk::zeroRentMember();
        CounterDesk::shelfBook(kBook1);
        StationLink::start(shopDb().config());
        main = std::make_unique<QMainWindow>();
        main->setWindowTitle(QStringLiteral("main"));
        main->resize(300, 100);
        main->show();
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->show();
        QVERIFY(XScreen::activate(w));
        QVERIFY(CounterDesk::signIn(w, QStringLiteral("V1")));
        boxes = std::make_unique<BoxWatch>();
    }
    void cleanup()
    {
        QVERIFY2(!boxes || boxes->left.isEmpty(), qPrintable(boxes->left.join(QLatin1Char('|'))));
        boxes.reset();
        WindowRegistry::unload(kSearch);
        search = nullptr;
        StationLink::stop();
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        WindowRegistry::unload(QStringLiteral("Frm_menu"));
        w = nullptr;
        main.reset();
        shop.reset();
        Clock::reset();
    }

    // A book scanned into the date box: the whole code in V1's cart, the
    // date as it was, no search run and no box, the status bar naming the
    // code, the search still open with the keyboard in its date box.
    void aScanIntoADateBoxIsTheCounters_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::newRow("quiet") << false;
        QTest::newRow("busy cores") << true;
    }
    void aScanIntoADateBoxIsTheCounters()
    {
        QFETCH(bool, busy);
        searchInTheDateBox();
        if (QTest::currentTestFailed())
            return;
        const auto load = cores(busy);
        XScreen::Typist typing;
        typing.play(XScreen::Keys().scan(kBook1).pause(1500));
        QVERIFY(typing.waitDone());
        QTRY_COMPARE(CounterDesk::cartCodes(), QStringList{kBook1});
        QTest::qWait(300);
        QCOMPARE(CounterDesk::cartCodes(), QStringList{kBook1});
        QCOMPARE(search->DTPa[0]->date(), kNow.date());
        QCOMPARE(search->DTPa[0]->findChild<QLineEdit *>()->text(), kNow.date().toString(Qt::ISODate));
        QCOMPARE(search->DTPa[1]->date(), kNow.date());
        QCOMPARE(main->statusBar()->currentMessage(), TypeAhead::scanNotDateText(kBook1, true));
        QCOMPARE(search->HFGrid->Rows(), 1);
        QVERIFY2(boxes->shown.isEmpty(), qPrintable(boxes->shown.join(QLatin1Char('|'))));
        QCOMPARE(w->signedInCard(), QStringLiteral("V1"));
        QCOMPARE(w->TxtBar->text(), QString());
        QVERIFY(w->nextCustomerCodes().isEmpty());
        QVERIFY(search->isVisible());
        QVERIFY(search->DTPa[0]->hasFocus());
    }

    // A date and Enter a person types into the box (the year part chosen),
    // at every typist's speed: the box holds the date, the Enter searches
    // (the book listed), nothing reaches the counter, the status bar says
    // nothing.
    void aDateTypedIntoTheBoxStaysThere_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("typist");
        for (const bool busy : {false, true})
            for (const char *t : {"person", "fast", "rolling"})
                QTest::addRow("%s%s", t, busy ? " busy cores" : "") << busy << QString::fromLatin1(t);
    }
    void aDateTypedIntoTheBoxStaysThere()
    {
        QFETCH(bool, busy);
        QFETCH(QString, typist);
        searchInTheDateBox();
        if (QTest::currentTestFailed())
            return;
        const QString typed = QStringLiteral("20250312\r");
        XScreen::Keys k;
        if (typist == QLatin1String("person"))
            k.person(typed);
        else if (typist == QLatin1String("fast"))
            k.fast(typed);
        else
            k.rolling(typed);
        k.pause(500);
        const auto load = cores(busy);
        XScreen::Typist typing;
        typing.play(k);
        QVERIFY(typing.waitDone());
        QTRY_COMPARE(search->DTPa[0]->date(), QDate(2025, 3, 12));
        QTest::qWait(300);
        QCOMPARE(search->DTPa[0]->date(), QDate(2025, 3, 12));
        QTRY_COMPARE(search->HFGrid->Rows(), 2);
        QCOMPARE(search->HFGrid->TextMatrix(1, 1), kBook1);
        QVERIFY(CounterDesk::cartCodes().isEmpty());
        QCOMPARE(w->TxtBar->text(), QString());
        QCOMPARE(main->statusBar()->currentMessage(), QString());
        QVERIFY2(boxes->shown.isEmpty(), qPrintable(boxes->shown.join(QLatin1Char('|'))));
        QVERIFY(search->DTPa[0]->hasFocus());
    }
};

XSCREEN_TEST_MAIN(TestDateScans)
#include "tstdb_xscreen_datescans.moc"
