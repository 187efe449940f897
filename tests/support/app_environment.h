#pragma once
// One application object for the whole test run, and the ODBC driver list in
// place before the driver manager is first used. A test program registers it with
//   MORVANE_TEST_APPLICATION(QApplication, "app_tests");
// A program that registers other drivers passes its own registration instead.

#include "test_support.h"

#include <gtest/gtest.h>

namespace morvane::test {

template <class App>
class AppEnvironment : public testing::Environment {
public:
    using RegisterDrivers = void (*)();
    explicit AppEnvironment(const char* name, RegisterDrivers registerDrivers = registerSqlServerOdbcDriver)
        : name_(name), registerDrivers_(registerDrivers)
    {
    }
    void SetUp() override
    {
        registerDrivers_();
        static int argc = 1;
        static char* argv[] = {const_cast<char*>(name_), nullptr};
        app_ = new App(argc, argv);
    }
    void TearDown() override
    {
        delete app_;
        app_ = nullptr;
    }

private:
    const char* name_;
    RegisterDrivers registerDrivers_;
    App* app_ = nullptr;
};

}  // namespace morvane::test

#define MORVANE_TEST_APPLICATION(AppType, name)                         \
    namespace {                                                         \
    [[maybe_unused]] testing::Environment* const kAppEnvironment =      \
        testing::AddGlobalTestEnvironment(new morvane::test::AppEnvironment<AppType>(name)); \
    }
