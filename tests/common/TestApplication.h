#pragma once

#include <QApplication>

#include <memory>

// The application object of a widget test program: a plain QApplication, unless the program
// defines this function itself (to test with the program's own application object).
std::unique_ptr<QApplication> MakeTestApplication(int &argc, char **argv);
