// One application object for the whole run.

#include "app_environment.h"

#include <QCoreApplication>

MORVANE_TEST_APPLICATION(QCoreApplication, "addition_tests")
