#pragma once
// Readable QString output in failure messages and a short way to write
// UTF-16 literals (Thai text, surrogate pairs, control characters).

#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline QString S(const char16_t* text) { return QString::fromUtf16(text); }
