/*
 * Turns raw part numbers into the forms a brand stores. BrandPartNoRule picks the brand's row in
 * kRules and runs the number and its five alternatives through that row's stored function. PartNew
 * is then derived from the stored number, not the raw one, and FPartNew from PartNew.
 */
#include "prepare/prepare.h"

#include "text/mdu_value.h"

namespace morvane::prepare {

// Groups a number as five characters, a hyphen, five more, a blank and the rest: "1234567890"
// becomes "12345-67890", and "123456789012" becomes "12345-67890 12".
QString FormatPartNo(const QVariant& value)
{
    if (value.isNull())
        return QString();
    const QString s = RemoveSpaces(value);
    if (isBlank(s))
        return QString();
    // Already hyphenated after the fifth character: only the blank is added, so "12345-6789012"
    // also ends as "12345-67890 12". The size test keeps s[5] in range.
    if (s.size() >= 6 && s[5] == u'-') {
        if (s.size() <= 11)
            return s;
        return s.left(11) + QStringLiteral(" ") + s.mid(11);
    }
    if (s.contains(u'.') || s.contains(u'(') || s.size() <= 5)
        return s;
    if (s.size() <= 10)
        return s.left(5) + QStringLiteral("-") + s.mid(5);
    return s.left(5) + QStringLiteral("-") + s.mid(5, 5) + QStringLiteral(" ") + s.mid(10);
}

// Blank input stays empty instead of becoming a bare "V".
QString FormatPartNoV(const QVariant& value)
{
    if (value.isNull() || isBlank(RemoveSpaces(value)))
        return QString();
    return QStringLiteral("V") + FormatPartNo(value);
}

QString MakeFindKeyVar(const QVariant& value)
{
    if (value.isNull())
        return QString();
    return MakeFindKey(RemoveSpaces(value));
}

namespace {

// How a brand stores a raw number, and how PartNew comes from the stored part number.
struct BrandRule {
    const char16_t* brand;  // nullptr: every other brand
    QString (*stored)(const QVariant& raw);
    QString (*partNew)(const QString& stored);
};

QString cleaned(const QVariant& raw) { return CleanVarText(raw); }
QString folded(const QVariant& raw) { return StripSeparators(raw.toString()); }
QString grouped(const QVariant& raw) { return FormatPartNo(CleanVarText(raw)); }
QString groupedV(const QVariant& raw) { return FormatPartNoV(CleanVarText(raw)); }
QString findKey(const QVariant& raw) { return MakeFindKeyVar(CleanVarText(raw)); }
QString fromFirstDigit(const QString& stored) { return TrimToFirstDigit(stored); }
QString trimmed(const QString& stored) { return trimBlanks(stored); }

// The nullptr row must stay last, because ruleOf stops at it. Names match exactly, so plain
// "ISUZU" gets that last row and not the one with the suffix.
const BrandRule kRules[] = {
    {u"BENZ", cleaned, fromFirstDigit},
    {u"FORD", folded, trimmed},
    {u"VADUDA", grouped, trimmed},
    {u"TOYOTA", grouped, trimmed},
    {u"UD", grouped, trimmed},
    {u"UD_VOLVO", groupedV, trimmed},
    {u"ISUZU (ใหม่)", findKey, trimmed},
    {nullptr, cleaned, trimmed},
};

const BrandRule& ruleOf(const QString& brand)
{
    for (const BrandRule& r : kRules) {
        if (!r.brand || brand == QString::fromUtf16(r.brand))
            return r;
    }
    return kRules[std::size(kRules) - 1];
}

}  // namespace

BrandNumbers BrandPartNoRule(const QString& brand, const QVariant& partNo, const std::array<QVariant, 5>& altNo)
{
    const BrandRule& rule = ruleOf(brand);
    BrandNumbers n;
    n.partNo = rule.stored(partNo);
    n.partNew = rule.partNew(n.partNo);
    n.fPartNew = StripSeparators(n.partNew);
    for (int k = 0; k < 5; ++k)
        n.altNo[k] = rule.stored(altNo[k]);
    return n;
}

}  // namespace morvane::prepare
