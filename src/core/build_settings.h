#pragma once
// Settings fixed per build: the brand this build serves, its release date, the
// installation profile and the server names of the profiles. Passwords are never
// among them (see core/settings.h).

#include <QString>

namespace morvane {

struct BuildSettings {
    QString brand;              // strBrandName
    QString releaseDateText;    // day/month/Buddhist-era year, shown in the title
    QString siteProfile;        // "QOM_New", "WODU", "WIXE", or anything else for the default preset
    QString defaultServerHost;  // txtServer of the profiles "QOM_New" and "WODU"
    QString profileServerName;  // txtServer of the profile "WIXE"
};

// The values compiled into this build (CMake cache variables MORVANE_BRAND,
// MORVANE_RELEASE_DATE, MORVANE_SITE_PROFILE, MORVANE_DEFAULT_SERVER_HOST,
// MORVANE_PROFILE_SERVER_NAME).
BuildSettings compiledBuildSettings();

}  // namespace morvane
