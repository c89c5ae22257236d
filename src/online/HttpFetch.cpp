#include "online/HttpFetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace HttpFetch {

namespace {

bool sameServer(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(-1) == b.port(-1);
}

Answer run(const QUrl &url, const QByteArray *formBody, int limitMs, const std::atomic<bool> *stop)
{
    Answer a;
    if (!url.isValid() || !isWebAddress(url.toString())) {
        a.error = QStringLiteral("網址不正確:") + url.toString();
        return a;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(qMin(kStallMs, limitMs));
    // Each redirect is looked at before it is followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    // One more than we follow, so the loop is caught here and said in words.
    request.setMaximumRedirectsAllowed(kMaxRedirects + 1);
    QNetworkReply *reply = nullptr;
    if (formBody) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        request.setHeader(QNetworkRequest::ContentLengthHeader, formBody->size());
        reply = manager.post(request, *formBody);
    } else {
        reply = manager.get(request);
    }
    QString refusal;
    int redirects = 0;
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl &to) {
        if (++redirects > kMaxRedirects) {
            refusal = tooManyRedirectsText();
            reply->abort();
            return;
        }
        const QUrl target = url.resolved(to);
        if (sameServer(url, target)) {
            emit reply->redirectAllowed();
            return;
        }
        refusal = otherHostText(target);
        reply->abort();
    });
    // Read as it comes, so an answer past the limit is stopped there rather
    // than held whole in memory.
    auto tooLarge = [&](qint64 size) {
        if (size <= kMaxBytes || !refusal.isEmpty())
            return false;
        refusal = tooLargeText();
        reply->abort();
        return true;
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        tooLarge(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        if (refusal.isEmpty() && !tooLarge(a.body.size() + reply->bytesAvailable()))
            a.body += reply->readAll();
    });
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    bool overLimit = false;
    QObject::connect(&limit, &QTimer::timeout, reply, [&] {
        overLimit = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer stopWatch;
    if (stop) {
        QObject::connect(&stopWatch, &QTimer::timeout, reply, [&] {
            if (!stop->load() || !refusal.isEmpty())
                return;
            refusal = kStoppedText;
            reply->abort();
        });
        stopWatch.start(50);
    }
    limit.start(limitMs);
    if (!reply->isFinished())
        loop.exec();
    stopWatch.stop();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    a.reached = status.isValid();
    a.status = status.toInt();
    if (refusal.isEmpty() && reply->isOpen() && !tooLarge(a.body.size() + reply->bytesAvailable()))
        a.body += reply->readAll();
    // An answer cut short (by a limit, or by the server) is no answer: what
    // came of it is dropped, whatever status it began with.
    const QNetworkReply::NetworkError error = reply->error();
    if (refusal.isEmpty()) {
        if (overLimit)
            refusal = QStringLiteral("伺服器在 %1 秒內沒有傳完資料,已停止下載.").arg((limitMs + 999) / 1000);
        else if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
            refusal = a.reached ? QStringLiteral("伺服器傳送資料中途停止(%1 秒沒有新資料),已停止下載.").arg(kStallMs / 1000)
                                : QStringLiteral("伺服器沒有回應(逾時)");
        else if (error == QNetworkReply::TooManyRedirectsError)
            refusal = tooManyRedirectsText();
        else if (redirects > 0 && a.reached && (a.status < 200 || (a.status >= 300 && a.status < 400)))
            // Redirected, and then no answer of its own (the network layer
            // ends some loops so, with a provisional status).
            refusal = QStringLiteral("伺服器要求轉址後沒有傳來資料(轉了 %1 次,可能是循環轉址),已停止.").arg(redirects);
        else if (a.reached && a.ok() && error != QNetworkReply::NoError)
            refusal = QStringLiteral("伺服器的資料沒有傳完(連線中斷),已停止下載.");
    }
    if (!refusal.isEmpty()) {
        a.reached = false;
        a.status = 0;
        a.body.clear();
        a.error = refusal;
    } else if (!a.reached) {
        a.error = reply->errorString();
    } else if (!a.ok()) {
        a.error = QStringLiteral("伺服器回應 %1 %2")
                      .arg(a.status)
                      .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    }
    delete reply;
    return a;
}

}  // namespace

Answer get(const QUrl &url, int limitMs, const std::atomic<bool> *stop) { return run(url, nullptr, limitMs, stop); }

Answer postForm(const QUrl &url, const QByteArray &body, int limitMs) { return run(url, &body, limitMs, nullptr); }

QString tooLargeText()
{
    return QStringLiteral("伺服器傳來的資料超過 %1 MB,已停止下載.").arg(kMaxBytes / (1024 * 1024));
}

QString tooManyRedirectsText()
{
    return QStringLiteral("伺服器一再要求轉到其他網址(超過 %1 次,可能是循環轉址),已停止.").arg(kMaxRedirects);
}

QString otherHostText(const QUrl &to)
{
    return QStringLiteral("伺服器要求轉到其他網站(%1),已拒絕.").arg(to.toString(QUrl::RemoveUserInfo));
}

bool isWebAddress(const QString &text)
{
    const QString t = text.trimmed();
    return t.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)
           || t.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
}

}  // namespace HttpFetch
