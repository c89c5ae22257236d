#include "counter/BookLibrary.h"

#include "core/Records.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>
#include <memory>

namespace BookLibrary {

namespace {

// The nine columns under the names the page shows.
const QString kSelectNine = QStringLiteral(
    "SELECT CRDATE AS \"建檔日期\", INTERBKBAR AS \"國際書碼\", CLASSES AS \"類別\", BKNAME AS \"書名\", "
    "ASERIES AS \"系列\", PENSTER AS \"作者\", BKCONCERN AS \"出版社\", PORGY AS \"集數\", "
    "MARKSPRICE AS \"定價\" FROM STOREBKS");

QString failedMessage(const QString &why)
{
    // The driver's reason names the server and the user at most, never the password.
    return LibraryServer::unreadableText(why);
}

// A field as the page shows it: a day as yyyy-MM-dd, a number without
// trailing zeros (volume 3, not 3.00), a null as the empty text.
QString fieldText(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QString t = v.toString();
    bool number = false;
    t.toDouble(&number);
    if (number && t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

// One connection for one look-up, closed again at the end like every store
// access of the program; its rows as the page shows them.
class Connection {
public:
    explicit Connection(const Login &login) : m_server(login) {}
    bool timedOut() const { return m_server.timedOut(); }

    bool rows(const QString &sql, const QVariantList &params, QList<QStringList> *out, QString *why)
    {
        QList<QVariantList> values;
        if (!m_server.rows(sql, params, &values, why))
            return false;
        for (const QVariantList &v : values) {
            QStringList row;
            for (const QVariant &field : v)
                row << fieldText(field);
            out->append(row);
        }
        return true;
    }

private:
    LibraryServer::Connection m_server;
};

// Runs a look-up on a thread of its own (its connection is made and closed
// there). Asked from the screen's thread, the screen keeps painting and its
// timers keep running until the answer is back; the operator's keys and
// clicks wait for it, so no second look-up starts meanwhile.
template <typename Result>
Result offTheScreen(const std::function<Result()> &work)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return work();
    Result result;
    std::unique_ptr<QThread> thread(QThread::create([&result, &work] { result = work(); }));
    QEventLoop wait;
    QObject::connect(thread.get(), &QThread::finished, &wait, &QEventLoop::quit);
    thread->start();
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    return result;
}

Records lookHere(const Login &login, const QString &sql, const QVariantList &params, const QString &notFound)
{
    Records r;
    if (!LibraryServer::reachable(login)) {
        r.status = Status::Unreachable;
        r.message = kUnreachable;
        return r;
    }
    Connection c(login);
    QString why;
    if (!c.rows(sql, params, &r.rows, &why)) {
        r.status = Status::Failed;
        r.timedOut = c.timedOut();
        r.message = c.timedOut() ? kTimedOut : failedMessage(why);
        r.rows.clear();
        return r;
    }
    r.status = Status::Ok;
    if (r.rows.isEmpty())
        r.message = notFound;
    return r;
}

Records look(const Login &login, const QString &sql, const QVariantList &params, const QString &notFound)
{
    return offTheScreen<Records>([&] { return lookHere(login, sql, params, notFound); });
}

Summary summaryHere(const Login &login)
{
    Summary s;
    if (!LibraryServer::reachable(login)) {
        s.status = Status::Unreachable;
        s.message = kUnreachable;
        return s;
    }
    Connection c(login);
    QList<QStringList> rows;
    QString why;
    auto fail = [&] {
        s.status = Status::Failed;
        s.timedOut = c.timedOut();
        s.message = c.timedOut() ? kTimedOut : failedMessage(why);
        s.count = 0;
        return s;
    };
    if (!c.rows(QStringLiteral("SELECT COUNT(*) FROM STOREBKS"), {}, &rows, &why))
        return fail();
    s.count = rows.isEmpty() ? 0 : rows.first().value(0).toLongLong();
    rows.clear();
    if (!c.rows(QStringLiteral("SELECT CRDATE FROM STOREBKS ORDER BY CRDATE DESC NULLS LAST LIMIT 1"), {}, &rows,
                &why))
        return fail();
    s.newest = rows.isEmpty() ? QString() : rows.first().value(0);
    s.status = Status::Ok;
    return s;
}

}  // namespace

Login stationLogin()
{
    return LibraryServer::stationLogin();
}

bool reachable(const Login &login)
{
    return LibraryServer::reachable(login);
}

Records byCode(const Login &login, const QString &code)
{
    return look(login, kSelectNine + QStringLiteral(" WHERE INTERBKBAR = ?"), {code}, notFoundCode(code));
}

Records byDay(const Login &login, const QDate &day)
{
    return look(login, kSelectNine + QStringLiteral(" WHERE CRDATE = CAST(? AS date)"),
                {day.toString(QStringLiteral("yyyy-MM-dd"))}, notFoundDay(day));
}

Summary summary(const Login &login)
{
    return offTheScreen<Summary>([&] { return summaryHere(login); });
}

QString cleanCode(const QString &typed)
{
    QString t = typed;
    for (QChar c : {QLatin1Char('"'), QLatin1Char('\''), QLatin1Char('`'), QLatin1Char(';'), QLatin1Char(':')})
        t.remove(c);
    return t;
}

QString notFoundCode(const QString &code)
{
    return QStringLiteral("總書庫找不到國際書碼〔") + code + QStringLiteral("〕的相關書籍資料");
}

QString notFoundDay(const QDate &day)
{
    return QStringLiteral("總書庫找不到指定建檔日期〔") + day.toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral("〕的相關書籍資料");
}

}  // namespace BookLibrary
