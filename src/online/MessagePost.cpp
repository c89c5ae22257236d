#include "online/MessagePost.h"

#include "db/PostingResult.h"
#include "io/TextFiles.h"
#include "online/HttpFetch.h"
#include "online/FeedReader.h"

#include <QUrl>

namespace MessagePost {

QString suffix(const QDateTime &now)
{
    return QStringLiteral("\\n\\n\\n〔本留言使用-租書系統〕") + FeedReader::generalDateTime(now);
}

QString stripAngles(QString text)
{
    text.remove(QLatin1Char('>'));
    text.remove(QLatin1Char('<'));
    return text;
}

QByteArray urlEncode(const QString &value)
{
    QString text = value;
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    const QByteArray bytes = TextFiles::toBig5(text);
    QByteArray out;
    out.reserve(bytes.size() * 3);
    static const char hex[] = "0123456789ABCDEF";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '*' || b == '-'
            || b == '.' || b == '_') {
            out += char(b);
        } else if (b == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0x0F];
        }
    }
    return out;
}

namespace {

// A line break of a text box is sent as CR LF, as the board expects.
QString boxLines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

}  // namespace

QByteArray body(const Message &m)
{
    return QByteArrayLiteral("menu=addnoteap&noteuser=") + urlEncode(stripAngles(m.author))
           + QByteArrayLiteral("&notealias=") + (m.toWebmaster ? "1" : "0")
           + QByteArrayLiteral("&notetitle=") + urlEncode(stripAngles(m.title))
           + QByteArrayLiteral("&noteobj=") + urlEncode(stripAngles(boxLines(m.content)));
}

PostingResult send(const QString &makerWebBase, const Message &m)
{
    if (m.author.isEmpty() || m.title.isEmpty() || m.content.isEmpty())
        return PostingResult::refusal(kEmptyFields);
    if (makerWebBase.isEmpty())
        return PostingResult::refusal(QStringLiteral("未設定官網位址(station.ini [online] maker_web),無法送出留言."));
    const HttpFetch::Answer answer = HttpFetch::postForm(QUrl(makerWebBase + kPath), body(m));
    if (!answer.ok())
        return PostingResult::failure(QStringLiteral("留言未送達:") + answer.error);
    return PostingResult::success(QStringLiteral("留言已送出."));
}

}  // namespace MessagePost
