#pragma once
// The program's windows by name. Each Frm_ window registers itself with
// REGISTER_WINDOW(Frm_x) in its .cpp; the registry creates it on first use,
// hands out the same instance while it is open ("loaded"), and unloads it by
// name. Openers ask by name, so a window that lands later needs no change in
// the windows that open it.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace WindowRegistry {

using Factory = std::function<QWidget *()>;

// The staff right (1 to 50) a window opens with, and the caption its notice
// names; right 0: anyone may open it.
struct Gate {
    int right = 0;
    QString caption;
};

// A name added twice keeps its first window and is listed by conflicts().
void add(const QString &name, Factory factory, const Gate &gate = {});
Gate gate(const QString &name);
bool has(const QString &name);
QStringList names();
// The names registered more than once (the program refuses to start).
QStringList conflicts();
// Puts a stand-in under a name, in place of any window registered there (tests).
void replace(const QString &name, Factory factory);
// Takes a name out, as in a build without that window (tests of the notice
// its openers show).
void withdraw(const QString &name);

// The open instance, created when none is (nullptr for an unknown name, or
// for a gated window the signed-in staff may not open: the notice is shown).
QWidget *window(const QString &name);
// The open instance or nullptr; never creates.
QWidget *find(const QString &name);
template <class T> T *find(const QString &name) { return qobject_cast<T *>(find(name)); }
template <class T> T *window(const QString &name) { return qobject_cast<T *>(window(name)); }
bool isLoaded(const QString &name);

// Closes and destroys the window (its close handlers run); harmless when not
// open. While the screen waits (core/ScreenTurn), once the wait has ended.
void unload(const QString &name);
void unload(QWidget *w);
QStringList loaded();

}  // namespace WindowRegistry

struct WindowRegistration {
    WindowRegistration(const QString &name, WindowRegistry::Factory f, const WindowRegistry::Gate &gate = {})
    {
        WindowRegistry::add(name, std::move(f), gate);
    }
};

// A test's stand-in, put in place before main() like a registration.
struct WindowStandIn {
    WindowStandIn(const QString &name, WindowRegistry::Factory f)
    {
        WindowRegistry::replace(name, std::move(f));
    }
};

#define REGISTER_WINDOW(Class)                                                  \
    static const WindowRegistration registerWindow_##Class(QStringLiteral(#Class), \
                                                           [] { return static_cast<QWidget *>(new Class); })

// A window only staff holding the right open, however it is asked for (the
// menu, a desk button, a hot key, another window).
#define REGISTER_WINDOW_WITH_RIGHT(Class, right, caption)                                  \
    static const WindowRegistration registerWindow_##Class(                                \
        QStringLiteral(#Class), [] { return static_cast<QWidget *>(new Class); },           \
        WindowRegistry::Gate{right, QStringLiteral(caption)})
