// The update step: one refresh engine for every version tag, driven by the table
// of update_traits.h.
//
// A list row is looked up in the brand's parts table. Every stored row found is
// refreshed (prices always; names, model text, description, import note and the
// replacement number only where the row's UpRec is 0) together with the shop
// tables that copy them, and its prices are read back. A row that no look-up
// finds is staged in PriceList for the addition step. In the brand-code scheme a
// stored row is also linked to its models and refreshed in the tables of every
// brand of its replacement group.

#include "update/update.h"

#include "core/staging.h"

#include "db/connection.h"
#include "identity/identity.h"
#include "text/errors.h"
#include "text/mdu_value.h"
#include "text/part_numbers.h"
#include "update/update_traits.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace morvane {

namespace update_detail {

const RoutineTraits& traitsOf(UpdateRoutine routine)
{
    for (const RoutineTraits& t : kRoutines)
        if (t.routine == routine)
            return t;
    return kRoutines.front();
}

}  // namespace update_detail

namespace {

using namespace update_detail;

// How often a row is refreshed while its prices do not read back.
constexpr int kReadBackRounds = 3;

QString num(qint64 n)
{
    return QString::number(n);
}

// A currency value as a bound value: its plain decimal text, which the database
// converts by the column it meets, as it converts the same text written as a literal.
QVariant amount(const db::Currency& value)
{
    return value.toString();
}

// A text as a bound value: an empty text, never Null, as a literal '' would be.
QVariant boundText(const QString& value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

// The "column = ?" assignments of one statement, with their values in order.
class Sets {
public:
    void add(const QString& column, const QVariant& value)
    {
        columns_ << column + QStringLiteral(" = ?");
        values_ << value;
    }
    void add(const QString& column, const QString& value) { add(column, boundText(value)); }
    bool empty() const { return columns_.isEmpty(); }
    QString text() const { return columns_.join(QStringLiteral(", ")); }
    // The values, followed by those of the statement's key.
    QVariantList valuesThen(const QVariantList& key) const { return values_ + key; }

private:
    QStringList columns_;
    QVariantList values_;
};

QString str(const char16_t* text)
{
    return QString::fromUtf16(text);
}

struct PartRow {
    qint16 upRec;
    qint32 partId;
};

// The tables of one brand that a refresh writes.
struct BrandTables {
    qint32 brandId;
    QString parts;  // Pta<BrandID> or Pta_<BrandCode>
    QString alt;    // Alt<BrandID> or Pta_Alt_<BrandCode>
};

class ListRowUpdate {
public:
    ListRowUpdate(RunState& s, const RoutineTraits& t, const ListValues& v)
        : s_(s), t_(t), v_(v), b_(num(s.lngBrandID)), kind_(trimBlanks(v.kind)), partNo_(trimBlanks(v.partNo))
    {
    }

    void run()
    {
        if (brandCodeScheme()) {
            ownCode_ = brandCode(s_.lngBrandID);
            if (ownCode_.isEmpty())
                throw Error(QStringLiteral("BrandID %1 has no brand code").arg(b_));
        }
        // A number that is blank, or that its look-up key reduces to nothing, names
        // no part: looking it up would reach every part stored with an empty number.
        if (numberKey().isEmpty())
            return;
        bool found = refreshMatches(lookupCondition());
        if (retriesByFindKey() && s_.intTryFoldedNo == 1) {
            // Parts stored under the number without its blanks, "/" and "-" are
            // refreshed too, and such a part is not staged again: the check and
            // the report find it by the same second look-up.
            const QString findKey = MakeFindKey(partNo_);
            if (!findKey.isEmpty() && refreshMatches(condition(QStringLiteral("PartNO"), findKey, true)))
                found = true;
        }
        if (!found)
            stage();
    }

private:
    bool brandCodeScheme() const { return t_.brandCodeDigits != 0; }

    // The routine's own second look-up, or that of the tag's routine when the
    // default routine serves its rows (the pass over PriceListAll): a part the
    // chunk pass found by its find key is found so again, not added twice.
    bool retriesByFindKey() const
    {
        if (t_.findKeyRetry)
            return true;
        const VersionTraits* version = s_.version();
        return t_.routine == UpdateRoutine::Default && version && traitsOf(version->update).findKeyRetry;
    }

    QString brandCode(qint32 brandId) const { return t_.brandCodeDigits == 3 ? Pad3(brandId) : Pad2(brandId); }

    BrandTables ownTables() const
    {
        if (brandCodeScheme())
            return {s_.lngBrandID, QStringLiteral("Pta_") + ownCode_, QStringLiteral("Pta_Alt_") + ownCode_};
        return {s_.lngBrandID, QStringLiteral("Pta") + b_, QStringLiteral("Alt") + b_};
    }

    // The number as its look-up key reduces it, without the kind.
    QString numberKey() const
    {
        switch (t_.key) {
        case LookupKey::PartNo:
            return partNo_;
        case LookupKey::FoldedNo:
            return StripSeparators(v_.partNo);
        case LookupKey::FindKey:
            return MakeFindKey(CleanText(v_.partNo));
        }
        return {};
    }

    // " Where [Kind = ? And ]column = ?" with its values; the kind term only for a
    // non-blank kind.
    struct Condition {
        QString text;
        QVariantList values;
    };
    Condition condition(const QString& column, const QString& key, bool withKind) const
    {
        Condition c{QStringLiteral(" Where "), {}};
        if (withKind && !kind_.isEmpty()) {
            c.text += QStringLiteral("Kind = ? And ");
            c.values << boundText(kind_);
        }
        c.text += column + QStringLiteral(" = ?");
        c.values << boundText(key);
        return c;
    }

    Condition lookupCondition() const
    {
        switch (t_.key) {
        case LookupKey::PartNo:
            return condition(QStringLiteral("PartNO"), partNo_, true);
        case LookupKey::FoldedNo:
            return condition(QStringLiteral("FPartNO"), StripSeparators(v_.partNo), true);
        case LookupKey::FindKey: {
            QString cleaned = CleanText(v_.partNo);
            if (!kind_.isEmpty())
                cleaned += CleanText(v_.kind);
            return condition(QStringLiteral("FPartNO"), MakeFindKey(cleaned), false);
        }
        }
        return {};
    }

    // Runs a statement through strSQL; answers the number of rows it changed.
    qint64 exec(const QString& sql, const QVariantList& values)
    {
        s_.strSQL = sql;
        return s_.shop().execute(s_.strSQL, values);
    }

    const QString& modelText()
    {
        if (!modelText_)
            modelText_ = JoinModels(v_.models);
        return *modelText_;
    }

    // Loads the stored rows that match and refreshes each in turn; false when none matches.
    bool refreshMatches(const Condition& where)
    {
        s_.strSQL = QStringLiteral("Select UpRec, PartID From ") + ownTables().parts + where.text;
        s_.rsFind.openReadOnly(s_.strSQL, s_.shop(), where.values);
        std::vector<PartRow> rows;
        while (!s_.rsFind.eof()) {
            rows.push_back({s_.rsFind.field(QStringLiteral("UpRec")).asInt16(),
                            s_.rsFind.field(QStringLiteral("PartID")).asWholeInt32()});
            s_.rsFind.moveNext();
        }
        s_.rsFind.close();
        for (const PartRow& row : rows)
            refreshRow(row);
        return !rows.empty();
    }

    void refreshRow(const PartRow& row)
    {
        if (!brandCodeScheme()) {
            refreshUntilConfirmed(row, ownTables());
            return;
        }
        LinkPartModels(s_, row.partId, v_.models);
        for (const BrandTables& tables : groupBrands(row.partId))
            refreshUntilConfirmed(row, tables);
    }

    // The own brand first, then each further brand that the part's group partners
    // carry in the own brand's parts table, once each, in the order found.
    std::vector<BrandTables> groupBrands(qint32 partId)
    {
        std::vector<BrandTables> list{ownTables()};
        const QString g = QStringLiteral("Pta_AltG_") + ownCode_;
        const QString p = QStringLiteral("Pta_") + ownCode_;
        s_.strSQL = QStringLiteral("Select Distinct BrandID From ") + g + QStringLiteral(" Inner Join ") + p +
                    QStringLiteral(" On ") + g + QStringLiteral(".AltID = ") + p + QStringLiteral(".PartID Where ") +
                    g + QStringLiteral(".PartID = ?");
        s_.rsFind.openReadOnly(s_.strSQL, s_.shop(), {partId});
        while (!s_.rsFind.eof()) {
            const qint32 brandId = s_.rsFind.field(QStringLiteral("BrandID")).asWholeInt32();
            s_.rsFind.moveNext();
            bool listed = false;
            for (const BrandTables& t : list)
                listed = listed || t.brandId == brandId;
            const QString code = brandCode(brandId);
            // A brand without a code has no tables to write.
            if (listed || brandId < 1 || code.isEmpty())
                continue;
            list.push_back({brandId, QStringLiteral("Pta_") + code, QStringLiteral("Pta_Alt_") + code});
        }
        s_.rsFind.close();
        return list;
    }

    void refreshUntilConfirmed(const PartRow& row, const BrandTables& tables)
    {
        for (int round = 1;; ++round) {
            const bool pricesReachedRow = refresh(row, tables);
            if (!pricesReachedRow || pricesConfirmed(row.partId, tables))
                return;
            if (round == kReadBackRounds)
                throw Error(QStringLiteral("The prices of PartID %1 in %2 did not read back").arg(num(row.partId),
                                                                                                  tables.parts));
        }
    }

    bool pricesConfirmed(qint32 partId, const BrandTables& tables)
    {
        QString sql = QStringLiteral("Select PartID From ") + tables.parts + QStringLiteral(" Where PartID = ?");
        QVariantList values{partId};
        if (!v_.price.isZero()) {
            sql += QStringLiteral(" And ") + str(t_.priceColumn) + QStringLiteral(" = ?");
            values << amount(v_.price);
        }
        if (!v_.sale.isZero()) {
            sql += QStringLiteral(" And ") + str(t_.saleColumn) + QStringLiteral(" = ?");
            values << amount(v_.sale);
        }
        s_.strSQL = sql;
        s_.rsCheck.openReadOnly(s_.strSQL, s_.shop(), values);
        const bool found = !s_.rsCheck.eof();
        s_.rsCheck.close();
        return found;
    }

    bool writesPriceTexts() const
    {
        switch (t_.priceTexts) {
        case PriceTexts::Always:
            return true;
        case PriceTexts::Never:
            return false;
        case PriceTexts::ForDisTags: {
            const VersionTraits* version = s_.version();
            return version && version->keepsPriceTexts;
        }
        }
        return false;
    }

    // The name ID of a name (English or Thai): the ID that the own brand's parts
    // table keeps for its find key, or a new one from the shared counter; worked
    // out once per call, so every table and re-run writes the same ID.
    qint32 nameId(bool english)
    {
        std::optional<qint32>& cached = english ? eNameId_ : tNameId_;
        if (cached)
            return *cached;
        const QString idColumn = english ? QStringLiteral("ENameID") : QStringLiteral("TNameID");
        const QString keyColumn = english ? QStringLiteral("FEName") : QStringLiteral("FTName");
        const QString& name = english ? v_.eName : v_.tName;
        s_.strSQL = QStringLiteral("Select ") + idColumn + QStringLiteral(" From Pta_") + ownCode_ +
                    QStringLiteral(" Where ") + keyColumn + QStringLiteral(" = ? ");
        s_.rsFind.openReadOnly(s_.strSQL, s_.shop(), {boundText(MakeFindKey(name))});
        qint32 id;
        if (!s_.rsFind.eof()) {
            id = s_.rsFind.field(idColumn).asWholeInt32();
            s_.rsFind.close();
        } else {
            s_.rsFind.close();
            id = GetNextID(s_, idColumn);
            if (id == 0)
                throw Error(QStringLiteral("No new %1 could be drawn from LastID").arg(idColumn));
        }
        cached = id;
        return id;
    }

    // The columns written beside a name in the parts table.
    void addNameExtras(bool english, Sets& sets)
    {
        const QString& name = english ? v_.eName : v_.tName;
        switch (t_.names) {
        case NameColumns::SortKey:
            if (!english)
                sets.add(QStringLiteral("IndTName"), MakeThaiSortKey(QVariant(name)));
            return;
        case NameColumns::SearchTexts: {
            const QString search = trimBlanks(trimBlanks(name) + QStringLiteral("  ") + trimBlanks(modelText()));
            sets.add(english ? QStringLiteral("EFind") : QStringLiteral("TFind"), search);
            return;
        }
        case NameColumns::NameIds:
            // The find key goes with the name: the name ID is looked up by it, so a
            // renamed part keeps the ID it draws here, and the shop's search finds it.
            sets.add(english ? QStringLiteral("ENameID") : QStringLiteral("TNameID"), nameId(english));
            sets.add(english ? QStringLiteral("ChrEName") : QStringLiteral("ChrTName"), IndexLetter(name));
            sets.add(english ? QStringLiteral("FEName") : QStringLiteral("FTName"), MakeFindKey(name));
            return;
        }
    }

    // The assignments of one refresh, gathered per table: every statement of a
    // refresh on one table has the same key, so each table takes one statement.
    struct Assignments {
        Sets parts;
        Sets alt;
        std::vector<std::pair<const char16_t*, Sets>> companions;  // in the order first named

        void toCompanions(const std::array<const char16_t*, 4>& tables, const QString& column, const QVariant& value)
        {
            for (const char16_t* table : tables)
                if (table)
                    toCompanion(table, column, value);
        }
        void toCompanion(const char16_t* table, const QString& column, const QVariant& value)
        {
            for (auto& [name, sets] : companions)
                if (name == table) {
                    sets.add(column, value);
                    return;
                }
            companions.push_back({table, Sets{}});
            companions.back().second.add(column, value);
        }
    };

    // One refresh of a stored row in one brand's tables. Answers whether a price
    // was written to a row of the parts table, so that there is a price to read back.
    bool refresh(const PartRow& row, const BrandTables& tables)
    {
        const Companions& companions = *t_.companions;
        Assignments a;

        if (t_.partNoBrand && s_.strBrandName == str(t_.partNoBrand)) {
            a.parts.add(QStringLiteral("PartNO"), v_.partNo);
            a.alt.add(QStringLiteral("AltNO"), v_.partNo);
            a.toCompanion(u"Pta_Doc", QStringLiteral("PartNO"), v_.partNo);
        }
        bool thaiName = false;
        if (row.upRec == 0) {
            if (t_.writesAltNo && !isBlank(v_.altNo[0]))
                a.parts.add(QStringLiteral("lAtNO"), v_.altNo[0]);
            if (s_.intUpdateNames == 1) {
                if (!isBlank(v_.eName)) {
                    addNameExtras(true, a.parts);
                    a.parts.add(QStringLiteral("EName"), v_.eName);
                    a.toCompanions(companions.eName, QStringLiteral("EName"), v_.eName);
                }
                if (!isBlank(v_.tName)) {
                    thaiName = true;
                    addNameExtras(false, a.parts);
                    a.parts.add(QStringLiteral("TName"), v_.tName);
                    a.toCompanions(companions.tName, QStringLiteral("TName"), v_.tName);
                }
                const QString& model = modelText();
                if (!isBlank(model)) {
                    a.parts.add(QStringLiteral("Model"), model);
                    a.toCompanions(companions.model, QStringLiteral("Model"), model);
                }
                if (!isBlank(v_.description))
                    a.parts.add(QStringLiteral("Description"), v_.description);
                if (!isBlank(v_.import))
                    a.parts.add(QStringLiteral("Import"), v_.import);
            }
        }
        const bool priceTexts = writesPriceTexts();
        if (!v_.price.isZero()) {
            a.parts.add(str(t_.priceColumn), amount(v_.price));
            a.alt.add(QStringLiteral("APrice"), amount(v_.price));
            if (companions.price)
                a.toCompanion(companions.price, QStringLiteral("Price"), amount(v_.price));
        }
        if (priceTexts && !isBlank(v_.disPrice))
            a.parts.add(QStringLiteral("DisPrice"), v_.disPrice);
        if (!v_.sale.isZero()) {
            a.parts.add(str(t_.saleColumn), amount(v_.sale));
            if (companions.altSale)
                a.alt.add(str(companions.altSale), amount(v_.sale));
        }
        if (priceTexts && !isBlank(v_.disSale))
            a.parts.add(QStringLiteral("DisSale"), v_.disSale);

        qint64 partRows = 0;
        if (!a.parts.empty()) {
            s_.strSQL = QStringLiteral("Update ") + tables.parts + QStringLiteral(" Set ") + a.parts.text() +
                        QStringLiteral(" Where PartID = ?");
            if (thaiName && t_.checksConnection && s_.shop().state() != db::StateOpen && s_.ui)
                s_.ui->showMessage(QStringLiteral("cnADO2 ไม่เปิด"), MessageStyle::Plain);
            partRows = exec(s_.strSQL, a.parts.valuesThen({row.partId}));
        }
        for (const auto& [table, sets] : a.companions) {
            QString key = QStringLiteral(" Where PartID = ?");
            QVariantList keyValues{row.partId};
            if (t_.companions->keyedByBrand) {
                key += QStringLiteral(" And BrandID = ?");
                keyValues << tables.brandId;
            }
            exec(QStringLiteral("Update ") + str(table) + QStringLiteral(" Set ") + sets.text() + key,
                 sets.valuesThen(keyValues));
        }
        if (!a.alt.empty())
            exec(QStringLiteral("Update ") + tables.alt + QStringLiteral(" Set ") + a.alt.text() +
                     QStringLiteral(" Where AltID = ?"),
                 a.alt.valuesThen({row.partId}));
        if (!v_.sale.isZero() && companions.dropUndiscountedSales)
            exec(QStringLiteral("Delete From DetailSaleRem Where PartID = ? And Discount = 0 And Price > 0"),
                 {row.partId});
        // A count the driver does not know is read back like a row written.
        const bool priced = !v_.price.isZero() || !v_.sale.isZero();
        return priced && partRows != 0;
    }

    // The row goes to PriceList, number before kind, the texts as passed.
    void stage()
    {
        QVariantList values{s_.lngBrandID, boundText(v_.partNo), boundText(v_.kind)};
        for (size_t k = 0; k < v_.altNo.size(); ++k)
            values << boundText(v_.altNo[k]) << boundText(v_.altKind[k]);
        values << boundText(v_.eName) << boundText(v_.tName);
        for (const QString& m : v_.models)
            values << boundText(m);
        values << boundText(v_.description) << boundText(v_.import) << amount(v_.price) << boundText(v_.disPrice)
               << amount(v_.sale) << boundText(v_.disSale);
        const QString marks = QStringList(values.size(), QStringLiteral("?")).join(QStringLiteral(", "));
        const qint64 added = exec(QStringLiteral("Insert Into PriceList Values( ") + marks + QStringLiteral(" )"), values);
        // A count the driver does not know leaves the judgement to the read-back.
        if (added != 1 && added != db::kRowCountUnknown)
            throw Error(QStringLiteral("Part %1 of BrandID %2 was not staged in PriceList").arg(partNo_, b_));

        QString sql = QStringLiteral("Select PartNO From PriceList Where ") + StagingFilterColumn(s_, "BrandID") +
                      QStringLiteral(" = ?");
        QVariantList key{s_.lngBrandID};
        if (!kind_.isEmpty()) {
            sql += QStringLiteral(" And ") + StagingFilterColumn(s_, "Kind") + QStringLiteral(" = ?");
            key << boundText(kind_);
        }
        s_.strSQL = sql + QStringLiteral(" And PartNO = ?");
        key << boundText(partNo_);
        s_.rsCheck.openReadOnly(s_.strSQL, s_.shop(), key);
        const bool found = !s_.rsCheck.eof();
        s_.rsCheck.close();
        if (!found)
            throw Error(QStringLiteral("The staged part %1 of BrandID %2 does not read back from PriceList")
                            .arg(partNo_, b_));
    }

    RunState& s_;
    const RoutineTraits& t_;
    const ListValues& v_;
    const QString b_;
    const QString kind_;
    const QString partNo_;
    QString ownCode_;
    std::optional<QString> modelText_;
    std::optional<qint32> eNameId_;
    std::optional<qint32> tNameId_;
};

}  // namespace

qint16 UpdatePartWith(RunState& s, UpdateRoutine routine, const ListValues& v)
{
    ListRowUpdate(s, traitsOf(routine), v).run();
    return 0;
}

qint16 UpdatePartByVersion(RunState& s, const ListValues& v)
{
    const VersionTraits* version = s.version();
    return UpdatePartWith(s, version ? version->update : UpdateRoutine::Default, v);
}

qint16 UpdatePart(RunState& s, const ListValues& v)
{
    return UpdatePartWith(s, UpdateRoutine::Default, v);
}

qint16 UpdatePartP45(RunState& s, const ListValues& v)
{
    return UpdatePartWith(s, UpdateRoutine::P45, v);
}

qint16 UpdatePartP48(RunState& s, const ListValues& v)
{
    return UpdatePartWith(s, UpdateRoutine::P48, v);
}

qint16 UpdatePartP49(RunState& s, const ListValues& v)
{
    return UpdatePartWith(s, UpdateRoutine::P49, v);
}

qint16 UpdatePartP61(RunState& s, const ListValues& v)
{
    return UpdatePartWith(s, UpdateRoutine::P61, v);
}

qint16 UpdatePartP64(RunState& s, const ListValues& v)
{
    return UpdatePartWith(s, UpdateRoutine::P64, v);
}

qint16 UpdatePartP65(RunState& s, const ListValues& v)
{
    return UpdatePartWith(s, UpdateRoutine::P65, v);
}

qint16 UpdatePartP66(RunState& s, const ListValues& v)
{
    return UpdatePartWith(s, UpdateRoutine::P66, v);
}

qint16 UpdatePartP68(RunState& s, const ListValues& v)
{
    return UpdatePartWith(s, UpdateRoutine::P68, v);
}

}  // namespace morvane
