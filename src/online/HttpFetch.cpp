#include "online/HttpFetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace HttpFetch {

namespace {

Answer run(const QUrl &url, const QByteArray *formBody, int limitMs)
{
    Answer a;
    if (!url.isValid() || !isWebAddress(url.toString())) {
        a.error = QStringLiteral("網址不正確:") + url.toString();
        return a;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(qMin(kStallMs, limitMs));
    QNetworkReply *reply = nullptr;
    if (formBody) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        request.setHeader(QNetworkRequest::ContentLengthHeader, formBody->size());
        reply = manager.post(request, *formBody);
    } else {
        reply = manager.get(request);
    }
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    limit.start(limitMs);
    if (!reply->isFinished())
        loop.exec();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    a.reached = status.isValid();
    a.status = status.toInt();
    if (reply->isOpen())
        a.body = reply->readAll();
    if (!a.reached) {
        // Both limits end the request by cancelling it.
        a.error = reply->error() == QNetworkReply::OperationCanceledError ? QStringLiteral("伺服器沒有回應(逾時)")
                                                                           : reply->errorString();
    } else if (!a.ok()) {
        a.error = QStringLiteral("伺服器回應 %1 %2")
                      .arg(a.status)
                      .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    }
    delete reply;
    return a;
}

}  // namespace

Answer get(const QUrl &url, int limitMs) { return run(url, nullptr, limitMs); }

Answer postForm(const QUrl &url, const QByteArray &body, int limitMs) { return run(url, &body, limitMs); }

bool isWebAddress(const QString &text)
{
    const QString t = text.trimmed();
    return t.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)
           || t.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
}

}  // namespace HttpFetch
