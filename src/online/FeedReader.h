#pragma once
// The RSS reader's page builder: a feed (RSS 2.0 or Atom 0.3) is brought into
// one RSS 2.0 form by the stylesheet rss.xsl, its channel and items are read
// and written as rss.htm in the shop folder beside default.css. The three
// files are Big5 text with CR LF line ends. Feeds are parsed without
// entity expansion, DTD loading or network access; only http and https
// links reach the page, and every value but the (cleaned) item description
// is escaped.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace FeedReader {

inline const QString kXslName = QStringLiteral("rss.xsl");
inline const QString kCssName = QStringLiteral("default.css");
inline const QString kPageName = QStringLiteral("rss.htm");
inline const QString kPageTitle = QStringLiteral("RSS閱讀器");

// Feed paths on the maker's web server.
inline const QString kNewsFeed = QStringLiteral("/newrss.asp");
inline const QString kBoardFeed = QStringLiteral("/noterss.asp");

QStringList rssXslLines();
QStringList defaultCssLines();
QStringList startPageLines(const QDateTime &now);
// The date and time as the pages and the message post write them.
QString generalDateTime(const QDateTime &at);

// Writes rss.xsl into the shop folder; false when it could not be written.
bool WriteRssXsl();
// The window's load: rss.xsl, default.css and the start page rss.htm.
bool writeStartFiles(const QDateTime &now);

// What a feed's fetch gave: the bytes, or why there are none.
struct Fetched {
    bool loaded = false;
    QByteArray bytes;
    QString error;
};

// A page shows at most this many of a feed's items, the first ones.
constexpr int kMaxItems = 100;
QString moreItemsLine(qsizetype shown, qsizetype all);

// The lines between the page's head and tail for a feed address and what
// its fetch gave, with the stylesheet at xslPath. stop, when set, ends the
// building between items.
QStringList feedBody(const QString &address, const Fetched &feed, const QString &xslPath,
                     const std::atomic<bool> *stop = nullptr);
// Head, body and tail.
QStringList feedPage(const QString &address, const Fetched &feed, const QString &xslPath,
                     const std::atomic<bool> *stop = nullptr);

// Runs work on a thread of its own while this thread's event loop runs (the
// window stays live, its stop button among it); returns when the work has ended.
void runOffScreen(const std::function<void()> &work);

// Fetches the feed, builds the page off the screen's thread and writes
// rss.htm; the page's path, or empty when it could not be written or stop
// was set (the previous page stays then).
QString ShowFeed(const QString &address, const std::atomic<bool> *stop = nullptr);

QString escapeHtml(const QString &text);
QString cleanDescription(QString text);
QString linkSummary(const QString &link);

}  // namespace FeedReader
