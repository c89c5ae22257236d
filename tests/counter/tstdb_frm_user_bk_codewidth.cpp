// A book code is read whole at the counter's scan box: a code the width of a
// book code is rented and returned as itself, a longer code is never cut into
// another book's code (the scan box once held 13 characters, so
// "9789570000701-2" rented and returned book 9789570000701), and one wider
// than any book code is refused naming the box, with nothing put in the cart
// and nothing returned. Scanned, typed by a person and written into the box.
#include "TestShop.h"
#include "CounterDesk.h"
#include "ShopRows.h"
#include "Typing.h"

#include "core/BookCode.h"
#include "core/Clock.h"
#include "core/InputBox.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/Frm_user_bk.h"
#include "db/QueryFacade.h"
#include "db/StationLink.h"
#include "ui/WindowRegistry.h"

#include <QLineEdit>
#include <QtTest>

using namespace ShopRows;

namespace {
const QDate kToday(2026, 5, 20);
// A 13-digit book, a book whose code is as wide as a book code and begins
// with the same 13 digits, and two codes no book has: the short one with a
// suffix, and the wide one with one character more.
const QString kShort = QStringLiteral("9789570000701");
const QString kWide = kShort + QString(BookCode::kWidth - 13, QLatin1Char('5'));
const QString kSuffixed = kShort + QStringLiteral("-2");
const QString kWider = kWide + QLatin1Char('3');

enum class Typist { Scanner, Person, Written };
}  // namespace
Q_DECLARE_METATYPE(Typist)

namespace {
QString openLines()
{
    QStringList out;
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 國際書碼 FROM 外租內閱 WHERE 租況 = '已租' ORDER BY 國際書碼"));
    for (const QVariantList &row : rs.rows())
        out << row.value(0).toString();
    return out.join(QLatin1Char(' '));
}

QString messages() { return allMessages().join(QLatin1Char('\n')); }
}  // namespace

class TestFrmUserBkCodeWidth : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    Frm_user_bk *w = nullptr;

    void enter(Typist typist, const QString &code)
    {
        switch (typist) {
        case Typist::Scanner: Typing::scan(w->TxtBar, code); break;
        case Typist::Person:
            for (const QChar c : code)
                Typing::person(w->TxtBar, Qt::Key(c.unicode()), 30);
            Typing::person(w->TxtBar, Qt::Key_Return, 30);
            break;
        case Typist::Written: CounterDesk::scan(w, code); break;
        }
    }

    static void typedCodes_data()
    {
        QTest::addColumn<Typist>("typist");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("taken");    // the book the scan reaches; empty: none
        QTest::addColumn<QString>("refusal");  // in the message shown; empty: none expected
        const QString wider = BookCode::widthRefusal(QStringLiteral("F11 書碼"), kWider);
        for (const auto &[name, typist] : {std::pair{"scanned", Typist::Scanner}, {"typed", Typist::Person},
                                           {"written", Typist::Written}}) {
            const QByteArray n(name);
            QTest::newRow(n + ": a code as wide as a book code") << typist << kWide << kWide << QString();
            QTest::newRow(n + ": a short code with a suffix") << typist << kSuffixed << QString() << kSuffixed;
            QTest::newRow(n + ": one character wider than a book code") << typist << kWider << QString() << wider;
        }
    }

private slots:
    void initTestCase()
    {
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new CounterDesk::MenuStandIn; });
    }
    void init()
    {
        CounterDesk::demoCounterStaff();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(kToday, QTime(11, 0)));
        Msg::setScript(nullptr);
        InputBox::setScript(nullptr);
        CounterDesk::zeroRentMember();
        StationLink::start(shopDb().config());
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->show();
        Msg::history().clear();
    }
    void cleanup()
    {
        StationLink::stop();
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        WindowRegistry::unload(QStringLiteral("Frm_menu"));
        w = nullptr;
        Clock::reset();
        shop.reset();
    }

    void atRentOut_data() { typedCodes_data(); }
    void atRentOut()
    {
        QFETCH(Typist, typist);
        QFETCH(QString, code);
        QFETCH(QString, taken);
        QFETCH(QString, refusal);
        CounterDesk::shelfBook(kShort);
        CounterDesk::shelfBook(kWide);
        w->CMDBut_Click(0);
        QCOMPARE(w->State.ScanMode, 1);
        QVERIFY(CounterDesk::signIn(w, QStringLiteral("V1")));
        Msg::history().clear();

        enter(typist, code);
        QCOMPARE(CounterDesk::cartCodes(), taken.isEmpty() ? QStringList() : QStringList{taken});
        if (refusal.isEmpty())
            QVERIFY2(messages().isEmpty(), qPrintable(messages()));
        else
            QVERIFY2(messages().contains(refusal), qPrintable(messages()));
        QVERIFY(w->TxtBar->text().isEmpty() || w->TxtBar->text() == code);
    }

    void atDirectReturn_data() { typedCodes_data(); }
    void atDirectReturn()
    {
        QFETCH(Typist, typist);
        QFETCH(QString, code);
        QFETCH(QString, taken);
        QFETCH(QString, refusal);
        for (const QString &book : {kShort, kWide}) {
            exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 庫存) VALUES (?, ?, 0)"), {book, book.left(13)});
            CounterDesk::rentedOut(QStringLiteral("V1"), book, kToday.addDays(-2), kToday.addDays(1));
        }
        w->CMDBut_Click(6);
        QCOMPARE(w->State.ScanMode, 2);
        Msg::history().clear();

        enter(typist, code);
        QString stillOut = kShort + QLatin1Char(' ') + kWide;
        if (!taken.isEmpty())
            stillOut = kShort;
        QCOMPARE(openLines(), stillOut);
        QCOMPARE(value(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = ?"), {kShort}).toLongLong(), qint64(0));
        QCOMPARE(value(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = ?"), {kWide}).toLongLong(),
                 qint64(taken.isEmpty() ? 0 : 1));
        if (!refusal.isEmpty())
            QVERIFY2(messages().contains(refusal), qPrintable(messages()));
        // No prompt names another book's code.
        for (const QString &m : allMessages())
            QVERIFY2(!m.contains(kShort) || m.contains(code), qPrintable(m));
    }
};

QTEST_MAIN(TestFrmUserBkCodeWidth)
#include "tstdb_frm_user_bk_codewidth.moc"
