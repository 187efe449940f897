// The widget tests need one QApplication for the whole run.

#include "app_environment.h"

#include <QApplication>

MORVANE_TEST_APPLICATION(QApplication, "app_tests")
