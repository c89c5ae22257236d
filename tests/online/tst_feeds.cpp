// The online services' engines on loopback: the HTTP client's bounds, the news
// page download, the feed page (RSS 2.0 and Atom 0.3, cleaning, escaping,
// links) and the message post's encoding and answer.
#include "HttpServer.h"
#include "core/Clock.h"
#include "db/PostingResult.h"
#include "io/ShopFolder.h"
#include "io/TextFiles.h"
#include "online/FeedReader.h"
#include "online/HttpFetch.h"
#include "online/MessagePost.h"
#include "online/NewsPage.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>

namespace {

// Both arguments are spliced in as raw XML, so callers pass text that is already escaped: the
// default title's &amp; reaches the parser as a bare ampersand and has to be escaped again on the
// page.
QByteArray rss(const QByteArray &items, const QByteArray &channelTitle = "Shop &amp; news")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel><title>" + channelTitle
           + "</title><link>http://maker.example/</link><description>All the news</description>" + items
           + "</channel></rss>";
}

// Takes raw XML like rss(). An empty link still writes an empty link element, not a missing one.
// The pubDate is there as ballast: the expected page lines in these tests have no place for it.
QByteArray rssItem(const QByteArray &title, const QByteArray &link, const QByteArray &description)
{
    return "<item><title>" + title + "</title><link>" + link + "</link><description>" + description
           + "</description><pubDate>Mon, 01 Jan 2024</pubDate></item>";
}

// Joins the body lines so that one search covers the whole page and a failing check can print it
// in one piece.
QString page(const QStringList &lines) { return lines.join(QLatin1Char('\n')); }

}  // namespace

// The tests share one temporary shop folder, and Qt Test runs the slots in the order they are
// declared. initTestCase() writes the start files there, among them the stylesheet that body()
// needs. Tests of the page's form call feedBody() through body() without a network; the others put
// an HttpServer on loopback and go through ShowFeed, GetWhatVer, HttpFetch or MessagePost.
// ShowFeed and GetWhatVer overwrite their page files, so a test reads its page right after the
// call that wrote it.
class TestFeeds : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Passes the bytes off as a finished download with no error set, so the result hangs on the
    // feed and the stylesheet alone. The stylesheet must already lie in the shop folder.
    QStringList body(const QByteArray &feed)
    {
        FeedReader::Fetched f;
        f.loaded = true;
        f.bytes = feed;
        return FeedReader::feedBody(QStringLiteral("http://maker.example/newrss.asp"), f,
                                    ShopFolder::file(FeedReader::kXslName));
    }

private slots:
    // Qt Test runs this before the other slots and skips them if it fails, which suits the case:
    // without the folder and the stylesheet nearly every later check would fail for the wrong
    // reason.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        ShopFolder::setPath(m_dir.path());
        // A fixed time with one-digit hour, minute and second, so that the padding can be checked:
        // 9, 5, 7 must come out as 09:05:07.
        QVERIFY(FeedReader::writeStartFiles(QDateTime(QDate(2026, 12, 17), QTime(9, 5, 7))));
    }

    // Has to stay ahead of the tests that call ShowFeed, because ShowFeed writes its result to
    // this same kPageName file and the start text would be gone.
    void startFilesAreBig5WithCrLf()
    {
        QFile f(ShopFolder::file(FeedReader::kPageName));
        // Opened without QIODevice::Text, so the CR LF pairs arrive as they are on disk on each
        // platform.
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.contains("Uses Tamrel v5.0.0<br><br>\r\n"));
        QVERIFY(bytes.contains("Now Datetime"));
        QVERIFY(bytes.contains("2026/12/17 09:05:07<br><br>\r\n"));
        // These three bytes are the UTF-8 byte order mark. Its absence and the Big5 title below
        // together pin the encoding; a page written as UTF-8 would fail one or the other.
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.contains(TextFiles::toBig5(FeedReader::kPageTitle)));
        QStringList css;
        QVERIFY(TextFiles::readLines(ShopFolder::file(FeedReader::kCssName), &css));
        // The count includes the blank first line, so both ends of the list are pinned, not just
        // the rules between them.
        QCOMPARE(css.size(), 11);
        QCOMPARE(css.first(), QString());
        QCOMPARE(css.last(), QStringLiteral(".properti{font-size:10px;color:#008000;}"));
    }

    // One expected list serves both formats. The first Atom entry splits its text into summary
    // "On" and content "e", which must be joined to "One" to equal the RSS description; the second
    // entry has no content and gives "Two" from its summary alone.
    void rssAndAtomGiveTheSameItems()
    {
        const QStringList fromRss = body(rss(rssItem("First", "http://maker.example/a", "One")
                                             + rssItem("Second", "https://maker.example/b", "Two")));
        const QByteArray atom =
            "<?xml version=\"1.0\"?><feed version=\"0.3\" xmlns=\"http://purl.org/atom/ns#\">"
            "<title>Shop &amp; news</title><link rel=\"alternate\" href=\"http://maker.example/\"/>"
            "<tagline>All the news</tagline>"
            "<entry><title>First</title><link rel=\"alternate\" href=\"http://maker.example/a\"/>"
            "<summary>On</summary><content>e</content><issued>2024-01-01</issued></entry>"
            "<entry><title>Second</title><link rel=\"alternate\" href=\"https://maker.example/b\"/>"
            "<summary>Two</summary></entry></feed>";
        QCOMPARE(body(atom), fromRss);
        // The channel block is four lines: title, description, link and rule. Other tests rely on
        // that count when they skip it with mid(4) or expect a page of four lines.
        QCOMPARE(fromRss.mid(0, 4),
                 QStringList({QStringLiteral("<h1>Shop &amp; news</h1>"), QStringLiteral("<span>All the news</span><br />"),
                              QStringLiteral("<span class=\"properti\"><a href=\"http://maker.example/\">Shop &amp; "
                                             "news</a></span>"),
                              QStringLiteral("<hr>")}));
        // Each item takes four lines too, so two items give 4 + 2 * 4 = 12 in all. The comparison
        // is exact: the blank after "title=" and the one before ">" belong to the expected markup.
        QCOMPARE(fromRss.mid(4, 4),
                 QStringList({QStringLiteral("<h1><a target=\"_blank\" title= \"First\" href=\"http://maker.example/a\" "
                                             ">First</a><br>"),
                              QStringLiteral("</h1>"), QStringLiteral("<div class=\"deskripsi\">One</div><br />"),
                              QStringLiteral("<span class=\"properti\">maker.example/a</span><br />")}));
        QCOMPARE(fromRss.size(), 12);
    }

    // Each row gives one item's XML and the four lines expected for it, channel block left out.
    void itemLines_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QStringList>("lines");
        // After XML parsing the description reads <p>One</p>[1]<br>it's A&B. The tags go with
        // nothing put in their place, and the brackets, the apostrophe and the ampersand are
        // dropped, which leaves "One1its AB".
        QTest::newRow("description cleaned")
            << rssItem("T", "http://x.example/", "&lt;p&gt;One&lt;/p&gt;[1]&lt;br&gt;it's A&amp;B")
            << QStringList({QStringLiteral("<h1><a target=\"_blank\" title= \"T\" href=\"http://x.example/\" >T</a><br>"),
                            QStringLiteral("</h1>"), QStringLiteral("<div class=\"deskripsi\">One1its AB</div><br />"),
                            QStringLiteral("<span class=\"properti\">x.example/</span><br />")});
        // The summary span is written even when it is empty, so an item keeps its four lines with
        // or without a link.
        QTest::newRow("no link: no anchor, empty summary")
            << rssItem("T", "", "d")
            << QStringList({QStringLiteral("<h1>T<br>"), QStringLiteral("</h1>"),
                            QStringLiteral("<div class=\"deskripsi\">d</div><br />"),
                            QStringLiteral("<span class=\"properti\"></span><br />")});
        // Gives exactly the lines of the row above: the address must show up neither as an href
        // nor as the summary text.
        QTest::newRow("a script link is written as none")
            << rssItem("T", "javascript:alert(1)", "d")
            << QStringList({QStringLiteral("<h1>T<br>"), QStringLiteral("</h1>"),
                            QStringLiteral("<div class=\"deskripsi\">d</div><br />"),
                            QStringLiteral("<span class=\"properti\"></span><br />")});
        QTest::newRow("summary: HTTP:// removed in any case, then 25 characters")
            << rssItem("T", "HTTP://abcdefghijklmnopqrstuvwxyz0123456789ABCD", "d")
            << QStringList({QStringLiteral("<h1><a target=\"_blank\" title= \"T\" href=\"HTTP://"
                                           "abcdefghijklmnopqrstuvwxyz0123456789ABCD\" >T</a><br>"),
                            QStringLiteral("</h1>"), QStringLiteral("<div class=\"deskripsi\">d</div><br />"),
                            QStringLiteral("<span class=\"properti\">abcdefghijklmnopqrstuvwxy</span><br />")});
        QTest::newRow("https keeps its scheme; a title is escaped")
            << rssItem("a &lt;b&gt; \"c\"", "https://x.example/p", "d")
            << QStringList({QStringLiteral("<h1><a target=\"_blank\" title= \"a &lt;b&gt; &quot;c&quot;\" "
                                           "href=\"https://x.example/p\" >a &lt;b&gt; &quot;c&quot;</a><br>"),
                            QStringLiteral("</h1>"), QStringLiteral("<div class=\"deskripsi\">d</div><br />"),
                            QStringLiteral("<span class=\"properti\">https://x.example/p</span><br />")});
    }
    void itemLines()
    {
        QFETCH(QByteArray, item);
        QFETCH(QStringList, lines);
        // mid(4) runs to the end of the list, so a surplus line after the item fails the
        // comparison as well as a wrong one.
        QCOMPARE(body(rss(item)).mid(4), lines);
    }

    // Both rows expect the bare channel block, which ends with its rule.
    void pagesWithoutItems_data()
    {
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<int>("lines");
        QTest::newRow("no items: the channel block alone") << rss("") << 4;
        // The feed is well-formed and has one item, yet #%# inside its title makes the item part
        // of the page come out empty. The result is the same four lines as for a feed with no
        // items, with no error line.
        QTest::newRow("a separator in a title: no item blocks")
            << rss(rssItem("A#%#B", "http://x.example/", "d")) << 4;
    }
    void pagesWithoutItems()
    {
        QFETCH(QByteArray, feed);
        QFETCH(int, lines);
        const QStringList b = body(feed);
        QCOMPARE(b.size(), lines);
        QCOMPARE(b.last(), QStringLiteral("<hr>"));
    }

    // Failures come back as lines of the page, not as a separate status. A feed that was not
    // fetched or not parsed gives an " Error: " line first and two lines in all; a feed that
    // parsed but could not be turned into a page gives the " XML error: " line alone.
    void failuresEndAsPageLines()
    {
        FeedReader::Fetched none;
        const QString xsl = ShopFolder::file(FeedReader::kXslName);
        // An empty address gets its own single line. The Fetched passed along is still in its
        // default state and adds nothing to it.
        QCOMPARE(FeedReader::feedBody(QString(), none, xsl), QStringList{QStringLiteral("<h1>連結錯誤!!</h1>")});

        // loaded stays false here. The error text must appear word for word in the first line; of
        // the second line only the opening is fixed, so the XML layer's wording may change.
        none.error = QStringLiteral("Connection refused");
        QStringList b = FeedReader::feedBody(QStringLiteral("http://x.example/f"), none, xsl);
        QCOMPARE(b.size(), 2);
        QCOMPARE(b[0], QStringLiteral(" Error: Connection refused<br />"));
        QVERIFY(b[1].startsWith(QStringLiteral(" XML error: ")));

        // Here the bytes did arrive, but neither element is closed. The parser's complaint takes
        // the place that the network error had above, so the page keeps its two-line form.
        b = body("<rss><channel>");  // not well-formed
        QCOMPARE(b.size(), 2);
        QVERIFY(b[0].startsWith(QStringLiteral(" Error: ")));

        // RSS 1.0 is neither form: the stylesheet gives bare text.
        b = body("<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><channel><title>x</title>"
                 "</channel></rdf:RDF>");
        QCOMPARE(b.size(), 1);
        QVERIFY(b[0].startsWith(QStringLiteral(" XML error: ")));

        FeedReader::Fetched f;
        f.loaded = true;
        f.bytes = rss("");
        // The feed is good and only the stylesheet is missing, which leaves the XML error as the
        // single line.
        b = FeedReader::feedBody(QStringLiteral("http://x.example/f"), f, ShopFolder::file(QStringLiteral("gone.xsl")));
        QCOMPARE(b.size(), 1);
        QVERIFY(b[0].startsWith(QStringLiteral(" XML error: ")));
    }

    // The feed declares an external entity that points at a local file and uses it in the channel
    // title. Whether the entity is dropped or the whole feed is rejected is left open; the one
    // rule is that the file's text does not reach the page.
    void aFeedReadsNoOtherFile()
    {
        QFile secret(ShopFolder::file(QStringLiteral("secret.txt")));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("TOPSECRET");
        // Closing flushes the text to disk. Without it the file could still be empty and the check
        // at the end would pass without testing anything.
        secret.close();
        // The encoded file URL is a valid system identifier even if the temporary path holds
        // blanks or backslashes.
        const QByteArray url = QUrl::fromLocalFile(secret.fileName()).toEncoded();
        const QByteArray feed = "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY x SYSTEM \"" + url
                                + "\">]><rss version=\"2.0\"><channel><title>a&x;b</title><link>http://x.example/</link>"
                                  "<description>d</description></channel></rss>";
        const QString b = page(body(feed));
        QVERIFY2(!b.contains(QStringLiteral("TOPSECRET")), qPrintable(b));
    }

    // Covers the whole path: fetch, transform, write to kPageName, then read back through the
    // legacy decoder. The titles are UTF-8 in the feed and must survive the change of encoding on
    // disk.
    void showFeedFetchesAndWritesThePage()
    {
        HttpServer server;
        server.route("/newrss.asp", rss(rssItem("中文標題", "http://x.example/", "說明")));
        const QString path = FeedReader::ShowFeed(server.base() + FeedReader::kNewsFeed);
        QCOMPARE(path, ShopFolder::file(FeedReader::kPageName));
        QString text;
        QVERIFY(TextFiles::readLegacy(path, &text));
        QVERIFY(text.contains(QStringLiteral(">中文標題</a><br>")));
        QVERIFY(text.contains(QStringLiteral("<div class=\"deskripsi\">說明</div>")));
        QVERIFY(text.startsWith(QStringLiteral("<html>\n<head>")));

        // Replaces the good answer at the same address with an error. The page file is written
        // again, and HttpFetch's sentence about the site stands in its " Error: " line.
        server.route("/newrss.asp", "oops", 500);
        QVERIFY(TextFiles::readLegacy(FeedReader::ShowFeed(server.base() + FeedReader::kNewsFeed), &text));
        QVERIFY2(text.contains(QStringLiteral(" Error: 網站 127.0.0.1:")), qPrintable(text.left(400)));
        QVERIFY2(text.contains(QStringLiteral("發生錯誤,沒有傳來網頁(HTTP 500)")), qPrintable(text.left(400)));
    }

    // Follows one page file through four situations. A good answer and an error answer are both
    // stored, a server that is gone leaves the file there but empty, and an empty address removes
    // the file and returns an empty path.
    void newsPage()
    {
        HttpServer server;
        const QByteArray raw = "<html><body>\xA4\xA4 news \xFF\x00 end</body></html>";
        server.route("/ap/whatver.html", QByteArray(raw.constData(), raw.size()));
        // The base ends in a slash here and has none in the calls below; both forms must reach the
        // same route.
        const QString path = NewsPage::GetWhatVer(server.base() + QStringLiteral("/"));
        QCOMPARE(path, ShopFolder::file(NewsPage::kFileName));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), raw);  // byte for byte
        // The file is closed before the next download rewrites it. f is opened again afterwards,
        // which QFile refuses while it is still open, and the new opening reads the new contents.
        f.close();

        // An error page is kept and shown; a server that is gone leaves an empty page, never the old one.
        server.route("/ap/whatver.html", "gone away", 404);
        QVERIFY(!NewsPage::GetWhatVer(server.base()).isEmpty());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("gone away"));
        f.close();
        // The address is taken while the server still listens, because it contains the port and is
        // needed after close().
        const QString base = server.base();
        server.close();
        // A path is returned although nothing was fetched: the caller still gets a page to show,
        // and its zero size shows that the earlier "gone away" text was not kept.
        QCOMPARE(NewsPage::GetWhatVer(base), path);
        QCOMPARE(QFileInfo(path).size(), 0);

        // No web address set: nothing fetched, and no old page left to show.
        QVERIFY(NewsPage::GetWhatVer(QString()).isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    // An empty result means that the online services are off. GetWhatVer and MessagePost::send
    // both take an empty base that way.
    void makerWebBase_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("base");
        QTest::newRow("as set") << QStringLiteral("https://www.example.com") << QStringLiteral("https://www.example.com");
        QTest::newRow("trailing slashes go") << QStringLiteral(" http://a.example// ") << QStringLiteral("http://a.example");
        QTest::newRow("empty is off") << QString() << QString();
        // No scheme is guessed or added; a bare host name counts as not set.
        QTest::newRow("no scheme is off") << QStringLiteral("www.example.com") << QString();
        QTest::newRow("a file address is off") << QStringLiteral("file:///etc") << QString();
    }
    void makerWebBase()
    {
        QFETCH(QString, setting);
        QFETCH(QString, base);
        QCOMPARE(NewsPage::makerWebBase(setting), base);
    }

    // A request that fails is told by its cause in one sentence naming the
    // site; the network layer's words (or the status line) on the 詳細 line.
    void aFailedRequestIsToldByItsCause_data()
    {
        // setup is either the word "refused" or an HTTP status as text, which the test turns into
        // a number for the server's answer.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("detail");
        QTest::newRow("refused: nothing listens") << "refused" << "拒絕連線" << "refused";
        QTest::newRow("not found: 404") << "404" << "上沒有這個網頁(HTTP 404)" << "404";
        QTest::newRow("no right: 403") << "403" << "不讓這台電腦讀取這個網頁(沒有權限,HTTP 403)" << "403";
        // 503 has wording of its own, apart from the general one for a 500 below, because a busy
        // site may answer if asked again later.
        QTest::newRow("busy: 503") << "503" << "現在忙碌" << "503";
        QTest::newRow("server error: 500") << "500" << "發生錯誤,沒有傳來網頁(HTTP 500)" << "500";
    }
    void aFailedRequestIsToldByItsCause()
    {
        QFETCH(QString, setup);
        QFETCH(QString, sentence);
        QFETCH(QString, detail);
        HttpServer server;
        QString base = server.base();
        if (setup == QLatin1String("refused")) {
            // The port has to be read before close(), while the server is still bound to it.
            const quint16 port = server.serverPort();
            server.close();  // the port is free: nothing answers there
            base = QStringLiteral("http://127.0.0.1:%1").arg(port);
        } else {
            server.route("/x", "page", setup.toInt());
        }
        const HttpFetch::Answer a = HttpFetch::get(QUrl(base + QStringLiteral("/x")), 1000);
        QVERIFY(!a.ok());
        // Built from the address actually asked, so the expected text holds for the refused case
        // and for the status cases alike.
        const QString site = QUrl(base).host() + QLatin1Char(':') + QString::number(QUrl(base).port());
        // Splits the error at the marker of its detail line. For "A\n(詳細: B)" this gives "A", and
        // section(..., 1) further down gives "B)". Searching the two parts separately shows which
        // of them holds a word.
        const QString said = a.error.section(QStringLiteral("\n(詳細: "), 0, 0);
        QVERIFY2(said.contains(sentence), qPrintable(a.error));
        QVERIFY2(said.contains(site), qPrintable(a.error));
        if (!detail.isEmpty()) {
            const QString below = a.error.section(QStringLiteral("\n(詳細: "), 1);
            QVERIFY2(below.contains(detail, Qt::CaseInsensitive), qPrintable(a.error));
            // Qt's English is below only.
            QVERIFY2(!said.contains(QStringLiteral("refused"), Qt::CaseInsensitive), qPrintable(a.error));
        }
    }

    // The server sends no answer at all, so the limit of 300 milliseconds is what ends the call.
    // reached stays false, and the error must still say something, since callers put it on the
    // page.
    void silentServerIsBounded()
    {
        HttpServer server;
        server.setSilent(true);
        const HttpFetch::Answer a = HttpFetch::get(QUrl(server.base() + QStringLiteral("/x")), 300);
        QVERIFY(!a.reached);
        QVERIFY(!a.ok());
        QVERIFY(!a.error.isEmpty());
    }

    // An answer past the limit is refused in words, whether the server names
    // its length or not; the feed page and the news page show nothing of it.
    void answerOverTheLimitIsRefused_data()
    {
        // With the length named, the size can be known before the body arrives; without it, the
        // bytes have to be counted as they come. Both ways must end in the same refusal.
        QTest::addColumn<bool>("withoutLength");
        QTest::newRow("length named") << false;
        QTest::newRow("length not named") << true;
    }
    void answerOverTheLimitIsRefused()
    {
        QFETCH(bool, withoutLength);
        HttpServer server;
        server.setWithoutLength(withoutLength);
        // The padding alone equals the limit, so the surrounding XML tips the answer just over it.
        // Blanks between elements are legal in XML, so the size is the only reason to refuse this
        // feed.
        const QByteArray big = rss(QByteArray(HttpFetch::kMaxBytes, ' '));
        server.route("/newrss.asp", big);
        server.route("/ap/whatver.html", "<html>" + QByteArray(HttpFetch::kMaxBytes, 'x') + "</html>");
        // A small page sent in the same mode must pass, which shows that a missing length by
        // itself is no reason to refuse.
        server.route("/small", "<html>fits</html>");
        const HttpFetch::Answer a = HttpFetch::get(QUrl(server.base() + FeedReader::kNewsFeed));
        QVERIFY(!a.ok());
        QCOMPARE(a.error, QStringLiteral("伺服器傳來的資料超過 5 MB,已停止下載."));
        // Nothing of the part already received is handed on, so a caller cannot mistake it for a
        // short page.
        QVERIFY(a.body.isEmpty());
        QVERIFY(HttpFetch::get(QUrl(server.base() + QStringLiteral("/small"))).ok());

        QString text;
        QVERIFY(TextFiles::readLegacy(FeedReader::ShowFeed(server.base() + FeedReader::kNewsFeed), &text));
        QVERIFY2(text.contains(QStringLiteral(" Error: 伺服器傳來的資料超過 5 MB,已停止下載.")), qPrintable(text.left(400)));
        const QString news = NewsPage::GetWhatVer(server.base());
        // For the news page a refused answer ends like a server that is gone: an empty file.
        QCOMPARE(QFileInfo(news).size(), 0);
    }

    // A redirect is followed on the same server only: one to another host
    // (here the same machine under another name and port) is refused, and
    // that server is never asked.
    void redirectsStayOnTheSameServer()
    {
        HttpServer maker, other;
        other.route("/feed", rss(rssItem("elsewhere", "http://x.example/", "d")));
        // The target differs from the maker's address in host name and in port, though both
        // servers run on this machine.
        const QByteArray otherUrl = QStringLiteral("http://localhost:%1/feed").arg(other.serverPort()).toUtf8();
        maker.redirect("/newrss.asp", otherUrl);
        // This target has no host, so it must be resolved against the address that was asked; it
        // then counts as the same server.
        maker.redirect("/noterss.asp", "/moved");
        maker.route("/moved", rss(rssItem("moved here", "http://x.example/", "d")));

        const HttpFetch::Answer refused = HttpFetch::get(QUrl(maker.base() + FeedReader::kNewsFeed));
        QVERIFY(!refused.ok());
        QCOMPARE(refused.error, QStringLiteral("伺服器要求轉到其他網站(%1),已拒絕.").arg(QString::fromUtf8(otherUrl)));
        // The refusal has to come before any connection is made. A check made after the fetch
        // would give the same error text but leave a request here.
        QVERIFY(other.requests().isEmpty());
        QString text;
        QVERIFY(TextFiles::readLegacy(FeedReader::ShowFeed(maker.base() + FeedReader::kNewsFeed), &text));
        QVERIFY(text.contains(QStringLiteral(" Error: 伺服器要求轉到其他網站")));
        QVERIFY(!text.contains(QStringLiteral("elsewhere")));

        const HttpFetch::Answer followed = HttpFetch::get(QUrl(maker.base() + FeedReader::kBoardFeed));
        QVERIFY2(followed.ok(), qPrintable(followed.error));
        QVERIFY(followed.body.contains("moved here"));
        // Asked a second time because ShowFeed and the followed redirect have run since the first
        // check.
        QVERIFY(other.requests().isEmpty());
    }

    // A redirect loop and a feed cut short by the time limit each say what
    // happened; neither hands on a part of an answer.
    void aLoopAndACutFeedSayWhatHappened()
    {
        HttpServer server;
        // Points at itself, the shortest loop there is.
        server.redirect("/loop", "/loop");
        const HttpFetch::Answer loop = HttpFetch::get(QUrl(server.base() + QStringLiteral("/loop")));
        QVERIFY(!loop.ok());
        QVERIFY2(loop.error.contains(QStringLiteral("可能是循環轉址")), qPrintable(loop.error));
        QVERIFY(loop.body.isEmpty());
        // Eight redirects lead from /r0 to /r8, where a real feed waits. This is no loop, so it
        // fails on its length alone, yet it gets the same wording, which speaks only of a possible
        // loop.
        for (int i = 0; i < 8; ++i)
            server.redirect(QByteArrayLiteral("/r") + QByteArray::number(i), QByteArrayLiteral("/r") + QByteArray::number(i + 1));
        server.route("/r8", rss(rssItem("at last", "http://x.example/", "d")));
        const HttpFetch::Answer chain = HttpFetch::get(QUrl(server.base() + QStringLiteral("/r0")));
        QVERIFY(!chain.ok());
        QVERIFY2(chain.error.contains(QStringLiteral("可能是循環轉址")), qPrintable(chain.error));

        server.route("/cut", rss(rssItem("first", "http://x.example/", "d") + QByteArray(4000, ' ')));
        // The cut applies to the whole server, so it is set after the redirect checks. With 4000
        // blanks in the body, 200 bytes are sure to be only a part of the answer.
        server.setCutAfter(200);
        const HttpFetch::Answer cut = HttpFetch::get(QUrl(server.base() + QStringLiteral("/cut")), 1000);
        QVERIFY(!cut.ok());
        QVERIFY(cut.body.isEmpty());
        // The sentence names the limit that was passed in: 1000 milliseconds are told as 1 second.
        QCOMPARE(cut.error, QStringLiteral("伺服器在 1 秒內沒有傳完資料,已停止下載."));
    }

    // The page is built on a thread of its own while the screen's event loop
    // runs: the work here waits until a timer of the screen's thread has
    // fired, which it could not if both ran on one thread.
    void thePageIsBuiltOffTheScreensThread()
    {
        // Written on the screen's thread and read in a loop on the worker's thread, so it has to
        // be atomic.
        std::atomic<bool> screenAnswered{false};
        // A plain pointer is enough, as it is read only after runOffScreen() has returned. It is
        // compared and not dereferenced, because the worker thread may no longer exist by then.
        QThread *builtOn = nullptr;
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&] { screenAnswered = true; });
        tick.start(1);
        // The work captures locals by reference, so runOffScreen() must not return before the work
        // has ended. While it waits, it has to keep the calling thread's events running, or the
        // tick would not arrive.
        FeedReader::runOffScreen([&] {
            builtOn = QThread::currentThread();
            QDeadlineTimer bound(30000);  // only a bound against hanging: the timer fires long before
            while (!screenAnswered && !bound.hasExpired())
                QThread::yieldCurrentThread();
        });
        QVERIFY(screenAnswered);
        QVERIFY(builtOn && builtOn != QThread::currentThread());
    }

    // A large feed gives a page of the first items only, saying how many there were.
    void aLargeFeedShowsItsFirstItems()
    {
        QByteArray items;
        const int all = 5000;
        for (int i = 1; i <= all; ++i)
            items += rssItem("item " + QByteArray::number(i), "http://x.example/" + QByteArray::number(i), "text");
        HttpServer server;
        server.route("/newrss.asp", rss(items));
        std::atomic<bool> stop{false};
        QString text;
        QVERIFY(TextFiles::readLegacy(FeedReader::ShowFeed(server.base() + FeedReader::kNewsFeed, &stop), &text));
        // Each shown item has exactly one description block, so counting the blocks counts the
        // items.
        QCOMPARE(text.count(QStringLiteral("<div class=\"deskripsi\">")), FeedReader::kMaxItems);
        // The ">" and "</a>" around the text keep one number from matching inside a longer one, as
        // "item 10" would in "item 100".
        QVERIFY(text.contains(QStringLiteral(">item %1</a>").arg(FeedReader::kMaxItems)));
        QVERIFY(!text.contains(QStringLiteral(">item %1</a>").arg(FeedReader::kMaxItems + 1)));
        QVERIFY(text.contains(FeedReader::moreItemsLine(FeedReader::kMaxItems, all)));

        // Stopped, nothing is written: the page shown before stays.
        stop = true;
        QVERIFY(FeedReader::ShowFeed(server.base() + FeedReader::kNewsFeed, &stop).isEmpty());
    }

    // The encoding is the one of web forms, on Big5 bytes: a blank becomes a plus sign, so a real
    // plus has to become %2B to stay distinct.
    void urlEncode_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("reserved characters") << QStringLiteral("A&B=C") << QByteArray("A%26B%3DC");
        QTest::newRow("plus") << QStringLiteral("+") << QByteArray("%2B");
        QTest::newRow("percent") << QStringLiteral("%") << QByteArray("%25");
        QTest::newRow("blank") << QStringLiteral("a b") << QByteArray("a+b");
        QTest::newRow("kept as they are") << QStringLiteral("az09*-._") << QByteArray("az09*-._");
        // Big5 holds this character as the bytes A4 A4; as UTF-8 it would be three bytes, E4 B8
        // AD.
        QTest::newRow("a CJK character as its Big5 bytes") << QStringLiteral("中") << QByteArray("%A4%A4");
        // The C++ literal holds a backslash and the letter n, two characters, and the pair becomes
        // the single byte 0A. The row below has a real CR LF, which keeps both its bytes.
        QTest::newRow("the marker") << QStringLiteral("a\\nb") << QByteArray("a%0Ab");
        QTest::newRow("a line break") << QStringLiteral("a\r\nb") << QByteArray("a%0D%0Ab");
    }
    void urlEncode()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, encoded);
        QCOMPARE(PostURLaspMod::UrlEncode(value), encoded);
    }

    // Fixes the order and names of the form fields. The angle brackets around the author's name
    // are dropped, not encoded, so only the Big5 bytes A4 FD remain.
    void postBody()
    {
        MessagePost::Message m;
        m.author = QStringLiteral("<王>");
        m.title = QStringLiteral("A&B=C");
        // A marker followed by a bare line feed. The marker gives %0A and the line feed is widened
        // to %0D%0A, hence line%0A%0D%0Anext.
        m.content = QStringLiteral("line\\n\nnext");
        QCOMPARE(MessagePost::body(m),
                 QByteArray("menu=addnoteap&noteuser=%A4%FD&notealias=0&notetitle=A%26B%3DC&noteobj=line%0A%0D%0Anext"));
        m.toWebmaster = true;
        QVERIFY(MessagePost::body(m).contains("&notealias=1&"));
        // The three line breaks are written as markers, not as real ones, so each becomes one %0A
        // when the body is encoded. Month and day are not padded, while the time is.
        QCOMPARE(MessagePost::suffix(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))),
                 QStringLiteral("\\n\\n\\n〔本留言使用-租書系統〕2026/1/2 03:04:05"));
    }

    // Separates the outcomes of a post: done, failed when the server answered with an error, and
    // refused when the message was not sent at all.
    void postIsSentAndItsAnswerChecked()
    {
        HttpServer server;
        server.route("/note.asp", "ok");
        MessagePost::Message m{QStringLiteral("王"), false, QStringLiteral("t"), QStringLiteral("c")};
        PostingResult r = MessagePost::send(server.base(), m);
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(server.requests().size(), 1);
        const HttpServer::Request &sent = server.requests().first();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        // The content is just "c": send() does not add the suffix, that is left to its caller.
        QCOMPARE(sent.body, QByteArray("menu=addnoteap&noteuser=%A4%FD&notealias=0&notetitle=t&noteobj=c"));

        server.route("/note.asp", "no", 500);
        r = MessagePost::send(server.base(), m);
        QVERIFY(r.failed());
        QVERIFY(r.message.contains(QStringLiteral("500")));

        m.title.clear();
        r = MessagePost::send(server.base(), m);
        QVERIFY(r.refused());
        QCOMPARE(r.message, MessagePost::kEmptyFields);
        // Still two, from the accepted post and the failed one. The message without a title was
        // turned down before any request was made.
        QCOMPARE(server.requests().size(), 2);
        // All fields are filled here, so the empty base is the only reason for the refusal.
        QVERIFY(MessagePost::send(QString(), {QStringLiteral("a"), false, QStringLiteral("b"), QStringLiteral("c")})
                    .refused());
    }
};

// The generated main() sets up the application object that the timers and the network's event loop
// need. The moc file is included below because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(TestFeeds)
#include "tst_feeds.moc"
