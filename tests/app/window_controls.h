#pragma once
// The window's controls by their names, for the tests that drive it.

#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace morvane::test {

template <typename W>
W* control(QWidget& w, const char* name)
{
    W* c = w.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

inline QString text(QWidget& w, const char* name)
{
    return control<QLineEdit>(w, name)->text();
}

}  // namespace morvane::test
