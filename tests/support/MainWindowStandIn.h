#pragma once
// The main window for tests of the windows that ask it (ui/MainWindowLink)
// without the program's own: it keeps what it is told and nothing more.

#include "ui/MainWindowLink.h"
#include "ui/WindowRegistry.h"

#include <QWidget>

class MainWindowStandIn : public QWidget, public MainWindowLink {
public:
    int front = 0;
    bool watching = false;
    bool exitOk = false;

    int frontWindow() const override { return front; }
    void setFrontWindow(int code) override { front = code; }
    bool watchingBookings() const override { return watching; }
    void setWatchingBookings(bool on) override { watching = on; }
    void allowExit() override { exitOk = true; }
    bool exitAllowed() const override { return exitOk; }

    // A fresh one under the main window's name, in place of any window registered there.
    static MainWindowStandIn *open()
    {
        WindowRegistry::unload(QStringLiteral("TamrelMDI"));
        WindowRegistry::replace(QStringLiteral("TamrelMDI"), [] { return static_cast<QWidget *>(new MainWindowStandIn); });
        return dynamic_cast<MainWindowStandIn *>(WindowRegistry::window(QStringLiteral("TamrelMDI")));
    }
};
