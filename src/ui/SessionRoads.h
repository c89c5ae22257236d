#pragma once
// The roads of a staff member's work (app/Session) as windows below the main
// window take them: the time clock goes on to work or back to the login.
// app/Session installs them when the UI library loads; without them (a test
// without the session) a road taken is only logged.

namespace SessionRoads {

using Road = void (*)();
void install(Road continueToWork, Road showLogin);

// Session::continueToWork: the counter and the main menu.
void continueToWork();
// Session::showLogin: the login window.
void showLogin();

}  // namespace SessionRoads
