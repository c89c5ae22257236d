#include "ui/WindowRegistry.h"

#include "core/Msg.h"
#include "core/Records.h"
#include "core/ScreenTurn.h"
#include "ui/JobProgress.h"
#include "ui/KeyPreview.h"
#include "ui/MenuChildWindow.h"
#include "ui/WindowPlacement.h"

#include <QHash>
#include <QMap>
#include <QTimer>

namespace WindowRegistry {

namespace {
struct Registry {
    QMap<QString, Factory> factories;
    QHash<QString, Gate> gates;
    QHash<QString, QPointer<QWidget>> open;
    QStringList twice;
};
Registry &registry()
{
    static Registry r;
    return r;
}
}  // namespace

void add(const QString &name, Factory factory, const Gate &gate)
{
    if (registry().factories.contains(name)) {
        registry().twice << name;
        return;
    }
    registry().factories.insert(name, std::move(factory));
    if (gate.right != 0)
        registry().gates.insert(name, gate);
}

Gate gate(const QString &name) { return registry().gates.value(name); }

QStringList conflicts() { return registry().twice; }

void replace(const QString &name, Factory factory)
{
    registry().factories.insert(name, std::move(factory));
}

void withdraw(const QString &name)
{
    registry().factories.remove(name);
}

bool has(const QString &name) { return registry().factories.contains(name); }

QStringList names() { return registry().factories.keys(); }

QWidget *find(const QString &name)
{
    const auto it = registry().open.constFind(name);
    return it == registry().open.constEnd() ? nullptr : it.value().data();
}

bool isLoaded(const QString &name) { return find(name) != nullptr; }

QWidget *window(const QString &name)
{
    if (QWidget *w = find(name))
        return w;
    const auto f = registry().factories.constFind(name);
    if (f == registry().factories.constEnd())
        return nullptr;
    const Gate g = gate(name);
    if (g.right != 0 && !StaffSession.right(g.right)) {
        Msg::show(MenuChildWindow::noRightText(g.caption), Msg::Warning, QStringLiteral("權限不足"), Msg::Ok);
        return nullptr;
    }
    QWidget *w = f.value()();
    if (!w)
        return nullptr;
    if (w->objectName().isEmpty())
        w->setObjectName(name);
    registry().open.insert(name, w);
    WindowPlacement::adopt(w);
    return w;
}

void unload(QWidget *w)
{
    if (!w)
        return;
    // No window goes while the screen waits (its posting may be the one):
    // it goes once the wait has ended.
    if (ScreenTurn::busy()) {
        ScreenTurn::later(w, [w] { unload(w); });
        return;
    }
    // A window in a long run is unloaded once the run has ended (stopped
    // where it may be): its handler is still on the stack below.
    if (JobProgress::isRunning(w)) {
        JobProgress::unloadAfterRun(w);
        return;
    }
    for (auto it = registry().open.begin(); it != registry().open.end(); ++it)
        if (it.value() == w) {
            registry().open.erase(it);
            break;
        }
    QPointer<QWidget> guard(w);
    // A window still at a key (the desk's Enter signing a member in) goes
    // once that key is done: out of the registry now, destroyed after.
    if (KeyPreview::busy(w)) {
        w->hide();
        KeyPreview::afterTurn(w, [guard] {
            if (guard) {
                guard->close();
                QTimer::singleShot(0, [guard] { delete guard.data(); });
            }
        });
        return;
    }
    w->close();
    if (guard)
        delete guard.data();
}

void unload(const QString &name) { unload(find(name)); }

QStringList loaded()
{
    QStringList out;
    for (auto it = registry().open.cbegin(); it != registry().open.cend(); ++it)
        if (it.value())
            out << it.key();
    return out;
}

}  // namespace WindowRegistry
