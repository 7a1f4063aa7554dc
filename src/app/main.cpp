/*
 * Creates the application object, then runs the program and returns its exit code.
 */
#include "Application.h"
#include "StartUp.h"

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    return ExecuteApplication();
}
