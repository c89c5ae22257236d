/*
 * Builds one base64 MIME mail, submits it over SMTP in a blocking libcurl transfer and turns a
 * failure into a sentence for the user. port and url derive the connection from the Account, and
 * mime makes the whole text before the transfer starts. While it runs, libcurl calls back into
 * readUpload for the text and into followConversation with the commands and replies, which
 * failureText consults afterwards. Both callbacks work on locals of send, so sends share nothing
 * here but the one-time libcurl start-up.
 */
#include "io/MailSender.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <QUuid>

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace {

QByteArray encodedWord(const QString &text)
{
    // RFC 2047 words of whole characters, each under the 75-byte limit.
    QByteArray out;
    // The characters gathered for the word being built; flush encodes them as one word and starts
    // the next on a folded line (CR LF and a space).
    QString chunk;
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toUtf8().toBase64() + "?=";
        chunk.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken as one unit and the index moves past its second half; split
        // over two words, neither half would be valid UTF-8.
        QString ch = text.mid(i, 1);
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            ch = text.mid(i++, 2);
        // 45 bytes become 60 base64 characters, and the 12 of "=?UTF-8?B?" and "?=" make 72. The
        // test comes before the append, so a character that would not fit opens the next word.
        if ((chunk + ch).toUtf8().size() > 45)
            flush();
        chunk += ch;
    }
    flush();
    return out.isEmpty() ? QByteArray("=?UTF-8?B?" "?=") : out;
}

// A line break in an address would end its header line or SMTP command and start another, so send
// refuses such addresses. The subject needs no such test: it travels as base64.
bool holdsLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

struct Upload {
    QByteArray data;
    // Bytes already handed to libcurl; stays between 0 and data.size().
    qsizetype at = 0;
};

// libcurl's read callback: copies the next piece, at most size * count bytes. Once everything is
// handed over it returns 0, which libcurl takes as the end of the mail.
size_t readUpload(char *buffer, size_t size, size_t count, void *user)
{
    auto *u = static_cast<Upload *>(user);
    const size_t left = size_t(u->data.size() - u->at);
    const size_t n = std::min(left, size * count);
    std::memcpy(buffer, u->data.constData() + u->at, n);
    u->at += qsizetype(n);
    return n;
}

// What the conversation came to: the verb of the last command sent (never the
// rest: a login travels there), and the server's first refusal (a reply of
// 400 or more) as it said it, with the verb it answered.
struct Conversation {
    QByteArray lastCommand;
    QByteArray refusedCommand;
    QString refusal;
};

// libcurl's debug callback. The data has no closing zero byte, hence the copy by size. It has to
// return 0.
int followConversation(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    auto *c = static_cast<Conversation *>(user);
    const QByteArray text(data, qsizetype(size));
    if (type == CURLINFO_HEADER_OUT) {
        // "RCPT TO:<a@b>" is kept as "RCPT", the form failureText compares with.
        c->lastCommand = text.trimmed().split(' ').value(0).split(':').value(0).toUpper();
    } else if (type == CURLINFO_HEADER_IN && c->refusal.isEmpty()) {
        // The last line of a reply of several lines decides: "550 No such user" gives 550. Text
        // that doesn't start with a number gives 0 and is passed over.
        const QByteArray line = text.trimmed().split('\n').last().trimmed();
        if (line.left(3).toInt() >= 400) {
            c->refusal = QString::fromUtf8(line);
            c->refusedCommand = c->lastCommand;
        }
    }
    return 0;
}

// Why a send failed, in words that say what to do.
QString failureText(CURLcode code, long reply, const Conversation &c, const MailSender::Account &account,
                    const QString &to)
{
    const QString server = QStringLiteral("%1:%2").arg(account.server).arg(MailSender::port(account));
    // Without a noted refusal the bare reply code stands in for the server's words.
    const QString said = c.refusal.isEmpty() ? QString::number(reply) : c.refusal;
    // Failures that libcurl names itself are settled first; the reply and the refused command are
    // consulted only for the other codes.
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("無法連上郵件伺服器 %1,信件沒有送出.請確認網路已連線,"
                              "以及〔參數設定〕的 SMTP 伺服器位址與埠號正確.")
            .arg(server);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("郵件伺服器 %1 沒有回應,信件沒有送出.請稍後再傳送一次;"
                              "一直如此時,請確認〔參數設定〕的 SMTP 伺服器位址與埠號.")
            .arg(server);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("郵件伺服器 %1 的憑證不被信任,為保護密碼與信件,信件沒有送出."
                              "請確認 SMTP 伺服器名稱正確,或請郵件服務商提供受信任的憑證.")
            .arg(server);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("郵件伺服器拒絕登入(伺服器回覆:%1),信件沒有送出.請確認〔參數設定〕的郵件帳號與密碼.")
            .arg(said);
    default:
        break;
    }
    // Both texts go into one arg call, so a "%2" within the address is not taken for a place to
    // fill.
    if (reply >= 400 && c.refusedCommand == "RCPT")
        return QStringLiteral("郵件伺服器拒收收件者信箱 <%1>(伺服器回覆:%2),信件沒有送出.請確認會員的電子信箱.")
            .arg(to, said);
    if (reply >= 400 && c.refusedCommand == "MAIL")
        return QStringLiteral("郵件伺服器拒收寄件者信箱 <%1>(伺服器回覆:%2),信件沒有送出.請確認〔參數設定〕的寄件信箱.")
            .arg(account.from, said);
    if (reply >= 400)
        return QStringLiteral("郵件伺服器拒收這封信(伺服器回覆:%1),信件沒有送出.").arg(said);
    return QStringLiteral("信件沒有送出(傳送錯誤 %1),請稍後再傳送一次.").arg(int(code));
}

// curl_global_init has to come before the first handle; call_once lets simultaneous first senders
// wait until it is done.
void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

MailSender::Account MailSender::fromSettings(const QString &server, const QString &from, const QString &login,
                                             const QString &password, const QString &ssl)
{
    Account a;
    a.server = server.trimmed();
    // "host:port" names a port of the shop's own choosing.
    const qsizetype colon = a.server.lastIndexOf(QLatin1Char(':'));
    bool isPort = false;
    // "mail.example.com:587" gives port 587 and the server "mail.example.com". If the part after
    // the colon is no number from 1 to 65535, the server text stays whole and port stays 0, which
    // port() reads as the default.
    const int port = colon > 0 ? a.server.mid(colon + 1).toInt(&isPort) : 0;
    if (isPort && port > 0 && port < 65536) {
        a.port = port;
        a.server.truncate(colon);
    }
    a.from = from.trimmed();
    a.login = login.trimmed();
    a.password = password.trimmed();
    a.ssl = ssl;
    return a;
}

// A port from the settings changes the number only: with ssl "1" and port 587, url still says
// smtps.
int MailSender::port(const Account &account)
{
    if (account.port > 0)
        return account.port;
    return implicitTls(account) ? 465 : 25;
}

QString MailSender::url(const Account &account)
{
    return QStringLiteral("%1://%2:%3")
        .arg(implicitTls(account) ? QStringLiteral("smtps") : QStringLiteral("smtp"), account.server)
        .arg(port(account));
}

QByteArray MailSender::mime(const Account &account, const Message &message)
{
    QByteArray m;
    m += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    m += "From: <" + account.from.toUtf8() + ">\r\n";
    m += "To: <" + message.to.toUtf8() + ">\r\n";
    m += "Subject: " + encodedWord(message.subject) + "\r\n";
    // What follows the first "@" of the sender; a sender without one gets "localhost", so the
    // Message-ID keeps its right-hand side.
    const QString domain = account.from.section(QLatin1Char('@'), 1);
    m += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" +
         (domain.isEmpty() ? QByteArray("localhost") : domain.toUtf8()) + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += message.kind == Body::Html ? "Content-Type: text/html; charset=UTF-8\r\n"
                                    : "Content-Type: text/plain; charset=UTF-8\r\n";
    // The second CR LF is the empty line that ends the headers; a header added after it would land
    // in the body.
    m += "Content-Transfer-Encoding: base64\r\n\r\n";
    const QByteArray body = message.body.toUtf8().toBase64();
    // MIME allows encoded lines of at most 76 characters. A body of 100 characters of base64 gives
    // lines of 76 and 24; an empty body gives none.
    for (qsizetype i = 0; i < body.size(); i += 76)
        m += body.mid(i, 76) + "\r\n";
    return m;
}

MailSender::Result MailSender::send(const Account &account, const Message &message)
{
    Result result;
    QElapsedTimer timer;
    timer.start();
    // Checked before any libcurl resource exists, so this return has nothing to free; seconds
    // stays 0.
    if (holdsLineBreak(message.to) || holdsLineBreak(account.from) || message.to.trimmed().isEmpty()) {
        result.error = QStringLiteral("收件者信箱不正確");
        return result;
    }
    initialiseCurl();
    CURL *curl = curl_easy_init();
    if (!curl) {
        result.error = QStringLiteral("無法啟動郵件傳送");
        return result;
    }
    // upload, recipients, errorText and conversation are handed to libcurl by pointer, so they
    // must outlive the transfer.
    Upload upload{mime(account, message)};
    const QByteArray url = MailSender::url(account).toUtf8();
    const QByteArray from = "<" + account.from.toUtf8() + ">";
    const QByteArray to = "<" + message.to.toUtf8() + ">";
    const QByteArray login = account.login.toUtf8();
    const QByteArray password = account.password.toUtf8();
    const QByteArray caFile = account.caFile.toUtf8();
    curl_slist *recipients = curl_slist_append(nullptr, to.constData());
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    // Implicit TLS on smtps; on smtp the login never goes before STARTTLS
    // when the server offers it (CURLUSESSL_TRY: TLS whenever offered).
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(implicitTls(account) ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (!account.caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    // With no login set, no user name or password is given to libcurl.
    if (!account.login.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, login.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    // Makes libcurl submit a mail; without it the recipient would only be looked up with a command
    // such as VRFY.
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // Keeps libcurl from using signals for its time-outs, which matters in a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Two separate limits, one for connecting and one for each server reply, so the whole call may
    // last longer than timeoutSeconds.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(account.timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(account.timeoutSeconds));
    // The conversation is followed for the server's own words when it refuses.
    Conversation conversation;
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, followConversation);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &conversation);
    // The debug callback is called only when VERBOSE is on.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);

    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        result.sent = true;
    } else {
        long reply = 0;
        // The last reply code received; it stays 0 when the server never answered, and failureText
        // then falls to its general sentence.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
        result.error = failureText(code, reply, conversation, account, message.to);
    }
    // The list is not copied by libcurl, so it is freed only after the transfer.
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    result.seconds = double(timer.nsecsElapsed()) / 1e9;
    return result;
}

QString MailSender::timeCaption(int count, double seconds)
{
    // A fixed locale keeps the caption the same on every machine: 1234.56 seconds show as
    // "1,234.6".
    const QLocale grouped(QLocale::English, QLocale::UnitedStates);
    return QStringLiteral(" %1 信件傳送計： %2 秒.").arg(count).arg(grouped.toString(seconds, 'f', 1));
}
