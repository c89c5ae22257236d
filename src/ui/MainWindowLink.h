#pragma once
// What other windows ask of the main window (app/TamrelMDI), which owns
// which member window is in front, the watch for reserved books that are
// back and whether it may close. Reached by
// name, so they need not know its class; with no main window open there is
// nothing to ask and nothing changes.

#include "ui/WindowRegistry.h"

class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;

    // Which member-facing window is in front: 0 the counter, 1 the member
    // editor, 2, 3, 7 and 8 the counter's member prompts (top-up, dues,
    // pledges, timed-reading checkout), 4 the sales counter, 5 the book
    // status, 6 a member's rentals, 9 the rental-date editor opened from the
    // day member desk. Each sets its code as it comes
    // to the front and 0 as it goes; the desk reads it.
    virtual int frontWindow() const = 0;
    virtual void setFrontWindow(int code) = 0;

    // While on, the main window's clock lists the reserved books that are back
    // (the reservation notice). The counter turns it on at its load and by its
    // box 提示; the notice, closing, leaves it as its "繼續提示" box is ticked.
    virtual bool watchingBookings() const = 0;
    virtual void setWatchingBookings(bool on) = 0;

    // The exit has done its work: the main window may close.
    virtual void allowExit() = 0;
    virtual bool exitAllowed() const = 0;

    // The open main window, or nullptr.
    static MainWindowLink *find()
    {
        return dynamic_cast<MainWindowLink *>(WindowRegistry::find(QStringLiteral("TamrelMDI")));
    }
    // The front window's code (0 with no main window), and setting it.
    static int front()
    {
        const MainWindowLink *main = find();
        return main ? main->frontWindow() : 0;
    }
    static void setFront(int code)
    {
        if (MainWindowLink *main = find())
            main->setFrontWindow(code);
    }
};
