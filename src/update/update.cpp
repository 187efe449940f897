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

#include "db/sql_text.h"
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

QString quoted(const QString& text)
{
    return db::sqlQuote(text);
}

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
        if (t_.findKeyRetry && s_.intTryFoldedNo == 1) {
            // Parts stored under the number without its blanks, "/" and "-".
            const QString findKey = MakeFindKey(partNo_);
            if (!findKey.isEmpty() && refreshMatches(condition(QStringLiteral("PartNO"), findKey, true)))
                found = true;
        }
        if (!found)
            stage();
    }

private:
    bool brandCodeScheme() const { return t_.brandCodeDigits != 0; }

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

    static QString condition(const QString& column, const QString& key, bool withKind, const QString& kind)
    {
        QString c = QStringLiteral(" Where ");
        if (withKind && !kind.isEmpty())
            c += QStringLiteral("Kind = ") + quoted(kind) + QStringLiteral(" And ");
        return c + column + QStringLiteral(" = ") + quoted(key);
    }

    QString condition(const QString& column, const QString& key, bool withKind) const
    {
        return condition(column, key, withKind, kind_);
    }

    QString lookupCondition() const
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

    void exec(const QString& sql)
    {
        s_.strSQL = sql;
        s_.shop().execute(s_.strSQL);
    }

    qint64 execCounted(const QString& sql)
    {
        s_.strSQL = sql;
        return s_.shop().execute(s_.strSQL);
    }

    const QString& modelText()
    {
        if (!modelText_)
            modelText_ = JoinModels(v_.models);
        return *modelText_;
    }

    // Loads the stored rows that match and refreshes each in turn; false when none matches.
    bool refreshMatches(const QString& where)
    {
        s_.strSQL = QStringLiteral("Select UpRec, PartID From ") + ownTables().parts + where;
        s_.rsFind.open(s_.strSQL, s_.shop());
        std::vector<PartRow> rows;
        while (!s_.rsFind.eof()) {
            rows.push_back({s_.rsFind.field(QStringLiteral("UpRec")).asInt16(),
                            s_.rsFind.field(QStringLiteral("PartID")).asInt32()});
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
                    g + QStringLiteral(".PartID = ") + num(partId);
        s_.rsFind.open(s_.strSQL, s_.shop());
        while (!s_.rsFind.eof()) {
            const qint32 brandId = s_.rsFind.field(QStringLiteral("BrandID")).asInt32();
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
        QString sql = QStringLiteral("Select PartID From ") + tables.parts + QStringLiteral(" Where PartID = ") +
                      num(partId);
        if (!v_.price.isZero())
            sql += QStringLiteral(" And ") + str(t_.priceColumn) + QStringLiteral(" = ") + v_.price.toString();
        if (!v_.sale.isZero())
            sql += QStringLiteral(" And ") + str(t_.saleColumn) + QStringLiteral(" = ") + v_.sale.toString();
        s_.strSQL = sql;
        s_.rsCheck.open(s_.strSQL, s_.shop());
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
            const QString ver = trimBlanks(s_.strVer);
            for (const char16_t* tag : kDisTags)
                if (ver == str(tag))
                    return true;
            return false;
        }
        }
        return false;
    }

    QString companionKey(qint32 partId, const BrandTables& tables) const
    {
        QString key = QStringLiteral(" Where PartID = ") + num(partId);
        if (t_.companions->keyedByBrand)
            key += QStringLiteral(" And BrandID = ") + num(tables.brandId);
        return key;
    }

    void copyToCompanions(const std::array<const char16_t*, 4>& companions, const QString& column,
                          const QString& value, qint32 partId, const BrandTables& tables)
    {
        for (const char16_t* table : companions)
            if (table)
                exec(QStringLiteral("Update ") + str(table) + QStringLiteral(" Set ") + column + QStringLiteral(" = ") +
                     quoted(value) + companionKey(partId, tables));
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
                    QStringLiteral(" Where ") + keyColumn + QStringLiteral(" = ") + quoted(MakeFindKey(name)) +
                    QStringLiteral(" ");
        s_.rsFind.open(s_.strSQL, s_.shop());
        qint32 id;
        if (!s_.rsFind.eof()) {
            id = s_.rsFind.field(idColumn).asInt32();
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

    // The columns written beside a name in the parts table, each "Column = value, ".
    QString nameExtras(bool english)
    {
        const QString& name = english ? v_.eName : v_.tName;
        switch (t_.names) {
        case NameColumns::SortKey:
            return english ? QString()
                           : QStringLiteral("IndTName = ") + quoted(MakeThaiSortKey(QVariant(name))) +
                                 QStringLiteral(", ");
        case NameColumns::SearchTexts: {
            const QString search = trimBlanks(trimBlanks(name) + QStringLiteral("  ") + trimBlanks(modelText()));
            return (english ? QStringLiteral("EFind = ") : QStringLiteral("TFind = ")) + quoted(search) +
                   QStringLiteral(", ");
        }
        case NameColumns::NameIds: {
            const qint32 id = nameId(english);
            return (english ? QStringLiteral("ENameID = ") : QStringLiteral("TNameID = ")) + num(id) +
                   (english ? QStringLiteral(", ChrEName = ") : QStringLiteral(", ChrTName = ")) +
                   quoted(IndexLetter(name)) + QStringLiteral(", ");
        }
        }
        return {};
    }

    void writeName(bool english, qint32 partId, const BrandTables& tables)
    {
        const QString& name = english ? v_.eName : v_.tName;
        const QString column = english ? QStringLiteral("EName") : QStringLiteral("TName");
        const QString sql = QStringLiteral("Update ") + tables.parts + QStringLiteral(" Set ") + nameExtras(english) +
                            column + QStringLiteral(" = ") + quoted(name) + QStringLiteral(" Where PartID = ") +
                            num(partId);
        if (!english && t_.checksConnection && s_.shop().state() != db::StateOpen && s_.ui)
            s_.ui->showMessage(QStringLiteral("cnADO2 ไม่เปิด"), MessageStyle::Plain);
        exec(sql);
        copyToCompanions(english ? t_.companions->eName : t_.companions->tName, column, name, partId, tables);
    }

    void setText(const BrandTables& tables, const QString& column, const QString& value, qint32 partId)
    {
        exec(QStringLiteral("Update ") + tables.parts + QStringLiteral(" Set ") + column + QStringLiteral(" = ") +
             quoted(value) + QStringLiteral(" Where PartID = ") + num(partId));
    }

    // One refresh of a stored row in one brand's tables. Answers whether a price
    // statement reached a row of the parts table, so that there is a price to read back.
    bool refresh(const PartRow& row, const BrandTables& tables)
    {
        const qint32 id = row.partId;
        const QString idText = num(id);
        const Companions& companions = *t_.companions;

        if (t_.partNoBrand && s_.strBrandName == str(t_.partNoBrand)) {
            setText(tables, QStringLiteral("PartNO"), v_.partNo, id);
            exec(QStringLiteral("Update ") + tables.alt + QStringLiteral(" Set AltNO = ") + quoted(v_.partNo) +
                 QStringLiteral(" Where AltID = ") + idText);
            exec(QStringLiteral("Update Pta_Doc Set PartNO = ") + quoted(v_.partNo) +
                 QStringLiteral(" Where PartID = ") + idText);
        }

        if (row.upRec == 0) {
            if (t_.writesAltNo && !isBlank(v_.altNo[0]))
                setText(tables, QStringLiteral("lAtNO"), v_.altNo[0], id);
            if (s_.intUpdateNames == 1) {
                if (!isBlank(v_.eName))
                    writeName(true, id, tables);
                if (!isBlank(v_.tName))
                    writeName(false, id, tables);
                const QString& model = modelText();
                if (!isBlank(model)) {
                    setText(tables, QStringLiteral("Model"), model, id);
                    copyToCompanions(companions.model, QStringLiteral("Model"), model, id, tables);
                }
                if (!isBlank(v_.description))
                    setText(tables, QStringLiteral("Description"), v_.description, id);
                if (!isBlank(v_.import))
                    setText(tables, QStringLiteral("Import"), v_.import, id);
            }
        }

        const bool priceTexts = writesPriceTexts();
        qint64 pricedRows = 0;
        if (!v_.price.isZero()) {
            const QString p = v_.price.toString();
            pricedRows += execCounted(QStringLiteral("Update ") + tables.parts + QStringLiteral(" Set ") +
                                      str(t_.priceColumn) + QStringLiteral(" = ") + p +
                                      QStringLiteral(" Where PartID = ") + idText);
            exec(QStringLiteral("Update ") + tables.alt + QStringLiteral(" Set APrice = ") + p +
                 QStringLiteral(" Where AltID = ") + idText);
            if (companions.price)
                exec(QStringLiteral("Update ") + str(companions.price) + QStringLiteral(" Set Price = ") + p +
                     companionKey(id, tables));
        }
        if (priceTexts && !isBlank(v_.disPrice))
            setText(tables, QStringLiteral("DisPrice"), v_.disPrice, id);
        if (!v_.sale.isZero()) {
            const QString sale = v_.sale.toString();
            pricedRows += execCounted(QStringLiteral("Update ") + tables.parts + QStringLiteral(" Set ") +
                                      str(t_.saleColumn) + QStringLiteral(" = ") + sale +
                                      QStringLiteral(" Where PartID = ") + idText);
            if (companions.altSale)
                exec(QStringLiteral("Update ") + tables.alt + QStringLiteral(" Set ") + str(companions.altSale) +
                     QStringLiteral(" = ") + sale + QStringLiteral(" Where AltID = ") + idText);
            if (companions.dropUndiscountedSales)
                exec(QStringLiteral("Delete From DetailSaleRem Where PartID = ") + idText +
                     QStringLiteral(" And Discount = 0 And Price > 0"));
        }
        if (priceTexts && !isBlank(v_.disSale))
            setText(tables, QStringLiteral("DisSale"), v_.disSale, id);
        return pricedRows > 0;
    }

    // The row goes to PriceList, number before kind, the texts as passed.
    void stage()
    {
        QStringList values{b_, quoted(v_.partNo), quoted(v_.kind)};
        for (size_t k = 0; k < v_.altNo.size(); ++k)
            values << quoted(v_.altNo[k]) << quoted(v_.altKind[k]);
        values << quoted(v_.eName) << quoted(v_.tName);
        for (const QString& m : v_.models)
            values << quoted(m);
        values << quoted(v_.description) << quoted(v_.import) << v_.price.toString() << quoted(v_.disPrice)
               << v_.sale.toString() << quoted(v_.disSale);
        const qint64 added =
            execCounted(QStringLiteral("Insert Into PriceList Values( ") + values.join(QStringLiteral(", ")) +
                        QStringLiteral(" )"));
        if (added != 1)
            throw Error(QStringLiteral("Part %1 of BrandID %2 was not staged in PriceList").arg(partNo_, b_));

        QString sql = QStringLiteral("Select PartNO From PriceList Where BrandID = ") + b_;
        if (!kind_.isEmpty())
            sql += QStringLiteral(" And Kind = ") + quoted(kind_);
        s_.strSQL = sql + QStringLiteral(" And PartNO = ") + quoted(partNo_);
        s_.rsCheck.open(s_.strSQL, s_.shop());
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
