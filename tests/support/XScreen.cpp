#include "XScreen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace XScreen {

namespace {

struct Servers {
    int display = -1;
    pid_t xvfb = -1;
    pid_t openbox = -1;
    ~Servers() { stop(); }
    void stop()
    {
        for (pid_t *p : {&openbox, &xvfb}) {
            if (*p <= 0)
                continue;
            kill(*p, SIGTERM);
            for (int i = 0; i < 200; ++i) {  // up to 2 s, then for good
                if (waitpid(*p, nullptr, WNOHANG) == *p) {
                    *p = -1;
                    break;
                }
                usleep(10'000);
            }
            if (*p > 0) {
                kill(*p, SIGKILL);
                waitpid(*p, nullptr, 0);
                *p = -1;
            }
        }
    }
};
Servers &servers()
{
    static Servers s;
    return s;
}

// The threads that stand for devices outside the PC (the typist's), which the
// busy cores leave alone.
std::mutex &outsideLock()
{
    static std::mutex m;
    return m;
}
std::set<pid_t> &outsideThreads()
{
    static std::set<pid_t> s;
    return s;
}

// A child that dies with this process, its output to /dev/null.
pid_t spawn(const QList<QByteArray> &argv, int keepFd = -1)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    if (!qEnvironmentVariableIsSet("TAMREL_XSCREEN_VERBOSE"))
        dup2(null, 2);
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd)
            close(fd);
    std::vector<char *> args;
    for (const QByteArray &a : argv)
        args.push_back(const_cast<char *>(a.constData()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

bool displayTaken(int n)
{
    struct stat st;
    return stat(qPrintable(QStringLiteral("/tmp/.X%1-lock").arg(n)), &st) == 0
           || stat(qPrintable(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)), &st) == 0;
}

// A keyboard or scanner and the input driver stamp each key as it is typed,
// however busy the PC is. XTest keys are stamped when the X server reads them,
// so the typist's thread and the server go first on any core (real-time, the
// lowest such priority); a server kept waiting would stamp a scan's keys with
// gaps no scanner made. Left as they are where the system does not allow it.
const sched_param kFirst{sched_get_priority_min(SCHED_FIFO)};
// Every thread of another process (the X server).
void goFirst(pid_t process)
{
    const QByteArray tasks = "/proc/" + QByteArray::number(process) + "/task";
    if (DIR *dir = opendir(tasks.constData())) {
        while (dirent *t = readdir(dir))
            if (const pid_t tid = pid_t(atoi(t->d_name)); tid > 0)
                (void)sched_setscheduler(tid, SCHED_FIFO, &kFirst);
        closedir(dir);
    }
}
// The calling thread alone.
void goFirst() { (void)sched_setscheduler(0, SCHED_FIFO, &kFirst); }

// Held while a test picks its display and starts its server, until the
// server listens there: tests start side by side, and two that found one
// number free at once both started a server on it, and both servers said
// they were ready (with -displayfd Xvfb makes no lock file of the display),
// so one test's keys went to the other's windows.
class PickingDisplay {
public:
    PickingDisplay() : m_fd(open("/tmp/tamrel-xscreen-pick.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666))
    {
        if (m_fd >= 0)
            while (flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~PickingDisplay()
    {
        if (m_fd >= 0)
            close(m_fd);  // the lock goes with it
    }
    PickingDisplay(const PickingDisplay &) = delete;
    PickingDisplay &operator=(const PickingDisplay &) = delete;

private:
    int m_fd;
};

// Xvfb on :n; true once it is ready (it writes its number to the pipe then).
bool startXvfb(int n)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const QByteArray fd = QByteArray::number(fds[1]);
    servers().xvfb = spawn({"Xvfb", ":" + QByteArray::number(n), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                            "-noreset", "-displayfd", fd},
                           fds[1]);
    close(fds[1]);
    char buf[16] = {};
    // EOF without a number: the display was taken after all, or Xvfb failed.
    const ssize_t got = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    if (got > 0 && atoi(buf) == n) {
        goFirst(servers().xvfb);
        return true;
    }
    servers().stop();
    return false;
}

bool windowManagerRuns(Display *dpy)
{
    const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    const int rc = XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, XA_WINDOW, &type, &format,
                                      &items, &after, &data);
    const bool runs = rc == Success && items == 1;
    if (data)
        XFree(data);
    return runs;
}

pid_t threadId() { return pid_t(syscall(SYS_gettid)); }

void sleepUntil(const timespec &start, qint64 ms)
{
    timespec at = start;
    at.tv_sec += time_t(ms / 1000);
    at.tv_nsec += long(ms % 1000) * 1'000'000;
    if (at.tv_nsec >= 1'000'000'000) {
        at.tv_sec += 1;
        at.tv_nsec -= 1'000'000'000;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

qint64 msSince(const timespec &start)
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1'000'000;
}

unsigned long keysymOf(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Return: return XK_Return;
    case Qt::Key_Enter: return XK_KP_Enter;
    case Qt::Key_Tab: return XK_Tab;
    case Qt::Key_Backtab: return XK_ISO_Left_Tab;
    case Qt::Key_Escape: return XK_Escape;
    case Qt::Key_Backspace: return XK_BackSpace;
    case Qt::Key_Delete: return XK_Delete;
    case Qt::Key_Insert: return XK_Insert;
    case Qt::Key_Home: return XK_Home;
    case Qt::Key_End: return XK_End;
    case Qt::Key_Left: return XK_Left;
    case Qt::Key_Right: return XK_Right;
    case Qt::Key_Up: return XK_Up;
    case Qt::Key_Down: return XK_Down;
    case Qt::Key_PageUp: return XK_Prior;
    case Qt::Key_PageDown: return XK_Next;
    case Qt::Key_Space: return XK_space;
    case Qt::Key_Shift: return XK_Shift_L;
    case Qt::Key_Control: return XK_Control_L;
    case Qt::Key_Alt: return XK_Alt_L;
    default: break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return XK_F1 + (key - Qt::Key_F1);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XK_a + (key - Qt::Key_A);
    if (key > 0x20 && key < 0x7f)
        return static_cast<unsigned long>(key);
    qFatal("XScreen: no key for %x", unsigned(key));
}

unsigned long keysymOf(QChar c)
{
    switch (c.unicode()) {
    case '\r': case '\n': return XK_Return;
    case '\t': return XK_Tab;
    case 0x1b: return XK_Escape;
    case '\b': return XK_BackSpace;
    case ' ': return XK_space;
    default: break;
    }
    if (c.unicode() > 0x20 && c.unicode() < 0x7f)
        return c.unicode();  // Latin-1 keysyms are the characters themselves
    qFatal("XScreen: no key for %x", unsigned(c.unicode()));
}

}  // namespace

int start()
{
    Servers &s = servers();
    if (s.display >= 0)
        return s.display;
    int first = 100 + int(getpid() % 400);
    int tries = 60;
    if (qEnvironmentVariableIsSet("TAMREL_XSCREEN_DISPLAY")) {
        first = qEnvironmentVariableIntValue("TAMREL_XSCREEN_DISPLAY");
        tries = 1;
    }
    // Xvfb says it is ready once it listens; a server that then takes no
    // connection (seen once in a while on a busy machine, on a display
    // number a test had just given back) is stopped and the next number tried.
    Display *dpy = nullptr;
    QByteArray name;
    auto picking = std::make_unique<PickingDisplay>();
    for (int n = first; tries > 0; ++n) {
        if (displayTaken(n))
            continue;
        --tries;
        if (!startXvfb(n))
            continue;
        name = ":" + QByteArray::number(n);
        dpy = XOpenDisplay(name.constData());
        for (int i = 0; !dpy && i < 50; ++i) {
            usleep(20'000);
            dpy = XOpenDisplay(name.constData());
        }
        if (dpy) {
            s.display = n;
            break;
        }
        std::fprintf(stderr, "XScreen: %s takes no connection, trying another display\n", name.constData());
        s.stop();
    }
    picking.reset();
    if (s.display < 0)
        qFatal("XScreen: Xvfb did not start (is the xvfb package installed?)");
    qputenv("DISPLAY", name);
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("QT_IM_MODULE");
    qunsetenv("WAYLAND_DISPLAY");
    s.openbox = spawn({"openbox", "--sm-disable"});
    bool wm = false;
    for (int i = 0; i < 1000 && !(wm = windowManagerRuns(dpy)); ++i)
        usleep(10'000);
    int ev = 0, err = 0, major = 0, minor = 0;
    const bool xtest = XTestQueryExtension(dpy, &ev, &err, &major, &minor);
    XCloseDisplay(dpy);
    if (!wm)
        qFatal("XScreen: openbox did not start on %s", name.constData());
    if (!xtest)
        qFatal("XScreen: the X server on %s has no XTest", name.constData());
    std::atexit([] { servers().stop(); });
    std::fprintf(stderr, "XScreen: Xvfb and openbox on %s, typists' seed %u, %s\n", name.constData(), seed(),
                 sched_getscheduler(servers().xvfb) == SCHED_FIFO ? "keys stamped as typed (the server runs first)"
                                                                  : "the server at the common priority (not allowed here)");
    return s.display;
}

QString display() { return QStringLiteral(":%1").arg(servers().display); }

quint32 seed()
{
    static const quint32 s = qEnvironmentVariableIsSet("TAMREL_XSCREEN_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("TAMREL_XSCREEN_SEED"))
                                 : 20270105u;
    return s;
}

// ------------------------------------------------------------------ Keys

int Keys::draw(int lo, int hi)
{
    static std::mt19937 gen(seed());
    return std::uniform_int_distribution<int>(lo, std::max(lo, hi))(gen);
}

// Typed with Shift on a US keyboard.
static bool shifted(QChar c)
{
    return c.isUpper() || QStringLiteral("~!@#$%^&*()_+{}|:\"<>?").contains(c);
}

// The key a keysym is typed on, on a US keyboard: a letter's and a shifted
// symbol's key is its lower level's.
static unsigned long keyOfSym(unsigned long sym)
{
    if (sym >= 'A' && sym <= 'Z')
        return sym - 'A' + 'a';
    static const QString upper = QStringLiteral("~!@#$%^&*()_+{}|:\"<>?");
    static const QString lower = QStringLiteral("`1234567890-=[]\\;',./");
    const qsizetype i = sym < 0x80 ? upper.indexOf(QChar(char16_t(sym))) : -1;
    return i >= 0 ? lower.at(i).unicode() : sym;
}

void Keys::releaseBefore(unsigned long keysym, qint64 at)
{
    // No finger presses a key that is still down, however many keys ago it
    // went down: X would take the second press for nothing.
    const unsigned long key = keyOfSym(keysym);
    for (int i = int(m_events.size()) - 1; i >= 1; --i) {
        Event &up = m_events[i];
        if (up.kind != Event::KeyUp || keyOfSym(up.keysym) != key || up.atMs < at)
            continue;
        qint64 down = 0;
        for (int j = i - 1; j >= 0; --j)
            if (m_events.at(j).kind == Event::KeyDown && keyOfSym(m_events.at(j).keysym) == key) {
                down = m_events.at(j).atMs;
                break;
            }
        up.atMs = std::max(down + 1, at - 1);
    }
}

void Keys::typeChar(QChar c, int gapMs, int holdMs)
{
    const qint64 at = m_lastPress < 0 ? m_cursor + gapMs : m_lastPress + gapMs;
    // A key rolls over the one before it, but Shift is let go before the next
    // key.
    if (m_lastUp >= 0 && m_events.at(m_lastUp).atMs >= at && (shifted(m_lastChar) || shifted(c)))
        m_events[m_lastUp].atMs = std::max(m_events.at(m_lastUp - 1).atMs + 1, at - 1);
    releaseBefore(keysymOf(c), at);
    Event down;
    down.kind = Event::KeyDown;
    down.keysym = keysymOf(c);
    down.atMs = at;
    Event up = down;
    up.kind = Event::KeyUp;
    up.atMs = at + holdMs;
    m_events << down << up;
    m_lastUp = int(m_events.size()) - 1;
    m_lastChar = c;
    m_lastPress = at;
    m_cursor = std::max(m_cursor, at);
}

Keys &Keys::scan(const QString &code, int loMs, int hiMs)
{
    for (const QChar c : code + QLatin1Char('\r'))
        typeChar(c, draw(loMs, hiMs), 1);
    return *this;
}

Keys &Keys::person(const QString &text, int loMs, int hiMs)
{
    for (const QChar c : text)
        typeChar(c, draw(loMs, hiMs), draw(40, 70));
    return *this;
}

Keys &Keys::fast(const QString &text, int loMs, int hiMs)
{
    for (const QChar c : text)
        typeChar(c, draw(loMs, hiMs), draw(25, 35));
    return *this;
}

Keys &Keys::rolling(const QString &text, int loMs, int hiMs, int holdMs)
{
    for (const QChar c : text)
        typeChar(c, draw(loMs, hiMs), holdMs);
    return *this;
}

Keys &Keys::exactly(const QString &text, const QList<int> &gapsMs, int holdMs)
{
    for (int i = 0; i < text.size(); ++i)
        typeChar(text.at(i), i < gapsMs.size() ? gapsMs.at(i) : gapsMs.value(gapsMs.size() - 1, 100), holdMs);
    return *this;
}

Keys &Keys::key(Qt::Key key, int afterMs, Qt::KeyboardModifiers m, int holdMs)
{
    const qint64 at = (m_lastPress < 0 ? m_cursor : m_lastPress) + afterMs;
    QList<unsigned long> mods;
    if (m & Qt::ShiftModifier)
        mods << XK_Shift_L;
    if (m & Qt::ControlModifier)
        mods << XK_Control_L;
    if (m & Qt::AltModifier)
        mods << XK_Alt_L;
    releaseBefore(keysymOf(key), at);
    for (unsigned long sym : mods)
        m_events << Event{Event::KeyDown, sym, {}, at};
    m_events << Event{Event::KeyDown, keysymOf(key), {}, at + (mods.isEmpty() ? 0 : 2)};
    m_events << Event{Event::KeyUp, keysymOf(key), {}, at + holdMs};
    for (unsigned long sym : mods)
        m_events << Event{Event::KeyUp, sym, {}, at + holdMs + 2};
    m_lastPress = at;
    m_lastUp = -1;
    m_cursor = std::max(m_cursor, at);
    return *this;
}

Keys &Keys::click(QPoint global, int afterMs)
{
    const qint64 at = (m_lastPress < 0 ? m_cursor : m_lastPress) + afterMs;
    m_events << Event{Event::Motion, 0, global, at};
    m_events << Event{Event::ButtonDown, 1, global, at + 20};
    m_events << Event{Event::ButtonUp, 1, global, at + 80};
    m_lastPress = at + 80;
    m_lastUp = -1;
    m_cursor = std::max(m_cursor, at + 80);
    return *this;
}

Keys &Keys::click(const QWidget *w, int afterMs)
{
    // The widget's middle in the screen's device pixels.
    const QPoint mid = w->mapToGlobal(w->rect().center());
    const qreal ratio = w->devicePixelRatioF();
    return click(QPoint(int(mid.x() * ratio), int(mid.y() * ratio)), afterMs);
}

Keys &Keys::pause(int ms)
{
    m_cursor = (m_lastPress < 0 ? m_cursor : m_lastPress) + ms;
    m_lastPress = -1;
    m_lastUp = -1;
    return *this;
}

// ---------------------------------------------------------------- Typist

struct Typist::Impl {
    std::thread thread;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<QList<Event>> queue;
    std::atomic<int> busy{0};
    std::atomic<qint64> late{0};
    bool stop = false;
    pid_t tid = 0;

    void run()
    {
        tid = threadId();
        goFirst();
        {
            const std::lock_guard<std::mutex> g(outsideLock());
            outsideThreads().insert(tid);
        }
        Display *dpy = XOpenDisplay(qPrintable(display()));
        if (!dpy)
            qFatal("XScreen: the typist cannot open %s", qPrintable(display()));
        for (;;) {
            QList<Event> events;
            {
                std::unique_lock<std::mutex> g(lock);
                wake.wait(g, [this] { return stop || !queue.empty(); });
                if (stop && queue.empty())
                    break;
                events = std::move(queue.front());
                queue.pop_front();
            }
            send(dpy, events);
            --busy;
        }
        XCloseDisplay(dpy);
        const std::lock_guard<std::mutex> g(outsideLock());
        outsideThreads().erase(tid);
    }

    // A keysym's key, and whether it is on the key's shifted level.
    static std::pair<KeyCode, bool> keyOf(Display *dpy, unsigned long sym)
    {
        const KeyCode code = XKeysymToKeycode(dpy, KeySym(sym));
        if (!code)
            qFatal("XScreen: the keyboard has no key for keysym %lx", sym);
        const bool shifted = XkbKeycodeToKeysym(dpy, code, 0, 0) != KeySym(sym)
                             && XkbKeycodeToKeysym(dpy, code, 0, 1) == KeySym(sym);
        return {code, shifted};
    }

    void send(Display *dpy, QList<Event> events)
    {
        std::stable_sort(events.begin(), events.end(),
                         [](const Event &a, const Event &b) { return a.atMs < b.atMs; });
        const KeyCode shift = XKeysymToKeycode(dpy, XK_Shift_L);
        timespec start;
        clock_gettime(CLOCK_MONOTONIC, &start);
        qint64 worst = 0;
        for (const Event &e : events) {
            sleepUntil(start, e.atMs);
            worst = std::max(worst, msSince(start) - e.atMs);
            switch (e.kind) {
            case Event::KeyDown: {
                const auto [code, shifted] = keyOf(dpy, e.keysym);
                if (shifted)
                    XTestFakeKeyEvent(dpy, shift, True, CurrentTime);
                XTestFakeKeyEvent(dpy, code, True, CurrentTime);
                break;
            }
            case Event::KeyUp: {
                const auto [code, shifted] = keyOf(dpy, e.keysym);
                XTestFakeKeyEvent(dpy, code, False, CurrentTime);
                if (shifted)
                    XTestFakeKeyEvent(dpy, shift, False, CurrentTime);
                break;
            }
            case Event::Motion: XTestFakeMotionEvent(dpy, -1, e.at.x(), e.at.y(), CurrentTime); break;
            case Event::ButtonDown: XTestFakeButtonEvent(dpy, unsigned(e.keysym), True, CurrentTime); break;
            case Event::ButtonUp: XTestFakeButtonEvent(dpy, unsigned(e.keysym), False, CurrentTime); break;
            }
            XFlush(dpy);
        }
        XSync(dpy, False);
        late = worst;
    }
};

Typist::Typist() : d(std::make_unique<Impl>())
{
    d->thread = std::thread([this] { d->run(); });
}

Typist::~Typist()
{
    {
        const std::lock_guard<std::mutex> g(d->lock);
        d->stop = true;
    }
    d->wake.notify_all();
    d->thread.join();
}

void Typist::play(const Keys &keys)
{
    {
        const std::lock_guard<std::mutex> g(d->lock);
        ++d->busy;
        d->queue.push_back(keys.events());
    }
    d->wake.notify_all();
}

bool Typist::playing() const { return d->busy > 0; }

bool Typist::waitDone(int timeoutMs)
{
    return QTest::qWaitFor([this] { return !playing(); }, timeoutMs);
}

qint64 Typist::lateMs() const { return d->late; }

// ------------------------------------------------------------- BusyCores

struct BusyCores::Impl {
    int lockFd = -1;  // held while the loops spin (busyCoresLock)
    std::vector<std::thread> loops;
    std::atomic<bool> stop{false};
    std::vector<std::pair<pid_t, cpu_set_t>> before;  // each thread's and server's own cores
    cpu_set_t cores;

    void keepTo(pid_t tid)
    {
        cpu_set_t was;
        if (sched_getaffinity(tid, sizeof was, &was) != 0)
            return;
        if (sched_setaffinity(tid, sizeof cores, &cores) == 0)
            before.emplace_back(tid, was);
    }
};

// The file whose lock one BusyCores of the machine holds at a time: tests
// on X screens run side by side, and two busy loops on the test's cores
// stay two (four, from two tests at once, would starve everything else on
// a two-core machine). CTest names one file for its run.
static QByteArray busyCoresLock()
{
    const QByteArray named = qgetenv("TAMREL_BUSY_CORES_LOCK");
    return named.isEmpty() ? QDir::tempPath().toLocal8Bit() + "/tamrel-busy-cores.lock" : named;
}

BusyCores::BusyCores(int n) : d(std::make_unique<Impl>())
{
    // Waited for with the event loop running, so the window under test keeps
    // its timers and a watch of its screen sees no stand.
    d->lockFd = ::open(busyCoresLock().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (d->lockFd >= 0)
        while (::flock(d->lockFd, LOCK_EX | LOCK_NB) != 0)
            QTest::qWait(20);
    cpu_set_t mine;
    sched_getaffinity(0, sizeof mine, &mine);
    CPU_ZERO(&d->cores);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < n; ++cpu)
        if (CPU_ISSET(cpu, &mine)) {
            CPU_SET(cpu, &d->cores);
            ++taken;
        }
    std::set<pid_t> outside;
    {
        const std::lock_guard<std::mutex> g(outsideLock());
        outside = outsideThreads();
    }
    if (DIR *tasks = opendir("/proc/self/task")) {
        while (dirent *t = readdir(tasks)) {
            const pid_t tid = pid_t(atoi(t->d_name));
            if (tid > 0 && !outside.count(tid))
                d->keepTo(tid);
        }
        closedir(tasks);
    }
    if (servers().xvfb > 0)
        d->keepTo(servers().xvfb);
    if (servers().openbox > 0)
        d->keepTo(servers().openbox);
    for (int i = 0; i < n; ++i)
        d->loops.emplace_back([this] {
            sched_setaffinity(0, sizeof d->cores, &d->cores);
            volatile quint64 spin = 0;
            while (!d->stop.load(std::memory_order_relaxed))
                spin = spin + 1;
        });
}

BusyCores::~BusyCores()
{
    d->stop = true;
    for (std::thread &t : d->loops)
        t.join();
    for (auto &[tid, was] : d->before)
        sched_setaffinity(tid, sizeof was, &was);
    if (d->lockFd >= 0)
        ::close(d->lockFd);
}

// ------------------------------------------------------------------ misc

bool activate(QWidget *w, int timeoutMs)
{
    QWidget *window = w->window();
    // A window mapped while the window manager is still taking over the
    // screen (the first window of a test program, on a busy machine) may
    // never be managed: it is mapped once more before it is given up.
    for (int mapping = 0; mapping < 2; ++mapping) {
        if (mapping > 0) {
            window->hide();
            QCoreApplication::processEvents();
        }
        window->show();
        if (!QTest::qWaitForWindowExposed(window, timeoutMs))
            continue;
        // The window manager may pass over the first request of a window it
        // has just mapped; ask again, and at last give the X focus directly.
        QElapsedTimer waited;
        waited.start();
        for (int attempt = 0; waited.elapsed() < timeoutMs; ++attempt) {
            window->raise();
            window->activateWindow();
            if (attempt >= 2 && window->windowHandle()) {
                if (Display *dpy = XOpenDisplay(qPrintable(display()))) {
                    XSetInputFocus(dpy, Window(window->windowHandle()->winId()), RevertToParent, CurrentTime);
                    XSync(dpy, False);
                    XCloseDisplay(dpy);
                }
            }
            if (QTest::qWaitFor([window] { return window->isActiveWindow(); }, 500))
                return true;
        }
    }
    return false;
}

Frame frameOf(const QWidget *w)
{
    Frame f;
    const QWidget *window = w ? w->window() : nullptr;
    if (!window || !window->windowHandle())
        return f;
    Display *dpy = XOpenDisplay(qPrintable(display()));
    if (!dpy)
        return f;
    const Window client = Window(window->windowHandle()->winId());
    const Window root = DefaultRootWindow(dpy);
    // Up from the window to the root's child: openbox's frame.
    Window top = client;
    for (;;) {
        Window rootOut = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(dpy, top, &rootOut, &parent, &children, &n))
            break;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            break;
        top = parent;
    }
    auto rectOf = [&](Window win) {
        XWindowAttributes a{};
        int x = 0, y = 0;
        Window child = 0;
        if (!XGetWindowAttributes(dpy, win, &a) || !XTranslateCoordinates(dpy, win, root, 0, 0, &x, &y, &child))
            return QRect();
        return QRect(x, y, a.width, a.height);
    };
    if (top != client) {
        f.outer = rectOf(top);
        f.inner = rectOf(client);
    }
    XCloseDisplay(dpy);
    return f;
}

QImage shot(const QString &name)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QImage image = screen ? screen->grabWindow(0).toImage() : QImage();
    const QString dir = qEnvironmentVariable("TAMREL_XSCREEN_SHOTS");
    if (!dir.isEmpty() && !image.isNull()) {
        QDir().mkpath(dir);
        image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }
    return image;
}

}  // namespace XScreen
