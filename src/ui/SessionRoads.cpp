/*
 * Keeps two function pointers that install() sets and the road functions call; while one is null,
 * its call just writes a debug line.
 */
#include "ui/SessionRoads.h"

#include <QDebug>

namespace SessionRoads {

namespace {
// A static inside a function is made at first use, so install() may run during static
// initialisation.
Road &toWork()
{
    static Road r = nullptr;
    return r;
}
Road &toLogin()
{
    static Road r = nullptr;
    return r;
}
}  // namespace

void install(Road continueToWork, Road showLogin)
{
    toWork() = continueToWork;
    toLogin() = showLogin;
}

void continueToWork()
{
    if (Road r = toWork())
        r();
    else
        qDebug() << "session: no road to work installed";
}

void showLogin()
{
    if (Road r = toLogin())
        r();
    else
        qDebug() << "session: no road to the login installed";
}

}  // namespace SessionRoads
