/*
 * Derives short part numbers by version and brand, and builds full part numbers and joined model
 * texts. The version table is asked first, and the brand picks a rule only when the version does
 * not ask for folded numbers.
 */
#include "text/part_numbers.h"

#include "text/mdu_value.h"
#include "text/version_tags.h"

namespace morvane {

namespace {
constexpr qsizetype kShortLength = 9;
constexpr qsizetype kModelTextLength = 30;
}  // namespace

QString MakeShortPartNo(const QString& ver, const QString& brand, const QString& number) {
    // An unknown tag gives nullptr and falls through to the brand rules.
    const VersionTraits* traits = findVersion(ver);
    if (traits && traits->foldedShortKey)
        return StripPartNoSeparators(number);

    if (brand == u"ISUZU")
        return MakeShortPartNoIsuzu(number);
    if (brand == u"VADUDA" || brand == u"UD")
        return MakeShortPartNoVaduda(number);
    if (brand == u"BENZ")
        return StripPartNoSeparators(number);
    return QString();
}

QString MakeShortPartNoIsuzu(const QString& number) {
    if (number.isEmpty())
        return QString();
    const QChar looked = number.size() >= 2 ? number[1] : number[0];
    if (looked != u'-')
        return cutToLength(number, kShortLength);
    // "1-23456789-0" gives "23456789-": later dashes stay and count towards the nine.
    return cutToLength(number.mid(number.indexOf(u'-') + 1), kShortLength);
}

QString MakeShortPartNoVaduda(const QString& number) {
    if (number.isEmpty())
        return number;
    const QChar looked = number.size() >= 6 ? number[5] : number.back();
    // "12345-6789" gives "12345-678", while "1234567890" comes back whole.
    return looked == u'-' ? cutToLength(number, kShortLength) : number;
}

QString FullPartNo(const QString& kind, const QString& partNo) {
    if (isBlank(kind))
        return partNo;
    return kind + u'-' + partNo;
}

QString JoinModels(const ModelFields& models) {
    QString text = trimBlanks(models[0]);
    for (std::size_t i = 1; i < models.size(); ++i) {
        if (!isBlank(models[i]))
            text.append(u", ").append(trimBlanks(models[i]));
    }
    // The cut comes after joining, so the separators count and the last model may be cut short.
    return cutToLength(text, kModelTextLength);
}

}  // namespace morvane
