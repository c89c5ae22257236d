#include "online/HttpFetch.h"

#include "db/ShopDb.h"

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
                                : QStringLiteral("網站 %1 在 %2 秒內沒有回應(逾時);請確認網路已連接,稍後再試一次.")
                                      .arg(serverName(url))
                                      .arg(qMin(kStallMs, limitMs) / 1000);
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
        a.error = networkFailureText(url, error, reply->errorString());
    } else if (!a.ok()) {
        a.error = statusText(url, a.status, reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    }
    delete reply;
    return a;
}

}  // namespace

Answer get(const QUrl &url, int limitMs, const std::atomic<bool> *stop) { return run(url, nullptr, limitMs, stop); }

Answer postForm(const QUrl &url, const QByteArray &body, int limitMs) { return run(url, &body, limitMs, nullptr); }

QString serverName(const QUrl &url)
{
    const int port = url.port(-1);
    return port < 0 ? url.host() : QStringLiteral("%1:%2").arg(url.host()).arg(port);
}

QString networkFailureText(const QUrl &url, QNetworkReply::NetworkError code, const QString &detail)
{
    const QString site = serverName(url);
    QString sentence;
    switch (code) {
    case QNetworkReply::HostNotFoundError:
        sentence = QStringLiteral("找不到網站 %1(網址的名稱查不到:網址有誤,或這台電腦的網路或 DNS 沒有連上);"
                                  "請確認網路已連接及網址正確.")
                       .arg(site);
        break;
    case QNetworkReply::ConnectionRefusedError:
        sentence = QStringLiteral("網站 %1 拒絕連線(伺服器沒有提供網頁服務,或連接埠不對);請確認網址,稍後再試一次.").arg(site);
        break;
    case QNetworkReply::RemoteHostClosedError:
        sentence = QStringLiteral("網站 %1 還沒回應就結束了連線;請稍後再試一次.").arg(site);
        break;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        sentence = QStringLiteral("網站 %1 沒有回應(逾時);請確認網路已連接,稍後再試一次.").arg(site);
        break;
    case QNetworkReply::SslHandshakeFailedError:
        sentence = QStringLiteral("無法與網站 %1 建立加密連線(憑證不被信任、已過期,或這台電腦的日期時間不對);"
                                  "請確認這台電腦的日期時間.")
                       .arg(site);
        break;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        sentence = QStringLiteral("無法連上網站 %1(網路中斷);請確認網路已連接後再試一次.").arg(site);
        break;
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        sentence = QStringLiteral("無法經由這台電腦設定的代理伺服器連上網站 %1;請確認代理伺服器的設定.").arg(site);
        break;
    default:
        sentence = QStringLiteral("無法連上網站 %1(網路錯誤代碼 %2);請確認網路已連接後再試一次.").arg(site).arg(int(code));
        break;
    }
    return sentence + ShopDb::detailLine(detail);
}

QString statusText(const QUrl &url, int status, const QString &reason)
{
    const QString site = serverName(url);
    QString sentence;
    if (status == 404 || status == 410)
        sentence = QStringLiteral("網站 %1 上沒有這個網頁(HTTP %2);請確認網址.").arg(site).arg(status);
    else if (status == 401 || status == 403)
        sentence = QStringLiteral("網站 %1 不讓這台電腦讀取這個網頁(沒有權限,HTTP %2).").arg(site).arg(status);
    else if (status == 429 || status == 503)
        sentence = QStringLiteral("網站 %1 現在忙碌,暫時無法提供網頁(HTTP %2);請稍後再試一次.").arg(site).arg(status);
    else if (status >= 500)
        sentence = QStringLiteral("網站 %1 發生錯誤,沒有傳來網頁(HTTP %2);請稍後再試一次.").arg(site).arg(status);
    else
        sentence = QStringLiteral("網站 %1 回應 HTTP %2,沒有傳來網頁.").arg(site).arg(status);
    return sentence + ShopDb::detailLine(QStringLiteral("%1 %2 %3").arg(url.toString(QUrl::RemoveUserInfo)).arg(status).arg(reason));
}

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
