#pragma once
// The program's one HTTP client for the maker's web server: a GET and a
// form POST, each waiting with the event loop running (the window stays
// live) and each bounded: no progress for kStallMs (a server that never
// accepts or stops sending) or kLimitMs in all ends the request.

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace HttpFetch {

constexpr int kStallMs = 5000;
constexpr int kLimitMs = 10000;

struct Answer {
    bool reached = false;  // the server answered (any status)
    int status = 0;        // the HTTP status, 0 when not reached
    QByteArray body;       // what the server sent, also with an error status
    QString error;         // why the request failed or was refused, in words
    bool ok() const { return reached && status >= 200 && status < 300; }
};

Answer get(const QUrl &url, int limitMs = kLimitMs);
Answer postForm(const QUrl &url, const QByteArray &body, int limitMs = kLimitMs);

// Whether a text is an http or https address (the only links the program follows or writes).
bool isWebAddress(const QString &text);

}  // namespace HttpFetch
