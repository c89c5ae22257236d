#pragma once
// The one e-mail sender of the program: one message to one recipient over
// SMTP (libcurl) with the shop's mail account. MAILSSL "1" is SMTPS on port
// 465; any other value is port 25, upgraded with STARTTLS whenever the server
// offers it (a server that offers no TLS gets the login in the clear: the
// README says so). The message is UTF-8 MIME: the subject encoded, the body
// base64, as text/html or text/plain.

#include <QString>

class MailSender {
public:
    struct Account {
        QString server;     // ShopSettings.smtp
        QString from;       // ShopSettings.MAIL
        QString login;      // ShopSettings.MAILID
        QString password;   // ShopSettings.MAILPW, clear
        QString ssl;        // ShopSettings.MAILSSL, compared untrimmed
        // Where the settings name no port: 465 with ssl "1", else 25.
        int port = 0;
        // Certificates to trust besides the system's (a test's own).
        QString caFile;
        int timeoutSeconds = 30;
    };
    enum class Body { Html, Text };
    struct Message {
        QString to, subject, body;
        Body kind = Body::Text;
    };
    struct Result {
        bool sent = false;
        QString error;        // why not, in words that say what to do (the server's own reason quoted)
        double seconds = 0;   // the submission's time
    };

    // The account as the settings hold it: server, login, password and sender
    // trimmed; a server written "host:port" names its port.
    static Account fromSettings(const QString &server, const QString &from, const QString &login,
                                const QString &password, const QString &ssl);
    static bool implicitTls(const Account &account) { return account.ssl == QLatin1String("1"); }
    static int port(const Account &account);
    static QString url(const Account &account);

    // The message as it goes out (headers and base64 body, CR LF lines).
    static QByteArray mime(const Account &account, const Message &message);

    // Sends once; blocks until the server answered or the time-out passed.
    static Result send(const Account &account, const Message &message);

    // The caption after a send: count, " 信件傳送計： ", seconds "#,##0.0", " 秒.".
    static QString timeCaption(int count, double seconds);
};
