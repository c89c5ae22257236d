// Scans at the day member desk as X delivers them: the real counter and the
// real desk on Xvfb with openbox, keys and clicks from XTest, another member
// signed in at the counter, each case also with two busy loops on the test's
// processors. The desk has no scan box: a book scanned while its renewal or
// swap asks or counts goes whole to the counter, its Enter never brings the
// desk's member in, and a scan right behind Home lands whole in one place.
#include "XScreen.h"

#include "BoxWatch.h"
#include "CounterDesk.h"
#include "OtherStation.h"
#include "ShopRows.h"
#include "TestShop.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/InputBox.h"
#include "core/Money.h"
#include "core/Msg.h"
#include "counter/Frm_user_bk.h"
#include "db/StationLink.h"
#include "desk/Frm_user_viptemp.h"
#include "ui/FlexGrid.h"
#include "ui/TypeAhead.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>

using namespace ShopRows;

namespace {
const QDateTime kNow(QDate(2026, 5, 20), QTime(10, 0));
const QString kDesk = QStringLiteral("Frm_user_viptemp");
const QString kBook1 = QStringLiteral("9789861234567");  // on the shelf, scanned for the counter's member
const QString kOld = QStringLiteral("9789865550001");    // the desk member's rented copy
const QString kNew = QStringLiteral("9789865550002");    // the copy the swap gives instead

QString day(int offset) { return Clock::dateText(kNow.date().addDays(offset)); }

Frm_user_viptemp *desk() { return WindowRegistry::find<Frm_user_viptemp>(kDesk); }

QString oldLine(const QString &column)
{
    return shopDb().scalar(QStringLiteral("SELECT %1 FROM 外租內閱 WHERE 卡號 = 'V1'").arg(column)).toString();
}
}  // namespace

class TestDeskXScans : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    Frm_user_bk *w = nullptr;
    std::unique_ptr<BoxWatch> boxes;

    static void busyOrNot()
    {
        QTest::addColumn<bool>("busy");
        QTest::newRow("quiet") << false;
        QTest::newRow("busy cores") << true;
    }
    static std::unique_ptr<XScreen::BusyCores> cores(bool busy)
    {
        return busy ? std::make_unique<XScreen::BusyCores>() : nullptr;
    }
    void atTheScanBox()
    {
        QVERIFY(XScreen::activate(w));
        w->TxtBar->setFocus();
        QTRY_VERIFY(w->TxtBar->hasFocus());
    }
    // The desk opened by Home, its list read, V1 picked and its rented list
    // on, the line's renewal read.
    void deskOnTheRentedLine()
    {
        atTheScanBox();
        XScreen::Typist typing;
        typing.play(XScreen::Keys().key(Qt::Key_Home));
        QVERIFY(typing.waitDone());
        QTRY_VERIFY_WITH_TIMEOUT(desk() && desk()->HFGrid->Rows() > 1 && !desk()->reading(), 10000);
        Frm_user_viptemp *d = desk();
        int row = -1;
        for (int r = 1; r < d->HFGrid->Rows(); ++r)
            if (d->HFGrid->TextMatrix(r, 4) == QLatin1String("V1"))
                row = r;
        QVERIFY(row > 0);
        d->HFGrid->setRow(row);
        d->PickMember(row);
        QTRY_VERIFY_WITH_TIMEOUT(!d->reading() && d->CdBut[0]->isEnabled(), 10000);
        d->CdBut_Click(0);
        d->HFGrida->setRow(1);
        d->FillBookPanel();
        QTRY_VERIFY_WITH_TIMEOUT(!d->reading() && d->Cmdk->isEnabled(), 10000);
        QVERIFY(XScreen::activate(d));
        boxes->shown.clear();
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
        // V1 (the desk's member) a points member with a book out; V2 (the
        // counter's) a zero-rent member who may rent the book on the shelf.
        CounterDesk::zeroRentMember();
        exec(QStringLiteral("UPDATE 客戶資料 SET 類別 = '點數' WHERE 卡號 = 'V1'"));
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES ('V1', 1000)"));
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密, 限本) VALUES ('V2', '李華', '零租', 0, 10)"));
        CounterDesk::shelfBook(kBook1);
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 庫存, 書況) VALUES (?, '火影', 0, 0), (?, '火影', 1, 0)"),
             {kOld, kNew});
        exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 租況, 卡號, 國際書碼, 書名, 租金, 集數, 限還日期, 限還書箱) "
                            "VALUES (?, '已租', 'V1', ?, '火影', ?, ?, ?, ?)"),
             {day(-7), kOld, Money::whole(3).toColumn(), Money::whole(2).toColumn(), day(1), day(-1)});
        exec(QStringLiteral("INSERT INTO 租還會員記錄 (日期, 租況, 姓名, 卡號) VALUES (?, '外租 點數', '王明', 'V1')"),
             {day(0) + QStringLiteral(" 09:30:00")});
        StationLink::start(shopDb().config());
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->show();
        QVERIFY(XScreen::activate(w));
        w->Txt[1]->setText(QStringLiteral("V2"));
        w->Txt_KeyDown(1, 13, 0);
        QCOMPARE(w->signedInCard(), QStringLiteral("V2"));
        boxes = std::make_unique<BoxWatch>();
    }
    void cleanup()
    {
        QVERIFY2(!boxes || boxes->left.isEmpty(), qPrintable(boxes->left.join(QLatin1Char('|'))));
        boxes.reset();
        WindowRegistry::unload(kDesk);
        StationLink::stop();
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        WindowRegistry::unload(QStringLiteral("Frm_menu"));
        w = nullptr;
        shop.reset();
        Clock::reset();
    }

    // 手動續租 or 手動換書 on V1's line, a book scanned for V2 during the
    // question or the counting box (another station holding the line), a
    // person answering each box: the desk's posting is done, the book in V2's
    // cart, V2 still the counter's member, the desk open with the focus, and
    // no box but the desk's own.
    void aScanDuringTheDesksPostingIsTheCounters_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("swap");
        QTest::addColumn<int>("holdMs");  // another station holds the line this long (0: none)
        QTest::addColumn<int>("boxes");   // the desk's boxes the clerk answers
        for (const bool busy : {false, true}) {
            const char *b = busy ? " busy cores" : "";
            QTest::addRow("renewal: a scan in its question%s", b) << busy << false << 0 << 1;
            QTest::addRow("renewal: a scan in its counting box%s", b) << busy << false << 2500 << 1;
            QTest::addRow("swap: a scan in its question%s", b) << busy << true << 0 << 3;
            QTest::addRow("swap: a scan in its counting box%s", b) << busy << true << 4500 << 3;
        }
    }
    void aScanDuringTheDesksPostingIsTheCounters()
    {
        QFETCH(bool, busy);
        QFETCH(bool, swap);
        QFETCH(int, holdMs);
        QFETCH(int, boxes);
        deskOnTheRentedLine();
        Frm_user_viptemp *d = desk();
        // The button clicked has the focus.
        GlossButton *button = swap ? d->Cmdchgbk : d->Cmdk;
        button->setFocus();
        QTRY_VERIFY(button->hasFocus());
        // The clerk reads each box before the keys meant for it, however long
        // a busy machine takes to show it: each box's keys start as it comes
        // up (the question, 手動換書's code box, its confirm, 已更換成功!!; never
        // the counting box, which is not the clerk's to answer).
        QList<XScreen::Keys> perBox;
        if (holdMs == 0)
            perBox << XScreen::Keys().pause(700).scan(kBook1).pause(800).person(QStringLiteral("\r"));
        else
            perBox << XScreen::Keys().pause(700).person(QStringLiteral("\r"));
        if (swap) {
            perBox << XScreen::Keys().pause(900).scan(kNew);  // the new copy
            perBox << XScreen::Keys().pause(900).person(QStringLiteral("\r"));  // its confirm
            if (holdMs > 0)
                perBox.last().pause(900).scan(kBook1);
            perBox << XScreen::Keys().pause(900).person(QStringLiteral("\r"));  // 已更換成功!!
        } else if (holdMs > 0) {
            perBox.last().pause(900).scan(kBook1);
        }
        const auto load = cores(busy);
        XScreen::Typist typing;
        QPointer<QWidget> answered;
        int next = 0;
        QTimer reader;
        reader.setInterval(20);
        connect(&reader, &QTimer::timeout, this, [&] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box || box == answered || box->objectName() == QLatin1String("PostingWait") || typing.playing())
                return;
            answered = box;
            typing.play(perBox.at(next));
            if (++next == perBox.size())
                reader.stop();
        });
        const auto clickAndType = [&] {
            bool clicked = false;
            QTimer::singleShot(0, d, [&] {
                reader.start();
                swap ? d->Cmdchgbk_Click() : d->Cmdk_Click();
                clicked = true;
            });
            QTRY_VERIFY_WITH_TIMEOUT(clicked, 20000);
            QTRY_VERIFY_WITH_TIMEOUT(next == perBox.size(), 20000);
            QVERIFY(typing.waitDone());
            QTest::qWait(1500);
        };
        if (holdMs > 0) {
            OtherStation other;
            other.run(QStringLiteral("UPDATE 外租內閱 SET 數量 = 數量 WHERE 卡號 = 'V1'"), {}, clickAndType, holdMs);
            QCOMPARE(other.error, QString());
        } else {
            clickAndType();
        }
        QTRY_COMPARE(CounterDesk::cartCodes(), QStringList{kBook1});
        QVERIFY(!QApplication::activeModalWidget());
        if (swap)
            QCOMPARE(oldLine(QStringLiteral("國際書碼")), kNew);
        else
            QVERIFY2(oldLine(QStringLiteral("限還日期")) > day(1), qPrintable(oldLine(QStringLiteral("限還日期"))));
        QCOMPARE(w->signedInCard(), QStringLiteral("V2"));
        QVERIFY(w->nextCustomerCodes().isEmpty());
        QCOMPARE(w->TxtBar->text(), QString());
        QVERIFY(WindowRegistry::isLoaded(kDesk) && desk()->isVisible());
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == desk());
        const QStringList shown = this->boxes->shown;
        QVERIFY2(shown.size() == boxes && !shown.join(QLatin1Char('|')).contains(kBook1),
                 qPrintable(shown.join(QLatin1Char('|'))));
    }

    // What a person types into the desk's remark box, at every typist's
    // speed, lands there as typed; nothing reaches the counter.
    void aPersonsKeysAtTheDeskStayThere_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("typist");
        for (const bool busy : {false, true})
            for (const char *t : {"person", "fast", "rolling"})
                QTest::addRow("%s%s", t, busy ? " busy cores" : "") << busy << QString::fromLatin1(t);
    }
    void aPersonsKeysAtTheDeskStayThere()
    {
        QFETCH(bool, busy);
        QFETCH(QString, typist);
        deskOnTheRentedLine();
        Frm_user_viptemp *d = desk();
        QTRY_VERIFY(d->TxtUser->isEnabled());
        d->TxtUser->clear();
        d->TxtUser->setFocus();
        QTRY_VERIFY(d->TxtUser->hasFocus());
        const QString typed = QStringLiteral("regular 42 card");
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
        QTRY_COMPARE(d->TxtUser->text(), typed);
        QTest::qWait(300);
        QCOMPARE(d->TxtUser->text(), typed);
        QVERIFY(CounterDesk::cartCodes().isEmpty());
        QCOMPARE(w->TxtBar->text(), QString());
        QVERIFY(boxes->shown.isEmpty());
        QVERIFY(d->TxtUser->hasFocus());
    }

    // Home at the counter, a book scanned 0, 40 or 80 ms behind it: the whole
    // code in V2's cart, nothing said, the desk open, V2 still signed in.
    void homeThenAScan_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<int>("afterMs");
        for (const bool busy : {false, true})
            for (const int after : {0, 40, 80})
                QTest::addRow("%d ms%s", after, busy ? " busy cores" : "") << busy << after;
    }
    void homeThenAScan()
    {
        QFETCH(bool, busy);
        QFETCH(int, afterMs);
        atTheScanBox();
        const auto load = cores(busy);
        XScreen::Typist typing;
        typing.play(XScreen::Keys().key(Qt::Key_Home).pause(afterMs).scan(kBook1).pause(1500));
        QVERIFY(typing.waitDone());
        QTRY_COMPARE(CounterDesk::cartCodes(), QStringList{kBook1});
        QTRY_VERIFY(desk() && desk()->isVisible());
        QTest::qWait(300);
        QCOMPARE(CounterDesk::cartCodes(), QStringList{kBook1});
        QVERIFY2(boxes->shown.isEmpty(), qPrintable(boxes->shown.join(QLatin1Char('|'))));
        QCOMPARE(w->signedInCard(), QStringLiteral("V2"));
        QCOMPARE(w->TxtBar->text(), QString());
        QVERIFY(w->nextCustomerCodes().isEmpty());
        QVERIFY(!QApplication::activeModalWidget());
    }
};

XSCREEN_TEST_MAIN(TestDeskXScans)
#include "tstdb_desk_xscans.moc"
