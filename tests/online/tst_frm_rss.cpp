// The RSS reader and the news window, driven through their buttons against a
// loopback web server.
#include "HttpServer.h"
#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "io/ShopFolder.h"
#include "io/StationSettings.h"
#include "online/FeedReader.h"
#include "online/Frm_rss.h"
#include "online/Frm_showver.h"
#include "ui/WindowRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

// Each test names the loopback server in currentStation().makerWeb, opens the window through the
// registry and calls its click handlers directly. Messages go to a script that records them in
// m_shown, so no dialog waits for a user. cleanup() unloads the windows and clears the setting and
// the messages, so each test starts with a new window and no maker's site.
class TestFrmRss : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // What the windows said since the last cleanup(), in order; the tests count these entries as
    // well as read them.
    QList<Msg::Shown> m_shown;

    // Set makerWeb before calling this: a window opened without it has its feed and post buttons
    // off. The name must match the one that cleanup() unloads.
    Frm_rss *open() { return WindowRegistry::window<Frm_rss>(QStringLiteral("Frm_rss")); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        ShopFolder::setPath(m_dir.path());
        Msg::setScript([this](const Msg::Shown &s) {
            m_shown << s;
            return int(Msg::AnsOk);
        });
    }
    // Qt Test runs this after each test, failed ones included. A makerWeb left behind would point
    // the next window at a server that no longer exists.
    void cleanup()
    {
        WindowRegistry::unload(QStringLiteral("Frm_rss"));
        WindowRegistry::unload(QStringLiteral("Frm_showver"));
        m_shown.clear();
        currentStation().makerWeb.clear();
    }

    void opensOnTheStartPageWithTheMakerOff()
    {
        Frm_rss *w = open();
        // The window is not shown in this test, so isVisible() would be false for both panels.
        // isVisibleTo(w) tells which one would appear once w does.
        QVERIFY(w->PicTab[0]->isVisibleTo(w));
        QVERIFY(!w->PicTab[1]->isVisibleTo(w));
        // Nothing in this class writes the start page, the stylesheet or the CSS file, so finding
        // them here means that opening the window created them.
        QVERIFY(w->wb->toPlainText().contains(QStringLiteral("Uses Tamrel v5.0.0")));
        QVERIFY(QFile::exists(ShopFolder::file(FeedReader::kXslName)));
        QVERIFY(QFile::exists(ShopFolder::file(FeedReader::kCssName)));
        // No maker's site named: the feeds and the post are off, and the window says why.
        QVERIFY(!w->CBut[1]->isEnabled());
        QVERIFY(!w->CBut[2]->isEnabled());
        QVERIFY(!w->CButasp[0]->isEnabled());
        QVERIFY(w->LblOff->text().contains(QStringLiteral("maker_web")));
    }

    void feedsShowTheirItems()
    {
        HttpServer server;
        server.route("/newrss.asp", "<rss version=\"2.0\"><channel><title>公告</title><link>http://m.example/</link>"
                                    "<description>d</description><item><title>新書到貨</title>"
                                    "<link>http://m.example/1</link><description>十本</description></item>"
                                    "</channel></rss>");
        currentStation().makerWeb = server.base();
        Frm_rss *w = open();
        w->CBut_Click(3);  // away to the message page first
        w->CBut_Click(1);
        QVERIFY(w->PicTab[0]->isVisibleTo(w));
        const QString shown = w->wb->toPlainText();
        QVERIFY2(shown.contains(QStringLiteral("新書到貨")), qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("十本")));
        QCOMPARE(server.requests().last().path, QByteArray("/newrss.asp"));
        // default.css applies: the link summary is small and green.
        const QTextCharFormat summary = w->wb->document()->find(QStringLiteral("m.example/1")).charFormat();
        QCOMPARE(summary.foreground().color(), QColor(0, 0x80, 0));
        w->CBut_Click(2);  // the board's feed is not there: the page says so
        QVERIFY(w->wb->toPlainText().contains(QStringLiteral("Error:")));
        QCOMPARE(server.requests().last().path, QByteArray("/noterss.asp"));
    }

    // Follows a message from the fields to the bytes on the wire. Success clears the texts and
    // puts the choice back to Opt[0].
    void postSendsAndClears()
    {
        HttpServer server;
        server.route("/note.asp", "ok");
        currentStation().makerWeb = server.base();
        Frm_rss *w = open();
        w->CBut_Click(3);
        QVERIFY(w->PicTab[1]->isVisibleTo(w));
        QVERIFY(w->Opt[0]->isChecked());
        w->Txt[0]->setText(QStringLiteral("王<b>"));
        w->Opt[1]->setChecked(true);
        w->Txt[1]->setText(QStringLiteral("A&B=C"));
        w->TxtContent->setPlainText(QStringLiteral("第一行"));
        // setPlainText() leaves the cursor at the start, and Cmdkey_Click() inserts at the cursor;
        // without the move the break would land before the text.
        w->TxtContent->moveCursor(QTextCursor::End);
        w->Cmdkey_Click();
        QCOMPARE(w->TxtContent->toPlainText(), QStringLiteral("第一行\\n\n"));
        w->CButasp_Click(0);
        QCOMPARE(server.requests().size(), 1);
        const QByteArray body = server.requests().first().body;
        // The content is traced as follows: %B2%C4%A4%40%A6%E6 is 第一行 in Big5, %0A the marker,
        // %0D%0A the line break after it, %0A%0A%0A the three markers of the suffix, and %A1e its
        // opening bracket, whose second byte is the letter e. The check stops there because the
        // suffix ends with the current time. In the name "王<b>" only the angle brackets go and the
        // b stays.
        QVERIFY2(body.startsWith("menu=addnoteap&noteuser=%A4%FDb&notealias=1&notetitle=A%26B%3DC&noteobj="
                                 "%B2%C4%A4%40%A6%E6%0A%0D%0A%0A%0A%0A%A1e"),
                 body.constData());
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown.first().text, QStringLiteral("留言已送出."));
        QVERIFY(w->Txt[0]->text().isEmpty());
        QVERIFY(w->TxtContent->toPlainText().isEmpty());
        QVERIFY(w->Opt[0]->isChecked());
    }

    // The opposite of a post that succeeds: whether the server turns it down or a field is empty,
    // what the user typed stays in place.
    void aRefusedPostKeepsTheMessage()
    {
        HttpServer server;
        server.route("/note.asp", "busy", 503);
        currentStation().makerWeb = server.base();
        Frm_rss *w = open();
        w->CBut_Click(3);
        w->Txt[0]->setText(QStringLiteral("王"));
        w->Txt[1]->setText(QStringLiteral("t"));
        w->TxtContent->setPlainText(QStringLiteral("please keep me"));
        w->CButasp_Click(0);
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(m_shown.size(), 1);
        QVERIFY(m_shown.first().text.contains(QStringLiteral("503")));
        QCOMPARE(w->TxtContent->toPlainText(), QStringLiteral("please keep me"));
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("王"));

        // A field left empty: said so, nothing sent, nothing lost.
        w->Txt[1]->clear();
        w->CButasp_Click(0);
        QCOMPARE(m_shown.last().text, QStringLiteral("〔作者〕〔標題〕〔內容〕必須是有值!!"));
        // Unchanged from the 503 above, so the empty title was caught before anything was sent.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(w->TxtContent->toPlainText(), QStringLiteral("please keep me"));
        // A text of blanks is a value.
        w->Txt[1]->setText(QStringLiteral(" "));
        // The server still answers 503, but the second request shows that a single blank got past
        // the check for empty fields.
        w->CButasp_Click(0);
        QCOMPARE(server.requests().size(), 2);
    }

    // While a feed is on its way the window answers: its 停止 ends the wait,
    // the page shown stays, and every button works again. A large feed then
    // shows its first items only.
    void aFeedOnItsWayCanBeStopped()
    {
        HttpServer server;
        server.setSilent(true);
        currentStation().makerWeb = server.base();
        Frm_rss *w = open();
        // This test needs a window that is really shown, since it asks isVisible() of the stop
        // button, which is false inside a hidden window.
        w->show();
        const QString before = w->wb->toPlainText();
        QVERIFY(!w->CmdStop->isVisible());
        bool seenBusy = false;
        QTimer press;
        // CBut_Click() does not return until the fetch has ended, so the press has to come from a
        // timer that fires while it waits. It polls until the stop button appears, and notes the
        // buttons' state before clicking, as the click ends that state.
        connect(&press, &QTimer::timeout, w, [&] {
            if (!w->CmdStop->isVisible())
                return;
            seenBusy = !w->CBut[1]->isEnabled() && w->CmdStop->isEnabled();
            w->CmdStop->click();
        });
        press.start(20);
        w->CBut_Click(1);
        press.stop();
        QVERIFY(seenBusy);
        // The request did reach the server, so it was a running fetch that was stopped and not one
        // that had yet to start.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(w->wb->toPlainText(), before);
        QVERIFY(!w->CmdStop->isVisible());
        QVERIFY(w->CBut[1]->isEnabled());

        QByteArray items;
        for (int i = 1; i <= 2000; ++i)
            items += "<item><title>item " + QByteArray::number(i) + "</title><link>http://m.example/" + QByteArray::number(i)
                     + "</link><description>d</description></item>";
        // The same window fetches again, which also shows that a stop does not carry over to the
        // next feed.
        server.setSilent(false);
        server.route("/newrss.asp", "<rss version=\"2.0\"><channel><title>t</title><link>http://m.example/</link>"
                                    "<description>d</description>" + items + "</channel></rss>");
        w->CBut_Click(1);
        const QString shown = w->wb->toPlainText();
        QVERIFY2(shown.contains(QStringLiteral("item %1").arg(FeedReader::kMaxItems)), qPrintable(shown.left(300)));
        // Holds only while kMaxItems is below 150; if the limit is raised past that, this number
        // has to go up with it.
        QVERIFY(!shown.contains(QStringLiteral("item 150")));
        QVERIFY(!shown.contains(QStringLiteral("item 2000")));
        QVERIFY(shown.contains(QStringLiteral("只顯示前 %1 則,共 2000 則.").arg(FeedReader::kMaxItems)));
    }

    void newsWindowShowsTheFetchedPage()
    {
        HttpServer server;
        server.route("/ap/whatver.html", "<html><body><p>本週新書</p><script>alert(1)</script></body></html>");
        currentStation().makerWeb = server.base();
        auto *w = WindowRegistry::window<Frm_showver>(QStringLiteral("Frm_showver"));
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        w->GetWhatVer();
        QVERIFY2(w->WebB->toPlainText().contains(QStringLiteral("本週新書")), qPrintable(w->WebB->toPlainText()));
        // Same window and address with new contents: the second call must fetch again and replace
        // what is shown.
        server.route("/ap/whatver.html", "<html><body><p>second copy</p></body></html>");
        w->GetWhatVer();
        QVERIFY(w->WebB->toPlainText().contains(QStringLiteral("second copy")));
        w->CMDButton1_Click();
        // Read at once, while the window still exists. It is unloaded through the event loop,
        // which the next line runs, and w must not be used after that.
        QVERIFY(!(w->windowFlags() & Qt::WindowStaysOnTopHint));
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_showver")));
    }

    // A news page of megabytes is read and parsed off the screen's thread and
    // shown cut to its first part, ending with a line that says so; the page
    // shown belongs to the screen's thread. A small page is shown whole.
    void aHugeNewsPageIsShownCut()
    {
        HttpServer server;
        QByteArray body = "<html><head><meta charset=\"utf-8\"></head><body><p>頭條</p>";
        // 3 MB stays under the 5 MB at which a download is refused, so the page arrives whole and
        // the cut is the window's own doing.
        while (body.size() < 3 * 1024 * 1024)
            body += "<p>本週新書 <b>海賊</b> 第 100 集</p>\n";
        body += "<p>THE END</p></body></html>";
        server.route("/ap/whatver.html", body);
        currentStation().makerWeb = server.base();
        auto *w = WindowRegistry::window<Frm_showver>(QStringLiteral("Frm_showver"));
        w->GetWhatVer();
        const QString shown = w->WebB->toPlainText();
        QVERIFY(shown.startsWith(QStringLiteral("頭條")));
        QVERIFY(shown.endsWith(Frm_showver::cutLine()));
        QVERIFY(!shown.contains(QStringLiteral("THE END")));
        // The limit covers the whole text shown, the closing line included.
        QVERIFY(shown.size() < Frm_showver::kMaxPageChars);
        // A document parsed on another thread has to be handed over to the window's thread before
        // the browser may use it.
        QCOMPARE(w->WebB->document()->thread(), w->thread());

        server.route("/ap/whatver.html", "<html><body><p>本週新書</p><p>THE END</p></body></html>");
        w->GetWhatVer();
        // An exact comparison, so a closing line added to a page that was not cut would fail here.
        QCOMPARE(w->WebB->toPlainText(), QStringLiteral("本週新書\nTHE END"));
    }
};

// The tests create real widgets, so the main() generated here must bring a QApplication. The moc
// file below belongs to the Q_OBJECT class defined in this source file.
QTEST_MAIN(TestFrmRss)
#include "tst_frm_rss.moc"
