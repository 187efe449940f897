// The addition procedure, the same for every layout: the brand's staged rows, in
// PartNO order, each in one transaction of its own, become new parts.

#include "addition/addition.h"
#include "addition/brand_code.h"
#include "addition/layout.h"
#include "core/staging.h"

#include "core/connections.h"
#include "identity/identity.h"
#include "text/mdu_date.h"
#include "text/mdu_value.h"
#include "text/part_numbers.h"

#include <algorithm>
#include <array>
#include <optional>

namespace morvane::addition {

namespace {

using enum Source;

// The values of the staged row in hand.
struct StagedValues {
    QString kind, partNo;
    std::array<QString, 5> altKind, altNo;
    QString eName, displayName, thaiSortKey, modelText, description, import;
    db::Currency price, sale;
    QString disPrice, disSale;
    QString eFindText, tFindText;
    bool priceDiffers = false;
    // The brand-code family's keys, names and the turn's name IDs.
    BrandCodeRow bc;
};

// The number that gets a row, with its PartID and its place: 0 for the part
// itself, k for replacement number k.
struct NumberInHand {
    const QString& kind;
    const QString& partNo;
    qint32 id = 0;
    int slot = 0;
};

// What holds for one call.
struct Call {
    RunState& s;
    const Layout& layout;
    QString brandId;          // lngBrandID in decimal
    bool boolsAsNumbers = false;
    bool readsDisTexts = false;
    qint32 dateKey = 0;
};

bool usesSource(const Layout& layout, Source source)
{
    const auto inRow = [&](const Row& row) {
        return std::any_of(row.values.begin(), row.values.end(), [&](const Value& v) { return v.source == source; });
    };
    return std::any_of(layout.partRows.begin(), layout.partRows.end(), inRow) ||
           std::any_of(layout.replacementRows.begin(), layout.replacementRows.end(), inRow) ||
           inRow(layout.loneGroupRow);
}

QString textOf(const db::Recordset& rs, const char* column)
{
    return rs.field(QString::fromLatin1(column)).asText();
}

QString trimmedOf(const db::Recordset& rs, const char* column)
{
    return trimBlanks(textOf(rs, column));
}

QString findText(const QString& name, const QString& modelText)
{
    return trimBlanks(trimBlanks(name) + QStringLiteral("  ") + trimBlanks(modelText));
}

// Reads the row that OpenStagedParts left in rsData, then closes rsData.
StagedValues readStagedRow(Call& c)
{
    const db::Recordset& rs = c.s.rsData;
    StagedValues v;
    v.kind = trimmedOf(rs, "Kind");
    v.partNo = trimmedOf(rs, "PartNO");
    for (int k = 0; k < 5; ++k) {
        const QByteArray n = QByteArray::number(k + 1);
        v.altKind[k] = trimmedOf(rs, ("AKind_" + n).constData());
        v.altNo[k] = trimmedOf(rs, ("AltNO_" + n).constData());
    }
    v.eName = trimmedOf(rs, "EName");
    v.displayName = trimmedOf(rs, "TName");
    const QString tName = v.displayName;
    ModelFields models;
    for (int m = 0; m < 12; ++m)
        models[m] = textOf(rs, ("Model_" + QByteArray::number(m + 1)).constData());
    v.modelText = JoinModels(models);
    v.description = trimmedOf(rs, "Description");
    v.import = trimmedOf(rs, "Import");
    v.price = rs.field(QStringLiteral("Price")).asCurrency();
    v.sale = rs.field(QStringLiteral("Sale")).asCurrency();
    if (c.readsDisTexts) {
        v.disPrice = trimmedOf(rs, "DisPrice");
        v.disSale = trimmedOf(rs, "DisSale");
    }
    c.s.rsData.close();

    if (c.layout.lookup == LookupFamily::BrandCode)
        v.bc = brandCodeRow(c.s, c.layout, {v.kind, v.partNo, v.altKind, v.altNo, v.eName, tName, models});
    if (v.displayName.isEmpty())
        v.displayName = v.eName;
    v.thaiSortKey = MakeThaiSortKey(v.displayName);
    v.eFindText = findText(v.eName, v.modelText);
    v.tFindText = findText(v.displayName, v.modelText);
    v.priceDiffers = v.price != v.sale;
    return v;
}

// Appends one value to an insert: constants and numbers as literals, texts as
// bound parameters.
void appendValue(const Call& c, const StagedValues& v, const NumberInHand& n, const Value& value, QString& sql,
                 QVariantList& params)
{
    const auto literal = [&](const QString& text) { sql += text; };
    const auto bound = [&](const QString& text) {
        sql += QLatin1Char('?');
        params.append(text);
    };
    switch (value.source) {
    case Zero: return literal(QStringLiteral("0"));
    case One: return literal(QStringLiteral("1"));
    case Empty: return literal(QStringLiteral("''"));
    case True: return literal(c.boolsAsNumbers ? QStringLiteral("1") : QStringLiteral("True"));
    case False: return literal(c.boolsAsNumbers ? QStringLiteral("0") : QStringLiteral("False"));
    case Number: return literal(QString::number(value.number));
    case Text: return bound(QString::fromUtf16(value.text));
    case PartId: return literal(QString::number(n.id));
    case Kind: return bound(n.kind);
    case PartNo: return bound(n.partNo);
    case ShortPartNo: return bound(MakeShortPartNo(c.s.strVer, c.s.strBrandName, n.partNo));
    case FoldedPartNo: return bound(StripSeparators(n.partNo));
    case FullPartNo: return bound(morvane::FullPartNo(n.kind, n.partNo));
    case LaterReplacement: return literal(n.slot >= 2 ? QStringLiteral("1") : QStringLiteral("0"));
    case AltKind1: return bound(v.altKind[0]);
    case AltNo1: return bound(v.altNo[0]);
    case EName: return bound(v.eName);
    case DisplayName: return bound(v.displayName);
    case ThaiSortKey: return bound(v.thaiSortKey);
    case ModelText: return bound(v.modelText);
    case Description: return bound(v.description);
    case Import: return bound(v.import);
    case Price: return literal(v.price.toString());
    case Sale: return literal(v.sale.toString());
    case DisPrice: return bound(v.disPrice);
    case DisSale: return bound(v.disSale);
    case EFindText: return bound(v.eFindText);
    case TFindText: return bound(v.tFindText);
    case PriceDiffFlag: return literal(v.priceDiffers ? QStringLiteral("1") : QStringLiteral("0"));
    case BrandId: return literal(c.brandId);
    case BrandName: return bound(c.s.strBrandName);
    case DateKey: return literal(QString::number(c.dateKey));
    case Key: return bound(v.bc.key[n.slot]);
    case FindKey: return bound(MakeFindKey(v.bc.key[n.slot]));
    case CleanEName: return bound(v.bc.eName);
    case CleanTName: return bound(v.bc.tName);
    case ENameId: return literal(QString::number(v.bc.eNameId));
    case TNameId: return literal(QString::number(v.bc.tNameId));
    case EIndexLetter: return bound(v.bc.eIndexLetter);
    case TIndexLetter: return bound(v.bc.tIndexLetter);
    case ENameFindKey: return bound(MakeFindKey(v.bc.eName));
    case TNameFindKey: return bound(MakeFindKey(v.bc.tName));
    case ShownModel: return bound(v.bc.models[0]);
    }
    throw AdditionError(std::string("A row value has no source"));
}

void writeRow(Call& c, const StagedValues& v, const NumberInHand& n, const Row& row)
{
    QString sql = QStringLiteral("Insert Into ") + tableName(c.s, row.table) + QStringLiteral(" Values( ");
    QVariantList params;
    for (std::size_t i = 0; i < row.values.size(); ++i) {
        if (i > 0)
            sql += QStringLiteral(", ");
        appendValue(c, v, n, row.values[i], sql, params);
    }
    sql += QStringLiteral(" )");
    c.s.strSQL = sql;
    c.s.shop().execute(c.s.strSQL, params);
}

// The PartID of a stored number (of the first row found), or nothing. The part itself is found by its kind and
// number (the number alone for a blank kind); a replacement number of the folded
// family by its folded number alone; every number of the brand-code family by the
// find key of its key (brandKey).
std::optional<qint32> findStored(Call& c, const QString& kind, const QString& number, const QString& brandKey,
                                 bool isPart)
{
    RunState& s = c.s;
    QVariantList params;
    if (c.layout.lookup == LookupFamily::BrandCode) {
        s.strSQL = QStringLiteral("Select PartID From ") + tableName(s, Table::PtaCode) +
                   QStringLiteral(" Where FPartNO = ?");
        params.append(MakeFindKey(brandKey));
    } else {
        const bool folded = c.layout.lookup == LookupFamily::FoldedNumber;
        const QString column = folded ? QStringLiteral("FPartNO") : QStringLiteral("PartNO");
        const QString key = folded ? StripSeparators(number) : number;
        s.strSQL = QStringLiteral("Select PartID From ") + tableName(s, Table::Pta) + QStringLiteral(" Where ");
        if (!kind.isEmpty() && (isPart || !folded)) {
            s.strSQL += QStringLiteral("Kind = ? And ");
            params.append(kind);
        }
        s.strSQL += column + QStringLiteral(" = ?");
        params.append(key);
    }
    s.rsFind.openReadOnly(s.strSQL, s.shop(), params);
    std::optional<qint32> id;
    if (!s.rsFind.eof())
        id = s.rsFind.field(QStringLiteral("PartID")).asWholeInt32();
    s.rsFind.close();
    return id;
}

// The number's stored PartID, or a new one with its rows written.
qint32 findOrAdd(Call& c, StagedValues& v, const QString& kind, const QString& number, int slot)
{
    const bool isPart = slot == 0;
    if (const std::optional<qint32> stored = findStored(c, kind, number, v.bc.key[slot], isPart))
        return *stored;
    const bool brandCode = c.layout.lookup == LookupFamily::BrandCode;
    // The brand-code scheme draws PartIDs from one counter for all brands.
    const QString counter = brandCode ? QStringLiteral("PartID") : QStringLiteral("Pta") + c.brandId;
    NumberInHand n{kind, number, GetNextID(c.s, counter), slot};
    if (n.id <= 0)
        throw AdditionError(QStringLiteral("The counter %1 gave no ID for %2")
                                .arg(counter, brandCode ? v.bc.key[slot] : morvane::FullPartNo(kind, number)));
    if (brandCode)
        workOutNameIds(c.s, v.bc);
    for (const Row& row : isPart ? c.layout.partRows : c.layout.replacementRows)
        writeRow(c, v, n, row);
    if (c.layout.linkModels)
        LinkPartModels(c.s, n.id, v.bc.models);
    return n.id;
}

// False for a number that the layout's look-up cannot name: a folded number that
// is empty would match every stored part without a folded number, and a brand-code
// number that folds to nothing would be added with an empty number.
bool namesAPart(const Call& c, const QString& number)
{
    switch (c.layout.lookup) {
    case LookupFamily::FoldedNumber: return !StripSeparators(number).isEmpty();
    case LookupFamily::BrandCode: return brandCodeNumber(number);
    case LookupFamily::KindAndNumber: return true;
    }
    return true;
}

// Whether replacement number k (1 to 5) is looked up, and added when it is not stored.
bool takesUp(const Call& c, const StagedValues& v, int k)
{
    if (c.layout.lookup == LookupFamily::BrandCode)
        return !v.bc.key[k].isEmpty();
    const QString& number = v.altNo[k - 1];
    return !number.isEmpty() && number != v.partNo && namesAPart(c, number);
}

void showProgress(Call& c, const StagedValues& v, qint16 chunkNo, qint32 total, qint32 done)
{
    UiPort* ui = c.s.ui;
    if (!ui)
        return;
    ui->letEventsThrough();
    const qint64 percent = total > 0 ? qint64(done) * 100 / total : 100;
    ui->setProgressText(QStringLiteral("กำลังเพิ่มข้อมูลใหม่  ") + c.s.strBrandName + QLatin1Char('_') +
                        QString::number(chunkNo) + QStringLiteral("  (") + QString::number(qint64(total) - done) +
                        QStringLiteral(")  ") + QString::number(percent) + QStringLiteral(" %"));
    if (c.layout.lookup == LookupFamily::BrandCode)
        ui->setItemText(brandCodeItemText(v.bc));
    else
        ui->setItemText(morvane::FullPartNo(v.kind, v.partNo) + QStringLiteral(" - ") + v.displayName +
                        QStringLiteral("   ") + v.modelText);
}

AdditionError notRemoved(const StagedValues& v)
{
    return AdditionError(QStringLiteral("The staged row %1 could not be removed from PriceList")
                             .arg(morvane::FullPartNo(v.kind, v.partNo)));
}

// Removes the staged row in hand. A blank kind removes only the blank-kind rows of
// the number; rows of other kinds were never added.
void deleteStagedRow(Call& c, const StagedValues& v)
{
    RunState& s = c.s;
    const QString kind = StagingFilterColumn(s, "Kind");
    QString where = QStringLiteral(" From PriceList Where ") + StagingFilterColumn(s, "BrandID") +
                    QStringLiteral(" = ") + c.brandId;
    QVariantList params;
    if (v.kind.isEmpty()) {
        where += QStringLiteral(" And PartNO = ? And ") + kind + QStringLiteral(" = ''");
    } else {
        where += QStringLiteral(" And ") + kind + QStringLiteral(" = ? And PartNO = ?");
        params.append(v.kind);
    }
    params.append(v.partNo);
    if (DeleteRows(s, where, params) == 0)
        throw notRemoved(v);
}

void addStagedRow(Call& c, StagedValues& v)
{
    RunState& s = c.s;
    s.shop().beginTrans();
    if (!namesAPart(c, v.partNo)) {
        deleteStagedRow(c, v);
        s.shop().commitTrans();
        return;
    }
    std::array<qint32, 6> ids{};
    ids[0] = findOrAdd(c, v, v.kind, v.partNo, 0);
    for (int k = 1; k <= 5; ++k) {
        if (takesUp(c, v, k))
            ids[k] = findOrAdd(c, v, v.altKind[k - 1], v.altNo[k - 1], k);
    }
    if (std::any_of(ids.begin() + 1, ids.end(), [](qint32 id) { return id != 0; })) {
        SaveAltGroupByVersion(s, ids[0], ids[1], ids[2], ids[3], ids[4], ids[5]);
    } else {
        writeRow(c, v, NumberInHand{v.kind, v.partNo, ids[0], 0}, c.layout.loneGroupRow);
    }
    deleteStagedRow(c, v);
    s.shop().commitTrans();
}

}  // namespace

QString tableName(const RunState& s, Table table)
{
    const QString id = QString::number(s.lngBrandID);
    const auto coded = [&](const char* base) {
        const QString code = s.brandCode();
        if (code.isEmpty())
            throw AdditionError(QStringLiteral("The BrandID %1 has no brand code").arg(id));
        return QString::fromLatin1(base) + code;
    };
    switch (table) {
    case Table::Pta: return QStringLiteral("Pta") + id;
    case Table::Alt: return QStringLiteral("Alt") + id;
    case Table::AltG: return QStringLiteral("AltG") + id;
    case Table::PtaCode: return coded("Pta_");
    case Table::PtaAltCode: return coded("Pta_Alt_");
    case Table::PtaAltGCode: return coded("Pta_AltG_");
    case Table::PtaBarCode: return QStringLiteral("Pta_BarCode");
    }
    throw AdditionError(std::string("Unknown table"));
}

void AddNewParts(RunState& s, const Layout& layout, qint16 chunkNo)
{
    ReconnectShop(s);
    // Every table of the layout has a name before the first row is taken (a BrandID
    // without a brand code has none).
    for (const auto* rows : {&layout.partRows, &layout.replacementRows})
        for (const Row& row : *rows)
            tableName(s, row.table);
    tableName(s, layout.loneGroupRow.table);
    Call c{s, layout, QString::number(s.lngBrandID)};
    c.boolsAsNumbers = layout.boolWords == BoolWords::NumbersOnServer && !s.inputs.optAccess;
    c.readsDisTexts = usesSource(layout, DisPrice) || usesSource(layout, DisSale);
    if (usesSource(layout, DateKey))
        c.dateKey = s.clock ? BuddhistDateKey(*s.clock) : BuddhistDateKey();

    const qint32 total = CountStagedParts(s);
    qint32 done = 0;
    std::optional<std::pair<QString, QString>> previous;
    while (OpenStagedParts(s) == 1) {
        StagedValues v = readStagedRow(c);
        // The delete of a row's turn removes every row of its kind and number. One that
        // comes back was not removed, though a driver that keeps no row count could not
        // tell: it would be taken again for ever.
        if (previous && previous->first == v.kind && previous->second == v.partNo)
            throw notRemoved(v);
        previous.emplace(v.kind, v.partNo);
        ++done;
        showProgress(c, v, chunkNo, total, done);
        addStagedRow(c, v);
    }
}

}  // namespace morvane::addition
