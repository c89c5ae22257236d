#pragma once
// A message to the maker's message board: author, kind (公開 or 給站長),
// title and content, sent as a form-encoded POST to the maker's web server
// + "/note.asp". Values are stripped of "<" and ">", the marker "\n"
// (backslash, n) becomes a line feed, and each value is URL-encoded over its
// Big5 bytes. The answer's status is checked: a refused post is reported.

#include <QByteArray>
#include <QDateTime>
#include <QString>

struct PostingResult;

namespace MessagePost {

inline const QString kPath = QStringLiteral("/note.asp");
inline const QString kEmptyFields = QStringLiteral("〔作者〕〔標題〕〔內容〕必須是有值!!");

struct Message {
    QString author;
    bool toWebmaster = false;  // 給站長; 公開 otherwise
    QString title;
    QString content;           // with the program's suffix
};

// What is inserted at the caret before sending.
QString suffix(const QDateTime &now);
// Every ">" and then every "<" removed.
QString stripAngles(QString text);
// One field value: "\n" to a line feed, Big5 bytes, letters, digits and
// "*-._" as they are, a blank "+", every other byte %HH.
QByteArray urlEncode(const QString &value);
QByteArray body(const Message &m);
// Sends the message; refused (kEmptyFields) when a field is empty, failed
// with the reason when the server cannot be reached or refuses.
PostingResult send(const QString &makerWebBase, const Message &m);

}  // namespace MessagePost

// The encoder under its old module name.
namespace PostURLaspMod {
inline QByteArray UrlEncode(const QString &value) { return MessagePost::urlEncode(value); }
}  // namespace PostURLaspMod
