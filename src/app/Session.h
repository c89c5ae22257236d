#pragma once
// The roads in and out of a staff member's work: after a good login, the
// logout, and the exit. Window buttons call these a moment after their click
// (the windows they unload may be the ones clicked).

#include <QString>

namespace Session {

// Shows the login window (a fresh one: its load runs again).
void showLogin();

// After a good login: staff who clock in (right U1) get the time clock; the
// others go on to work. The login window is unloaded.
void enterAfterLogin();

// The counter and the main menu, over the main window (also where the time
// clock continues after a clock-in). The counter's load opens the menu.
void continueToWork();

// Reservations marked for notice are reset, this station's return staging
// table is emptied, every window but the main window is unloaded (the book
// search first) and the login window is shown again. The main window's
// reservation check goes on under the login window.
void logout();

// The work of the exit: settled rentals move into history with their
// messages, then the main window may close. Returns whether the move (if any) landed.
bool exitWork();

// exitWork, then every window is unloaded and the program ends.
void exitProgram();

// The text of status panel 2 for the logged-in staff member.
QString staffPanelText();

}  // namespace Session
