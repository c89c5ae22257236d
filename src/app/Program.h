#pragma once
// The program's main: start-up, the login window's event loop, and the end of
// the run (app/EndOfRun) before it returns. main.cpp calls it alone, so tests
// run the program's very start and end in a process of their own.

namespace Program {

int main(int argc, char **argv);

}  // namespace Program
