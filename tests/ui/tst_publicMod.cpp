// Key filters, automatic codes, text checks, the ID number check, the TCP test,
// the e-mail check and the pseudo-modal hand-over.
#include "TestShop.h"

#include "core/Msg.h"
#include "ui/WindowRegistry.h"
#include "core/EmailAddress.h"
#include "ui/publicMod.h"
#include "core/Codes.h"
#include "core/IdNumber.h"
#include "io/modPing.h"

#include <QLineEdit>
#include <QTcpServer>
#include <QtTest>

namespace {
// The hand-over test opens both by name: this one plays the counter, the other the child.
class Frm_user_bk : public QWidget {};
class Frm_child_probe : public QWidget {};
REGISTER_WINDOW(Frm_user_bk);
REGISTER_WINDOW(Frm_child_probe);
}  // namespace

// Most tests here are tables around one call with no state between rows; the hand-over test at the
// end instead works on the shared window registry and has to leave it as it found it.
class TestPublicMod : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Msg::setScript(nullptr);
        // The e-mail rows count the history's entries, so none may be left from an earlier row.
        Msg::history().clear();
    }
    void cleanup() { Msg::clearScript(); }

    void upperKeyAscii_data()
    {
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("expected");
        QTest::newRow("a") << 97 << 65;
        QTest::newRow("z") << 122 << 90;
        QTest::newRow("A stays") << 65 << 65;
        QTest::newRow("digit stays") << 48 << 48;
        // 96 and 123 lie just outside the letters 97 to 122, so a bound off by one shows here and
        // in the next row.
        QTest::newRow("backquote before a") << 96 << 96;
        QTest::newRow("brace after z") << 123 << 123;
        QTest::newRow("Enter") << 13 << 13;
    }
    void upperKeyAscii()
    {
        QFETCH(int, typed);
        // The key is changed in place: typed holds the result from here on.
        publicMod::UpperKeyAscii(typed);
        QTEST(typed, "expected");
    }

    void codeBoxUpperCasesAndKeepsInputMethodOff()
    {
        QLineEdit box;
        publicMod::MakeCodeBox(&box);
        QTest::keyClicks(&box, QStringLiteral("ab1z"));
        QCOMPARE(box.text(), QStringLiteral("AB1Z"));
        QVERIFY(!box.testAttribute(Qt::WA_InputMethodEnabled));
        // Switching off twice never switches on again.
        publicMod::ImeOff(&box);
        publicMod::ImeOff(&box);
        QVERIFY(!box.testAttribute(Qt::WA_InputMethodEnabled));
        // A box made editable again (which turns the method on) is switched off on focus.
        box.setReadOnly(true);
        box.setReadOnly(false);
        // Sent straight to the box, so the check needs neither a shown window nor the real focus.
        QFocusEvent focus(QEvent::FocusIn);
        QCoreApplication::sendEvent(&box, &focus);
        QVERIFY(!box.testAttribute(Qt::WA_InputMethodEnabled));
    }

    void nextCode_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no card yet") << QString() << "V" << 9 << "V000000001";
        QTest::newRow("next of 123") << "V000000123" << "V" << 9 << "V000000124";
        QTest::newRow("carry") << "V000000999" << "V" << 9 << "V000001000";
        // Nine digits are a least width: 999999999 + 1 is written out with all ten.
        QTest::newRow("series used up grows a digit") << "V999999999" << "V" << 9 << "V1000000000";
        // The part after the prefix, ABC000001, begins with a letter, so it reads as 0 and the
        // next number is 1.
        QTest::newRow("letters in the number read as 0") << "VABC000001" << "V" << 9 << "V000000001";
        // 00012X456 is read up to the X as 12, which gives 13.
        QTest::newRow("number up to the first letter") << "V00012X456" << "V" << 9 << "V000000013";
        QTest::newRow("blanks before the number") << "V  0000012" << "V" << 9 << "V000000013";
        // A code must have the prefix's length plus the digits, here 1 + 9 = 10 characters; V12
        // has three, so its 12 is ignored and the series begins at 1.
        QTest::newRow("wrong length restarts") << "V12" << "V" << 9 << "V000000001";
        QTest::newRow("head kept, upper-cased") << "v000000009" << "V" << 9 << "V000000010";
        QTest::newRow("prefix of three") << "ABC0041" << "ABC" << 4 << "ABC0042";
        QTest::newRow("lower prefix upper-cased") << QString() << "b" << 4 << "B0001";
        // Without a prefix the whole code is the number: 99 + 1, filled up to four digits.
        QTest::newRow("no prefix") << "0099" << QString() << 4 << "0100";
    }
    void nextCode()
    {
        QFETCH(QString, last);
        QFETCH(QString, prefix);
        QFETCH(int, digits);
        QFETCH(QString, expected);
        // Both functions have to give the same code for the same row.
        QCOMPARE(Codes::NextVipCode(last, prefix, digits), expected);
        QCOMPARE(Codes::NextBkCode(last, prefix, digits), expected);
    }

    void nextFreeCodeNeverProposesAStoredCode_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("expected");
        // Nine letters read as 0, so the first proposal is V000000001; that and the next two are
        // stored, which leaves 4.
        QTest::newRow("restart at 1 skips the stored ones")
            << "VABCDEFGHI" << QStringList{"V000000001", "V000000002", "V000000003"} << "V000000004";
        // The search goes on counting past nine digits instead of starting again at 1.
        QTest::newRow("grown code already stored")
            << "V999999999" << QStringList{"V1000000000", "V1000000001"} << "V1000000002";
        QTest::newRow("free at once") << "V000000007" << QStringList{"V000000007"} << "V000000008";
    }
    void nextFreeCodeNeverProposesAStoredCode()
    {
        QFETCH(QString, last);
        QFETCH(QStringList, stored);
        // The function learns what is stored only through this callback, so a plain list is enough
        // here.
        const QString code = Codes::nextFreeCode(last, QStringLiteral("V"), 9,
                                                     [&](const QString &c) { return stored.contains(c); });
        QTEST(code, "expected");
    }

    void checkIdNumber_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("message");
        const QString right = QStringLiteral("身分證正確!!");
        // The letter A counts 10, giving 1 + 0 x 9 = 1. The digits 1 to 8 weighted 8 down to 1 add
        // 120 and the last digit 9, together 130, a multiple of 10 as required.
        QTest::newRow("valid") << "A123456789" << true << right;
        QTest::newRow("lower case letter") << "a123456789" << true << right;
        QTest::newRow("W counts 32") << "W123456789" << true << right;
        QTest::newRow("I counts 34") << "I212345671" << true << right;
        QTest::newRow("O counts 35") << "O100000004" << true << right;
        QTest::newRow("Z second digit 2") << "Z298765438" << true << right;
        QTest::newRow("nine characters") << "A12345678" << false << "身份證必須是十碼!";
        QTest::newRow("eleven characters") << "A1234567890" << false << "身份證必須是十碼!";
        QTest::newRow("empty") << QString() << false << "身份證必須是十碼!";
        // Ten characters long, so the length passes and the first character is what gets refused.
        QTest::newRow("digit first") << "1123456789" << false << "身份證第一碼必須是英文字母!";
        QTest::newRow("second not 1 or 2") << "A323456789" << false << "身分證第二碼只能是數字 1(男) 或 2(女)!";
        QTest::newRow("letter in the digits") << "A12345678X" << false << "身分證第三碼至第十碼不是全部為數字!";
        // Same number as the valid row but ending in 8: the sum is 129, no multiple of 10.
        QTest::newRow("check digit wrong") << "A123456788" << false << "身分證輸入錯誤，請再檢查!";
    }
    void checkIdNumber()
    {
        QFETCH(QString, id);
        const QString before = id;
        // Starts with a text no row expects, so a call that left the message alone would fail.
        QString message = QStringLiteral("old");
        QTEST(IdNumber::CheckIDNumber(id, message), "valid");
        QTEST(message, "message");
        // The caller's text must stay as typed; the lower case row would show it if the letter
        // were raised in place.
        QCOMPARE(id, before);
    }

    void tcpConnectNeedsAnEstablishedConnection()
    {
        QTcpServer server;
        // With no port given the system picks a free one, which is read back below; a fixed number
        // could clash with another program.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const QString port = QString::number(server.serverPort());
        // The system completes the connection for a listening socket, so the server need not
        // accept it first.
        QVERIFY(modPing::TestTcpConnect(QStringLiteral("127.0.0.1"), port));
        // The port number is still known but nobody listens on it now, so the next try is refused.
        server.close();
        QVERIFY(!modPing::TestTcpConnect(QStringLiteral("127.0.0.1"), port));  // refused
        QVERIFY(!modPing::TestTcpConnect(QString(), QStringLiteral("1433")));
        QVERIFY(!modPing::TestTcpConnect(QStringLiteral("127.0.0.1"), QStringLiteral("abc")));
        QVERIFY(!modPing::TestTcpConnect(QStringLiteral("127.0.0.1"), QStringLiteral("0")));
    }

    void isValidEmail_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("box");
        QTest::newRow("plain") << "shop@example.com" << true << QString();
        QTest::newRow("country domain") << "a.b@mail.example.com.tw" << true << QString();
        QTest::newRow("info") << "x@y.info" << true << QString();
        QTest::newRow("dotted address") << "x@192.168.1.2" << true << QString();
        QTest::newRow("empty") << "" << false << QString();
        QTest::newRow("blanks only") << "   " << false << QString();
        QTest::newRow("blank inside names its place")
            << "a b@x.com" << false << "Mail:a b@x.com\n第2碼發是錯誤!!請調整";
        QTest::newRow("comma") << "ab@x,com" << false << "Mail:ab@x,com\n第5碼發是錯誤!!請調整";
        QTest::newRow("no at") << "shop.example.com" << false << QString();
        QTest::newRow("at first") << "@example.com" << false << QString();
        QTest::newRow("two at") << "a@b@example.com" << false << QString();
        QTest::newRow("no dot in domain") << "a@localhost" << false << QString();
        // The first number of a dotted address may go up to 239, the others up to 255.
        QTest::newRow("first number above 239") << "a@240.1.1.1" << false << QString();
        QTest::newRow("number above 255") << "a@1.2.3.256" << false << QString();
        QTest::newRow("unknown top level") << "a@example.comm" << false << QString();
        QTest::newRow("dot at the end") << "a@example." << false << QString();
    }
    void isValidEmail()
    {
        QFETCH(QString, address);
        QFETCH(QString, box);
        QString reason;
        QTEST(basIsValidEmailAddress::IsValidEmail(address, &reason), "valid");
        QFETCH(bool, valid);
        // A reason is given exactly when the address is refused, also in the rows that show no
        // message.
        QCOMPARE(reason.isEmpty(), valid);
        // Only a blank inside or a comma brings up a message; the other refusals are told through
        // reason alone.
        QCOMPARE(Msg::history().size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty())
            QCOMPARE(Msg::history().first().text, box);
    }

    void childFormDisablesAndEnablesTheCounterAndTheOpener()
    {
        // Must be loaded before the child is shown: ShowChildForm is handed only the opener, yet
        // the counter has to be disabled too.
        QWidget *counter = WindowRegistry::window(QStringLiteral("Frm_user_bk"));
        QVERIFY(counter);
        QWidget opener;
        QWidget *child = publicMod::ShowChildForm(&opener, QStringLiteral("Frm_child_probe"));
        QVERIFY(child);
        QVERIFY(child->isVisible());
        QVERIFY(!opener.isEnabled());
        QVERIFY(!counter->isEnabled());
        // Asked again, the open child is shown again, not made twice.
        QCOMPARE(publicMod::ShowChildForm(&opener, QStringLiteral("Frm_child_probe")), child);
        QCOMPARE(WindowRegistry::loaded().count(QStringLiteral("Frm_child_probe")), 1);

        publicMod::CloseChildForm(&opener, child);
        QVERIFY(opener.isEnabled());
        QVERIFY(counter->isEnabled());
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_child_probe")));
        // The registry outlives this test, so the counter is taken out again.
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
    }
};

QTEST_MAIN(TestPublicMod)
#include "tst_publicMod.moc"
