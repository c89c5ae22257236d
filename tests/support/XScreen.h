#pragma once
// A real X screen for a test program: Xvfb at 1024 × 768 × 24 with openbox on
// a free display, the program on Qt's xcb platform, and keys and clicks sent
// through the XTest extension from a thread of their own, at exact schedules,
// so the program meets keys as the X server delivers them: queued while its
// thread is busy, sent to the window that has the X focus, stamped by the
// server with the moment they were typed.
//
// A test program starts the screen before its application exists:
//     XSCREEN_TEST_MAIN(TestClass)
// TAMREL_XSCREEN_DISPLAY=21 puts the screen on :21 (else a free one is found);
// TAMREL_XSCREEN_SEED varies the typists' gaps (the seed in use is printed);
// TAMREL_XSCREEN_SHOTS=dir keeps every `shot` as dir/<name>.png.
//
// No X header is included here: their macros (None, KeyPress, Bool) clash
// with Qt's names.
#include <QApplication>
#include <QList>
#include <QPoint>
#include <QString>
#include <QtTest>

#include <memory>

class QWidget;

namespace XScreen {

// Starts Xvfb and openbox (once) and points this process at them; call
// before the application is made. Returns the display number.
int start();
// The display in use, ":N".
QString display();

// One key or button on the schedule, at `atMs` from the schedule's start.
struct Event {
    enum Kind { KeyDown, KeyUp, ButtonDown, ButtonUp, Motion };
    Kind kind = KeyDown;
    unsigned long keysym = 0;  // for keys; a button's number for buttons
    QPoint at;                 // for motion
    qint64 atMs = 0;
};

// A schedule of keys, built in the order they are typed. Each typist's gaps
// are drawn from its range (from the press of one key to the press of the
// next); text may hold '\r' (Return), '\t' (Tab), '\x1b' (Esc) and '\b'
// (BackSpace); an upper-case letter is typed with Shift.
class Keys {
public:
    // A scanner: the code and Return, 3–5 ms a key, each held 1 ms.
    Keys &scan(const QString &code, int loMs = 3, int hiMs = 5);
    // A person: 80–250 ms a key, each held 40–70 ms.
    Keys &person(const QString &text, int loMs = 80, int hiMs = 250);
    // A fast typist: 40–60 ms a key, each held 25–35 ms.
    Keys &fast(const QString &text, int loMs = 40, int hiMs = 60);
    // A typist rolling keys over: 20–38 ms a key, each held 45 ms, so the
    // next key goes down before the last comes up.
    Keys &rolling(const QString &text, int loMs = 20, int hiMs = 38, int holdMs = 45);
    // Text typed with exactly these gaps (gaps[i] before character i; the
    // first is counted from the last key), each key held holdMs.
    Keys &exactly(const QString &text, const QList<int> &gapsMs, int holdMs = 10);
    // One key (Qt::Key_F2, Qt::Key_Return, Qt::Key_Escape, a letter...),
    // afterMs after the last key, with modifiers held around it.
    Keys &key(Qt::Key key, int afterMs = 0, Qt::KeyboardModifiers m = Qt::NoModifier, int holdMs = 30);
    // A click of the left button at a point of the screen, or at a widget's
    // middle (read now, on the screen's thread), afterMs after the last key.
    Keys &click(QPoint global, int afterMs = 0);
    Keys &click(const QWidget *w, int afterMs = 0);
    // Nothing for ms.
    Keys &pause(int ms);

    const QList<Event> &events() const { return m_events; }
    qint64 lengthMs() const { return m_cursor; }

private:
    int draw(int lo, int hi);
    void typeChar(QChar c, int gapMs, int holdMs);
    void releaseBefore(unsigned long keysym, qint64 at);
    QList<Event> m_events;
    qint64 m_cursor = 0;     // the press of the last key
    qint64 m_lastPress = -1;
    int m_lastUp = -1;  // the last character's release, for the next to roll over
    QChar m_lastChar;
};

// Sends schedules through XTest from a thread of its own (an external
// keyboard: the screen's thread being busy does not slow it).
class Typist {
public:
    Typist();
    ~Typist();
    Typist(const Typist &) = delete;
    Typist &operator=(const Typist &) = delete;

    // Starts sending the schedule now and returns at once.
    void play(const Keys &keys);
    bool playing() const;
    // Runs the event loop until the schedule was sent (or timeoutMs passed).
    bool waitDone(int timeoutMs = 20000);
    // The latest any event of the last schedule was sent, past its moment:
    // a test whose timing matters can say the schedule was kept.
    qint64 lateMs() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Two (or n) busy loops on the test's own cores while it lives: the test's
// threads, Xvfb and openbox are kept to the first n processors this process
// may use, and n threads spin there, as on a counter PC busy with other work.
// The typist's thread stays where it was (the keyboard is not the PC); it and
// Xvfb run first on any core, so keys are stamped when they are typed. One
// BusyCores of the machine spins at a time (a lock file, waited for with the
// event loop running): tests on X screens run side by side, each case's load
// is its own two loops.
class BusyCores {
public:
    explicit BusyCores(int n = 2);
    ~BusyCores();
    BusyCores(const BusyCores &) = delete;
    BusyCores &operator=(const BusyCores &) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Waits until `w`'s window has the X focus (openbox gave it), asking for it.
bool activate(QWidget *w, int timeoutMs = 5000);
// The window manager's frame around `w`'s window and the window inside it, in
// screen pixels, as the X server has them (Qt's frameGeometry() can stay
// unframed when the frame came after Qt last asked). Empty while unframed.
struct Frame {
    QRect outer;
    QRect inner;
};
Frame frameOf(const QWidget *w);
// The whole screen as a picture; kept as dir/<name>.png under
// TAMREL_XSCREEN_SHOTS.
QImage shot(const QString &name);
// The seed the typists' gaps are drawn with.
quint32 seed();

}  // namespace XScreen

// A QtTest main that starts the screen first.
#define XSCREEN_TEST_MAIN(TestObject)                                                                                  \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        XScreen::start();                                                                                              \
        QApplication app(argc, argv);                                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
