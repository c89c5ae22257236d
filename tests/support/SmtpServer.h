/*
 * Runs a Python child process and shares one temporary folder with it. start() hands over the
 * folder, the refused recipients and any TLS files as arguments, then blocks until the child
 * prints a READY line with its port. Messages come back as .eml files in that folder; received()
 * parses them anew on each call, so the results must be read while this object lives. stop() ends
 * the child, and the destructor calls it too.
 */
#pragma once
// A loopback SMTP server for the mail tests (tests/io/fixtures/smtp_server.py
// on Debian's python3-aiosmtpd): plain, STARTTLS or SMTPS with a certificate
// made here by the openssl command, accepting the password "secret", refusing
// the recipients it is told to. Each message it accepts is read back whole:
// the login it came with, whether it came over TLS, its decoded subject and body.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>

class SmtpServer {
public:
    enum class Tls { None, StartTls, Implicit };

    struct Received {
        // A header absent from the message leaves its field empty.
        QString login, transport, recipients, contentType, subject, body;
    };

    ~SmtpServer() { stop(); }

    // False with the reason when the server could not start.
    bool start(Tls tls, const QStringList &refused = {}, QString *error = nullptr)
    {
        QStringList args{QStringLiteral(TAMREL_SOURCE_DIR "/../tests/io/fixtures/smtp_server.py"), QStringLiteral("--out"), m_dir.path()};
        for (const QString &r : refused)
            args << QStringLiteral("--refuse") << r;
        if (tls != Tls::None) {
            // The key and certificate must exist before the launch, since their paths go in as
            // arguments.
            if (!makeCertificate(error))
                return false;
            args << (tls == Tls::StartTls ? QStringLiteral("--starttls") : QStringLiteral("--smtps")) << certFile()
                 << m_dir.filePath(QStringLiteral("key.pem"));
        }
        m_process.setProgram(QStringLiteral("/usr/bin/python3"));
        m_process.setArguments(args);
        m_process.start();
        // Being started only means the interpreter runs; the wait for output covers the script's
        // own setup. Together they can block for 15 s.
        if (!m_process.waitForStarted(5000) || !m_process.waitForReadyRead(10000)) {
            if (error)
                *error = QStringLiteral("SMTP test server did not start: ") + QString::fromUtf8(m_process.readAllStandardError());
            return false;
        }
        const QByteArray line = m_process.readLine().trimmed();
        if (!line.startsWith("READY ")) {
            if (error)
                *error = QString::fromUtf8(line + m_process.readAllStandardError());
            return false;
        }
        // "READY " is six characters, so "READY 8025" gives 8025.
        m_port = line.mid(6).toInt();
        return true;
    }

    void stop()
    {
        // Lets the destructor run harmlessly after an explicit stop().
        if (m_process.state() == QProcess::NotRunning)
            return;
        // The child sees end of file on its standard input and has 5 s to exit before it is
        // killed.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill(), m_process.waitForFinished(2000);
    }

    // Stays 0 until start() has read the READY line.
    int port() const { return m_port; }
    QString certFile() const { return m_dir.filePath(QStringLiteral("cert.pem")); }

    QList<Received> received() const
    {
        QList<Received> all;
        // Messages come in file name order; the filter keeps cert.pem and key.pem out.
        const QStringList files = QDir(m_dir.path()).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
        for (const QString &name : files) {
            QFile f(m_dir.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                all << parse(f.readAll());
        }
        return all;
    }

private:
    bool makeCertificate(QString *error)
    {
        QProcess openssl;
        // With -nodes the key has no passphrase to ask for. Both the address and the name are
        // listed, so a client may connect by either.
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-keyout"), m_dir.filePath(QStringLiteral("key.pem")),
                       QStringLiteral("-out"), certFile(), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
        if (openssl.waitForFinished(30000) && openssl.exitCode() == 0)
            return true;
        if (error)
            *error = QStringLiteral("openssl: ") + QString::fromUtf8(openssl.readAllStandardError());
        return false;
    }

    static QString decodeWords(const QByteArray &header)
    {
        QString out;
        for (QByteArray word : header.split(' ')) {
            word = word.trimmed();
            // The prefix is 10 characters and the suffix 2, hence 12 off the size:
            // "=?UTF-8?B?SGk=?=" is 16 long, leaving "SGk=", which decodes to "Hi".
            if (word.startsWith("=?UTF-8?B?") && word.endsWith("?="))
                out += QString::fromUtf8(QByteArray::fromBase64(word.mid(10, word.size() - 12)));
            else if (!word.isEmpty())
                out += QString::fromUtf8(word);
        }
        return out;
    }

    static Received parse(const QByteArray &raw)
    {
        Received r;
        const qsizetype split = raw.indexOf("\r\n\r\n");
        QByteArray head = raw.left(split);
        // A long subject folded over several lines must be one line before the split below, or its
        // later words would be lost.
        head.replace("\r\n ", " ");  // unfolded
        for (const QByteArray &line : head.split('\n')) {
            const QByteArray l = line.trimmed();
            const qsizetype colon = l.indexOf(':');
            // Cutting at the first colon keeps later colons in the value.
            const QByteArray name = l.left(colon).toLower(), value = l.mid(colon + 1).trimmed();
            if (name == "x-test-login")
                r.login = QString::fromUtf8(value);
            else if (name == "x-test-transport")
                r.transport = QString::fromUtf8(value);
            else if (name == "x-test-rcpt")
                r.recipients = QString::fromUtf8(value);
            else if (name == "content-type")
                r.contentType = QString::fromUtf8(value);
            else if (name == "subject")
                r.subject = decodeWords(value);
        }
        // The 4 skips the blank line's "\r\n\r\n". Decoding ignores the line breaks inside the
        // base64 text.
        r.body = QString::fromUtf8(QByteArray::fromBase64(raw.mid(split + 4)));
        return r;
    }

    // Declared before m_process, so it is destroyed after it.
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};
