// Rows of the shop databases whose tables carry the brand code: "P.66 (Bar)"
// (Pta_<CC>, Pta_Alt_<CC>) and "P.68 (Bar)" (Pta_BarCode, Pta_<CCC>, Pta_Alt_<CCC>),
// with the keys, cleaned names and name IDs their rows carry.

#include "addition/brand_code.h"

#include "addition/layout.h"
#include "addition/layout_rows.h"
#include "db/recordset.h"
#include "identity/identity.h"
#include "text/mdu_value.h"

namespace morvane::addition {

namespace {

using enum Source;

constexpr auto kLabelP66 = u"แท้เบิกห้าง";
constexpr auto kLabelP68 = u"แท้";

// Longest model text a row or a model link takes.
constexpr qsizetype kModelLength = 30;

// The 47 values of a part row in "P.66 (Bar)". The position behind the PartID is
// UpRec, written 0 so that the update step may refresh the new part's names.
Values partRowP66()
{
    return Values{One} + zeros(4) + Values{BrandId} + zeros(4) +
           Values{PartId, Zero, ENameId, TNameId, One, text(kLabelP66), Empty, Empty, FindKey, Key,
                  EIndexLetter, ENameFindKey, CleanEName, TIndexLetter, TNameFindKey, CleanTName, Empty, BrandName,
                  Empty, Empty, Price, DisPrice, Sale, DisSale, Empty, Empty} +
           zeros(5) + Values{Empty} + zeros(4) + Values{DateKey};
}

// The 59 values of a part row in "P.68 (Bar)"; UpRec is the 0 behind the PartID.
Values partRowP68()
{
    return zeros(6) + Values{One, Zero, Zero, BrandId} + zeros(3) +
           Values{PartId, Zero, ENameId, TNameId, Zero, BrandName, text(kLabelP68), Empty, Empty, FindKey, Key,
                  EIndexLetter, ENameFindKey, CleanEName, TIndexLetter, TNameFindKey, CleanTName, Description, Empty,
                  Empty, ShownModel, Import, One, Price, DisPrice, Zero, Sale, DisSale, Zero, Empty, Empty, Zero,
                  Empty, Zero, Empty} +
           zeros(10) + Values{DateKey};
}

Layout brandCodeLayout(const Values& partRow, const Values& altRow, bool barCode)
{
    Layout l;
    l.lookup = LookupFamily::BrandCode;
    const Row pta{Table::PtaCode, partRow};
    const Row alt{Table::PtaAltCode, altRow};
    l.partRows = {pta, alt};
    if (barCode)
        l.partRows.insert(l.partRows.begin(), Row{Table::PtaBarCode, {PartId, BrandId, Key}});
    l.replacementRows = {pta, alt};
    l.loneGroupRow = Row{Table::PtaAltGCode, {PartId, Zero}};
    return l;
}

// A number and its kind as one key: the number first, then "-" and the kind when
// the kind is not blank. Each part is folded (no blank, "/" or "-") unless the
// brand keeps its separators.
QString keyOf(const QString& kind, const QString& number, bool keepSeparators)
{
    const auto part = [&](const QString& t) { return keepSeparators ? CleanText(t) : MakeFindKey(CleanText(t)); };
    if (isBlank(kind))
        return part(number);
    return part(number) + QLatin1Char('-') + part(kind);
}

qint32 nameId(RunState& s, const QString& name, const QString& idColumn, const QString& findColumn,
              const QString& counter)
{
    if (isBlank(name))
        return 0;
    s.strSQL = QStringLiteral("Select %1 From %2 Where %3 = ? ").arg(idColumn, tableName(s, Table::PtaCode), findColumn);
    s.rsFind.openReadOnly(s.strSQL, s.shop(), {MakeFindKey(name)});
    if (!s.rsFind.eof()) {
        const qint32 id = s.rsFind.field(idColumn).asWholeInt32();
        s.rsFind.close();
        return id;
    }
    s.rsFind.close();
    const qint32 id = GetNextID(s, counter);
    if (id <= 0)
        throw AdditionError(QStringLiteral("The counter %1 gave no ID for the name %2").arg(counter, name));
    return id;
}

}  // namespace

std::vector<RoutineLayout> brandCodeLayouts()
{
    const Values altP66{PartId, Zero, BrandId, text(kLabelP66), Empty, Key, Price, Sale, Zero, Zero};
    const Values altP68{PartId, Zero, BrandId, Zero, Key, Key, text(kLabelP68), Price, Sale, Zero, Zero};
    Layout p68 = brandCodeLayout(partRowP68(), altP68, true);
    p68.linkModels = true;
    p68.keepSeparatorsBrand = u"SUZUKI";
    return {
        {AdditionRoutine::P66, brandCodeLayout(partRowP66(), altP66, false)},
        {AdditionRoutine::P68, std::move(p68)},
    };
}

BrandCodeRow brandCodeRow(const RunState& s, const Layout& layout, const StagedTexts& staged)
{
    BrandCodeRow r;
    const bool keep =
        layout.keepSeparatorsBrand && s.strBrandName == QString::fromUtf16(layout.keepSeparatorsBrand);
    r.key[0] = keyOf(staged.kind, staged.partNo, keep);
    for (int k = 0; k < 5; ++k) {
        if (!brandCodeNumber(staged.altNo[k]))
            continue;
        const QString key = keyOf(staged.altKind[k], staged.altNo[k], keep);
        if (trimBlanks(key) != trimBlanks(r.key[0]))
            r.key[k + 1] = key;
    }
    r.eName = CleanText(staged.eName);
    r.tName = CleanText(staged.tName);
    if (isBlank(r.tName))
        r.tName = trimBlanks(r.eName);
    for (int m = 0; m < 12; ++m)
        r.models[m] = cutToLength(CleanText(staged.models[m]), kModelLength);
    return r;
}

bool brandCodeNumber(const QString& number)
{
    return !MakeFindKey(CleanText(number)).isEmpty();
}

void workOutNameIds(RunState& s, BrandCodeRow& row)
{
    if (row.namesWorkedOut)
        return;
    row.eIndexLetter = IndexLetter(row.eName);
    row.tIndexLetter = IndexLetter(row.tName);
    row.eNameId = nameId(s, row.eName, QStringLiteral("ENameID"), QStringLiteral("FEName"), QStringLiteral("ENameID"));
    row.tNameId = nameId(s, row.tName, QStringLiteral("TNameID"), QStringLiteral("FTName"), QStringLiteral("TNameID"));
    row.namesWorkedOut = true;
}

QString brandCodeItemText(const BrandCodeRow& row)
{
    return row.key[0] + QStringLiteral(" - ") + row.tName + QStringLiteral("   ") + row.models[0];
}

}  // namespace morvane::addition
