// A code at the counter's scan box as X delivers it: the real counter window
// on Xvfb with openbox, a scanner's and a fast typist's keys from XTest. A code
// longer than the scan box once held ("9789861234567-2") or one character
// wider than any book code is never cut into the book whose code it begins
// with: it is refused in one box naming it, nothing goes into the cart and
// nothing is returned.
#include "XScreen.h"

#include "BoxWatch.h"
#include "TestShop.h"
#include "CounterDesk.h"
#include "ShopRows.h"

#include "core/BookCode.h"
#include "core/Clock.h"
#include "core/InputBox.h"
#include "core/Msg.h"
#include "counter/Frm_user_bk.h"
#include "db/QueryFacade.h"
#include "db/StationLink.h"
#include "ui/TypeAhead.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

using namespace ShopRows;

namespace {
const QDateTime kNow(QDate(2026, 5, 20), QTime(10, 0));
const QString kBook = QStringLiteral("9789861234567");
const QString kSuffixed = kBook + QStringLiteral("-2");
// The 13 digits of kBook followed by kWidth - 12 fives come to kWidth + 1 characters, the
// narrowest code that is too wide, and it still begins with kBook.
const QString kWider = kBook + QString(BookCode::kWidth + 1 - 13, QLatin1Char('5'));

// Rental lines of kBook still out, whoever holds them: 1 once the return rows have set up V1's
// rental, 0 in the rent-out rows.
qint64 openLines()
{
    return count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 租況 = '已租' AND 國際書碼 = ?"), {kBook});
}
}  // namespace

// QtTest runs init() and cleanup() around each data row, so every row starts from a fresh shop and
// a newly opened counter.
class TestXScreenCodeWidth : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    // Owned by WindowRegistry: cleanup() unloads the window by name and only then clears this
    // pointer.
    Frm_user_bk *w = nullptr;
    std::unique_ptr<BoxWatch> boxes;

private slots:
    void initTestCase()
    {
        // XTest keys reach X clients only. A failure here in initTestCase() keeps all the rows
        // from running.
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
        // Scripts and history outlive a row, so they are emptied before the counter opens.
        Msg::clearScript();
        InputBox::clearScript();
        Msg::history().clear();
        CounterDesk::zeroRentMember();
        CounterDesk::shelfBook(kBook);
        StationLink::start(shopDb().config());
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->show();
        QVERIFY(XScreen::activate(w));
        // Made last, so boxes shown while the window opens are not counted among the row's own.
        boxes = std::make_unique<BoxWatch>();
    }
    void cleanup()
    {
        // The watch is null when init() gave up before reaching it.
        QVERIFY2(!boxes || boxes->left.isEmpty(), qPrintable(boxes->left.join(QLatin1Char('|'))));
        boxes.reset();
        // The link and the windows go before the shop they were started on.
        StationLink::stop();
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        WindowRegistry::unload(QStringLiteral("Frm_menu"));
        w = nullptr;
        shop.reset();
        Clock::reset();
    }

    void aLongCodeIsRefusedWhole_data()
    {
        QTest::addColumn<bool>("returning");
        QTest::addColumn<bool>("scanned");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("named");  // in the one box shown
        // The wider code must bring up this whole refusal text; for the suffixed one it is enough
        // that the box contains the code.
        const QString wider = BookCode::widthRefusal(QStringLiteral("F11 書碼"), kWider);
        for (const bool returning : {false, true})
            for (const bool scanned : {true, false}) {
                const QString how = QLatin1String(returning ? "direct return, " : "rent-out, ")
                                    + QLatin1String(scanned ? "scanned" : "typed");
                QTest::newRow(qPrintable(how + QStringLiteral(": the suffixed code"))) << returning << scanned << kSuffixed << kSuffixed;
                QTest::newRow(qPrintable(how + QStringLiteral(": one wider than a book code"))) << returning << scanned << kWider << wider;
            }
    }
    void aLongCodeIsRefusedWhole()
    {
        QFETCH(bool, returning);
        QFETCH(bool, scanned);
        QFETCH(QString, code);
        QFETCH(QString, named);
        if (returning) {
            // V1 holds the only copy, out since 19 May and due 22 May, so a code cut to kBook
            // would find a line to take back.
            exec(QStringLiteral("UPDATE 店內書籍 SET 庫存 = 0"));
            CounterDesk::rentedOut(QStringLiteral("V1"), kBook, kNow.date().addDays(-1), kNow.date().addDays(2));
            w->CMDBut_Click(6);
            QCOMPARE(w->State.ScanMode, 2);
        } else {
            // With a member signed in, a code cut to kBook would have a cart to land in.
            QVERIFY(CounterDesk::signIn(w, QStringLiteral("V1")));
        }
        QVERIFY(XScreen::activate(w));
        w->TxtBar->setFocus();
        QTRY_VERIFY(w->TxtBar->hasFocus());

        XScreen::Typist typing;
        XScreen::Keys keys;
        // The typed code brings its own Enter, while scan() is given the bare code.
        if (scanned)
            keys.scan(code);
        else
            keys.fast(code + QLatin1Char('\r'));
        // The Enter 1.5 seconds later answers the refusal box; without it the box would stay up
        // and the modal check below would fail.
        typing.play(keys.pause(1500).person(QStringLiteral("\r")));
        QVERIFY(typing.waitDone());
        QTRY_COMPARE(boxes->shown.size(), 1);
        QVERIFY2(boxes->shown.first().contains(named), qPrintable(boxes->shown.first()));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(CounterDesk::cartCodes(), QStringList());
        // Return rows keep 1 open line and stock 0; a book taken back would have closed that line.
        // Rent-out rows keep no line and stock 1.
        QCOMPARE(openLines(), qint64(returning ? 1 : 0));
        QCOMPARE(value(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = ?"), {kBook}).toLongLong(),
                 qint64(returning ? 0 : 1));
        // A refused code may go back into the box for another Enter, whole.
        QVERIFY2(w->TxtBar->text().isEmpty() || w->TxtBar->text() == code, qPrintable(w->TxtBar->text()));
    }
};

// The Q_OBJECT class sits in a .cpp, so its moc output has to be included after it.
XSCREEN_TEST_MAIN(TestXScreenCodeWidth)
#include "tstdb_xscreen_codewidth.moc"
