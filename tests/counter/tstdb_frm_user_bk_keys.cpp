// Keys at the counter as a keyboard and a scanner deliver them: typed ahead
// while the counter is still handling an earlier Enter, each key reaching the
// box that has the focus when the event loop gets to it. Every scan and card
// lands in the order typed; the confirm key works again after a refusal.
#include "TestShop.h"
#include "CounterDesk.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/CounterCart.h"
#include "counter/Frm_user_bk.h"
#include "db/QueryFacade.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest>

using namespace ShopRows;

namespace {
const QDateTime kNow(QDate(2026, 5, 20), QTime(10, 0));
const QString kBook1 = QStringLiteral("9789861234567");
const QString kBook2 = QStringLiteral("9789867654321");

// Keys queued now and handed, one by one as the event loop reaches them, to
// the widget that has the focus at that moment, as the window system does.
class TypedAhead : public QObject {
public:
    explicit TypedAhead(QWidget *window) : m_window(window) {}

    void type(const QString &text)
    {
        for (const QChar c : text)
            post(Qt::Key(c.toUpper().unicode()), Qt::NoModifier, QString(c));
    }
    void enter(Qt::KeyboardModifiers m = Qt::NoModifier) { post(Qt::Key_Return, m, QStringLiteral("\r")); }

    // Runs the event loop until every queued key was delivered.
    void deliver()
    {
        for (int round = 0; m_waiting > 0 && round < 1000; ++round)
            QCoreApplication::processEvents();
    }

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != kType)
            return QObject::event(e);
        const auto *k = static_cast<const Key *>(e);
        --m_waiting;
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window->focusWidget();
        if (target) {
            QKeyEvent press(QEvent::KeyPress, k->key, k->modifiers, k->text);
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, k->key, k->modifiers, k->text);
            QApplication::sendEvent(target, &release);
        }
        return true;
    }

private:
    static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 91);
    struct Key : QEvent {
        Key(int k, Qt::KeyboardModifiers m, const QString &t) : QEvent(kType), key(k), modifiers(m), text(t) {}
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    void post(int key, Qt::KeyboardModifiers m, const QString &text)
    {
        ++m_waiting;
        QCoreApplication::postEvent(this, new Key(key, m, text));
    }
    QWidget *m_window;
    int m_waiting = 0;
};

void book(const QString &code)
{
    exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 店內書碼, 書名, 集數, 類別, 櫃位, 庫存, 建檔日期, 定價, 折扣, 書況, "
                        "借出, 年禁) VALUES (?, ?, ?, 1, '漫畫', 'A1', 1, '2025-01-01', 18000, 0, 0, -1, 0)"),
         {code, code, QStringLiteral("書") + code});
}

// The cart's codes, oldest first.
QStringList cart()
{
    QStringList out;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 國際書碼 FROM ") + CounterCart::table()
                                       + QStringLiteral(" ORDER BY rid"));
    for (; !rs.isEOF(); rs.MoveNext())
        out << rs.text(QStringLiteral("國際書碼"));
    return out;
}

qint64 rentals()
{
    return count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 卡號 = 'V1'"));
}
}  // namespace

class TestFrmUserBkKeys : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    Frm_user_bk *w = nullptr;

    void signIn()
    {
        w->Txt[1]->setText(QStringLiteral("V1"));
        w->Txt_KeyDown(1, 13, 0);
        QCOMPARE(w->signedInCard(), QStringLiteral("V1"));
    }

private slots:
    void initTestCase()
    {
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new CounterDesk::MenuStandIn; });
    }
    void init()
    {
        resetRecords();
        StaffSession.account = StaffSessionRecord::Account::Demo;
        StaffSession.U.fill(-1);
        ShopSettings.DepositRate = 0;
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(kNow);
        Msg::setScript(nullptr);
        Msg::history().clear();
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密, 限本) VALUES ('V1', '王明', '零租', 0, 10)"));
        exec(QStringLiteral("INSERT INTO 租書設定 (會員類別, 書籍類別, 書價, 預繳金額, 新舊, 新限還, 外租, 內閱, 舊外租, 舊內閱) "
                            "VALUES ('零租', '全部', 0, 0, 0, 0, 1000, 1000, 1000, 1000)"));
        exec(QStringLiteral("INSERT INTO 還書設定 (會員類別, 書籍類別, 書數N1, 書數N2, 限天, 書箱, 續租, 次數, 停租, 次新) "
                            "VALUES ('零租', '全部', 1, 30, 3, 0, 0, 0, 0, 0)"));
        book(kBook1);
        book(kBook2);
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    void cleanup()
    {
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        WindowRegistry::unload(QStringLiteral("Frm_menu"));
        w = nullptr;
        shop.reset();
        Clock::reset();
    }

    // Two scanner bursts queued before the first Enter is handled.
    void twoScansTypedAheadBothReachTheCart()
    {
        signIn();
        w->TxtBar->setFocus();
        Msg::history().clear();
        TypedAhead keys(w);
        keys.type(kBook1);
        keys.enter();
        keys.type(kBook2);
        keys.enter();
        keys.deliver();
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(cart(), (QStringList{kBook1, kBook2}));
        QCOMPARE(w->TxtBar->text(), QString());
    }

    // A card, its Enter and a book burst typed into an idle counter: the card
    // box gets the card alone, the book the scan box.
    void cardThenScanLandInOrder()
    {
        w->Txt[1]->setFocus();
        TypedAhead keys(w);
        keys.type(QStringLiteral("V1"));
        keys.enter();
        keys.type(kBook1);
        keys.enter();
        keys.deliver();
        QCOMPARE(w->signedInCard(), QStringLiteral("V1"));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("V1"));
        QCOMPARE(cart(), QStringList{kBook1});
    }

    // A deposit refused at the confirm: the message, nothing posted; the
    // confirm key, pressed again with a right deposit, posts the cart.
    void confirmKeyWorksAfterARefusal_data()
    {
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<QString>("message");
        QTest::newRow("out of range") << "100000000" << "F9押金：金額超出範圍 (最多 99999999.99)!!";
        QTest::newRow("negative") << "-5" << "租書押金不得小於 0 ";
    }
    void confirmKeyWorksAfterARefusal()
    {
        QFETCH(QString, deposit);
        signIn();
        CounterDesk::scan(w, kBook1);
        QCOMPARE(cart(), QStringList{kBook1});
        w->Txt[28]->setText(deposit);
        Msg::history().clear();
        TypedAhead keys(w);
        keys.enter(Qt::ShiftModifier);
        keys.deliver();
        QTEST(lastMessage(), "message");
        QCOMPARE(rentals(), qint64(0));
        QCOMPARE(cart(), QStringList{kBook1});
        // Twice: a second refusal leaves the key working too.
        keys.enter(Qt::ShiftModifier);
        keys.deliver();
        QCOMPARE(rentals(), qint64(0));
        w->Txt[28]->setText(QStringLiteral("0"));
        keys.enter(Qt::ShiftModifier);
        keys.deliver();
        QCOMPARE(rentals(), qint64(1));
        QCOMPARE(cart(), QStringList());
    }
};

QTEST_MAIN(TestFrmUserBkKeys)
#include "tstdb_frm_user_bk_keys.moc"
