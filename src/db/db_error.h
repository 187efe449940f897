#pragma once

#include "text/errors.h"

#include <string>

namespace morvane::db {

// A failure of the data layer or of the database behind it.
struct DbError : morvane::Error {
    using morvane::Error::Error;
    explicit DbError(const char* message) : morvane::Error(std::string(message)) {}
};

}  // namespace morvane::db
