#include "passes/passes.h"

#include "text/mdu_value.h"

#include <QVariantList>

namespace morvane {

namespace {

// How a layout finds a part's stored prices.
enum class LookupKey {
    KindAndNumber,  // Kind and PartNO (PartNO alone for a blank kind)
    KindAndFolded,  // Kind and FPartNO = the folded number (FPartNO alone for a blank kind)
    FindKey,        // FPartNO = the find key of number and kind, in the brand-code tables
};

struct PriceLookup {
    const char16_t* tag;
    LookupKey key;
    const char16_t* priceColumn;
    const char16_t* saleColumn;
};

// The layouts that differ from the rest (kind and number, Price and Sale).
constexpr PriceLookup kPriceLookups[] = {
    {u"P.45 (Bar)", LookupKey::KindAndFolded, u"Price1", u"Sale1"},
    {u"P.48 (Bar)", LookupKey::KindAndFolded, u"Price", u"Sale"},
    {u"P.49 (Bar)", LookupKey::KindAndFolded, u"Price", u"Sale"},
    {u"P.64 (Bar)", LookupKey::KindAndFolded, u"Price", u"Sale"},
    {u"P.65 (Bar)", LookupKey::KindAndFolded, u"Price", u"Sale"},
    {u"P.66 (Bar)", LookupKey::FindKey, u"Price", u"Sale"},
    {u"P.68 (Bar)", LookupKey::FindKey, u"Price", u"Sale"},
};
constexpr PriceLookup kDefaultLookup{u"", LookupKey::KindAndNumber, u"Price", u"Sale"};

const PriceLookup& lookupOf(const QString& ver)
{
    const QString tag = trimBlanks(ver);
    for (const PriceLookup& l : kPriceLookups) {
        if (tag == QStringView(l.tag))
            return l;
    }
    return kDefaultLookup;
}

}  // namespace

StoredPrice CompareStoredPrice(RunState& s, const QString& kind, const QString& partNo, db::Currency price,
                               db::Currency sale, const QString& brandCode)
{
    StoredPrice result;
    if (price.isZero() && sale.isZero())
        return result;

    const PriceLookup& lookup = lookupOf(s.strVer);
    const QString columns = QString::fromUtf16(lookup.priceColumn) + QStringLiteral(", ") +
                            QString::fromUtf16(lookup.saleColumn);
    const bool kindGiven = !isBlank(kind);
    QString number;
    QString table;
    QString where;
    QVariantList values;
    switch (lookup.key) {
    case LookupKey::KindAndNumber:
        number = trimBlanks(partNo);
        where = kindGiven ? QStringLiteral("Kind = ? And PartNO = ?") : QStringLiteral("PartNO = ?");
        break;
    case LookupKey::KindAndFolded:
        number = StripSeparators(partNo);
        where = kindGiven ? QStringLiteral("Kind = ? And FPartNO = ?") : QStringLiteral("FPartNO = ?");
        break;
    case LookupKey::FindKey:
        number = MakeFindKey(CleanText(partNo));
        where = QStringLiteral("FPartNO = ?");
        break;
    }
    // A number that leaves no key names no part: nothing to look up, nothing to report.
    if (number.isEmpty())
        return result;

    if (lookup.key == LookupKey::FindKey) {
        const QString code = brandCode.isEmpty() ? s.brandCode() : brandCode;
        table = QStringLiteral("Pta_") + code;
        values << (kindGiven ? MakeFindKey(CleanText(partNo) + CleanText(kind)) : number);
    } else {
        table = QStringLiteral("Pta") + QString::number(s.lngBrandID);
        if (kindGiven)
            values << trimBlanks(kind);
        values << number;
    }
    s.strSQL = QStringLiteral("Select ") + columns + QStringLiteral(" From ") + table + QStringLiteral(" Where ") +
               where;
    s.rsFind.openReadOnly(s.strSQL, s.shop(), values);
    if (s.rsFind.eof() && lookup.key == LookupKey::KindAndNumber && s.intTryFoldedNo == 1) {
        // The update step of a layout with the find-key retry refreshes a part
        // stored under the number without its blanks, "/" and "-", and stages
        // nothing for it; judge the list row by that part too, or it would be
        // reported missing and added a second time.
        const VersionTraits* traits = s.version();
        const QString findKey = MakeFindKey(trimBlanks(partNo));
        if (traits && traits->update == UpdateRoutine::P61 && !findKey.isEmpty()) {
            s.rsFind.close();
            values.last() = findKey;
            s.strSQL = QStringLiteral("Select ") + columns + QStringLiteral(" From ") + table +
                       QStringLiteral(" Where ") + where;
            s.rsFind.openReadOnly(s.strSQL, s.shop(), values);
        }
    }
    if (s.rsFind.eof()) {
        s.rsFind.close();
        result.verdict = PriceVerdict::Missing;
        return result;
    }
    try {
        result.price = s.rsFind.field(QString::fromUtf16(lookup.priceColumn)).asCurrency();
        result.sale = s.rsFind.field(QString::fromUtf16(lookup.saleColumn)).asCurrency();
    } catch (...) {
        s.rsFind.close();
        throw;
    }
    s.rsFind.close();

    bool changed;
    if (price == result.price)
        changed = sale != result.sale && !sale.isZero();
    else
        changed = !price.isZero();
    result.verdict = changed ? PriceVerdict::Changed : PriceVerdict::Unchanged;
    return result;
}

}  // namespace morvane
