#include "db/StationLink.h"

#include "db/Dialect.h"
#include "core/ScreenTurn.h"
#include "db/StationClaim.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QHostAddress>
#include <QPointer>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>

namespace StationLink {

namespace {

qint64 nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The watch's own thread: its question may reconnect while the server is away.
thread_local bool t_watching = false;

struct Item {
    QString key;                   // empty: a posting (run), never merged
    std::function<void()> work;    // on the worker
};

struct Link {
    DbConfig config;
    std::mutex lock;
    std::condition_variable wake;
    bool stopping = false;
    std::deque<Item> queue;
    std::set<QString> keys;        // queued or running
    // The watch: when its question went out (0: none out), and whether the
    // last one failed only after waiting (the network held it).
    std::atomic<qint64> askedAt{0};
    std::atomic<bool> lastHeld{false};
    // When the watch last had an answer, how long it took, and how many it had.
    std::atomic<qint64> answeredAt{0};
    std::atomic<qint64> answerTook{0};
    std::atomic<qint64> answers{0};
    // What the screen's reconnect goes by (lock): when the server's PC was
    // last heard (the watch's answer, or a probe's connection taken or
    // refused) and at which numeric address; when the latest probe that
    // heard nothing began (0: none); and until when the screen's thread
    // wants the prober to ask.
    qint64 heardAt = 0;
    QString heardAddress;
    qint64 unheardAt = 0;
    qint64 reachWantedUntil = 0;
    QString detail;                // the driver's words of the last held failure (lock)
    // Why the watch's and the worker's connections are refused (lock; empty: open).
    QString watchRefused, workerRefused;
    // The watch's own connection, which the cutter leaves alone.
    std::atomic<const ShopDb *> watchDb{nullptr};
    std::unique_ptr<QThread> watch, worker, cutter, prober;
};

std::mutex &linkLock()
{
    static std::mutex m;
    return m;
}
Link *&theLink()
{
    static Link *link = nullptr;
    return link;
}

void watchUntilStopped(Link *link)
{
    t_watching = true;
    // The first question is the connection itself.
    qint64 asked = nowMs();
    link->askedAt = asked;
    ShopDb::ThreadConnection own(link->config);
    link->watchDb = &shopDb();
    std::unique_lock<std::mutex> hold(link->lock);
    while (!link->stopping) {
        hold.unlock();
        QString why;
        (void)shopDb().scalar(QStringLiteral("SELECT 1"), {}, &why);
        const QString refused = shopDb().refusal();
        const qint64 took = nowMs() - asked;
        // The address the watch's connection reached the server at: the
        // screen's reconnect goes there without looking the name up.
        const QString address = why.isEmpty() ? shopDb().serverAddress() : QString();
        hold.lock();
        if (why.isEmpty()) {
            link->answeredAt = nowMs();
            link->answerTook = took;
            link->heardAt = link->answeredAt;
            link->heardAddress = address;
            ++link->answers;
        }
        link->askedAt = 0;
        // A failure that came at once (the server stopped, a login refused)
        // is found by the station's own statements as fast: only one the
        // network held marks the server away.
        const bool held = !why.isEmpty() && took >= link->config.network.silenceMs;
        if (held)
            link->detail = why;
        link->lastHeld = held;
        if (refused != link->watchRefused)
            qWarning().noquote() << "station link: the watch's connection" << (refused.isEmpty() ? QStringLiteral("is open again") : QStringLiteral("is refused: ") + refused);
        link->watchRefused = refused;
        link->wake.wait_for(hold, std::chrono::milliseconds(kWatchEveryMs), [link] { return link->stopping; });
        asked = nowMs();
        link->askedAt = asked;
    }
}

// While the server is away, what the station's other connections have out
// on the network (a statement, rows being read, a commit) is cut, so their
// threads, the screen's among them, wait no longer than the watch took to
// find it away (the silence bound), not the connection's own time-out.
void cutWhileAway(Link *link)
{
    std::unique_lock<std::mutex> hold(link->lock);
    while (!link->wake.wait_for(hold, std::chrono::milliseconds(kCutEveryMs), [link] { return link->stopping; })) {
        hold.unlock();
        if (away())
            if (const int cut = ShopDb::cutHeldStatements(link->watchDb))
                qWarning().noquote() << "station link: the server is away; cut" << cut
                                     << "connection(s) waiting on it:" << awayDetail();
        hold.lock();
    }
}

// How long a question to the server's PC may take before it counts as
// unanswered: kReachMs, and twice the watch's last answer on a slower link.
qint64 reachWithinMs(const Link *link)
{
    return std::min<qint64>(kReachMs + 2 * link->answerTook, kReachMostMs);
}

// While the screen's thread wants to reconnect and the link has not heard
// the server's PC just now, whether the PC takes a plain TCP connection is
// asked here, every kReachEveryMs: the name is looked up and the connection
// waited for off the screen's thread.
void probeUntilStopped(Link *link)
{
    std::unique_lock<std::mutex> hold(link->lock);
    while (!link->stopping) {
        if (nowMs() >= link->reachWantedUntil) {
            link->wake.wait_for(hold, std::chrono::milliseconds(kReachWantedMs),
                                [link] { return link->stopping || nowMs() < link->reachWantedUntil; });
            continue;
        }
        hold.unlock();
        const qint64 start = std::max<qint64>(nowMs(), 1);
        QString address;
        const bool taken = Dialect::create(link->config.backend)->answersWithin(link->config, int(reachWithinMs(link)), &address);
        if (!taken)
            qWarning().noquote() << "station link: the server took no connection within" << (nowMs() - start)
                                 << "ms; the screen's thread does not reconnect yet";
        hold.lock();
        // A connection taken counts from when it was seen; one not taken
        // from when it was asked.
        if (taken) {
            link->heardAt = nowMs();
            link->heardAddress = address;
        } else {
            link->unheardAt = start;
        }
        link->wake.wait_for(hold, std::chrono::milliseconds(kReachEveryMs), [link] { return link->stopping; });
    }
}

void workUntilStopped(Link *link)
{
    ShopDb::ThreadConnection own(link->config);
    std::unique_lock<std::mutex> hold(link->lock);
    link->workerRefused = shopDb().refusal();
    for (;;) {
        link->wake.wait(hold, [link] { return link->stopping || !link->queue.empty(); });
        if (link->queue.empty())
            return;  // stopping, nothing left
        Item item = std::move(link->queue.front());
        link->queue.pop_front();
        hold.unlock();
        // A timed query gives its key back itself, before its answer is
        // posted (see ask).
        item.work();
        const QString refused = shopDb().refusal();
        hold.lock();
        link->workerRefused = refused;
        // A stop still runs what was queued (a posting waits for its end).
    }
}

void post(Item item)
{
    std::lock_guard<std::mutex> guard(linkLock());
    Link *link = theLink();
    {
        std::lock_guard<std::mutex> hold(link->lock);
        link->queue.push_back(std::move(item));
    }
    link->wake.notify_all();
}

}  // namespace

int findsACutWithinMs(const NetworkBounds &bounds)
{
    return kWatchEveryMs + bounds.silenceMs + kCutEveryMs;
}

namespace {

// The numeric address the caller's connection (the station's, open a moment
// ago) reached the server config names at; empty when it names another
// server, is not open, or is not over the network.
QString openedAt(const DbConfig &config)
{
    const ShopDb &station = shopDb();
    const DbConfig &own = station.config();
    if (own.backend != config.backend || own.host != config.host || own.port != config.port)
        return {};
    const QString address = station.serverAddress();
    return QHostAddress(address).isNull() ? QString() : address;
}

}  // namespace

void start(const DbConfig &config)
{
    std::lock_guard<std::mutex> guard(linkLock());
    if (theLink())
        return;
    auto *link = new Link;
    link->config = config;
    // The station's connection heard the server's PC as it opened: a
    // reconnect of the screen's thread right after start, before the watch
    // has answered, goes by that, to its address.
    link->heardAddress = openedAt(config);
    if (!link->heardAddress.isEmpty())
        link->heardAt = nowMs();
    link->watch.reset(QThread::create([link] { watchUntilStopped(link); }));
    link->worker.reset(QThread::create([link] { workUntilStopped(link); }));
    link->cutter.reset(QThread::create([link] { cutWhileAway(link); }));
    link->prober.reset(QThread::create([link] { probeUntilStopped(link); }));
    link->watch->start();
    link->worker->start();
    link->cutter->start();
    link->prober->start();
    theLink() = link;
}

void stop()
{
    Link *link = nullptr;
    {
        std::lock_guard<std::mutex> guard(linkLock());
        link = std::exchange(theLink(), nullptr);
    }
    if (!link)
        return;
    {
        std::lock_guard<std::mutex> hold(link->lock);
        link->stopping = true;
        // Timed queries not begun are not wanted any more; a posting is run.
        std::deque<Item> kept;
        for (Item &item : link->queue)
            if (item.key.isEmpty())
                kept.push_back(std::move(item));
        link->queue = std::move(kept);
    }
    link->wake.notify_all();
    link->worker->wait();
    link->cutter->wait();
    link->prober->wait();
    link->watch->wait();
    delete link;
}

bool running()
{
    std::lock_guard<std::mutex> guard(linkLock());
    return theLink() != nullptr;
}

bool away()
{
    std::lock_guard<std::mutex> guard(linkLock());
    const Link *link = theLink();
    if (!link)
        return false;
    const qint64 asked = link->askedAt;
    return link->lastHeld || (asked != 0 && nowMs() - asked >= link->config.network.silenceMs);
}

QString awayDetail()
{
    std::lock_guard<std::mutex> guard(linkLock());
    Link *link = theLink();
    if (!link)
        return {};
    const qint64 asked = link->askedAt;
    if (asked != 0 && nowMs() - asked >= link->config.network.silenceMs)
        return QStringLiteral("伺服器 %1 秒沒有回應").arg((nowMs() - asked) / 1000);
    std::lock_guard<std::mutex> hold(link->lock);
    return link->lastHeld ? link->detail : QString();
}

QString awayText()
{
    const QString detail = awayDetail();
    if (detail.isEmpty())
        return {};
    DbConfig config;
    {
        std::lock_guard<std::mutex> guard(linkLock());
        if (!theLink())
            return {};
        config = theLink()->config;
    }
    return ShopDb::connectFailureText(ConnectFailure::Unreachable, config, detail);
}

bool mayReachServer() { return t_watching || !away(); }

QString refusedText()
{
    // Every connection refused is named (the first one's reason below): a
    // technician raising a limit for one would otherwise find the next.
    QStringList which;
    QString why;
    {
        std::lock_guard<std::mutex> guard(linkLock());
        Link *link = theLink();
        if (!link)
            return {};
        QString beat = StationClaim::beatRefused(link->config.applicationName);
        std::lock_guard<std::mutex> hold(link->lock);
        for (const auto &[name, refused] : {std::pair{QStringLiteral("監看伺服器"), link->watchRefused},
                                            std::pair{QStringLiteral("背景工作"), link->workerRefused},
                                            std::pair{QStringLiteral("機台心跳"), beat}}) {
            if (refused.isEmpty())
                continue;
            which << name;
            if (why.isEmpty())
                why = refused;
        }
    }
    if (why.isEmpty())
        return {};
    return QStringLiteral("這台電腦與商店資料庫的連線沒有全部建立:%1的連線被伺服器拒絕,"
                          "在排除之前這台電腦不存檔(其他電腦可能在不知情下接手這個機台代號);"
                          "請排除下面的原因後重新執行 Tamrel.\n")
               .arg(which.join(QStringLiteral("、")))
           + why;
}

bool mustNotWait()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread() && running();
}

bool answersQuickly(const DbConfig &config, QString *address)
{
    if (!mustNotWait() || !Dialect::overNetwork(config))
        return true;
    Link *link = nullptr;
    {
        std::lock_guard<std::mutex> guard(linkLock());
        link = theLink();
    }
    // The screen's thread is the only one here, and stop() runs on it: the
    // link stays while this runs.
    if (!link)
        return true;
    {
        std::lock_guard<std::mutex> hold(link->lock);
        const qint64 now = nowMs();
        // The watch's question out longer than an answer takes, or one it
        // waited out, is the network not answering since it was heard. Its
        // first question is its connection (a handshake, TLS, the login, the
        // session's settings: several answers), given kReachMostMs.
        const qint64 asked = link->askedAt;
        const qint64 within = link->answers == 0 ? qint64(kReachMostMs) : reachWithinMs(link);
        const bool unanswered = link->lastHeld || (asked != 0 && now - asked > within);
        if (link->heardAt != 0 && link->heardAt > link->unheardAt && now - link->heardAt <= kHeardFreshMs
            && !unanswered && !link->heardAddress.isEmpty()) {
            if (address)
                *address = link->heardAddress;
            return true;
        }
        link->reachWantedUntil = now + kReachWantedMs;
    }
    link->wake.notify_all();
    return false;
}

qint64 watchAnswers()
{
    std::lock_guard<std::mutex> guard(linkLock());
    return theLink() ? theLink()->answers.load() : 0;
}

void ask(QObject *context, const QString &key, const std::function<Answer()> &query)
{
    Link *link = nullptr;
    {
        std::lock_guard<std::mutex> guard(linkLock());
        link = theLink();
        if (link) {
            std::lock_guard<std::mutex> hold(link->lock);
            if (link->stopping || !link->keys.insert(key).second)
                return;  // the last one still waits
        }
    }
    if (!link) {
        if (const Answer answer = query())
            answer();
        return;
    }
    // Looked at on the screen's thread only, when the answer is delivered.
    const QPointer<QObject> to(context);
    // The link lives until its worker has ended (stop), so the query may use it.
    post(Item{key, [query, to, key, link] {
                  Answer answer = query();
                  // The key is free again before the answer can be heard: an
                  // answer that asks once more (the desk's next member picked)
                  // is queued, never taken for the one still running.
                  {
                      std::lock_guard<std::mutex> hold(link->lock);
                      link->keys.erase(key);
                  }
                  // Heard on the screen's thread, never inside a wait of
                  // its (a posting's run): an answer may open a window, ask
                  // or play the reminder, which waits for the turn.
                  if (answer)
                      QMetaObject::invokeMethod(
                          QCoreApplication::instance(), [to, answer] {
                              if (to)
                                  ScreenTurn::later(to, answer);
                          },
                          Qt::QueuedConnection);
              }});
}

void run(const std::function<void()> &work)
{
    if (!running()) {
        work();
        return;
    }
    // The caller's loop runs until the work's end is posted back to it. Once
    // the work has ended the worker touches nothing of the caller's: the
    // caller may see the end and return at once (its loop gone), so the end
    // is shared, and the loop is quit from the caller's own thread if it
    // still waits.
    struct End {
        std::atomic<bool> done{false};
        QPointer<QEventLoop> loop;  // read on the caller's thread only
    };
    const auto end = std::make_shared<End>();
    // The screen's turn: what would start something else on it waits for the end.
    const ScreenTurn::Wait turn;
    QEventLoop wait;
    end->loop = &wait;
    post(Item{QString(), [&work, end] {
                  work();
                  end->done = true;
                  QMetaObject::invokeMethod(
                      QCoreApplication::instance(), [end] {
                          if (end->loop)
                              end->loop->quit();
                      },
                      Qt::QueuedConnection);
              }});
    // A quit of the program's loops ends this wait early: the work is still
    // waited for, as it may be a posting half way.
    while (!end->done) {
        wait.exec();
        if (!end->done)
            QThread::msleep(10);
    }
}

}  // namespace StationLink
