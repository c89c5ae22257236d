// The e-mail sender against a loopback SMTP server: what MAILSSL selects, the
// login going only over TLS when the server offers it, the Chinese subject and
// body as received, a refused recipient named while the others arrive.
#include "SmtpServer.h"

#include "io/MailSender.h"

#include <QTcpServer>
#include <QtTest>

namespace {

// Sends messages through MailSender::send to a server on loopback, then compares what arrived, or
// the error text when the send must fail. account() builds the settings by way of fromSettings and
// points them at the running server, and START launches that server in the TLS mode under test. A
// test that looks at received() stops the server first. The URL and caption tests need no server,
// and two failure tests use a closed port and a mute socket instead.
const QString kSubject = QStringLiteral("您在:漫畫王 外借書籍,逾期：3本 通知");
const QString kBody = QStringLiteral("親愛的王小明　您好：\r\n<b>海賊王</b>--第12集--漫畫\r\n地址：台北市中正區一段1號");

// caFile is left unset, so a test that wants its TLS certificate accepted must set it on the
// returned account.
MailSender::Account account(const SmtpServer &server, const QString &ssl = QStringLiteral("0"))
{
    // The blanks around host, addresses and password are deliberate: each send through this
    // account also relies on fromSettings trimming them.
    MailSender::Account a = MailSender::fromSettings(QStringLiteral(" 127.0.0.1 "), QStringLiteral(" shop@example.com "),
                                                     QStringLiteral(" shop@example.com "), QStringLiteral(" secret "), ssl);
    // Set after fromSettings, whose result would otherwise lead to port 25 or 465 instead of the
    // test server's own port.
    a.port = server.port();
    return a;
}

// A macro because QVERIFY2 returns from the function it stands in; inside a helper function it
// would end only the helper, and the test would run on without a server. The preprocessor does not
// group by braces, so a refused list with a comma in it has to be passed as a variable or in
// parentheses.
#define START(server, tls, refused)                                      \
    do {                                                                 \
        QString why_;                                                    \
        QVERIFY2((server).start(tls, refused, &why_), qPrintable(why_)); \
    } while (0)

}  // namespace

// Keeps no state between slots: each one makes its own account and, where needed, its own server,
// so any of them can be run alone.
class TestMailSender : public QObject {
    Q_OBJECT
private slots:
    // Only the one-character text "1" is SMTPS on 465; every other value is
    // smtp on 25 (with STARTTLS whenever the server offers it).
    void sslSetting_data()
    {
        QTest::addColumn<QString>("ssl");
        QTest::addColumn<QString>("url");
        QTest::newRow("1") << QStringLiteral("1") << QStringLiteral("smtps://mail.example.com:465");
        QTest::newRow("0") << QStringLiteral("0") << QStringLiteral("smtp://mail.example.com:25");
        QTest::newRow("empty") << QString() << QStringLiteral("smtp://mail.example.com:25");
        // Unlike the other settings, the SSL text is not trimmed: " 1" and "1 " both mean plain
        // smtp on 25.
        QTest::newRow("blank before") << QStringLiteral(" 1") << QStringLiteral("smtp://mail.example.com:25");
        QTest::newRow("blank after") << QStringLiteral("1 ") << QStringLiteral("smtp://mail.example.com:25");
    }
    void sslSetting()
    {
        QFETCH(QString, ssl);
        QFETCH(QString, url);
        const MailSender::Account a = MailSender::fromSettings(QStringLiteral("  mail.example.com "), QStringLiteral("a@b.c"),
                                                               QStringLiteral(" a@b.c "), QStringLiteral(" pw "), ssl);
        // The host is given with blanks on both sides, so this also shows that they do not reach
        // the URL.
        QCOMPARE(MailSender::url(a), url);
        QCOMPARE(a.login, QStringLiteral("a@b.c"));
        QCOMPARE(a.password, QStringLiteral("pw"));
    }

    void timeCaption_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("caption");
        QTest::newRow("short") << 0.04 << QStringLiteral(" 1 信件傳送計： 0.0 秒.");
        // 1.25 is exact in binary and so a true tie; the caption must round it up to 1.3, not to
        // the even digit 1.2.
        QTest::newRow("tenths") << 1.25 << QStringLiteral(" 1 信件傳送計： 1.3 秒.");
        // Thousands are grouped with a comma, after rounding to one decimal: 1234.56 becomes
        // 1,234.6.
        QTest::newRow("thousands") << 1234.56 << QStringLiteral(" 1 信件傳送計： 1,234.6 秒.");
    }
    void timeCaption()
    {
        QFETCH(double, seconds);
        QFETCH(QString, caption);
        QCOMPARE(MailSender::timeCaption(1, seconds), caption);
    }

    // The text arrives as it was written, over whichever transport.
    void chineseArrives_data()
    {
        // The enums travel through the table as int, which needs no metatype registration, and are
        // cast back in the test.
        QTest::addColumn<int>("tls");
        QTest::addColumn<QString>("ssl");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("transport");
        QTest::newRow("plain, text") << int(SmtpServer::Tls::None) << QStringLiteral("0") << int(MailSender::Body::Text)
                                     << QStringLiteral("plain");
        // The setting stays "0" here: the upgrade to TLS comes from the server's offer, not from
        // MAILSSL.
        QTest::newRow("starttls, html") << int(SmtpServer::Tls::StartTls) << QStringLiteral("0")
                                        << int(MailSender::Body::Html) << QStringLiteral("tls");
        // A server that speaks TLS from the first byte needs the setting "1", since a plain smtp
        // client would wait for a greeting in the clear.
        QTest::newRow("smtps, html") << int(SmtpServer::Tls::Implicit) << QStringLiteral("1")
                                     << int(MailSender::Body::Html) << QStringLiteral("tls");
    }
    void chineseArrives()
    {
        QFETCH(int, tls);
        QFETCH(QString, ssl);
        QFETCH(int, kind);
        QFETCH(QString, transport);
        SmtpServer server;
        START(server, SmtpServer::Tls(tls), {});
        MailSender::Account a = account(server, ssl);
        // Makes the test server's own certificate acceptable; without it the STARTTLS row would
        // fail as in untrustedStartTlsSendsNothing().
        a.caFile = server.certFile();
        const MailSender::Result r =
            MailSender::send(a, {QStringLiteral("member@example.com"), kSubject, kBody, MailSender::Body(kind)});
        QVERIFY2(r.sent, qPrintable(r.error));
        server.stop();
        const QList<SmtpServer::Received> got = server.received();
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].subject, kSubject);
        // The body mixes Chinese, a full-width blank, markup and CRLF line ends, and must come
        // back identical after transfer encoding.
        QCOMPARE(got[0].body, kBody);
        QCOMPARE(got[0].recipients, QStringLiteral("member@example.com"));
        QCOMPARE(got[0].transport, transport);
        QCOMPARE(got[0].contentType, MailSender::Body(kind) == MailSender::Body::Html
                                         ? QStringLiteral("text/html; charset=UTF-8")
                                         : QStringLiteral("text/plain; charset=UTF-8"));
        // The login went through (STARTTLS servers take it only after the upgrade).
        if (transport == QLatin1String("tls"))
            QCOMPARE(got[0].login, QStringLiteral("shop@example.com"));
    }

    // A server that offers STARTTLS with a certificate nobody vouches for:
    // the send fails rather than falling back to the clear.
    void untrustedStartTlsSendsNothing()
    {
        SmtpServer server;
        START(server, SmtpServer::Tls::StartTls, {});
        // No caFile is set, so the certificate cannot be verified.
        const MailSender::Result r = MailSender::send(account(server), {QStringLiteral("m@example.com"), kSubject, kBody});
        QVERIFY(!r.sent);
        QVERIFY2(r.error.startsWith(QStringLiteral("郵件伺服器 127.0.0.1:%1 的憑證不被信任").arg(server.port())),
                 qPrintable(r.error));
        server.stop();
        // An empty list proves that the message was not sent in the clear after the failed
        // upgrade.
        QVERIFY(server.received().isEmpty());
    }

    // One member refused by the server is named; the others arrive.
    void refusedRecipient()
    {
        SmtpServer server;
        START(server, SmtpServer::Tls::None, {QStringLiteral("gone@example.com")});
        const QStringList to{QStringLiteral("a@example.com"), QStringLiteral("gone@example.com"), QStringLiteral("c@example.com")};
        QStringList failed;
        // Each address gets a send of its own, so the refusal of the second cannot hold back the
        // third.
        for (const QString &t : to) {
            const MailSender::Result r = MailSender::send(account(server), {t, kSubject, kBody});
            if (!r.sent) {
                failed << t;
                // The text carries both the refused address and the server's own reply, code
                // included.
                QCOMPARE(r.error, QStringLiteral("郵件伺服器拒收收件者信箱 <gone@example.com>(伺服器回覆:550 5.1.1 mailbox "
                                                 "unavailable),信件沒有送出.請確認會員的電子信箱."));
            }
        }
        QCOMPARE(failed, QStringList{QStringLiteral("gone@example.com")});
        server.stop();
        const QList<SmtpServer::Received> got = server.received();
        QCOMPARE(got.size(), 2);
        QCOMPARE(got[0].recipients, to[0]);
        // The refused address leaves no entry, so the second message received belongs to the third
        // address.
        QCOMPARE(got[1].recipients, to[2]);
    }

    // An address carrying a line break would add headers of its own: refused
    // before anything is sent.
    void lineBreakInAddressRefused()
    {
        // This server refuses no recipient, so the failure has to come from the sender's own check
        // of the address.
        SmtpServer server;
        START(server, SmtpServer::Tls::None, {});
        const MailSender::Result r =
            MailSender::send(account(server), {QStringLiteral("a@example.com\r\nBcc: x@example.com"), kSubject, kBody});
        QVERIFY(!r.sent);
        server.stop();
        QVERIFY(server.received().isEmpty());
    }

    // No server listening: the send fails and says so, without waiting long.
    void nobodyListening()
    {
        MailSender::Account a = MailSender::fromSettings(QStringLiteral("127.0.0.1"), QStringLiteral("s@example.com"),
                                                         QStringLiteral("s@example.com"), QStringLiteral("pw"), QString());
        // Nothing normally listens on port 1, so loopback refuses the connection at once and no
        // timeout has to run out.
        a.port = 1;
        const MailSender::Result r = MailSender::send(a, {QStringLiteral("m@example.com"), kSubject, kBody});
        QVERIFY(!r.sent);
        QCOMPARE(r.error, QStringLiteral("無法連上郵件伺服器 127.0.0.1:1,信件沒有送出.請確認網路已連線,"
                                         "以及〔參數設定〕的 SMTP 伺服器位址與埠號正確."));
    }

    // A server that takes the connection and never answers.
    void serverSaysNothing()
    {
        // The system completes the connection for a listening socket even if nobody accepts it, so
        // the client gets through and then waits for a greeting that does not come.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        // The port is given as part of the host text here, not through a.port, so this also covers
        // a setting written as host:port.
        MailSender::Account a = MailSender::fromSettings(QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()),
                                                         QStringLiteral("s@example.com"), QString(), QString(), QString());
        // Shortens the wait for the greeting, which this test always sits out in full.
        a.timeoutSeconds = 1;
        const MailSender::Result r = MailSender::send(a, {QStringLiteral("m@example.com"), kSubject, kBody});
        QVERIFY(!r.sent);
        QCOMPARE(r.error, QStringLiteral("郵件伺服器 127.0.0.1:%1 沒有回應,信件沒有送出.請稍後再傳送一次;"
                                         "一直如此時,請確認〔參數設定〕的 SMTP 伺服器位址與埠號.")
                              .arg(silent.serverPort()));
    }
};

QTEST_GUILESS_MAIN(TestMailSender)
#include "tst_mailsender.moc"
