#pragma once
// Rows of the price-list file's chunk tables and of PriceListAll as the passes
// read them, the count list of the chunk tables, and the two progress lines.

#include "core/run_state.h"
#include "db/currency.h"

#include <QString>
#include <array>
#include <vector>

namespace morvane::passes {

// The 34 columns of a list row, Kind .. DisSale. Texts are held trimmed.
struct ListRow {
    QString kind, partNo, partNew, fPartNew;
    std::array<QString, 5> altKind, altNo;
    QString eName, tName;
    std::array<QString, 12> models;
    QString description, import;
    db::Currency price;
    QString disPrice;
    db::Currency sale;
    QString disSale;
};

// Which columns a select takes.
enum class ListColumns {
    Chunk,    // the chunk pass: every column but FPartNew
    Whole,    // the check and the report: all 34
    AllPass,  // the pass over PriceListAll: no replacement pairs, no FPartNew, and
              // PartNew only for a brand that takes its number from it
};

// "Select <columns> From <table>", the columns as `which` names them for the
// build's brand.
QString listSelect(const RunState& s, ListColumns which, const QString& table);
// The chunk table of a number ("PriceList_<n>").
QString chunkTable(qint16 n);
// The rows of chunk table n with the columns `which` names, in part-number order.
QString chunkSelect(const RunState& s, ListColumns which, qint16 n);

// Reads the row in hand of rs, selected with `which`: every text trimmed, Price and
// Sale as currency. A Null raises, as a value that is not a currency does. The
// passes read only the number column they use; the check and the report read all.
ListRow readListRow(const RunState& s, const db::Recordset& rs, ListColumns which);

// True when the build's brand takes its part number from PartNew ("BENZ").
bool usesPartNew(const RunState& s);
// The part number the passes work with: PartNew for such a brand, else PartNO.
const QString& partNumberOf(const RunState& s, const ListRow& row);

// Reads PriceList_Count in ascending order with rsData on cnPriceList.
std::vector<qint16> readCountList(RunState& s);

// "<label><brand>_<n><gap>(<left>)  <percent> %"
QString progressText(const QString& label, const RunState& s, const QString& chunk, const QString& gap,
                     qint64 total, qint64 done);
// "<FullPartNo> - <DisplayName>   <ModelText>"
QString itemText(const QString& kind, const QString& partNo, const ListRow& row, const QString& modelText);
QString displayName(const ListRow& row);
QString modelText(const ListRow& row);

// The row's two texts, then the window's events.
void showRow(RunState& s, const QString& progress, const QString& item);
// A text without letting events through.
void showProgress(RunState& s, const QString& text);
void letEventsThrough(RunState& s);

}  // namespace morvane::passes

namespace morvane::passes {

// The chunk pass's packing of the replacement pairs and its rule for which pairs
// it sends on to the update step.
void PackReplacementPairs(ListRow& row);
bool PairQualifies(const QString& kind, const QString& number, const QString& altKind, const QString& altNo);

}  // namespace morvane::passes
