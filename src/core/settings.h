#pragma once
// The secret settings: passwords that are never compiled in, shown, logged or put
// in an error text. They are read from a per-user file that only its owner may read.

#include "text/errors.h"

#include <QString>

namespace morvane {

struct Secrets {
    QString profileSqlPassword;   // ProfileSqlPassword
    QString profileSqlPassword2;  // ProfileSqlPassword2
    QString priceListPassword;    // PriceListPassword
    QString shopFilePassword;     // ShopFilePassword
    QString shopFilePassword2;    // ShopFilePassword2
};

// The secrets file may not be used (others can read or write it, or it cannot be read).
// The text names the file and never holds a value from it.
struct SettingsError : Error {
    using Error::Error;
};

// secrets.ini in the per-user configuration folder of the application.
QString defaultSecretsPath();

// Reads the secrets from the file at path, or from defaultSecretsPath() when path
// is empty. The file holds lines "Name=value" with the names of the Secrets members
// (ProfileSqlPassword, ..., ShopFilePassword2); the value is everything after the
// first "=", as it stands. Blank lines, lines starting with "#" or ";" and section
// lines "[...]" are skipped. A missing file, or a name it does not hold, gives
// empty values. A file that the group or others may read or write, or that another
// user owns, is refused; a link is judged by the file it leads to.
Secrets loadSecrets(const QString& path = {});

}  // namespace morvane
