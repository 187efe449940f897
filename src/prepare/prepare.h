#pragma once
// The price-list preparation tools: procedures that clean the raw tables of a
// brand price-list file, apply the brand's part-number rules, merge incremental
// and older lists into PriceNew_1, drop lower-priced duplicates and empty and
// refill the chunk tables PriceList_<k> that the transfer's main pass reads.
//
// Every tool works on cnPriceList of the run state (open before it starts) and
// runs in one transaction on it: a tool that stops rolls back, so a failure never
// leaves a table half rewritten. RestoreBlankKinds and FillHondaPartNew also read
// the brand's parts table Pta<BrandID> of the shop over cnADO2. Progress goes to
// the window's two boxes through s.ui. Only one tool runs at a time, and never
// during a transfer (the callers hold the price-list file's lock).

#include "core/run_state.h"
#include "db/currency.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <vector>

namespace morvane::prepare {

// One row of a list table held in memory.
struct PriceRow {
    qint32 ID = 0;
    QString Kind, PartNO, PartNew, FPartNew;
    std::array<QString, 5> AKind, AltNO;  // AKind_1 .. AKind_5, AltNO_1 .. AltNO_5
    QString EName, TName;
    QString ModelText;
    std::array<QString, 12> Model;  // Model_1 .. Model_12
    QString Description, Import;
    db::Currency Price;
    QString DisPrice;
    db::Currency Sale;
    QString DisSale;
};

struct DupKey {
    QString Kind, FPartNew;
};

struct DupRow {
    QString Kind, FPartNew;
    db::Currency Price;
};

// The tables' numbers and rows the tools read; each tool fills what it uses first.
struct PrepareState {
    std::vector<qint16> arrNewTableNo;
    qint32 lngNewTableCount = 0;
    std::vector<qint16> arrPriceListNo;
    qint32 lngPriceListCount = 0;
    std::vector<qint16> arrLastTableNo;
    qint32 lngLastTableCount = 0;
    std::vector<PriceRow> arrPriceRows;
    qint32 lngPriceRowCount = 0;
    std::vector<DupKey> arrDupKeys;
    qint32 lngDupKeyCount = 0;
    std::vector<DupRow> arrDupRows;
    qint32 lngDupRowMax = 0;
    // The count lists a tool found without a row ("PriceNew_Count", ...), in the
    // order met: the tool did none of the work those lists would have named.
    QStringList emptyCountLists;
};

// ---- Part-number layouts and the brand rule ------------------------------------

// The number without blanks laid out in groups of five ("ABCDE-FGHIJ KL"); "" for
// Null or blank.
QString FormatPartNo(const QVariant& value);
// "V" followed by the FormatPartNo layout; "" for Null or blank.
QString FormatPartNoV(const QVariant& value);
// The find key of the value without blanks; "" for Null.
QString MakeFindKeyVar(const QVariant& value);

struct BrandNumbers {
    QString partNo;                 // stored PartNO
    QString partNew;
    QString fPartNew;               // the folded PartNew
    std::array<QString, 5> altNo;   // stored AltNO_1 .. AltNO_5
};

// The stored numbers of one raw row under the brand's rule.
BrandNumbers BrandPartNoRule(const QString& brand, const QVariant& partNo,
                             const std::array<QVariant, 5>& altNo);

// ---- Small pure pieces -----------------------------------------------------------

// Chunk table number of the row at position p (0-based) in part-number order:
// 10,000 rows a table, the 51st taking every row from position 500,000 on.
int ChunkOfPosition(qint64 position);
// How many chunk tables a list of that many rows fills.
int ChunksNeeded(qint64 rows);

// A comma list of replacement numbers cut into at most five pieces.
std::array<QString, 5> SplitAltNumberList(const QString& list);

// Progress lines: still to do is total - done, percent the whole part of done*100/total.
QString ProgressFormA(const QString& label, const QString& brand, int table, qint64 total, qint64 done);
QString ProgressFormANoNumber(const QString& label, const QString& brand, qint64 total, qint64 done);
QString ProgressFormB(const QString& label, qint64 total, qint64 done);
QString ProgressFormC(const QString& label, int table, qint64 total, qint64 done);
// Kind-PartNO  TName  ModelText, or PartNO  TName  ModelText for a blank kind.
QString ItemLine(const QString& kind, const QString& partNo, const QString& tName, const QString& modelText);

// How many times a write checked by reading it back is tried before the tool stops.
inline constexpr int kReadBackRounds = 3;

// ---- The tools ----------------------------------------------------------------------

void BuildPriceListChunks(RunState& s, PrepareState& p);
void ClearPriceListChunks(RunState& s, PrepareState& p);
void MergeNewPricesToPriceNew(RunState& s, PrepareState& p);
void MergeNewPricesToChunks(RunState& s, PrepareState& p);
void MergeFordPriceLast(RunState& s, PrepareState& p);
void FixKindCodes(RunState& s, PrepareState& p);
void FixKindCodesAllTables(RunState& s, PrepareState& p);
void RestoreBlankKinds(RunState& s, PrepareState& p);
void RemoveShortPartNumbers(RunState& s, PrepareState& p);
void StripFordPartNumbers(RunState& s, PrepareState& p);
void FillHondaPartNew(RunState& s, PrepareState& p);
void SplitAltNumberLists(RunState& s, PrepareState& p);
void CleanFirstAltNumbers(RunState& s, PrepareState& p);
void TrimPriceNewKinds(RunState& s, PrepareState& p);
void ClearQuestionMarkTNames(RunState& s, PrepareState& p);
void ClearDotModels(RunState& s, PrepareState& p);
void ClearLatinTNames(RunState& s, PrepareState& p);
void TidyPriceNewNames(RunState& s, PrepareState& p);
void ClearGarbledENames(RunState& s, PrepareState& p);
void CopyPadENames(RunState& s, PrepareState& p);
void StripStarFromENames(RunState& s, PrepareState& p);

// A tool stopped by something it found (a count list it cannot use, a write that
// its read-back never finds); the transaction is rolled back.
struct PrepareError : Error {
    using Error::Error;
};

}  // namespace morvane::prepare
