/*
 * Looks up a version tag in kVersionTable and answers scheme and brand-code questions from the row
 * found. Both other functions go through findVersion, so an unknown tag gives false or "".
 */
#include "text/version_tags.h"

#include "text/mdu_value.h"

#include <QStringView>

namespace morvane {

const VersionTraits* findVersion(const QString& tag) {
    const QString trimmed = trimBlanks(tag);
    for (const VersionTraits& traits : kVersionTable) {
        // The pointer refers to the constant table itself, so callers may keep it and must not
        // delete it.
        if (QStringView(trimmed) == QStringView(traits.tag))
            return &traits;
    }
    return nullptr;
}

bool isBrandCodeScheme(const QString& tag) {
    const VersionTraits* traits = findVersion(tag);
    return traits && traits->scheme == TableScheme::BrandCode;
}

QString brandCodeFor(const QString& tag, qint32 brandId) {
    const VersionTraits* traits = findVersion(tag);
    if (!traits || traits->scheme != TableScheme::BrandCode)
        return QString();
    switch (traits->brandCodeDigits) {
    case 2:
        return Pad2(brandId);
    case 3:
        return Pad3(brandId);
    default:
        return QString();
    }
}

}  // namespace morvane
