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
    LookupKey key;
    const char16_t* priceColumn;
    const char16_t* saleColumn;
    // Also by the find key of the number when it is not stored as written and
    // intTryFoldedNo is 1, as that layout's update step looks it up.
    bool findKeyRetry = false;
};

// By the update routine the version table gives a tag: the check and the report
// find a part as the update step of its layout does.
PriceLookup lookupOf(const RunState& s)
{
    const VersionTraits* traits = s.version();
    switch (traits ? traits->update : UpdateRoutine::Default) {
    case UpdateRoutine::P45:
        return {LookupKey::KindAndFolded, u"Price1", u"Sale1"};
    case UpdateRoutine::P48:
    case UpdateRoutine::P49:
    case UpdateRoutine::P64:
    case UpdateRoutine::P65:
        return {LookupKey::KindAndFolded, u"Price", u"Sale"};
    case UpdateRoutine::P66:
    case UpdateRoutine::P68:
        return {LookupKey::FindKey, u"Price", u"Sale"};
    case UpdateRoutine::P61:
        return {LookupKey::KindAndNumber, u"Price", u"Sale", true};
    case UpdateRoutine::Default:
        break;
    }
    return {LookupKey::KindAndNumber, u"Price", u"Sale"};
}

}  // namespace

StoredPrice CompareStoredPrice(RunState& s, const QString& kind, const QString& partNo, db::Currency price,
                               db::Currency sale, const QString& brandCode)
{
    StoredPrice result;
    if (price.isZero() && sale.isZero())
        return result;

    const PriceLookup lookup = lookupOf(s);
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
    if (s.rsFind.eof() && lookup.findKeyRetry && s.intTryFoldedNo == 1) {
        // The update step refreshes a part stored under the number without its
        // blanks, "/" and "-", and stages nothing for it; judge the list row by
        // that part too, or it would be reported missing and added a second time.
        const QString findKey = MakeFindKey(trimBlanks(partNo));
        if (!findKey.isEmpty()) {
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
