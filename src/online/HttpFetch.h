#pragma once
// The program's one HTTP client for the maker's web server: a GET and a
// form POST, each waiting with the event loop running (the window stays
// live) and each bounded: no progress for kStallMs (a server that never
// accepts or stops sending) or kLimitMs in all ends the request, an answer
// longer than kMaxBytes is refused in words, and a redirect is followed only
// to the same scheme, host and port (never to another server).

#include <QByteArray>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

#include <atomic>

namespace HttpFetch {

constexpr int kStallMs = 5000;
constexpr int kLimitMs = 10000;
constexpr qint64 kMaxBytes = 5 * 1024 * 1024;
constexpr int kMaxRedirects = 5;

struct Answer {
    bool reached = false;  // the server answered (any status)
    int status = 0;        // the HTTP status, 0 when not reached
    QByteArray body;       // what the server sent, also with an error status
    QString error;         // why the request failed or was refused, in words
    bool ok() const { return reached && status >= 200 && status < 300; }
};

// stop: set (from the screen's thread, e.g. by a window's stop button) to
// end the request; it then fails with kStoppedText.
Answer get(const QUrl &url, int limitMs = kLimitMs, const std::atomic<bool> *stop = nullptr);
Answer postForm(const QUrl &url, const QByteArray &body, int limitMs = kLimitMs);

inline const QString kStoppedText = QStringLiteral("已停止下載");
QString tooLargeText();             // the refusal of an answer over kMaxBytes
QString otherHostText(const QUrl &to);  // the refusal of a redirect to another server
QString tooManyRedirectsText();     // the refusal of more than kMaxRedirects redirects (a loop)

// Why a request failed, in one sentence naming the site (host and port) and
// picked from the network's code or the HTTP status; Qt's words (or the
// status line) on the 詳細 line only.
QString networkFailureText(const QUrl &url, QNetworkReply::NetworkError code, const QString &detail);
QString statusText(const QUrl &url, int status, const QString &reason);
QString serverName(const QUrl &url);

// Whether a text is an http or https address (the only links the program follows or writes).
bool isWebAddress(const QString &text);

}  // namespace HttpFetch
