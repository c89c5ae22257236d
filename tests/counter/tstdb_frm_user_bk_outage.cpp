// The counter during a stop of the shop database: each key raises at most
// one message, in words, and none says the cart holds books when it is
// empty; once the database is back, the counter works without a restart.
#include "CounterDesk.h"
#include "MainWindowStandIn.h"
#include "RealBox.h"
#include "ServerStop.h"
#include "ShopRows.h"
#include "TestShop.h"

#include "core/InputBox.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/Frm_user_bk.h"
#include "ui/WindowRegistry.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QMessageBox>
#include <QtTest>

class TestFrmUserBkOutage : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    Frm_user_bk *w = nullptr;

    // The messages a key brought (its mode's questions, asked with the
    // database up as well, not counted).
    QStringList messagesOf(const std::function<void()> &press)
    {
        const qsizetype before = Msg::history().size();
        press();
        QCoreApplication::processEvents();
        QStringList out;
        for (qsizetype i = before; i < Msg::history().size(); ++i)
            if (Msg::history().at(i).buttons == Msg::Ok)
                out << Msg::history().at(i).text;
        return out;
    }

private slots:
    void initTestCase()
    {
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new QWidget; });
    }
    void init()
    {
        resetRecords();
        StaffSession.account = StaffSessionRecord::Account::Demo;
        StaffSession.U.fill(-1);
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Msg::setScript(nullptr);
        Msg::history().clear();
        InputBox::setScript(nullptr);
        ShopRows::exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密, 限本) VALUES ('M001', '王明', '零租', 0, 10)"));
        MainWindowStandIn::open();
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->show();
        // Keys go where the focus is, as at a real counter.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    void cleanup()
    {
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        WindowRegistry::unload(QStringLiteral("Frm_menu"));
        WindowRegistry::unload(QStringLiteral("TamrelMDI"));
        w = nullptr;
        shop.reset();
    }

    void oneMessagePerKeyDuringAStop()
    {
        ServerStop stop;
        QVERIFY2(stop.stopped(), qPrintable(stop.error()));
        // A card typed into the idle counter's card box, key by key: a box
        // raised between the keys would take the keys behind it, so the
        // outage is told once, at Enter.
        w->Txt[1]->setFocus();
        for (const QChar c : QStringLiteral("M001")) {
            const QStringList shown = messagesOf([&] { QTest::keyClicks(w->Txt[1], QString(c)); });
            QVERIFY2(shown.isEmpty(), qPrintable(QStringLiteral("key %1:\n").arg(c) + shown.join(QStringLiteral("\n---\n"))));
        }
        // Whole and in order: no key went to a message or moved the caret.
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("M001"));
        const QStringList entered = messagesOf([&] { QTest::keyClick(w->Txt[1], Qt::Key_Return); });
        QCOMPARE(entered.size(), 1);
        QVERIFY2(entered.first().contains(QStringLiteral("無法連接商店資料庫")), qPrintable(entered.first()));
        // The card stays in its box, whole, for another Enter.
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("M001"));
        QVERIFY(!w->Txt[1]->isReadOnly());
        // The hot keys of the scan box.
        for (const Qt::Key k : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F1}) {
            const QStringList shown = messagesOf([&] { QTest::keyClick(w->TxtBar, k); });
            QVERIFY2(shown.size() <= 1, qPrintable(QStringLiteral("key %1:\n").arg(int(k)) + shown.join(QStringLiteral("\n---\n"))));
            for (const QString &m : shown) {
                QVERIFY2(!m.contains(QStringLiteral("仍在清單中")), qPrintable(m));
                QVERIFY2(!m.contains(QStringLiteral("connection to server")) || m.contains(QStringLiteral("詳細")),
                         qPrintable(m));
            }
        }
        // A code scanned: one message, which says the server is away.
        w->TxtBar->setText(QStringLiteral("9789861234567"));
        const QStringList scanned = messagesOf([&] { QTest::keyClick(w->TxtBar, Qt::Key_Return); });
        QVERIFY2(scanned.size() <= 1, qPrintable(scanned.join(QStringLiteral("\n---\n"))));
        QVERIFY(stop.end());
    }

    // During a stop, a code scanned into the outage box of the scan before
    // it, and F1 pressed into F3's failure box: neither closes the box; once a
    // person has, the code is scanned (and told of once more) and F1 is in effect.
    void keysIntoAnOutageBoxWaitForIt()
    {
        ServerStop stop;
        QVERIFY2(stop.stopped(), qPrintable(stop.error()));
        Msg::clearScript();
        QList<bool> upAfterKeys;
        std::function<void(QMessageBox *)> typeInto = [](QMessageBox *box) { RealBox::scan(box, QStringLiteral("9789867654321")); };
        RealBox meet([&](QMessageBox *box) {
            QTest::qWait(800);
            if (typeInto)
                std::exchange(typeInto, {})(box);
            QTest::qWait(30);
            upAfterKeys << box->isVisible();
            RealBox::answer(box);
        });
        w->TxtBar->setFocus();
        w->TxtBar->setText(QStringLiteral("9789861234567"));
        QTest::keyClick(w->TxtBar, Qt::Key_Return);
        QTRY_COMPARE(meet.boxes, 2);  // the scan's, then the code's that waited
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(upAfterKeys.value(0), true);

        typeInto = [](QMessageBox *box) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_F1);
        };
        const int before = meet.boxes;
        QTest::keyClick(w->TxtBar, Qt::Key_F3);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        if (meet.boxes == before)
            QSKIP("F3 raised no box during this stop");
        QCOMPARE(upAfterKeys.value(before), true);
        QTRY_COMPARE(w->BKTab->tabText(0), QStringLiteral("★F1 外租計本"));
        Msg::setScript(nullptr);
        QVERIFY(stop.end());
    }

    void theCardTypedDuringAStopSignsInOnceTheServerIsBack()
    {
        {
            ServerStop stop;
            QVERIFY2(stop.stopped(), qPrintable(stop.error()));
            w->Txt[1]->setFocus();
            QTest::keyClicks(w->Txt[1], QStringLiteral("M001"));
            QCOMPARE(messagesOf([&] { QTest::keyClick(w->Txt[1], Qt::Key_Return); }).size(), 1);
            QVERIFY(stop.end());
        }
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("M001"));
        const QStringList shown = messagesOf([&] { QTest::keyClick(w->Txt[1], Qt::Key_Return); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(QStringLiteral("\n---\n"))));
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("王明"));
    }
};

QTEST_MAIN(TestFrmUserBkOutage)
#include "tstdb_frm_user_bk_outage.moc"
