/*
 * Holds one background and one listener for the whole process; set() stores the new value before
 * calling the listener, so current() is already up to date there.
 */
#include "io/WindowBackground.h"

#include "io/ShopFolder.h"

namespace {
std::function<void()> &listener()
{
    static std::function<void()> l;
    return l;
}
}  // namespace

WindowBackground &WindowBackground::current()
{
    static WindowBackground b;
    return b;
}

void WindowBackground::set(const WindowBackground &background)
{
    current() = background;
    if (listener())
        listener()();
}

// A later call replaces the earlier listener, and an empty function stops the notifications.
void WindowBackground::onChange(std::function<void()> l) { listener() = std::move(l); }

QString WindowBackground::pictureFile(const QString &name)
{
    return ShopFolder::file(QStringLiteral("back/") + name);
}
