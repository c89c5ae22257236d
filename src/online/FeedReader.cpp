/*
 * Fetches a feed, brings it into one RSS shape with an XSLT stylesheet and writes the result as a
 * local HTML page. ShowFeed does the fetch, then has feedPage build the lines on a worker thread
 * through runOffScreen, and saves them once the worker has ended. Within feedBody the bytes are
 * parsed, passed through transform, parsed again and read by XPath. The stylesheet is read from
 * disk each time, so writeStartFiles or WriteRssXsl must have put it in the shop folder before a
 * feed is shown. The stop flag is shared between the threads and is therefore atomic.
 */
#include "online/FeedReader.h"

#include "core/Clock.h"
#include "core/Version.h"
#include "io/ShopFolder.h"
#include "io/TextFiles.h"
#include "online/HttpFetch.h"

#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QUrl>

#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <memory>

namespace FeedReader {

namespace {

// Joins the item texts in feedBody before they are split again. It holds none of the characters
// cleanDescription removes, so it survives the cleaning of the joined descriptions.
const QString kSeparator = QStringLiteral("#%#");
// The address is relative, so default.css has to lie in the same folder as the page.
const QString kStyleLink = QStringLiteral("<link rel=\"stylesheet\" href=\"default.css\" type=\"Text/css\" />");

// Nothing a feed names is fetched: no external entity, no DTD, no network.
xmlParserInputPtr refuseExternal(const char *, const char *, xmlParserCtxtPtr) { return nullptr; }

// Swaps the external entity loader of libxml2 for one that refuses everything, and puts the old
// one back at the end of the scope. The loader is one setting for the whole process, so other
// parsing meets the refusal too while an instance lives, and nested instances must end in reverse
// order. Copying is barred because a copy would restore the loader a second time.
class NoExternalLoads {
public:
    NoExternalLoads() : m_saved(xmlGetExternalEntityLoader()) { xmlSetExternalEntityLoader(refuseExternal); }
    ~NoExternalLoads() { xmlSetExternalEntityLoader(m_saved); }
    NoExternalLoads(const NoExternalLoads &) = delete;
    NoExternalLoads &operator=(const NoExternalLoads &) = delete;

private:
    xmlExternalEntityLoader m_saved;
};

// NOCDATA turns CDATA sections into plain text nodes. NOERROR and NOWARNING keep the parser from
// printing; parse takes the reason from the context instead. The options for entity substitution
// and DTD loading are left out on purpose of the rule above, so adding them here would change what
// a feed can do.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;

// Lets a Doc free its tree on each early return, with xmlFreeDoc in place of delete.
struct DocDeleter {
    void operator()(xmlDoc *d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, DocDeleter>;

// Parses bytes; on failure the parser's reason.
Doc parse(const QByteArray &bytes, QString *reason)
{
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        *reason = QStringLiteral("out of memory");
        return {};
    }
    Doc doc(xmlCtxtReadMemory(ctxt, bytes.constData(), int(bytes.size()), "feed.xml", nullptr, kParseOptions));
    if (!doc) {
        // The error record belongs to the context, so its text is copied before the context is
        // freed. A document that did parse does not depend on the context and outlives it.
        const xmlError *e = xmlCtxtGetLastError(ctxt);
        *reason = e && e->message ? QString::fromUtf8(e->message).trimmed() : QStringLiteral("Document is empty");
    }
    xmlFreeParserCtxt(ctxt);
    return doc;
}

// The feed through the stylesheet, as text; empty when the stylesheet
// cannot be read or the transform gives nothing.
QByteArray transform(xmlDoc *feed, const QString &xslPath)
{
    QFile f(xslPath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString reason;
    Doc xslDoc = parse(f.readAll(), &reason);
    if (!xslDoc)
        return {};
    // Takes over the document only on success. After a failure xslDoc still owns it and frees it
    // on return, which is why release comes after the null check.
    xsltStylesheetPtr style = xsltParseStylesheetDoc(xslDoc.get());
    if (!style)
        return {};
    xslDoc.release();  // the stylesheet owns it now
    QByteArray text;
    xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
    // Forbids the stylesheet file and network access while it runs, for example through
    // document(). The preferences are set on this one context, so other transforms in the program
    // keep theirs.
    for (xsltSecurityOption o : {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                 XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(prefs, o, xsltSecurityForbid);
    xsltTransformContextPtr ctxt = xsltNewTransformContext(style, feed);
    if (ctxt) {
        xsltSetCtxtSecurityPrefs(prefs, ctxt);
        if (xmlDocPtr result = xsltApplyStylesheetUser(style, feed, nullptr, nullptr, nullptr, ctxt)) {
            xmlChar *out = nullptr;
            int length = 0;
            // The stylesheet is passed along because its xsl:output settings, here XML in UTF-8,
            // decide how the result is written. An empty result leaves out null and the returned
            // text empty.
            if (xsltSaveResultToString(&out, &length, result, style) == 0 && out)
                text = QByteArray(reinterpret_cast<const char *>(out), length);
            xmlFree(out);
            xmlFreeDoc(result);
        }
        // The context refers to both the preferences and the stylesheet, so it is freed before
        // them.
        xsltFreeTransformContext(ctxt);
    }
    xsltFreeSecurityPrefs(prefs);
    xsltFreeStylesheet(style);
    return text;
}

// (tag name, text) of each node an XPath selects.
QList<std::pair<QString, QString>> children(xmlDoc *doc, const char *path)
{
    QList<std::pair<QString, QString>> found;
    xmlXPathContextPtr ctxt = xmlXPathNewContext(doc);
    if (!ctxt)
        return found;
    if (xmlXPathObjectPtr result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar *>(path), ctxt)) {
        // The node set can be null when nothing matches, which gives an empty list.
        if (result->nodesetval) {
            for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
                xmlNode *node = result->nodesetval->nodeTab[i];
                // Gathers the text of the node and of all nodes below it into a new buffer, which
                // the caller has to release with xmlFree.
                xmlChar *content = xmlNodeGetContent(node);
                found.append({QString::fromUtf8(reinterpret_cast<const char *>(node->name)),
                              QString::fromUtf8(reinterpret_cast<const char *>(content))});
                xmlFree(content);
            }
        }
        xmlXPathFreeObject(result);
    }
    xmlXPathFreeContext(ctxt);
    return found;
}

// Gives an empty string for a link that HttpFetch does not accept as a web address; feedBody then
// writes an item's title without a link.
QString webLink(const QString &link) { return HttpFetch::isWebAddress(link) ? link : QString(); }

// Opens the body and the tubuh div that tailLines closes, so the two lists have to change
// together.
QStringList headLines()
{
    return {QStringLiteral("<html>"), QStringLiteral("<head>"),
            QStringLiteral("<title>") + kPageTitle + QStringLiteral("</title>"), kStyleLink,
            QStringLiteral("</style></head>"), QStringLiteral("<body>"), QStringLiteral("<div class=\"tubuh\">")};
}

QStringList tailLines() { return {QStringLiteral("</div>"), QStringLiteral("</body>"), QStringLiteral("</html>")}; }

}  // namespace

// The stylesheet has one template for an Atom feed and one for an RSS channel, and both write the
// same rss, channel and item layout. Every item gets a title, a link and a description element
// even when the source has none, and feedBody relies on this to keep its three lists equally long.
// Atom fields that may stand under several names, such as description, summary and content, are
// written one after the other into a single element.
QStringList rssXslLines()
{
    return {
        QStringLiteral("<?xml version=\"1.0\"?>"),
        QStringLiteral("<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
                       "xmlns:atom=\"http://purl.org/atom/ns#\" exclude-result-prefixes=\"atom\">"),
        QStringLiteral("<xsl:output indent=\"yes\" method=\"xml\" encoding=\"UTF-8\"/>"),
        QStringLiteral("<xsl:template match=\"//atom:feed\">"),
        QStringLiteral("  <rss version=\"2.0\">"),
        QStringLiteral("    <channel>"),
        QStringLiteral("      <title><xsl:value-of select=\"atom:title\"/></title>"),
        QStringLiteral("      <link><xsl:value-of select=\"atom:link[@rel='alternate']/@href\"/></link>"),
        QStringLiteral("      <description><xsl:value-of select=\"atom:tagline\"/></description>"),
        QStringLiteral("      <generator><xsl:value-of select=\"atom:generator\"/><xsl:text> </xsl:text>"
                       "<xsl:value-of select=\"atom:generator/@version\"/></generator>"),
        QStringLiteral("    </channel>"),
        QStringLiteral("    <xsl:call-template name=\"items\"/>"),
        QStringLiteral("  </rss>"),
        QStringLiteral("</xsl:template>"),
        QStringLiteral("<xsl:template name=\"items\">"),
        QStringLiteral("  <xsl:for-each select=\"atom:entry\">"),
        QStringLiteral("    <item>"),
        QStringLiteral("      <title><xsl:value-of select=\"atom:title\"/></title>"),
        QStringLiteral("      <link><xsl:value-of select=\"atom:link\"/>"
                       "<xsl:value-of select=\"atom:link[@rel='alternate']/@href\"/></link>"),
        QStringLiteral("      <description><xsl:value-of select=\"atom:description\"/>"
                       "<xsl:value-of select=\"atom:summary\"/><xsl:value-of select=\"atom:content\"/></description>"),
        QStringLiteral("      <pubDate><xsl:value-of select=\"atom:pubDate\"/>"
                       "<xsl:value-of select=\"atom:issued\"/></pubDate>"),
        QStringLiteral("    </item>"),
        QStringLiteral("  </xsl:for-each>"),
        QStringLiteral("</xsl:template>"),
        QStringLiteral("<xsl:template match=\"/rss/channel\">"),
        QStringLiteral("  <rss version=\"2.0\">"),
        QStringLiteral("    <channel>"),
        QStringLiteral("      <title><xsl:value-of select=\"title\"/></title>"),
        QStringLiteral("      <link><xsl:value-of select=\"link\"/></link>"),
        QStringLiteral("      <description><xsl:value-of select=\"description\"/></description>"),
        QStringLiteral("      <generator><xsl:value-of select=\"generator\"/></generator>"),
        QStringLiteral("    </channel>"),
        QStringLiteral("    <xsl:call-template name=\"itemsc\"/>"),
        QStringLiteral("  </rss>"),
        QStringLiteral("</xsl:template>"),
        QStringLiteral("<xsl:template name=\"itemsc\">"),
        QStringLiteral("  <xsl:for-each select=\"item\">"),
        QStringLiteral("    <item>"),
        QStringLiteral("      <title><xsl:value-of select=\"title\"/></title>"),
        QStringLiteral("      <link><xsl:value-of select=\"link\"/></link>"),
        QStringLiteral("      <description><xsl:value-of select=\"description\"/></description>"),
        QStringLiteral("      <pubDate><xsl:value-of select=\"pubDate\"/></pubDate>"),
        QStringLiteral("    </item>"),
        QStringLiteral("  </xsl:for-each>"),
        QStringLiteral("</xsl:template>"),
        QStringLiteral("</xsl:stylesheet>"),
    };
}

QStringList defaultCssLines()
{
    return {QString(),
            QStringLiteral("body {"),
            QStringLiteral("  font-family: Arial,sans-serif,verdana;"),
            QStringLiteral("  margin:10px 0 10px 0;"),
            QStringLiteral("background-color: #FFFFFF;"),
            QStringLiteral("}"),
            QStringLiteral("h1{font-size:14px;}"),
            QStringLiteral(".tubuh{margin:5px;}"),
            QStringLiteral("p,span,.deskripsi,.properti{font-weight:normal,}"),
            QStringLiteral("p,span,.deskripsi,div{font-size:12px;text-align:justify;}"),
            QStringLiteral(".properti{font-size:10px;color:#008000;}")};
}

// Month and day carry no leading zero, the time does: month 3, day 5, nine o'clock ends in 3/5
// 09:00:00.
QString generalDateTime(const QDateTime &at) { return at.toString(QStringLiteral("yyyy/M/d HH:mm:ss")); }

QStringList startPageLines(const QDateTime &now)
{
    return {QStringLiteral("<html>"),
            QStringLiteral("<head>"),
            QStringLiteral("<title>") + kPageTitle + QStringLiteral("</title>"),
            kStyleLink,
            QStringLiteral("</head>"),
            QStringLiteral("<body>"),
            QStringLiteral("<div class=\"tubuh\">"),
            QStringLiteral("<center><h1><u>官網公告與留言板</u></h1>"),
            QStringLiteral("Uses Tamrel v%1.%2.%3<br><br>").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision),
            QStringLiteral("Now Datetime：") + generalDateTime(now) + QStringLiteral("<br><br>"),
            QStringLiteral("</center></div>"),
            QStringLiteral("</body>"),
            QStringLiteral("</html>")};
}

bool WriteRssXsl() { return TextFiles::writeLegacyLines(ShopFolder::file(kXslName), rssXslLines()); }

// The start page goes to the same rss.htm that ShowFeed later overwrites with a feed.
bool writeStartFiles(const QDateTime &now)
{
    // Each file on its own: one that cannot be written does not stop the next.
    const bool xsl = WriteRssXsl();
    const bool css = TextFiles::writeLegacyLines(ShopFolder::file(kCssName), defaultCssLines());
    const bool page = TextFiles::writeLegacyLines(ShopFolder::file(kPageName), startPageLines(now));
    return xsl && css && page;
}

QString escapeHtml(const QString &text)
{
    QString t = text;
    // The ampersand goes first; replaced later, it would also hit the entities just made and turn
    // &lt; into &amp;lt;.
    t.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    t.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    t.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    t.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return t;
}

QString cleanDescription(QString text)
{
    // Whole tags come before the single brackets, or <br> would leave its letters behind. Other
    // tags lose only their brackets: <b>x</b> becomes bx/b. With no < or & left, feedBody puts the
    // result into the page without escapeHtml.
    for (const char *gone : {"<br>", "</br>", "<p>", "</p>", "<", ">", "[", "]", "'", "&"})
        text.remove(QString::fromLatin1(gone));
    return text;
}

QString linkSummary(const QString &link)
{
    QString s = link;
    // Only this prefix is dropped. An https link keeps its own, which then takes 8 of the 25
    // characters.
    s.remove(QStringLiteral("http://"), Qt::CaseInsensitive);
    return s.left(25);
}

QString moreItemsLine(qsizetype shown, qsizetype all)
{
    return QStringLiteral("<span class=\"properti\">只顯示前 %1 則,共 %2 則.</span><br />").arg(shown).arg(all);
}

QStringList feedBody(const QString &address, const Fetched &feed, const QString &xslPath, const std::atomic<bool> *stop)
{
    if (address.isEmpty())
        return {QStringLiteral("<h1>連結錯誤!!</h1>")};
    QStringList lines;
    // Has to live through both parses and the transform, so it is made before the first of them.
    const NoExternalLoads guard;
    QByteArray normalised;
    QString reason;
    if (feed.loaded) {
        if (Doc doc = parse(feed.bytes, &reason))
            normalised = transform(doc.get(), xslPath);
        else
            lines << QStringLiteral(" Error: ") + escapeHtml(reason) + QStringLiteral("<br />");
    } else {
        // After a failed fetch, parse or transform normalised stays empty. The second parse then
        // fails as well, so its XML error line follows any line added here and the function ends
        // there.
        lines << QStringLiteral(" Error: ") + escapeHtml(feed.error) + QStringLiteral("<br />");
    }
    const Doc doc = parse(normalised, &reason);
    if (!doc) {
        lines << QStringLiteral(" XML error: ") + escapeHtml(reason);
        return lines;
    }

    QString title, description, link;
    // Takes the direct children of the channel, so titles inside items are not among them. If a
    // tag comes twice, the last one wins.
    for (const auto &[tag, text] : children(doc.get(), "//channel/*")) {
        if (tag == QLatin1String("title"))
            title = text;
        else if (tag == QLatin1String("description"))
            description = text;
        else if (tag == QLatin1String("link"))
            link = text;
    }
    lines << QStringLiteral("<h1>") + escapeHtml(title) + QStringLiteral("</h1>")
          << QStringLiteral("<span>") + escapeHtml(description) + QStringLiteral("</span><br />")
          << QStringLiteral("<span class=\"properti\"><a href=\"") + escapeHtml(webLink(link)) + QStringLiteral("\">")
                 + escapeHtml(title) + QStringLiteral("</a></span>")
          << QStringLiteral("<hr>");

    QString titles, links, descriptions;
    for (const auto &[tag, text] : children(doc.get(), "//item/*")) {
        // Each text is followed by a separator, even an empty one, so an item still takes its
        // place in the list.
        if (tag == QLatin1String("title"))
            titles += text + kSeparator;
        else if (tag == QLatin1String("link"))
            links += text + kSeparator;
        else if (tag == QLatin1String("description"))
            descriptions += text + kSeparator;
    }
    descriptions = cleanDescription(descriptions);
    const QStringList t = titles.split(kSeparator);
    const QStringList l = links.split(kSeparator);
    const QStringList d = descriptions.split(kSeparator);
    // An item text that itself contains the separator adds a piece and shifts the pairing. The
    // lists then differ in length and only the channel's heading is returned, so no title is shown
    // with another item's link.
    if (t.size() != l.size() || l.size() != d.size())
        return lines;
    // The trailing separator leaves one empty piece at the end: two items split into three pieces.
    // Without items the split gives one empty piece, so the count is 0.
    const qsizetype items = t.size() - 1;
    const qsizetype shown = qMin(items, qsizetype(kMaxItems));
    for (qsizetype i = 0; i < shown && !(stop && stop->load()); ++i) {
        const QString itemLink = webLink(l[i]);
        const QString itemTitle = escapeHtml(t[i]);
        if (itemLink.isEmpty())
            lines << QStringLiteral("<h1>") + itemTitle + QStringLiteral("<br>");
        else
            lines << QStringLiteral("<h1><a target=\"_blank\" title= \"") + itemTitle + QStringLiteral("\" href=\"")
                         + escapeHtml(itemLink) + QStringLiteral("\" >") + itemTitle + QStringLiteral("</a><br>");
        lines << QStringLiteral("</h1>")
              << QStringLiteral("<div class=\"deskripsi\">") + d[i] + QStringLiteral("</div><br />")
              << QStringLiteral("<span class=\"properti\">") + escapeHtml(linkSummary(itemLink))
                     + QStringLiteral("</span><br />");
    }
    // With 130 items, shown is 100 and the line reports 100 of 130; with 100 or fewer it is left
    // out.
    if (shown < items)
        lines << moreItemsLine(shown, items);
    return lines;
}

QStringList feedPage(const QString &address, const Fetched &feed, const QString &xslPath, const std::atomic<bool> *stop)
{
    return headLines() + feedBody(address, feed, xslPath, stop) + tailLines();
}

// Blocks the caller but not the event loop: clicks and timers are handled inside exec, so the
// calling window can be entered again before this returns. As the work has ended by then, it may
// capture the caller's locals by reference.
void runOffScreen(const std::function<void()> &work)
{
    std::unique_ptr<QThread> worker(QThread::create(work));
    QEventLoop loop;
    // Connected before the start so that a very short piece of work cannot finish unnoticed. Being
    // queued, quit waits as an event until exec runs; a direct call before exec would be lost.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    worker->start();
    loop.exec();
    // The finished signal comes shortly before the thread has really ended, and a QThread must not
    // be destroyed while it still runs.
    worker->wait();
}

QString ShowFeed(const QString &address, const std::atomic<bool> *stop)
{
    Fetched feed;
    // An empty address skips the fetch but still yields a page, on which feedBody writes its link
    // error heading.
    if (!address.isEmpty()) {
        const HttpFetch::Answer answer = HttpFetch::get(QUrl(address), HttpFetch::kLimitMs, stop);
        feed.loaded = answer.ok();
        feed.bytes = answer.body;
        feed.error = answer.error;
    }
    if (stop && stop->load())
        return {};
    // Set up here once, so the worker's parser shares nothing half made.
    xmlInitParser();
    QStringList page;
    const QString xslPath = ShopFolder::file(kXslName);
    // The worker fills page and reads feed without a lock, which holds because this thread touches
    // neither until runOffScreen returns.
    runOffScreen([&] { page = feedPage(address, feed, xslPath, stop); });
    // Asked again because a stop during the building leaves page cut short, and that must not
    // replace the file on disk.
    if (stop && stop->load())
        return {};
    const QString path = ShopFolder::file(kPageName);
    if (!TextFiles::writeLegacyLines(path, page))
        return {};
    return path;
}

}  // namespace FeedReader
