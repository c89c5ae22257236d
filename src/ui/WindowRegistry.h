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

// A name added twice keeps its first window and is listed by conflicts().
void add(const QString &name, Factory factory);
bool has(const QString &name);
QStringList names();
// The names registered more than once (the program refuses to start).
QStringList conflicts();
// Puts a stand-in under a name, in place of any window registered there (tests).
void replace(const QString &name, Factory factory);
// Takes a name out, as in a build without that window (tests of the notice
// its openers show).
void withdraw(const QString &name);

// The open instance, created when none is (nullptr for an unknown name).
QWidget *window(const QString &name);
// The open instance or nullptr; never creates.
QWidget *find(const QString &name);
template <class T> T *find(const QString &name) { return qobject_cast<T *>(find(name)); }
template <class T> T *window(const QString &name) { return qobject_cast<T *>(window(name)); }
bool isLoaded(const QString &name);

// Closes and destroys the window (its close handlers run); harmless when not open.
void unload(const QString &name);
void unload(QWidget *w);
QStringList loaded();

}  // namespace WindowRegistry

struct WindowRegistration {
    WindowRegistration(const QString &name, WindowRegistry::Factory f)
    {
        WindowRegistry::add(name, std::move(f));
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
