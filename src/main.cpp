/*
 * Passes the command line to Program::main and returns its exit code.
 */
#include "app/Program.h"

int main(int argc, char **argv)
{
    return Program::main(argc, argv);
}
