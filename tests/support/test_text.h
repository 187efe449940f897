#pragma once
// Texts in failure messages as quoted texts, and a short way to write UTF-8
// literals (Thai names and numbers).

#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace morvane::test {

inline QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

}  // namespace morvane::test
