/*
 * Converts the UTF-8 macros of the build configuration into a BuildSettings. The initialiser is
 * positional, so its order must match the order of the struct's fields.
 */
#include "core/build_settings.h"

#include "build_config.h"

namespace morvane {

namespace {

QString fromUtf8(const char8_t* text)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

}  // namespace

BuildSettings compiledBuildSettings()
{
    return BuildSettings{
        fromUtf8(MORVANE_BRAND),
        fromUtf8(MORVANE_RELEASE_DATE),
        fromUtf8(MORVANE_SITE_PROFILE),
        fromUtf8(MORVANE_DEFAULT_SERVER_HOST),
        fromUtf8(MORVANE_PROFILE_SERVER_NAME),
    };
}

}  // namespace morvane
